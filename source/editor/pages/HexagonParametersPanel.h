#pragma once

#include "editor/controls/SectionControls.h"
#include "engine/Config.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The Path & Cursor page of the advanced panel. It owns the Solvane and Timeline control sets, which the hexagon
// component also lays out; the page's own controls and layout land later.
class HexagonParametersPanel : public juce::Component
{
public:
    explicit HexagonParametersPanel (juce::AudioProcessorValueTreeState& state);

    // Enables the path controls when there is a path to play.
    void canPressPlay (bool canPlay);

    SectionControls<TorvelConfiguration::Solvane> solvaneGui;
    SectionControls<TorvelConfiguration::Timeline> timelineGui;
    // The third cursor mode, "Repel": bound to no parameter.
    juce::ToggleButton repelButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HexagonParametersPanel)
};
