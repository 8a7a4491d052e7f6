#include "engine/dsp/crusher/BitcrusherProcessor.h"

#include "afw_parameters/AfwPluginProcessor.h"
#include "engine/dsp/ModulatedThreeBandLinkwitzRiley.h"

#include <cmath>

namespace
{
constexpr int controlInterval = 16;

// Whether channel 0 of a block holds nothing above zero: such a depth or rate leaves the
// signal as it is.
bool allZero (const juce::dsp::AudioBlock<float>& block)
{
    const auto range =
        juce::FloatVectorOperations::findMinAndMax (block.getChannelPointer (0), (int)block.getNumSamples());
    return range.getEnd() <= 0.0f && range.getStart() >= 0.0f;
}

// Make-up gain for a depth p = b^0.4: up to +10 dB between 0.6 and 0.9.
double makeUpGain (double p) noexcept
{
    if (p < 0.6)
        return 1.0;

    return std::pow (10.0, 10.0 * juce::jmin ((p - 0.6) / 0.3, 1.0) / 20.0);
}
} // namespace

BitcrusherProcessor::BitcrusherProcessor (juce::AudioProcessorValueTreeState& state)
    : mirror (dynamic_cast<TorvelConfiguration&> (*afw::AfwPluginProcessor::owning (state).configuration).bitcrusher,
              state, nullptr, {}, &afw::AfwPluginProcessor::owning (state).modulationManager)
{
}

BitcrusherProcessor::~BitcrusherProcessor() = default;

void BitcrusherProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    crusher.prepare (spec.sampleRate);
    mirror.prepare (spec);

    while (holds.size() < (int)spec.numChannels)
        holds.add (new SampleAndHoldContinuous());

    splitter.prepare (spec);

    depthMixer.setRampTime (0.05f);
    depthMixer.prepare (spec);
    dryBand.setSize ((int)spec.numChannels, (int)spec.maximumBlockSize);

    depthAmount.setSize (1, (int)spec.maximumBlockSize);
}

bool BitcrusherProcessor::shouldSplit()
{
    using S = bitcrusher::Sliders;
    auto* manager = mirror.modulationManager;
    const auto* row = mirror.destinationRow;

    auto movesOrIsModulated = [&] (S slider)
    {
        return mirror.isSmoothing (slider) ||
               (manager != nullptr && row != nullptr && manager->isModulated ((*row)[(size_t)slider]));
    };

    auto valueOf = [this] (S slider) { return mirror.sliderParameters[(size_t)slider]->get(); };
    const auto& lowRange = mirror.descriptor->sliders[S::bitLoFreq].range;
    const auto& highRange = mirror.descriptor->sliders[S::bitHiFreq].range;

    return movesOrIsModulated (S::bitLoFreq) || movesOrIsModulated (S::bitHiFreq) ||
           valueOf (S::bitLoFreq) != lowRange.start || valueOf (S::bitHiFreq) != highRange.end;
}

void BitcrusherProcessor::process (const juce::dsp::ProcessContextReplacing<float>& context,
                                   const juce::dsp::AudioBlock<float>& detector)
{
    using S = bitcrusher::Sliders;
    const auto& block = context.getOutputBlock();
    const auto n = juce::jmin (block.getNumSamples(), (size_t)depthAmount.getNumSamples());
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t)holds.size());
    jassert (n == block.getNumSamples());

    if (n == 0 || numChannels == 0)
        return;

    // Off and settled: nothing runs at all.
    auto& onSwitch = mirror.getSmoothParameterBuffer (bitcrusher::bitcrusherBypass);
    if (!onSwitch.isSmoothing() && onSwitch.smoothedValue.getTargetValue() == 0.0f)
        return;

    // Mixes of tiny inputs would otherwise leave subnormal results.
    juce::ScopedNoDenormals noDenormals;

    const auto onRamp = onSwitch.fillBlock (n);
    const auto depth = mirror.getModulated (S::bitDepth, n, 0);
    const auto rate = mirror.getModulated (S::sampleRate, n, 0);
    const auto dynamic = mirror.getModulated (S::bitDynamic, n, 0);
    const auto mix = mirror.getModulated (S::mix, n, 0);

    const auto split = shouldSplit();
    const auto crushes = !allZero (depth);
    const auto holdsSamples = !allZero (rate);
    const auto input = block.getSubsetChannelBlock (0, numChannels).getSubBlock (0, n);

    // A skipped sample-and-hold is left as if it had passed the block through.
    auto skipHolds = [this, n] (const juce::dsp::AudioBlock<float>& passed)
    {
        for (size_t k = 0; k < passed.getNumChannels(); ++k)
            holds.getUnchecked ((int)k)->passThrough (passed.getSample ((int)k, (int)n - 1));
    };

    // Neither crushing nor holding leaves the full band exactly as it is.
    if (!split && !crushes && !holdsSamples)
    {
        skipHolds (input);
        return;
    }

    auto work = input;
    if (split)
    {
        // The splitter reads its crossovers once per span.
        using Splitter = ModulatedThreeBandLinkwitzRiley<float>;
        const auto low = mirror.getControlModulated (S::bitLoFreq, n, 0, Splitter::controlInterval);
        const auto high = mirror.getControlModulated (S::bitHiFreq, n, 0, Splitter::controlInterval);
        ModulatedThreeBandLinkwitzRiley<float>::process (splitter, input, low, high);
        work = splitter.getBand (afw::dsp::ThreeWayLinkwitzRiley<float>::Band::middle, n)
                   .getSubsetChannelBlock (0, numChannels);
    }

    // The band before processing, for the final mix.
    for (size_t k = 0; k < numChannels; ++k)
        juce::FloatVectorOperations::copy (dryBand.getWritePointer ((int)k), work.getChannelPointer (k), (int)n);

    if (crushes)
        crush (work, depth);

    if (holdsSamples)
        reduceSampleRate (work, rate);
    else
        skipHolds (work);

    // The mix follows the on switch, then, by the dynamic amount, the detector: m = mix x on becomes
    // (m x detector) x dynamic + m x (1 - dynamic), and the band processed x m + dry x (1 - m). One pass per
    // channel, in the order of operations of a chain of dry/wet mixers.
    const auto followsDetector = !allZero (dynamic) && detector.getNumChannels() > 0 && detector.getNumSamples() >= n;
    const auto channelOf = [] (const juce::dsp::AudioBlock<float>& b, size_t k)
    { return b.getChannelPointer (juce::jmin (k, b.getNumChannels() - 1)); };

    for (size_t k = 0; k < numChannels; ++k)
    {
        auto* w = work.getChannelPointer (k);
        const auto* dry = dryBand.getReadPointer ((int)k);
        const auto* m = channelOf (mix, k);
        const auto* on = channelOf (onRamp, k);

        if (followsDetector)
        {
            const auto* d = channelOf (dynamic, k);
            const auto* t = channelOf (detector, k);
            for (size_t i = 0; i < n; ++i)
            {
                const auto a = m[i] * on[i];
                const auto amount = a * t[i] * d[i] + a * (1.0f - d[i]);
                w[i] = w[i] * amount + dry[i] * (1.0f - amount);
            }
        }
        else
        {
            for (size_t i = 0; i < n; ++i)
            {
                const auto amount = m[i] * on[i];
                w[i] = w[i] * amount + dry[i] * (1.0f - amount);
            }
        }
    }

    if (split)
        splitter.fillOutput (input);
}

void BitcrusherProcessor::crush (const juce::dsp::AudioBlock<float>& work, const juce::dsp::AudioBlock<float>& depth)
{
    const auto n = (int)work.getNumSamples();
    const auto* b = depth.getChannelPointer (0);

    // The crusher fades in over the first sixth of the depth range.
    auto* amount = depthAmount.getWritePointer (0);
    juce::FloatVectorOperations::multiply (amount, b, 6.0f, n);
    juce::FloatVectorOperations::clip (amount, amount, 0.0f, 1.0f, n);

    // Faded fully in over the whole block, the mix would give the crushed band itself.
    const auto fades = juce::FloatVectorOperations::findMinimum (amount, n) < 1.0f;
    if (fades)
        depthMixer.pushDrySamples (work);

    auto* left = work.getChannelPointer (0);
    auto* right = work.getNumChannels() > 1 ? work.getChannelPointer (1) : nullptr;

    for (int start = 0; start < n;)
    {
        // The depth mostly stays put from one chunk to the next.
        if (b[start] != depthSetting)
        {
            depthSetting = b[start];
            const auto p = std::pow (juce::jlimit (0.0, 1.0, (double)depthSetting), 0.4);
            crusher.setDepth (p);
            crusherGain = makeUpGain (p);
        }

        // The chunks that follow at the same depth go with this one, in one call.
        auto end = juce::jmin (start + controlInterval, n);
        while (end < n && b[end] == depthSetting)
            end = juce::jmin (end + controlInterval, n);

        crusher.process (left + start, right != nullptr ? right + start : nullptr, end - start, (float)crusherGain);
        start = end;
    }

    if (fades)
        depthMixer.mixWetSamples (work, juce::dsp::AudioBlock<float> (depthAmount).getSubBlock (0, (size_t)n));
}

void BitcrusherProcessor::reduceSampleRate (const juce::dsp::AudioBlock<float>& work,
                                            const juce::dsp::AudioBlock<float>& rate)
{
    const auto n = (int)work.getNumSamples();
    const auto* s = rate.getChannelPointer (0);

    for (int start = 0; start < n; start += controlInterval)
    {
        if (s[start] != rateSetting)
        {
            rateSetting = s[start];
            holdRate = SampleAndHoldContinuous::rateForSetting (rateSetting);
        }
        const auto length = juce::jmin (controlInterval, n - start);

        for (size_t k = 0; k < work.getNumChannels(); ++k)
            holds.getUnchecked ((int)k)->setHoldRate (holdRate);

        size_t k = 0;
        for (; k + 1 < work.getNumChannels(); k += 2)
            SampleAndHoldContinuous::processPair (*holds.getUnchecked ((int)k), *holds.getUnchecked ((int)k + 1),
                                                  work.getChannelPointer (k) + start,
                                                  work.getChannelPointer (k + 1) + start, length);
        if (k < work.getNumChannels())
            holds.getUnchecked ((int)k)->process (work.getChannelPointer (k) + start, length);
    }
}
