/*
 * Builds the parameter state from the configuration, skips repeated preparation requests, saves
 * and restores the state as XML, and copies the host transport into atomics. The members depend on
 * their declaration order: the configuration comes first, then the state laid out from it, then
 * the modulation manager that uses both. The last position, block length and play state carry over
 * from one storePlayheadInformation call to the next, and the jump and start flags are worked out
 * from them.
 */
#include "afw_parameters/AfwPluginProcessor.h"

#include <cmath>

namespace afw
{
AfwPluginProcessor::AfwPluginProcessor (const juce::Identifier& stateType,
                                        std::unique_ptr<ConfigurationDescriptor> configurationToUse)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , configuration (std::move (configurationToUse))
    , valueTreeState (*this, nullptr, stateType, configuration->createParameterLayout())
    , modulationManager (valueTreeState, *configuration->modulationsConfiguration)
{
    configuration->addNonAudioParameters (valueTreeState);
}

AfwPluginProcessor::~AfwPluginProcessor() = default;

const juce::String AfwPluginProcessor::getName() const
{
    return AFW_PRODUCT_NAME;
}

void AfwPluginProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // The wider of the main output (false) and main input (true) buses sets the channel count.
    const auto numChannels =
        static_cast<juce::uint32> (juce::jmax (getChannelCountOfBus (false, 0), getChannelCountOfBus (true, 0)));
    const auto requestedBlockSize = static_cast<juce::uint32> (maximumExpectedSamplesPerBlock);

    // The comparison uses the raw request, not processSpec: setSpecRequirements may have changed
    // that one, and an identical request would then look new each time.
    if (sampleRate == lastRequestedSpec.sampleRate && requestedBlockSize == lastRequestedSpec.maximumBlockSize &&
        numChannels == lastRequestedSpec.numChannels)
        return;

    lastRequestedSpec = { sampleRate, requestedBlockSize, numChannels };

    auto spec = lastRequestedSpec;
    setSpecRequirements (spec);
    processSpec = spec;
    prepare (processSpec);
}

void AfwPluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (const auto xml = valueTreeState.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void AfwPluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto tree = readStateTree (data, sizeInBytes); tree.isValid())
        valueTreeState.replaceState (tree);
}

juce::ValueTree AfwPluginProcessor::readStateTree (const void* data, int sizeInBytes) const
{
    if (data == nullptr || sizeInBytes <= 0)
        return {};

    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr)
        return {};

    auto tree = juce::ValueTree::fromXml (*xml);

    // The state's own parameter entries: "PARAM" children holding an "id" and a "value".
    static const juce::Identifier parameterType{ "PARAM" }, idProperty{ "id" }, valueProperty{ "value" };

    // Runs backwards, so that removing child i does not shift the children still to be visited.
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        // Only a parameter entry with a non-finite value gets past this test; an entry without a
        // value is left as it is.
        auto child = tree.getChild (i);
        if (!child.hasType (parameterType) || !child.hasProperty (valueProperty) ||
            std::isfinite (static_cast<double> (child[valueProperty])))
            continue;

        // The tree holds plain values while getValue returns the normalised one, hence the
        // conversion. An ID without a parameter has no value to fall back on, so its entry is
        // dropped.
        if (auto* parameter = valueTreeState.getParameter (child[idProperty].toString()))
            child.setProperty (valueProperty, parameter->convertFrom0to1 (parameter->getValue()), nullptr);
        else
            tree.removeChild (i, nullptr);
    }

    return tree;
}

void AfwPluginProcessor::setSpecRequirements (juce::dsp::ProcessSpec&) {}

void AfwPluginProcessor::storePlayheadInformation (int numSamples)
{
    // Without a playhead or a position, the values stored by the last successful call stay in
    // place.
    auto* currentPlayHead = getPlayHead();
    if (currentPlayHead == nullptr)
        return;

    const auto position = currentPlayHead->getPosition();
    if (!position.hasValue())
        return;

    if (const auto tempo = position->getBpm())
    {
        // bpm starts at 0, so the first real tempo a host reports raises the flag too.
        if (!(*tempo == bpm.load()))
            tempoChanged.store (true);

        bpm.store (*tempo);
    }

    if (const auto seconds = position->getTimeInSeconds())
        timeInSeconds.store (*seconds);

    if (const auto samples = position->getTimeInSamples())
    {
        // A host that moves on by the previous block's length (give or take 2 samples) or stands still has not
        // jumped, whatever the length of this block.
        const auto error = lastTimeInSamples + lastBlockLength - *samples;
        // With the last block at 1000 and 512 samples long, 1512 is expected. A start at 1514
        // gives an error of -2 and passes, 1515 gives -3 and is a jump, and 1000 again means the
        // host stands still.
        if (std::abs (error) >= 3 && *samples != lastTimeInSamples)
            positionJumped.store (true);

        lastTimeInSamples = *samples;
        lastBlockLength = numSamples;
    }

    if (const auto ppq = position->getPpqPosition())
        ppqPosition.store (*ppq);

    if (const auto signature = position->getTimeSignature())
    {
        timeSignatureNumerator.store (signature->numerator);
        timeSignatureDenominator.store (signature->denominator);
    }

    isPlaying.store (position->getIsPlaying());
    isRecording.store (position->getIsRecording());
    isLooping.store (position->getIsLooping());

    // Must run before wasPlaying is updated: play states of off, on, on over three calls give
    // false, true, false.
    startedPlaying.store (isPlaying.load() && !wasPlaying);
    wasPlaying = isPlaying.load();
}
} // namespace afw
