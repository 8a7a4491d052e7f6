#pragma once

#include "presets/PresetManager.h"
#include "support/MessageLoop.h"
#include "support/StateProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace tf::presets
{
// A processor with one parameter, for the preset library to live in before the product's processor exists.
class TestProcessor : public StateProcessor
{
public:
    TestProcessor()
        : StateProcessor (juce::AudioProcessorValueTreeState::ParameterLayout (
              std::make_unique<juce::AudioParameterFloat> ("gain", "Gain", 0.0f, 1.0f, 0.5f)))
    {
    }
};

// A concrete manager whose load only makes the preset current, as a real load
// ends by doing.
class TestPresetManager : public PresetManager
{
public:
    TestPresetManager (TestProcessor& p, const juce::File& root, juce::TimeSliceThread* watcher,
                       int rescanInterval = 1000)
        : PresetManager (p, p.state, root, watcher, rescanInterval)
    {
        search();
    }

    ~TestPresetManager() override { stopWatching(); }

    juce::String getPresetExtension (bool forScan) override { return forScan ? ".qv*" : ".qva"; }

    bool loadPreset (const Preset& preset) override
    {
        loaded.add (preset);
        setCurrentPreset (preset.getPresetFile(), preset.getPresetCategory().toString());
        return true;
    }

    juce::Array<Preset> loaded;
};

// A fresh folder, removed with everything in it. It lies in the test process's
// own home folder, so test processes running side by side never share one.
class TempFolder
{
public:
    TempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                      .getChildFile ("scratch")
                      .getNonexistentChildFile ("presets", ""))
    {
        folder.createDirectory();
    }

    ~TempFolder() { folder.deleteRecursively (false); }

    const juce::File& get() const noexcept { return folder; }

    juce::File write (const juce::String& relativePath, const juce::String& content = "preset") const
    {
        const auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (content);
        return file;
    }

    // Presets P0 to P<count - 1> under "Presets", dealt in turn into the folders Bank0 to Bank<banks - 1>.
    juce::Array<juce::File> writeBanks (int count, int banks) const
    {
        juce::Array<juce::File> files;
        for (int i = 0; i < count; ++i)
            files.add (write ("Presets/Bank" + juce::String (i % banks) + "/P" + juce::String (i) + ".qva"));
        return files;
    }

private:
    juce::File folder;
};

using tf::pumpPostedMessages;
using tf::pumpUntil;

inline juce::StringArray namesOf (const juce::Array<PresetManager::Preset>& presets)
{
    juce::StringArray names;
    for (const auto& preset : presets)
        names.add (preset.getPresetName().toString());
    return names;
}
} // namespace tf::presets
