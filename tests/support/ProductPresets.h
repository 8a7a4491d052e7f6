#pragma once

// Helpers for preset tests on the product's own processor: its preset manager, every published parameter at once,
// and the hexagon engine's paths. Header-only: only executables that link the engine include it.

#include "afw_parameters/NonAudioParametersId.h"
#include "engine/DataFolders.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <map>

namespace tf::product
{
// The preset root in the test process's HOME, emptied when made and when gone, so each test starts on a machine
// with no presets (and so no default preset).
struct CleanPresetRoot
{
    CleanPresetRoot() { get().deleteRecursively(); }
    ~CleanPresetRoot() { get().deleteRecursively(); }
    static juce::File get() { return DataFolders::getPresetRootDirectory(); }
};

// A processor as a host creates it.
struct Instance
{
    Instance()
        : owner (createPluginAudioProcessor())
        , processor (dynamic_cast<PluginAudioProcessor&> (*owner))
        , manager (dynamic_cast<TorvelPresetManager&> (*processor.getPresetManager()))
    {
    }

    std::unique_ptr<juce::AudioProcessor> owner;
    PluginAudioProcessor& processor;
    TorvelPresetManager& manager;
};

// Which preset kind a parameter belongs to: 2 Path & Cursor, 4 Effect Mapping, 0 every preset, -1 none.
inline int kindOf (const juce::String& id)
{
    if (id.startsWith ("timelineplay"))
        return -1;
    for (const auto* prefix : { "slv", "timeline" })
        if (id.startsWith (prefix))
            return TorvelPresetManager::pathAndCursor;
    for (const auto* prefix : { "follower", "bitcrush", "distortion", "peaks", "low-cut", "hi-cut", "assign" })
        if (id.startsWith (prefix))
            return TorvelPresetManager::effectMapping;
    return 0;
}

using Values = std::map<juce::String, float>;

// Every published parameter's plain value (or its default), by ID. The six channel values are left out: the
// hexagon engine publishes them anew in every block it processes.
inline Values parameterValues (PluginAudioProcessor& processor, bool defaults = false)
{
    Values values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (!ranged->paramID.startsWith ("Channel "))
                values[ranged->paramID] =
                    ranged->convertFrom0to1 (defaults ? ranged->getDefaultValue() : ranged->getValue());
    return values;
}

// Moves every published parameter to the same normalised position, as a host would.
inline void setEveryParameter (PluginAudioProcessor& processor, float normalised)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (normalised);
}

// Gives the hexagon engine a drawn path of three anchors and a timeline curve whose shapes depend on the scale.
inline void setPaths (PluginAudioProcessor& processor, float scale)
{
    juce::ValueTree drawn ("magnetDrawnPath");
    const float anchors[][4] = { { -0.5f, 0.0f, 0.0f, 0.0f },
                                 { 0.0f, 0.5f, -0.4f, 0.45f },
                                 { 0.5f, 0.0f, 0.4f, 0.45f } };
    for (const auto& a : anchors)
        drawn.appendChild (juce::ValueTree ("point", { { "pointx", a[0] * scale },
                                                       { "pointy", a[1] * scale },
                                                       { "controlx", a[2] * scale },
                                                       { "controly", a[3] * scale },
                                                       { "mouseClicked", false } }),
                           nullptr);

    juce::ValueTree timeline ("timelinePath");
    for (const auto x : { 0.0f, 0.5f, 1.0f })
        timeline.appendChild (juce::ValueTree ("point", { { "pointx", x }, { "pointy", scale * x * 0.8f } }), nullptr);

    processor.getSolvaneProcessor().setNewDrawnPath (drawn);
    processor.getSolvaneProcessor().setNewTimelinePath (timeline);
}

// The drawn and timeline paths as text, to compare. The hexagon engine takes loaded paths over in its next block,
// so one block of silence runs first.
inline juce::String pathsOf (PluginAudioProcessor& processor)
{
    if (!processor.isPrepared())
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
    }
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    juce::MidiBuffer midi;
    processor.processBlock (silence, midi);

    auto& engine = processor.getSolvaneProcessor();
    return engine.serializeDrawnPath().toXmlString() + engine.serializeTimelinePath().toXmlString();
}

inline juce::ValueTree nonAutomatableValues (PluginAudioProcessor& processor)
{
    return processor.valueTreeState.state.getChildWithName (afw::parameters::sNonAudioParametersId);
}
} // namespace tf::product
