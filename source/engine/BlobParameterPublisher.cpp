/*
 * Turns the state of the effects into the description the blob is drawn from. readSettings
 * collects switches and modulated values from the parameter mirrors; update reduces them to
 * amounts, blends chosen fields from their defaults towards fixed targets, and publishes the
 * record. The blur rectangle comes in separately through setBlurRectangle, is held in atomics and
 * joins the record at the next update.
 */
#include "engine/BlobParameterPublisher.h"

#include <cmath>

namespace Plugin
{
namespace
{
// The amount is not clamped: 0 gives from, 1 gives to, and a value outside 0..1 runs past that
// end.
float blend (float from, float to, float amount) noexcept
{
    return from + (to - from) * amount;
}

// Where the peak frequency lies between 20 Hz and 22 kHz on a log scale, 0..1.
float frequencyAmount (float hz) noexcept
{
    // Written as a negated comparison so that NaN also ends here, along with zero and negative
    // values, before the logarithm.
    if (!(hz > 20.0f))
        return 0.0f;

    // About 663 Hz, the geometric middle, gives 0.5; anything above 22 kHz is held at 1.
    return juce::jmin (1.0f, std::log2 (hz / 20.0f) / std::log2 (22000.0f / 20.0f));
}
template<typename Mirror>
float firstModulated (Mirror& mirror, typename Mirror::Sliders slider, size_t numSamples) noexcept
{
    return mirror.getFirstModulated (slider, numSamples);
}

float normalisedCutoff (afw::parameters::ProcessorParametersLite<afw::synth::LadderFilterDescriptor>& ladder,
                        size_t numSamples) noexcept
{
    const auto cutoff = afw::synth::LadderFilterDescriptor::Sliders::cutoff;
    // The slider's own range converts the cutoff to 0..1, which lets update subtract one filter's
    // cutoff from the other's.
    return ladder.descriptor->sliders[(size_t)cutoff].range.convertTo0to1 (firstModulated (ladder, cutoff, numSamples));
}
} // namespace

BlobParameterPublisher::Settings BlobParameterPublisher::readSettings (const Mirrors& m, size_t n) noexcept
{
    Settings s;

    // This parameter and distortionBypass are read as on switches: true lets the effect shape the
    // blob.
    s.bitcrusherOn = m.bitcrusher.getParameter (bitcrusher::bitcrusherBypass);
    s.bitDepth = firstModulated (m.bitcrusher, bitcrusher::bitDepth, n);
    s.bitRate = firstModulated (m.bitcrusher, bitcrusher::sampleRate, n);
    s.bitMix = firstModulated (m.bitcrusher, bitcrusher::mix, n);

    s.distortionOn = m.distortion.getParameter (distortion::distortionBypass);
    s.drive = firstModulated (m.distortion, distortion::distodrive, n);
    s.character = firstModulated (m.distortion, distortion::character, n);
    s.tone = firstModulated (m.distortion, distortion::tone, n);
    s.feedback = firstModulated (m.distortion, distortion::feedback, n);
    s.feedbackFrequency = firstModulated (m.distortion, distortion::frequency, n);
    s.distortionMix = firstModulated (m.distortion, distortion::distoMix, n);

    s.peaksOn = m.peaks.getParameter (peaks::peakOn);
    s.peakNumber = firstModulated (m.peaks, peaks::number, n);
    s.peakGainDb = firstModulated (m.peaks, peaks::gain, n);
    s.peakFrequencyHz = firstModulated (m.peaks, peaks::peakFreq, n);

    s.hiCutOn = m.hiCut.getParameter (afw::synth::LadderFilterDescriptor::Booleans::onSwitch);
    s.hiCutCutoff = normalisedCutoff (m.hiCut, n);
    s.lowCutOn = m.lowCut.getParameter (afw::synth::LadderFilterDescriptor::Booleans::onSwitch);
    s.lowCutCutoff = normalisedCutoff (m.lowCut, n);

    return s;
}

// records is constructed from defaults, so defaults has to be declared before it in the class.
BlobParameterPublisher::BlobParameterPublisher()
    : defaults (BlobParameters::getDefaultBlob())
    , records (defaults)
{
}

void BlobParameterPublisher::update (const Settings& s) noexcept
{
    const auto onOff = [] (bool on) { return on ? 1.0f : 0.0f; };

    // Switch and mix scale every amount of the effect, so one that is off or fully dry leaves its
    // fields at their defaults. A bitRate of 0.8 at mix 0.5 gives a rateAmount of 0.4.
    const auto bitMix = s.bitMix * onOff (s.bitcrusherOn);
    const auto bitAmount = s.bitDepth * bitMix;
    const auto rateAmount = s.bitRate * bitMix;

    const auto distortionMix = s.distortionMix * onOff (s.distortionOn);
    const auto drive = s.drive * distortionMix;
    const auto character = s.character * distortionMix;
    const auto feedback = s.feedback * distortionMix;
    const auto feedbackFrequency = s.feedbackFrequency * distortionMix;
    const auto tone = s.tone * distortionMix;

    const auto peaksOn = onOff (s.peaksOn);
    const auto peakFrequency = frequencyAmount (s.peakFrequencyHz) * peaksOn;
    // Boost and cut count alike: 12 dB and -12 dB both give 0.5, and from 24 dB either way the
    // amount stays at 1.
    const auto peakGain = juce::jlimit (0.0f, 1.0f, std::abs (s.peakGainDb) / 24.0f) * peaksOn;
    const auto peakNumber = s.peakNumber * peaksOn;

    // A filter that is off counts as fully open. Cutoffs of 0.7 above and 0.2 below leave an
    // openness of 0.5, which moves wobbleScale halfway to its target; crossed cutoffs give 0, not
    // a negative width.
    const auto top = s.hiCutOn ? s.hiCutCutoff : 1.0f;
    const auto bottom = s.lowCutOn ? s.lowCutCutoff : 0.0f;
    const auto openness = juce::jmax (top - bottom, 0.0f);

    // Every slot starts as the default description and every block writes the same fields, so the others still
    // hold their defaults: only these are written.
    auto& r = records.getWriteSlot();

    r.wobbleScale = blend (defaults.wobbleScale, 0.0065f, 1.0f - openness);
    r.warp.x = blend (defaults.warp.x, 7.0f, peakGain);
    r.warp.y = blend (defaults.warp.y, 5.2f, feedback);
    // Lowered by the amount itself rather than blended, and stopped at zero.
    r.warp.z = juce::jmax (defaults.warp.z - rateAmount, 0.0f);
    r.warpDirection.x = blend (defaults.warpDirection.x, 2.0f, feedbackFrequency);
    r.warpDirection.y = blend (defaults.warpDirection.y, -0.15f, peakFrequency);
    r.warpDirection.z = blend (defaults.warpDirection.z, 6.0f, rateAmount);
    r.increment.x = blend (defaults.increment.x, 6.0f, peakNumber);
    r.fresnelPower = blend (defaults.fresnelPower, 0.45f, bitAmount);
    // Only the distance of tone from zero matters, so -0.5 and 0.5 move the light equally.
    r.lightPosition.z = blend (defaults.lightPosition.z, 6.5f, std::abs (tone));
    r.ambientIntensity = blend (defaults.ambientIntensity, 0.65f, drive);
    r.reflectivity = blend (defaults.reflectivity, 0.18f, character);

    // The default description's blur intensity shows only until the first processed block.
    r.blurIntensity = 10.0f;
    r.blurOrigin = { blurX.load(), blurY.load() };
    r.blurSize = { blurWidth.load(), blurHeight.load() };

    // Comes last, since the record must be complete before it is handed over.
    records.publish();
}

void BlobParameterPublisher::setBlurRectangle (juce::Rectangle<float> bounds) noexcept
{
    blurX.store (bounds.getX());
    blurY.store (bounds.getY());
    blurWidth.store (bounds.getWidth());
    blurHeight.store (bounds.getHeight());
}

juce::Rectangle<float> BlobParameterPublisher::getBlurRectangle() const noexcept
{
    return { blurX.load(), blurY.load(), blurWidth.load(), blurHeight.load() };
}
} // namespace Plugin
