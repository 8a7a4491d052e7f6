#pragma once

#include "afw_parameters/AfwPluginProcessor.h"
#include "afw_parameters/ProcessorParametersLite.h"
#include "engine/Config.h"
#include "engine/TorvelProcessor.h"
#include "engine/hexagon/SolvaneProcessor.h"

namespace tf
{
// The smallest product-shaped processor around the hexagon engine: the real configuration, parameter state and
// modulation manager (replace mode) with the product's modulator installed, the engine updated last in every block,
// and the Distortion mirror as one modulated destination to look at.
class HexagonTestProcessor : public afw::AfwPluginProcessor
{
public:
    explicit HexagonTestProcessor (juce::PluginHostType::HostType hostType = juce::PluginHostType::UnknownHost);
    ~HexagonTestProcessor() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    using juce::AudioProcessor::processBlock;
    // The first channel feeds the follower; the audio passes through unchanged.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    // Sets a host parameter by its plain value, as a host would.
    void setParameter (const juce::String& id, float plainValue);
    float getParameterValue (const juce::String& id) const;
    // Maps a source onto a destination between a minimum and a maximum of its normalised range.
    void assign (int destination, int source, float minimum = 0.0f, float maximum = 1.0f);
    // Processes count blocks of silence.
    void processSilence (int count, int numSamples);

    // The drive's modulated value (0 to 1) at the end of the last block.
    float modulatedDrive (int numSamples);

    SolvaneProcessor solvane;
    TorvelProcessor* modulator;
    afw::parameters::ProcessorParametersLite<TorvelConfiguration::Distortion> distortion;
};
} // namespace tf
