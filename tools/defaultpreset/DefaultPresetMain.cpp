#include "ToolArguments.h"
#include "engine/DataFolders.h"
#include "engine/PluginProcessor.h"

#include <iostream>

// Writes the default preset that every instance starts on: the state of a freshly built processor, captured as a
// save of both kinds would capture it. With --preset-root it prints the preset folder this machine's instances
// read instead, so install scripts need not know the platform's rules.
namespace
{
const char* usage = "usage: torvel_default_preset OUT.qval\n"
                    "       torvel_default_preset --preset-root\n";
} // namespace

int main (int argc, char** argv)
{
    ToolArguments args (argc, argv);
    const auto presetRoot = args.flag ("--preset-root");
    const auto files = args.positionals (1);
    if (presetRoot && !files.isEmpty())
        args.fault ("--preset-root takes no file");
    else if (!presetRoot && files.isEmpty())
        args.fault ("give OUT.qval, the file to write, or --preset-root");
    else if (!presetRoot && !files[0].endsWith (".qval"))
        args.fault (files[0] + ": the default preset is a .qval file");
    if (args.failed())
        return args.refuse (usage);

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    if (presetRoot)
    {
        std::cout << DataFolders::getPresetRootDirectory().getFullPathName() << "\n";
        return 0;
    }

    std::unique_ptr<juce::AudioProcessor> owner (createPluginAudioProcessor());
    auto& processor = dynamic_cast<PluginAudioProcessor&> (*owner);
    auto& manager = dynamic_cast<TorvelPresetManager&> (*processor.getPresetManager());

    // A processor that started on an installed default preset holds that preset's values, not the defaults.
    if (manager.getCurrentPreset().getPresetFile() != juce::File())
        return ToolArguments::fail ("A default preset is installed under " + manager.getPresetRoot().getFullPathName() +
                                    "; run with a HOME that has none.");

    manager.setSaveType (0);
    juce::MemoryBlock bytes;
    manager.getState (bytes);

    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (files[0]);
    if (bytes.isEmpty() || out.getParentDirectory().createDirectory().failed() ||
        !out.replaceWithData (bytes.getData(), bytes.getSize()))
        return ToolArguments::fail ("Could not write " + out.getFullPathName());

    return 0;
}
