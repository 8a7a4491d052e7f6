/*
 * Runs the modulation engine without rendering audio: each block's first channel becomes the
 * modulator's sidechain input, the manager generates modulations from it, and solvane updates
 * last. Tests change parameters through the host's normalised route, run blocks, then read one
 * modulated destination back. prepare has to come before the first block, and modulatedDrive reads
 * what the latest block generated.
 */
#include "HexagonTestProcessor.h"

namespace tf
{
namespace
{
std::unique_ptr<TorvelConfiguration> makeConfiguration()
{
    return std::make_unique<TorvelConfiguration> (TorvelConfiguration::stateType,
                                                  TorvelConfiguration::createModulationsConfiguration());
}

TorvelConfiguration& torvelConfigurationOf (afw::AfwPluginProcessor& processor)
{
    // The cast relies on the base having been built from makeConfiguration, which the constructor
    // does before any member initialiser calls this.
    return *dynamic_cast<TorvelConfiguration*> (processor.configuration.get());
}
} // namespace

HexagonTestProcessor::HexagonTestProcessor (juce::PluginHostType::HostType hostType)
    : afw::AfwPluginProcessor (TorvelConfiguration::stateType, makeConfiguration())
    , solvane (valueTreeState, hostType)
    , modulator (new TorvelProcessor (valueTreeState, *configuration->modulationsConfiguration))
    , distortion (torvelConfigurationOf (*this).distortion, valueTreeState, nullptr, {}, &modulationManager)
{
    // Ownership passes to the manager here; modulator stays a plain pointer for direct calls and
    // must not be deleted.
    modulationManager.replaceModulationProcessor (std::unique_ptr<afw::synth::ModulatorInterface> (modulator));
    solvane.forceUpdate();
    modulator->forceUpdate();
    distortion.forceUpdate();
}

HexagonTestProcessor::~HexagonTestProcessor() = default;

void HexagonTestProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    solvane.setup (!isNonRealtime());
    modulator->prepare (spec);
    modulationManager.prepare (spec);
    modulationManager.setModulationReplaceParameter (true);
    distortion.prepare (spec);
    solvane.setSampleRate (spec.sampleRate);
}

void HexagonTestProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numSamples = buffer.getNumSamples();
    storePlayheadInformation (numSamples);

    // The input and block length have to be in place before generateModulations, or it would work
    // from the previous block's.
    modulator->getSidechainInput().copyFrom (0, 0, buffer, 0, 0, numSamples);
    modulator->blockLength = numSamples;
    modulationManager.generateModulations (numSamples);

    solvane.update (numSamples);
}

void HexagonTestProcessor::setParameter (const juce::String& id, float plainValue)
{
    auto* parameter = valueTreeState.getParameter (id);
    jassert (parameter != nullptr);
    // Hosts speak in 0 to 1, so the plain value first goes through the parameter's own range.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

float HexagonTestProcessor::getParameterValue (const juce::String& id) const
{
    const auto* parameter = valueTreeState.getParameter (id);
    jassert (parameter != nullptr);
    return parameter->convertFrom0to1 (parameter->getValue());
}

void HexagonTestProcessor::assign (int destination, int source, float minimum, float maximum)
{
    const auto suffix = juce::String (destination);
    // Sources count from 0 but the parameter from 1: assign (5, 2) writes 3 to assignationAssign5.
    setParameter ("assignationAssign" + suffix, (float)(source + 1));
    setParameter ("assignationMin" + suffix, minimum);
    setParameter ("assignationMax" + suffix, maximum);
}

void HexagonTestProcessor::processSilence (int count, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::MidiBuffer midi;

    for (int i = 0; i < count; ++i)
    {
        buffer.clear();
        processBlock (buffer, midi);
    }
}

float HexagonTestProcessor::modulatedDrive (int numSamples)
{
    // numSamples should be the latest block's length and at least 1; with 256, sample 255 is read.
    const auto block = distortion.getModulated (distortion::distodrive, (size_t)numSamples, 0);
    return block.getSample (0, numSamples - 1);
}
} // namespace tf
