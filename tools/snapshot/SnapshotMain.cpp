// Writes one view of the editor to a PNG, so anyone can look at what is built:
//   torvel_snapshot --view NAME --out FILE.png [--scale S] [--page none|effects|path]
//   torvel_snapshot --list
#include "SnapshotView.h"

#include "PngFile.h"
#include "ToolArguments.h"
#include "support/HostDisplay.h"

#include <iostream>

namespace
{
const char* usage = "usage: torvel_snapshot --view NAME --out FILE.png [--scale S] [--page none|effects|path]\n"
                    "       torvel_snapshot --list\n";
} // namespace

// Options are all read before args.failed() is checked once, so the steps in between must cope
// with a missing or unknown --view.
int main (int argc, char* argv[])
{
    ToolArguments args (argc, argv);
    if (args.flag ("--list"))
    {
        // argc counts the program name, so 2 means --list stood alone.
        if (argc == 2)
        {
            std::cout << SnapshotView::getNames().joinIntoString ("\n") << "\n";
            return 0;
        }
        args.fault ("--list takes no other argument");
        return args.refuse (usage);
    }

    const auto name = args.choice ("--view", SnapshotView::getNames(), true);
    const auto* view = name ? SnapshotView::find (*name) : nullptr;
    const auto out = args.value ("--out", "the PNG file to write", true);
    // With no view found, default limits let --scale and --page still be checked.
    const auto takes = view != nullptr ? view->getTakes() : SnapshotViewTakes();
    const auto scale = args.number ("--scale", takes.minimumScale, takes.maximumScale);
    const auto page = args.choice ("--page", { "none", "effects", "path" });
    // An explicit "none" passes for any view, since it asks for no page.
    if (page && *page != "none" && view != nullptr && !takes.pages)
        args.fault ("--page " + *page + ": the " + *name + " view opens no page; the editor view does");
    args.positionals (0);
    if (args.failed())
        return args.refuse (usage);

    // This runs before JUCE starts, and both wait until the arguments have passed, so --list and
    // refused command lines return without starting the GUI.
    tf::prepareDisplayAsAHostWould();
    const juce::ScopedJuceInitialiser_GUI juce;

    SnapshotOptions options;
    options.scale = (float)scale.value_or (1.0);
    options.page = page.value_or ("none");
    // The dereference relies on the args.failed() return above to stop a null view getting here.
    const auto image = view->render (options);
    // A relative --out is resolved against the working directory, while getChildFile takes an
    // absolute path as it is.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (*out);
    if (!image.isValid())
        return ToolArguments::fail ("the " + *name + " view drew nothing");
    if (!writePngFile (image, file))
        return ToolArguments::fail ("--out " + *out + ": could not write " + file.getFullPathName());
    std::cout << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return 0;
}
