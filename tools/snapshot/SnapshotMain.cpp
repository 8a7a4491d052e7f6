// Writes one view of the editor to a PNG, so anyone can look at what is built:
//   torvel_snapshot --view NAME --out FILE.png [--scale S] [--page none|effects|path]
//   torvel_snapshot --list
#include "SnapshotView.h"

#include "support/HostDisplay.h"

#include <iostream>

namespace
{
juce::String argumentAfter (const juce::StringArray& args, const juce::String& flag, const juce::String& fallback)
{
    const auto index = args.indexOf (flag);
    return index >= 0 && index + 1 < args.size() ? args[index + 1] : fallback;
}

int usage()
{
    std::cerr << "usage: torvel_snapshot --view NAME --out FILE.png [--scale S] [--page none|effects|path]\n"
              << "views: " << SnapshotView::getNames().joinIntoString (", ") << "\n";
    return 2;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    tf::prepareDisplayAsAHostWould();
    const juce::ScopedJuceInitialiser_GUI juce;

    if (args.contains ("--list"))
    {
        std::cout << SnapshotView::getNames().joinIntoString ("\n") << "\n";
        return 0;
    }

    const auto* view = SnapshotView::find (argumentAfter (args, "--view", {}));
    const auto out = argumentAfter (args, "--out", {});
    if (view == nullptr || out.isEmpty())
        return usage();

    SnapshotOptions options;
    options.scale = juce::jlimit (0.25f, 4.0f, argumentAfter (args, "--scale", "1").getFloatValue());
    options.page = argumentAfter (args, "--page", "none");
    if (!juce::StringArray { "none", "effects", "path" }.contains (options.page))
        return usage();

    const auto image = view->render (options);
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (out);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    if (!image.isValid() || !stream.openedOk() || !png.writeImageToStream (image, stream))
    {
        std::cerr << "could not write " << file.getFullPathName() << "\n";
        return 1;
    }
    std::cout << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return 0;
}
