#pragma once

#include "engine/Config.h"

#include "afw_gui/ProcessorDescriptorGui.h"

#include <juce_audio_processors/juce_audio_processors.h>

class SolvaneAudioProcessorEditorComponent;

// The Effects page of the advanced panel. Its units and displays land later; for now it is an empty page.
class AudioParametersPanel : public juce::Component
{
public:
    AudioParametersPanel (juce::AudioProcessorValueTreeState& state, SolvaneAudioProcessorEditorComponent& editor,
                          afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::General>& generalGui);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioParametersPanel)
};
