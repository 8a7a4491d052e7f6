#pragma once

#include "afw_dsp/TripleBuffer.h"
#include "afw_parameters/ProcessorParametersLite.h"
#include "engine/BlobParameters.h"
#include "engine/Config.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>

namespace Plugin
{
// Recomputes the blob record from the effect settings once per processed block and hands it
// to the blob display. The audio thread never waits and allocates nothing; the display always
// receives one whole record.
class BlobParameterPublisher
{
public:
    // The effect settings at a block's first sample, as the mirrors give them. Switches are
    // true when on; percentages are 0..1; the ladder cutoffs are normalised to 0..1.
    struct Settings
    {
        bool bitcrusherOn = false;
        float bitDepth = 0.0f, bitRate = 0.0f, bitMix = 0.0f;

        bool distortionOn = false;
        float drive = 0.0f, character = 0.0f, tone = 0.0f, feedback = 0.0f, feedbackFrequency = 0.0f,
              distortionMix = 0.0f;

        bool peaksOn = false;
        float peakNumber = 0.0f, peakGainDb = 0.0f, peakFrequencyHz = 20.0f;

        bool hiCutOn = false, lowCutOn = false;
        float hiCutCutoff = 1.0f, lowCutCutoff = 0.0f;
    };

    // The mirrors the settings come from.
    struct Mirrors
    {
        afw::parameters::ProcessorParametersLite<TorvelConfiguration::Bitcrusher>& bitcrusher;
        afw::parameters::ProcessorParametersLite<TorvelConfiguration::Distortion>& distortion;
        afw::parameters::ProcessorParametersLite<TorvelConfiguration::Peaks>& peaks;
        afw::parameters::ProcessorParametersLite<afw::synth::LadderFilterDescriptor>& hiCut;
        afw::parameters::ProcessorParametersLite<afw::synth::LadderFilterDescriptor>& lowCut;
    };

    // Audio thread: the settings at the first sample of a block of numSamples, each slider
    // modulated. Moves the sliders' ramps on over the block, as any reader of the modulated value does.
    static Settings readSettings (const Mirrors& mirrors, size_t numSamples) noexcept;

    // The record starts as the default description (the first call may parse it: construct
    // the publisher off the audio thread).
    BlobParameterPublisher();

    // Audio thread, once per processed block: builds the record for these settings and the
    // current blur rectangle, and publishes it.
    void update (const Settings& settings) noexcept;

    // The blob display's thread (a single reader): the newest published record. The reference
    // stays valid and unchanged until that thread's next call.
    const BlobParameters& read() noexcept { return records.read(); }

    // Message thread: the bounds of the open modulation panel, or an empty rectangle.
    void setBlurRectangle (juce::Rectangle<float> bounds) noexcept;
    juce::Rectangle<float> getBlurRectangle() const noexcept;

private:
    const BlobParameters& defaults;
    afw::dsp::TripleBuffer<BlobParameters> records;
    std::atomic<float> blurX{ 0.0f }, blurY{ 0.0f }, blurWidth{ 0.0f }, blurHeight{ 0.0f };
};
} // namespace Plugin
