#include "editor/pages/HexagonParametersPanel.h"

#include "engine/Utils.h"

HexagonParametersPanel::HexagonParametersPanel (juce::AudioProcessorValueTreeState& state)
    : solvaneGui (getTorvelConfiguration (state)->solvane, state, nullptr, {})
    , timelineGui (getTorvelConfiguration (state)->timeline, state, nullptr, {})
{
    repelButton.setButtonText ("Repel");
    repelButton.setName ("Repel");
}

void HexagonParametersPanel::canPressPlay (bool) {}
