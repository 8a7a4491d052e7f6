#pragma once

#include "afw_dsp/PeakBallistics.h"
#include "afw_dsp/SVF.h"
#include "afw_dsp/ThreeWayLinkwitzRiley.h"
#include "afw_parameters/ProcessorParametersLite.h"
#include "engine/Config.h"
#include "engine/dsp/drive/FeedbackDelay.h"
#include "engine/dsp/drive/FuzzPedal.h"
#include "engine/dsp/drive/Tape.h"
#include "engine/dsp/drive/Tube.h"

#include <juce_dsp/juce_dsp.h>

#include <limits>

namespace afw
{
class AfwPluginProcessor;
}

// The drive stage: distorts one band of the signal (or all of it) with a blend of the tape, tube and fuzz
// characters, feeds part of its output back through a delay of one period of a chosen frequency, tilts the
// result with a tone control and mixes it with the unprocessed band. The mix can follow the transient detector.
class DriveProcessor
{
public:
    using Mirror = afw::parameters::ProcessorParametersLite<TorvelConfiguration::Distortion>;

    static constexpr int controlInterval = 16;
    static constexpr int maximumDelaySamples = 4800;

    // Message thread. The state's processor must be an afw::AfwPluginProcessor built on a TorvelConfiguration.
    explicit DriveProcessor (juce::AudioProcessorValueTreeState& state);

    // Never while a block is processed.
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Audio thread: processes the context's block in place, at most the prepared block size. The detector block
    // holds the transient detector's 0..1 output for the same samples, one channel per channel of the context.
    void process (const juce::dsp::ProcessContextReplacing<float>& context,
                  const juce::dsp::AudioBlock<float>& detector) noexcept;

    // Normalised 0..1 to 20 Hz .. 22 kHz, exponential.
    static double toFeedbackFrequency (double normalised) noexcept;

    // The period of toFeedbackFrequency (normalised) given the period at a nearby reference value; both values
    // within 0..1.
    static double delayFrom (double referenceDelay, double reference, double normalised) noexcept
    {
        // A period scales by e^(-x) when the normalised frequency rises by x / ln 1100. Within a chunk the value
        // moves little, and the Taylor polynomial of degree 6 is within 3e-12 of e^(-x) for |x| <= 1/16.
        const auto y = (reference - normalised) * 7.0030654587864616;
        if (std::abs (y) > 0.0625)
            return referenceDelay * std::exp (y);

        return referenceDelay *
               (1.0 + y * (1.0 + y * (1.0 / 2.0 + y * (1.0 / 6.0 + y * (1.0 / 24.0 + y * (1.0 / 120.0 + y / 720.0))))));
    }

private:
    afw::AfwPluginProcessor& processor;

public:
    // Its forceUpdate brings the unit in line with a restored state at once.
    Mirror mirror;

private:
    // Characters' targets, weights and the feedback scale for a drive and a character value.
    void updateControls (float character, float drive) noexcept;
    // The fuzz's drive target, make-up and follower times for the current drive.
    void updateFuzzControls() noexcept;
    void updateTone (float tone) noexcept;
    bool bandIsLimited();
    // NaN lands on 0, as in toFeedbackFrequency.
    static double toUnit (float normalised) noexcept
    {
        return normalised > 0.0f ? (double)juce::jmin (normalised, 1.0f) : 0.0;
    }
    void runCharacters (const juce::dsp::AudioBlock<float>& work, const float* const* sliders,
                        const float* feedbackOn) noexcept;

    // The channels (the same one twice for mono) and per-sample controls that a run of samples reads.
    struct Chunk
    {
        float *left, *right;
        const float *frequency, *feedback, *feedbackOn;
    };
    // The samples start..end through the characters chosen at compile time, with feedback.
    template<bool withTape, bool withTube, bool withFuzz>
    void runChunk (const Chunk& chunk, size_t start, size_t end) noexcept;
    void applyTone (const juce::dsp::AudioBlock<float>& work, const float* tone) noexcept;

    Tape tape;
    Tube tube;
    FuzzPedal fuzz;
    // The shelves hold the tone's filter states; their coefficients are worked out here.
    afw::dsp::SVF<float> highShelf, lowShelf;
    afw::dsp::SVF<float>::ShelfCoefficients lowTone{}, highTone{};
    float toneWarp = 0.0f;

    // Control values; the drive is -1 until the first control update after a prepare, so that update retunes.
    float scaledCharacter = 0.0f, tubeWeight = 0.0f, tapeWeight = 1.0f, fuzzWeight = 0.0f, drive = -1.0f;
    float feedbackScale = 0.9f;
    bool fuzzControlsPending = true;
    float lastTone = std::numeric_limits<float>::quiet_NaN();
    float lastFrequencyValue = -1.0f;
    double referenceFrequency = 0.0, referenceDelay = 1.0;
    double sampleRate = -1.0;
    int numPreparedChannels = 0, maximumBlockSize = 0;

    FeedbackDelay feedbackDelay;
    afw::dsp::PeakBallistics<double> gateFollower;

    afw::dsp::ThreeWayLinkwitzRiley<float> splitter;
    juce::AudioBuffer<float> inputCopy, dryCopy;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveProcessor)
};
