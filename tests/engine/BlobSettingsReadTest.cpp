/*
 * Builds the five section mirrors over one shared parameter state, writes known values through the
 * host parameters, and checks that readSettings returns each of them in the matching field. The
 * order matters: the mirrors are prepared first, then the parameters are set, then forceUpdate
 * takes the new values over, and readSettings is called last. Values differ within a section, so
 * two swapped slots of one section show up as a failed row.
 */
#include "ConfigurationHost.h"
#include "engine/BlobParameterPublisher.h"

#include <gtest/gtest.h>

namespace
{
template<typename T>
using Mirror = afw::parameters::ProcessorParametersLite<T>;
using Ladder = afw::synth::LadderFilterDescriptor;

template<typename T>
void setSlider (Mirror<T>& mirror, typename Mirror<T>::Sliders slot, float value)
{
    // The value is in the parameter's own unit, while setValueNotifyingHost takes a position from
    // 0 to 1. A value outside the range would be limited by the conversion, and the comparison
    // further down would then fail.
    auto* parameter = mirror.sliderParameters[(size_t)slot];
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

template<typename T>
void setSwitch (Mirror<T>& mirror, typename Mirror<T>::Booleans slot, bool on)
{
    mirror.booleanParameters[(size_t)slot]->setValueNotifyingHost (on ? 1.0f : 0.0f);
}
} // namespace

// The settings come from the right slots of the right sections, the ladder cutoffs normalised
// by their own range.
TEST (BlobSettings, ReadFromTheSectionMirrorsAtTheBlockStart)
{
    tf::ConfigurationHost host;
    auto& c = *host.configuration;
    Mirror<TorvelConfiguration::Bitcrusher> bitcrusherMirror (c.bitcrusher, host.state, nullptr, {}, nullptr);
    Mirror<TorvelConfiguration::Distortion> distortionMirror (c.distortion, host.state, nullptr, {}, nullptr);
    Mirror<TorvelConfiguration::Peaks> peaksMirror (c.peaks, host.state, nullptr, {}, nullptr);
    Mirror<Ladder> hiCutMirror (c.hiCut, host.state, nullptr, {}, nullptr);
    Mirror<Ladder> lowCutMirror (c.lowCut, host.state, nullptr, {}, nullptr);

    // The block size of 256 is also the sample count passed to readSettings.
    const juce::dsp::ProcessSpec spec{ 48000.0, 256, 2 };
    bitcrusherMirror.prepare (spec);
    distortionMirror.prepare (spec);
    peaksMirror.prepare (spec);
    hiCutMirror.prepare (spec);
    lowCutMirror.prepare (spec);

    setSwitch (bitcrusherMirror, bitcrusher::bitcrusherBypass, true);
    setSlider (bitcrusherMirror, bitcrusher::bitDepth, 0.25f);
    setSlider (bitcrusherMirror, bitcrusher::sampleRate, 0.5f);
    setSlider (bitcrusherMirror, bitcrusher::mix, 0.75f);
    setSwitch (distortionMirror, distortion::distortionBypass, true);
    setSlider (distortionMirror, distortion::distodrive, 0.1f);
    setSlider (distortionMirror, distortion::character, 0.2f);
    setSlider (distortionMirror, distortion::tone, -0.3f);
    setSlider (distortionMirror, distortion::feedback, 0.4f);
    setSlider (distortionMirror, distortion::frequency, 0.6f);
    setSlider (distortionMirror, distortion::distoMix, 0.9f);
    setSwitch (peaksMirror, peaks::peakOn, true);
    setSlider (peaksMirror, peaks::number, 0.35f);
    setSlider (peaksMirror, peaks::gain, -12.0f);
    setSlider (peaksMirror, peaks::peakFreq, 1000.0f);
    setSwitch (hiCutMirror, Ladder::Booleans::onSwitch, true);
    // The wanted result is a position, but setSlider takes a plain value. So 0.7 becomes a cutoff
    // in the range's unit here, setSlider turns it back into about 0.7, and the settings must
    // report that position.
    const auto& cutoffRange = c.hiCut.sliders[(size_t)Ladder::Sliders::cutoff].range;
    setSlider (hiCutMirror, Ladder::Sliders::cutoff, cutoffRange.convertFrom0to1 (0.7f));
    // The two ladders differ in both switch and cutoff (on and 0.7 against off and 0.2), so mixing
    // up their mirrors cannot pass.
    setSwitch (lowCutMirror, Ladder::Booleans::onSwitch, false);
    setSlider (lowCutMirror, Ladder::Sliders::cutoff,
               c.lowCut.sliders[(size_t)Ladder::Sliders::cutoff].range.convertFrom0to1 (0.2f));

    // Without this the mirrors could still be ramping towards the new values, and the read would
    // find them partway.
    bitcrusherMirror.forceUpdate();
    distortionMirror.forceUpdate();
    peaksMirror.forceUpdate();
    hiCutMirror.forceUpdate();
    lowCutMirror.forceUpdate();

    const auto s = Plugin::BlobParameterPublisher::readSettings (
        { bitcrusherMirror, distortionMirror, peaksMirror, hiCutMirror, lowCutMirror }, 256);

    struct Row
    {
        const char* name;
        float actual, expected, tolerance;
    };
    // The tolerance is wider where a value is large or has gone through a range conversion in both
    // directions: 1 Hz at 1000 Hz, 0.001 for the gain and the cutoffs.
    const Row rows[] = {
        { "bit depth", s.bitDepth, 0.25f, 1.0e-4f },
        { "bit rate", s.bitRate, 0.5f, 1.0e-4f },
        { "bit mix", s.bitMix, 0.75f, 1.0e-4f },
        { "drive", s.drive, 0.1f, 1.0e-4f },
        { "character", s.character, 0.2f, 1.0e-4f },
        { "tone", s.tone, -0.3f, 1.0e-4f },
        { "feedback", s.feedback, 0.4f, 1.0e-4f },
        { "feedback frequency", s.feedbackFrequency, 0.6f, 1.0e-4f },
        { "distortion mix", s.distortionMix, 0.9f, 1.0e-4f },
        { "peak number", s.peakNumber, 0.35f, 1.0e-4f },
        { "peak gain", s.peakGainDb, -12.0f, 1.0e-3f },
        { "peak frequency", s.peakFrequencyHz, 1000.0f, 1.0f },
        { "hi-cut cutoff", s.hiCutCutoff, 0.7f, 1.0e-3f },
        { "low-cut cutoff", s.lowCutCutoff, 0.2f, 1.0e-3f },
    };
    for (const auto& row : rows)
        EXPECT_NEAR (row.actual, row.expected, row.tolerance) << row.name;

    // The crusher and distortion switches have bypass in their names, yet setting them to true
    // must read as on.
    EXPECT_TRUE (s.bitcrusherOn);
    EXPECT_TRUE (s.distortionOn);
    EXPECT_TRUE (s.peaksOn);
    EXPECT_TRUE (s.hiCutOn);
    EXPECT_FALSE (s.lowCutOn);
}
