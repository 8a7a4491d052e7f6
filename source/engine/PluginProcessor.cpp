#include "engine/PluginProcessor.h"

PluginAudioProcessor::PluginAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

void PluginAudioProcessor::prepareToPlay (double, int) {}
void PluginAudioProcessor::releaseResources() {}

bool PluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    return (in == mono && out == mono) || (in == stereo && out == stereo) || (in == mono && out == stereo);
}

void PluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numIn = getTotalNumInputChannels();
    const auto numOut = getTotalNumOutputChannels();
    for (auto channel = numIn; channel < numOut; ++channel)
    {
        if (numIn == 1)
            buffer.copyFrom (channel, 0, buffer, 0, 0, buffer.getNumSamples());
        else
            buffer.clear (channel, 0, buffer.getNumSamples());
    }
}

juce::AudioProcessorEditor* PluginAudioProcessor::createEditor() { return nullptr; }
bool PluginAudioProcessor::hasEditor() const { return false; }

const juce::String PluginAudioProcessor::getName() const { return "Torvel Ferrane"; }
bool PluginAudioProcessor::acceptsMidi() const { return false; }
bool PluginAudioProcessor::producesMidi() const { return false; }
double PluginAudioProcessor::getTailLengthSeconds() const { return 0.0; }

int PluginAudioProcessor::getNumPrograms() { return 1; }
int PluginAudioProcessor::getCurrentProgram() { return 0; }
void PluginAudioProcessor::setCurrentProgram (int) {}
const juce::String PluginAudioProcessor::getProgramName (int) { return {}; }
void PluginAudioProcessor::changeProgramName (int, const juce::String&) {}

void PluginAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void PluginAudioProcessor::setStateInformation (const void*, int) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginAudioProcessor();
}
