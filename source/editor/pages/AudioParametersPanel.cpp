#include "editor/pages/AudioParametersPanel.h"

AudioParametersPanel::AudioParametersPanel (juce::AudioProcessorValueTreeState&, SolvaneAudioProcessorEditorComponent&,
                                            afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::General>&)
{
}
