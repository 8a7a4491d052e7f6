#include "engine/dsp/drive/DriveProcessor.h"

#include "afw_parameters/AfwPluginProcessor.h"
#include "afw_dsp/simd/FloatPair.h"
#include "engine/dsp/ModulatedThreeBandLinkwitzRiley.h"

#include <cmath>

namespace
{
using Sliders = distortion::Sliders;
using Booleans = distortion::Booleans;

const TorvelConfiguration::Distortion& sectionOf (afw::AfwPluginProcessor& processor)
{
    return dynamic_cast<TorvelConfiguration&> (*processor.configuration).distortion;
}

// 10^(dB / 20) of the make-up above drive 0.7: none below, rising to maxDb at full drive.
double makeUpGain (float drive, float maxDb) noexcept
{
    if (drive < 0.7f)
        return 1.0;

    const auto db = (juce::jmin (drive, 1.0f) - 0.7f) * maxDb / 0.3f;
    return std::pow (10.0, (double)db / 20.0);
}

// The followers' times scale with this: shorter as the drive rises.
float followerTimeFactor (float drive) noexcept
{
    return juce::jmax (0.8f - drive, 0.1f);
}

// wet = m w + (1 - m) dry, with the mix m = d (g x on) + (1 - d) (g on) of the mix control g, the switch, the
// detector x (none: 0) and the dynamic amount d.
void mixWithDry (float* wet, const float* dry, const float* mix, const float* on, const float* detector,
                 const float* dynamic, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
    {
        const auto gated = mix[i] * on[i];
        const auto followed = detector != nullptr ? gated * detector[i] : 0.0f;
        const auto m = followed * dynamic[i] + gated * (1.0f - dynamic[i]);
        wet[i] = wet[i] * m + dry[i] * (1.0f - m);
    }
}

constexpr float toneShelfFrequency = 635.0f;
constexpr float toneShelfResonance = 0.707f;
constexpr float toneDbPerUnit = 12.0f;
// A tone shelf's coefficients for a gain, with the warped frequency given: the tone moves the gain alone, so the
// tangent is taken once.
afw::dsp::SVF<float>::ShelfCoefficients shelfCoefficients (float gainDb, float warp, bool high) noexcept
{
    return afw::dsp::SVF<float>::makeShelfCoefficients (high, std::pow (10.0f, gainDb * 0.025f),
                                                        1.0f / toneShelfResonance, warp);
}

constexpr float gateGain = 251.18871f; // +48 dB
} // namespace

DriveProcessor::DriveProcessor (juce::AudioProcessorValueTreeState& state)
    : processor (afw::AfwPluginProcessor::owning (state))
    , mirror (sectionOf (processor), state, nullptr, {}, &processor.modulationManager)
{
    lowShelf.setType (afw::dsp::SVFType::lowShelf);
    highShelf.setType (afw::dsp::SVFType::highShelf);
}

double DriveProcessor::toFeedbackFrequency (double normalised) noexcept
{
    return ModulatedThreeBandLinkwitzRiley<double>::toFrequency (normalised);
}

void DriveProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto* shelf : { &lowShelf, &highShelf })
    {
        shelf->setCutoffFrequency (toneShelfFrequency);
        shelf->setResonance (toneShelfResonance);
        shelf->setGain (0.0f);
        shelf->prepare (spec);
    }
    lastTone = std::numeric_limits<float>::quiet_NaN();
    toneWarp = (float)std::tan ((double)(toneShelfFrequency * juce::MathConstants<float>::pi) / spec.sampleRate);

    const auto channels = (int)spec.numChannels;
    const auto blockSize = (int)spec.maximumBlockSize;
    tape.initialize (spec.sampleRate, channels, blockSize);
    tape.getCore().getReductionFollower().setAttackRelease (0.0, 0.0);
    tube.initialize (spec.sampleRate, channels, blockSize);
    fuzz.initialize (spec.sampleRate, 2, 4096);
    drive = -1.0f;

    gateFollower.setAttackTime (5.0);
    gateFollower.setReleaseTime (1000.0);
    gateFollower.prepare (spec.sampleRate);

    mirror.prepare (spec);

    feedbackDelay.prepare (maximumDelaySamples);
    sampleRate = spec.sampleRate;
    lastFrequencyValue = -1.0f;

    splitter.prepare (spec);
    inputCopy.setSize (channels, blockSize);
    dryCopy.setSize (channels, blockSize);

    numPreparedChannels = channels;
    maximumBlockSize = blockSize;
}

bool DriveProcessor::bandIsLimited()
{
    auto& manager = processor.modulationManager;
    const auto isModulated = [this, &manager] (Sliders slider)
    {
        const auto* row = mirror.destinationRow;
        return row != nullptr && (size_t)slider < row->size() && manager.isModulated ((*row)[(size_t)slider]);
    };
    const auto& lower = *mirror.sliderParameters[Sliders::distLoFreq];
    const auto& upper = *mirror.sliderParameters[Sliders::distHiFreq];

    return mirror.isSmoothing (Sliders::distLoFreq) || isModulated (Sliders::distLoFreq) ||
           mirror.isSmoothing (Sliders::distHiFreq) || isModulated (Sliders::distHiFreq) ||
           lower.get() != lower.range.start || upper.get() != upper.range.end;
}

void DriveProcessor::process (const juce::dsp::ProcessContextReplacing<float>& context,
                              const juce::dsp::AudioBlock<float>& detector) noexcept
{
    const auto& output = context.getOutputBlock();
    jassert ((int)output.getNumSamples() <= maximumBlockSize);
    const auto n = juce::jmin (output.getNumSamples(), (size_t)juce::jmax (0, maximumBlockSize));
    const auto channels = juce::jmin (output.getNumChannels(), (size_t)numPreparedChannels);

    if (n == 0 || channels == 0)
        return;

    juce::ScopedNoDenormals noDenormals;
    const auto block = output.getSubsetChannelBlock (0, channels).getSubBlock (0, n);

    const auto split = bandIsLimited();
    // The crossovers, the character, the drive and the tone are read once per span; the rest sample by sample.
    using Splitter = ModulatedThreeBandLinkwitzRiley<float>;
    const auto lower = mirror.getControlModulated (Sliders::distLoFreq, n, 0, Splitter::controlInterval);
    const auto upper = mirror.getControlModulated (Sliders::distHiFreq, n, 0, Splitter::controlInterval);

    // Parameter blocks.
    const float* sliders[distortion::numSliders] = {};
    for (auto slider : { Sliders::character, Sliders::distodrive })
        sliders[slider] = mirror.getControlModulated (slider, n, 0, controlInterval).getChannelPointer (0);
    sliders[Sliders::feedback] = mirror.getModulated (Sliders::feedback, n, 0).getChannelPointer (0);
    const auto* feedbackOn = mirror.getSmoothParameterBuffer (Booleans::feedbackOn).fillBlock (n).getChannelPointer (0);
    sliders[Sliders::frequency] = mirror.getModulated (Sliders::frequency, n, 0).getChannelPointer (0);
    sliders[Sliders::tone] = mirror.getControlModulated (Sliders::tone, n, 0, controlInterval).getChannelPointer (0);

    const auto mix = mirror.getModulated (Sliders::distoMix, n, 0);
    auto& onSwitch = mirror.getSmoothParameterBuffer (Booleans::distortionBypass);
    const auto* on = onSwitch.fillBlock (n).getChannelPointer (0);

    const auto dynamic = mirror.getModulated (Sliders::dynamic, n, 0);

    // Off and settled: the block passes untouched, and the split is not needed either.
    if (!onSwitch.isSmoothing() && on[0] == 0.0f)
        return;

    // The recombined bands are the input through all-passes, not the input itself: while the switch ramps they
    // are faded against the input, or switching would jump between the two.
    const auto fadeAgainstInput = split && (on[0] < 1.0f || on[n - 1] < 1.0f);
    if (fadeAgainstInput)
        juce::dsp::AudioBlock<float> (inputCopy)
            .getSubsetChannelBlock (0, channels)
            .getSubBlock (0, n)
            .copyFrom (block);

    auto work = block;
    if (split)
    {
        ModulatedThreeBandLinkwitzRiley<float>::process (splitter, block, lower, upper);
        work = splitter.getBand (afw::dsp::ThreeWayLinkwitzRiley<float>::Band::middle, n)
                   .getSubsetChannelBlock (0, channels);
    }

    auto dry = juce::dsp::AudioBlock<float> (dryCopy).getSubsetChannelBlock (0, channels).getSubBlock (0, n);
    dry.copyFrom (work);

    runCharacters (work, sliders, feedbackOn);
    applyTone (work, sliders[Sliders::tone]);

    // The mix, gated by the switch, follows the detector as far as "dynamic" says and cross-fades the dry band
    // with the processed one, all in one pass over each channel; a channel without its own control block reads
    // the last one.
    const auto detectorUsable = detector.getNumChannels() > 0 && detector.getNumSamples() >= n;
    jassert (detectorUsable);
    for (size_t channel = 0; channel < channels; ++channel)
    {
        const auto mixChannel = juce::jmin (channel, mix.getNumChannels() - 1);
        mixWithDry (work.getChannelPointer (channel), dry.getChannelPointer (channel),
                    mix.getChannelPointer (mixChannel), on,
                    detectorUsable ? detector.getChannelPointer (juce::jmin (mixChannel, detector.getNumChannels() - 1))
                                   : nullptr,
                    dynamic.getChannelPointer (juce::jmin (mixChannel, dynamic.getNumChannels() - 1)), n);
    }

    if (split)
        splitter.fillOutput (block);

    if (fadeAgainstInput)
        for (size_t channel = 0; channel < channels; ++channel)
        {
            auto* out = block.getChannelPointer (channel);
            const auto* in = inputCopy.getReadPointer ((int)channel);
            juce::FloatVectorOperations::subtract (out, in, n);
            juce::FloatVectorOperations::multiply (out, on, n);
            juce::FloatVectorOperations::add (out, in, n);
        }
}

void DriveProcessor::updateControls (float character, float newDrive) noexcept
{
    scaledCharacter = 0.95f * juce::jlimit (0.0f, 1.0f, character);
    tapeWeight = scaledCharacter < 0.5f ? 2.0f * (0.5f - scaledCharacter) : 0.0f;
    tubeWeight = 1.0f - 2.0f * std::abs (0.5f - scaledCharacter);
    fuzzWeight = scaledCharacter > 0.5f ? 2.0f * (scaledCharacter - 0.5f) : 0.0f;

    const auto d = juce::jlimit (0.0f, 1.0f, newDrive);
    const auto feedbackDb = -18.0f * std::sqrt (d * juce::jmin (1.5f * scaledCharacter + 0.2f, 1.0f));
    feedbackScale = std::pow (10.0f, feedbackDb / 20.0f) * 0.9f;

    // Everything below depends on the drive alone, and costs transcendental calls.
    if (d == drive)
        return;

    drive = d;
    const auto timeFactor = followerTimeFactor (d);

    tape.getCore().setDriveTarget (d);
    tape.getCore().setMixTarget (std::sqrt ((double)d));
    tape.getHighShelf().setGainDb (-5.0 * d);
    tape.getVolume().setTargetGain (makeUpGain (d, 4.0f));

    tube.getCore().setDriveTarget (d);
    tube.getCore().setMixTarget (std::pow ((double)d, 0.3));
    tube.getCore().getOutputVolume().setTargetGain (makeUpGain (d, 5.0f));
    tube.getLowPass().setFrequency (Tube::highestCutoff - (Tube::highestCutoff - Tube::lowestCutoff) * d);
    tube.getCore().getReductionFollower().setAttackRelease (3.0 * timeFactor / 100.0, 5.0 * timeFactor / 100.0);

    // The fuzz takes the drive when it next runs: while it has no weight, its follower times would be worked out
    // for nothing.
    fuzzControlsPending = true;
}

void DriveProcessor::updateFuzzControls() noexcept
{
    fuzzControlsPending = false;
    fuzz.getCore().setDriveTarget (drive);
    fuzz.getVolume().setTargetGain (makeUpGain (drive, 4.0f));
    fuzz.getCore().getRatioFollower().setAttackRelease (0.0, 3.0 * followerTimeFactor (drive));
}

void DriveProcessor::runCharacters (const juce::dsp::AudioBlock<float>& work, const float* const* sliders,
                                    const float* feedbackOn) noexcept
{
    // A mono channel runs as both lanes of a pair.
    auto* left = work.getChannelPointer (0);
    auto* right = work.getNumChannels() > 1 ? work.getChannelPointer (1) : left;
    const auto* character = sliders[Sliders::character];
    const auto* driveValues = sliders[Sliders::distodrive];
    const Chunk chunk{ left, right, sliders[Sliders::frequency], sliders[Sliders::feedback], feedbackOn };

    // A character without weight adds nothing, so it does not run: at most two of the three ever have weight. One
    // that gets weight again starts from where it stopped, faded in by its weight's 16-sample steps. Each set of
    // characters has its own loop, free of per-sample tests of the weights.
    using Run = void (DriveProcessor::*) (const Chunk&, size_t, size_t) noexcept;
    static constexpr Run runs[] = {
        &DriveProcessor::runChunk<false, false, false>, &DriveProcessor::runChunk<true, false, false>,
        &DriveProcessor::runChunk<false, true, false>,  &DriveProcessor::runChunk<true, true, false>,
        &DriveProcessor::runChunk<false, false, true>,  &DriveProcessor::runChunk<true, false, true>,
        &DriveProcessor::runChunk<false, true, true>,   &DriveProcessor::runChunk<true, true, true>,
    };

    const auto numSamples = work.getNumSamples();
    for (size_t start = 0; start < numSamples; start += controlInterval)
    {
        const auto end = juce::jmin (start + controlInterval, numSamples);
        updateControls (character[start], driveValues[start]);
        if (fuzzWeight > 0.0f)
        {
            if (fuzzControlsPending)
                updateFuzzControls();
            fuzz.getCore().setAsymmetry (juce::jlimit (0.0f, 1.0f, 10.0f * (scaledCharacter - 0.9f)));
        }

        // One period of the feedback frequency, worked out exactly once per chunk and from there for each sample.
        if (chunk.frequency[start] != lastFrequencyValue)
        {
            lastFrequencyValue = chunk.frequency[start];
            referenceFrequency = toUnit (lastFrequencyValue);
            referenceDelay = sampleRate / toFeedbackFrequency (referenceFrequency);
        }

        const auto set = (tapeWeight > 0.0f ? 1 : 0) + (tubeWeight > 0.0f ? 2 : 0) + (fuzzWeight > 0.0f ? 4 : 0);
        (this->*runs[set]) (chunk, start, end);
    }

    gateFollower.snapToZero();
}

template<bool withTape, bool withTube, bool withFuzz>
void DriveProcessor::runChunk (const Chunk& chunk, size_t start, size_t end) noexcept
{
    const DoublePair tapeGain ((double)tapeWeight), tubeGain ((double)tubeWeight), fuzzGain ((double)fuzzWeight);
    // The pointers in locals: the pair stores into the feedback ring may alias anything, so read through the chunk
    // they would be loaded again on every sample.
    auto* const left = chunk.left;
    auto* const right = chunk.right;
    const auto* const frequency = chunk.frequency;
    const auto* const feedback = chunk.feedback;
    const auto* const feedbackOn = chunk.feedbackOn;

    for (auto i = start; i < end; ++i)
    {
        // A non-finite input would stay in the gate's follower for good.
        auto x = toDoublePair (afw::dsp::FloatPair::loadPair (left + i, right + i));
        x = select (isFinite (x), x, DoublePair (0.0));

        const auto gate = juce::jlimit (0.0, 1.0, gateFollower.processSample ((x.left() + x.right()) * 0.5 * gateGain));

        const auto delay = juce::jmin (delayFrom (referenceDelay, referenceFrequency, toUnit (frequency[i])),
                                       (double)maximumDelaySamples);
        const auto in = x - feedbackDelay.pop (delay) * DoublePair (gate);

        // The weighted sum in the order tape, tube, fuzz, of the characters that run.
        DoublePair out (0.0);
        auto any = false;
        const auto add = [&out, &any] (DoublePair term)
        {
            out = any ? out + term : term;
            any = true;
        };
        if constexpr (withTape)
            add (tapeGain * tape.process (in));
        if constexpr (withTube)
            add (tubeGain * tube.process (in));
        if constexpr (withFuzz)
            add (fuzzGain * fuzz.process (in));

        const auto feedbackGain = (double)(feedback[i] * feedbackOn[i] * feedbackScale);
        feedbackDelay.push (out * DoublePair (feedbackGain));

        // Both lanes rounded in one conversion; left last: a mono channel keeps the left lane.
        const auto rounded = toFloatLanes (out);
        right[i] = rounded.right();
        left[i] = rounded.left();
    }
}

void DriveProcessor::updateTone (float tone) noexcept
{
    if (tone == lastTone)
        return;

    lastTone = tone;
    lowTone = shelfCoefficients (-toneDbPerUnit * tone, toneWarp, false);
    highTone = shelfCoefficients (toneDbPerUnit * tone, toneWarp, true);
}

void DriveProcessor::applyTone (const juce::dsp::AudioBlock<float>& work, const float* tone) noexcept
{
    using Shelf = afw::dsp::SVF<float>;
    const auto channels = juce::jmin ((int)work.getNumChannels(), 2);

    const auto numSamples = work.getNumSamples();

    // Chunk by chunk, each channel through both shelves in turn; a stereo pair both channels at once, the same
    // arithmetic lane by lane, its states held in lanes across the whole block.
    if (channels == 2)
    {
        auto* left = work.getChannelPointer (0);
        auto* right = work.getChannelPointer (1);
        afw::dsp::FloatPair z1 (lowShelf.state1 (0), lowShelf.state1 (1), highShelf.state1 (0), highShelf.state1 (1));
        afw::dsp::FloatPair z2 (lowShelf.state2 (0), lowShelf.state2 (1), highShelf.state2 (0), highShelf.state2 (1));

        for (size_t start = 0; start < numSamples; start += controlInterval)
        {
            updateTone (tone[start]);
            Shelf::processShelvesInSeries (lowTone, highTone, left + start, right + start,
                                           juce::jmin ((size_t)controlInterval, numSamples - start), z1, z2);
        }

        float states[2][4];
        z1.store (states[0]);
        z2.store (states[1]);
        for (int channel = 0; channel < 2; ++channel)
        {
            lowShelf.state1 (channel) = states[0][channel];
            lowShelf.state2 (channel) = states[1][channel];
            highShelf.state1 (channel) = states[0][2 + channel];
            highShelf.state2 (channel) = states[1][2 + channel];
        }
    }
    else
    {
        for (size_t start = 0; start < numSamples; start += controlInterval)
        {
            const auto length = juce::jmin ((size_t)controlInterval, numSamples - start);
            updateTone (tone[start]);
            const auto low = lowTone;
            const auto high = highTone;

            for (int channel = 0; channel < channels; ++channel)
            {
                auto* samples = work.getChannelPointer ((size_t)channel) + start;
                auto &low1 = lowShelf.state1 (channel), &low2 = lowShelf.state2 (channel);
                auto &high1 = highShelf.state1 (channel), &high2 = highShelf.state2 (channel);
                for (size_t i = 0; i < length; ++i)
                    samples[i] =
                        Shelf::processShelf (high, high1, high2, Shelf::processShelf (low, low1, low2, samples[i]));
            }
        }
    }

    lowShelf.snapToZero();
    highShelf.snapToZero();
}
