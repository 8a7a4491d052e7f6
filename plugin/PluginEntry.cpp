// The plug-in's entry point: the product's processor, with its editor.
#include "editor/shell/SolvaneAudioProcessorEditor.h"
#include "engine/PluginProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto processor = createPluginAudioProcessor();
    SolvaneAudioProcessorEditor::installOn (*processor);
    return processor.release();
}
