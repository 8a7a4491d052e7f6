#include "editor/hexagon/SolvaneComponent.h"

SolvaneComponent::SolvaneComponent (juce::AudioProcessorValueTreeState&, SolvaneAudioProcessorEditorComponent*,
                                    afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::Solvane>&,
                                    afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::Timeline>&,
                                    afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::General>&)
{
    setInterceptsMouseClicks (false, true);
}

void SolvaneComponent::displayPaths (bool shouldDisplay)
{
    pathsDisplayed = shouldDisplay;
    repaint();
}

bool SolvaneComponent::canPressPlay() const { return false; }
