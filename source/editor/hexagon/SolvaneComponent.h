#pragma once

#include "engine/Config.h"

#include "afw_gui/ProcessorDescriptorGui.h"

#include <juce_audio_processors/juce_audio_processors.h>

class SolvaneAudioProcessorEditorComponent;

// The main area of the editor: the hexagon with everything drawn over it. Its controls, modes and panels land
// later; for now it is a transparent layer over the blob.
class SolvaneComponent : public juce::Component
{
public:
    SolvaneComponent (juce::AudioProcessorValueTreeState& state, SolvaneAudioProcessorEditorComponent* editorComponent,
                      afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::Solvane>& solvaneGui,
                      afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::Timeline>& timelineGui,
                      afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::General>& generalGui);

    // True while the Path & Cursor page is open: the drawn and recorded paths are shown.
    void displayPaths (bool shouldDisplay);
    bool arePathsDisplayed() const noexcept { return pathsDisplayed; }
    // Whether the current mode has a path to play.
    bool canPressPlay() const;

private:
    bool pathsDisplayed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneComponent)
};
