#pragma once

#include "presets/PresetManager.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <thread>

namespace tf::presets
{
// The smallest processor that owns a parameter state, for the preset library
// to live in before the product's processor exists.
class TestProcessor : public juce::AudioProcessor
{
public:
    TestProcessor()
        : state (*this, nullptr, "TestState",
                 { std::make_unique<juce::AudioParameterFloat> ("gain", "Gain", 0.0f, 1.0f, 0.5f) })
    {
    }

    const juce::String getName() const override { return "Test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState state;
};

// A concrete manager whose load only makes the preset current, as a real load
// ends by doing.
class TestPresetManager : public PresetManager
{
public:
    TestPresetManager (TestProcessor& p, const juce::File& root, juce::TimeSliceThread* watcher)
        : PresetManager (p, p.state, root, watcher)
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

private:
    juce::File folder;
};

// Runs the message loop until the condition holds or the time is up.
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

inline void pumpFor (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

inline juce::StringArray namesOf (const juce::Array<PresetManager::Preset>& presets)
{
    juce::StringArray names;
    for (const auto& preset : presets)
        names.add (preset.getPresetName().toString());
    return names;
}
} // namespace tf::presets
