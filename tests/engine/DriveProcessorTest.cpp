/*
 * Measures the drive unit from outside: DriveHost feeds it signals block by block, and the tests
 * compare the rendered output with the input, with another render or with a calculated value. The
 * usual course is to start a host, apply settings, which also ends their ramps, and then render. A
 * host keeps its filter, delay and ramp state between renders, so a test that needs a clean start
 * builds a new one, while a few render twice on purpose. The sine fit supplies level and
 * distortion for the tests that need them.
 */
#include "engine/dsp/drive/DriveProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ProductTestProcessor.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// The product's configuration and modulation layer around one drive unit, fed a settable detector value.
class DriveHost : public tf::ProductTestProcessor
{
public:
    explicit DriveHost (int channels = 2)
        : drive (valueTreeState)
        , numChannels (channels)
    {
    }

    // Runs before the first block. The detector gets the largest block size here, so processBlock
    // must not be handed a longer buffer.
    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        modulationManager.prepare (spec);
        modulationManager.setModulationReplaceParameter (true);
        drive.prepare (spec);
        detector.setSize ((int)spec.numChannels, (int)spec.maximumBlockSize);
    }

    void start (double sampleRate = 48000.0, int maximumBlockSize = 256)
    {
        // The channel count has to be set before prepareToPlay, or a mono host would be prepared
        // with another layout.
        setPlayConfigDetails (numChannels, numChannels, sampleRate, maximumBlockSize);
        prepareToPlay (sampleRate, maximumBlockSize);
    }

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        const auto n = buffer.getNumSamples();
        storePlayheadInformation (n);
        // The modulation values of a block are generated before the drive runs, since the drive
        // reads them while it processes.
        modulationManager.generateModulations (n);
        for (int k = 0; k < detector.getNumChannels(); ++k)
            juce::FloatVectorOperations::fill (detector.getWritePointer (k), detectorValue, n);

        juce::dsp::AudioBlock<float> block (buffer);
        drive.process (juce::dsp::ProcessContextReplacing<float> (block),
                       juce::dsp::AudioBlock<float> (detector).getSubBlock (0, (size_t)n));
    }

    // Sets a Distortion parameter (by its ID without the group prefix) or any other by its full ID.
    void set (const juce::String& id, float plainValue)
    {
        // The ID is tried as a full one first, then with the group prefix: Tone is found as
        // distortionTone. The on switch has the prefix word in its short ID already, so
        // distortionBypass is found as distortiondistortionBypass.
        auto* parameter = valueTreeState.getParameter (id);
        if (parameter == nullptr)
            parameter = valueTreeState.getParameter ("distortion" + id);
        // Returns before the null pointer is used. ASSERT needs a function that returns void.
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    // Applies parameter changes at once instead of ramping to them.
    void settle() { drive.mirror.forceUpdate(); }

    // Renders planar channels through blocks of the given size.
    std::vector<std::vector<float>> render (std::vector<std::vector<float>> channels, int samplesPerBlock = 256)
    {
        // The channels are passed by value, processed in place and returned, so the caller's input
        // stays as it was. They must be as long as the first one.
        const auto length = (int)channels[0].size();
        juce::MidiBuffer midi;
        for (int start = 0; start < length; start += samplesPerBlock)
        {
            // The last block may be shorter: 1000 samples in blocks of 256 end with one of 232.
            const auto n = juce::jmin (samplesPerBlock, length - start);
            std::vector<float*> pointers;
            for (auto& channel : channels)
                pointers.push_back (channel.data() + start);
            // This buffer refers to the vectors' memory without copying it, which is how the
            // result ends up in channels.
            juce::AudioBuffer<float> view (pointers.data(), (int)pointers.size(), n);
            processBlock (view, midi);
        }
        return channels;
    }

    DriveProcessor drive;
    juce::AudioBuffer<float> detector;
    // Held constant over a block and the same on each channel.
    float detectorValue = 0.0f;
    int numChannels;
};

// fitSine calculates with this rate, so the hosts whose output it measures have to run at 48 kHz.
constexpr double rate = 48000.0;

// Noise with a falling spectrum (a one-pole low-pass of white noise), fixed seed.
std::vector<float> pinkishNoise (int length, float amplitude = 0.3f, unsigned seed = 7)
{
    // The standard fixes the numbers of this engine but not those of the distribution, so the
    // exact samples may differ between standard libraries.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> white (-1.0f, 1.0f);
    std::vector<float> samples ((size_t)length);
    float state = 0.0f;
    for (auto& sample : samples)
    {
        state = 0.9f * state + 0.1f * white (random);
        // Some white noise is mixed in so that the high frequencies are not empty. As state stays
        // within 1, a sample is at most amplitude x 3.2, which is 0.96 for the default of 0.3.
        sample = amplitude * (state * 3.0f + 0.2f * white (random));
    }
    return samples;
}

// A sine fit at one frequency over whole periods from start: the fundamental's amplitude and everything else
// (DC aside) relative to it, in dB.
struct SineFit
{
    double amplitude;
    double distortionDb;
};

SineFit fitSine (const std::vector<float>& samples, double frequency, int start)
{
    const auto period = rate / frequency;
    // Uses as many whole periods as fit after start. At 1 kHz a period has 48 samples, so the
    // 12000 samples left after half of a 24000-sample render give 250 periods.
    const auto periods = std::floor ((double)(samples.size() - (size_t)start) / period);
    const auto length = (int)std::lround (periods * period);

    // Over whole periods the constant, the cosine and the sine do not influence each other's sums,
    // so each can be found on its own in one pass. The factor 2 / length turns the two sums into
    // amplitudes.
    double mean = 0.0, cosine = 0.0, sineSum = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const auto phase = juce::MathConstants<double>::twoPi * frequency * i / rate;
        const auto x = (double)samples[(size_t)(start + i)];
        mean += x;
        cosine += x * std::cos (phase);
        sineSum += x * std::sin (phase);
    }
    mean /= length;
    cosine *= 2.0 / length;
    sineSum *= 2.0 / length;

    // The second pass subtracts the fitted constant and sine and adds up the energy of what is
    // left: harmonics, noise and anything else.
    double residual = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const auto phase = juce::MathConstants<double>::twoPi * frequency * i / rate;
        const auto fit = mean + cosine * std::cos (phase) + sineSum * std::sin (phase);
        const auto e = (double)samples[(size_t)(start + i)] - fit;
        residual += e * e;
    }
    const auto amplitude = std::sqrt (cosine * cosine + sineSum * sineSum);
    // The energy of a sine over the length is half its squared amplitude times the length. A
    // residual of a hundredth of that gives -20 dB. The small constant keeps the logarithm finite
    // when nothing is left, with -300 dB as the floor.
    return { amplitude, 10.0 * std::log10 (residual / (0.5 * amplitude * amplitude * length) + 1.0e-30) };
}

double distortionDb (const std::vector<float>& samples, double frequency, int start)
{
    return fitSine (samples, frequency, start).distortionDb;
}

float maxDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    float difference = 0.0f;
    // Runs over the length of a, so b must be at least as long.
    for (size_t i = 0; i < a.size(); ++i)
        difference = juce::jmax (difference, std::abs (a[i] - b[i]));
    return difference;
}

// Normalised band-edge value of a frequency (20 x 1100^x Hz).
float edge (double hz)
{
    // The inverse of that formula: 2000 Hz gives log 100 / log 1100, about 0.658, and 8000 Hz
    // about 0.856.
    return (float)(std::log (hz / 20.0) / std::log (1100.0));
}

struct Setting
{
    const char* id;
    float value;
};

void apply (DriveHost& host, std::initializer_list<Setting> settings)
{
    for (const auto& setting : settings)
        host.set (setting.id, setting.value);
    // Comes after the last setting, so one call ends the ramps of them all. A later host.set
    // without settle ramps while rendering.
    host.settle();
}
} // namespace

TEST (DriveProcessor, PassesTheInputWhenNeutralAtMixZeroOrOff)
{
    struct Case
    {
        const char* name;
        // The list does not own its settings. They live as long as the cases array it is
        // initialised in, so a Case must not be copied to somewhere that outlives it.
        std::initializer_list<Setting> settings;
        float detector = 0.5f;
    };
    // Four ways to arrive at the plain input. In the second, dynamic 1 and detector 0 bring the
    // mix down to 0 despite full drive. In the last, the value 0 of distortionBypass means off.
    const Case cases[] = {
        { "defaults", {} },
        { "mix fully following a silent detector", { { "distodrive", 1.0f }, { "dynamic", 1.0f } }, 0.0f },
        { "mix 0 with heavy settings",
          { { "distodrive", 1.0f },
            { "Character", 0.7f },
            { "Feedback", 0.8f },
            { "Tone", 0.5f },
            { "distoMix", 0.0f } } },
        { "off with heavy settings",
          { { "distodrive", 1.0f },
            { "Character", 1.0f },
            { "Feedback", 0.8f },
            { "distLoFreq", 0.3f },
            { "distortionBypass", 0.0f } } },
    };

    // Broadband input, so a phase shift or a filter left in the path shows up as a difference as
    // well.
    const auto input = pinkishNoise (48000);
    for (const auto& c : cases)
    {
        DriveHost host;
        host.start();
        apply (host, c.settings);
        host.detectorValue = c.detector;

        const auto output = host.render ({ input, input });
        EXPECT_LE (maxDifference (output[0], input), 1.0e-4f) << c.name;
        EXPECT_LE (maxDifference (output[1], input), 1.0e-4f) << c.name;
    }
}

TEST (DriveProcessor, HarmonicsRiseWithDriveForEveryCharacter)
{
    // Tape and tube give their input back at drive 0; the fuzz shapes it even there.
    struct Character
    {
        const char* name;
        float value;
        bool cleanAtZero;
    };
    const Character characters[] = { { "tape", 0.0f, true }, { "tube", 0.5f / 0.95f, true }, { "fuzz", 1.0f, false } };
    const float drives[] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };

    for (const auto& character : characters)
    {
        std::vector<double> measured;
        for (auto d : drives)
        {
            // A new host for each drive value, so no state of the previous measurement remains.
            DriveHost host;
            host.start();
            apply (host, { { "Character", character.value }, { "distodrive", d } });
            const auto input = tf::sine (1000.0, rate, 24000, 0.05f);
            const auto output = host.render ({ input, input });
            // The first 12000 samples are skipped to let the unit settle before the fit.
            measured.push_back (distortionDb (output[0], 1000.0, 12000));
        }

        // Compares neighbours, so the distortion has to rise at each step and not merely between
        // the two ends.
        for (size_t k = 1; k < measured.size(); ++k)
            EXPECT_GT (measured[k], measured[k - 1]) << character.name << " at drive " << drives[k];
        EXPECT_GT (measured.back(), -30.0) << character.name;
        if (character.cleanAtZero)
        {
            EXPECT_LT (measured.front(), -100.0) << character.name;
        }
    }
}

TEST (DriveProcessor, CharacterThatHadNoWeightTakesTheCurrentDrive)
{
    // The drive moves while the tape alone runs; the fuzz that then takes over must run at that drive, as one that
    // ran at it from the start does once both have settled.
    const auto input = tf::sine (1000.0, rate, 48000, 0.05f);
    // Each half is 500 whole periods of 48 samples, so the sine goes on without a jump in the
    // second render.
    const std::vector<float> firstHalf (input.begin(), input.begin() + 24000),
        secondHalf (input.begin() + 24000, input.end());
    std::vector<std::vector<float>> outputs;
    for (auto startWithTape : { true, false })
    {
        DriveHost host;
        host.start();
        apply (host, { { "Character", startWithTape ? 0.0f : 1.0f }, { "distodrive", 0.9f } });
        host.render ({ firstHalf, firstHalf });
        // Only the first host changes its character here; the other one has been at 1 from the
        // start.
        apply (host, { { "Character", 1.0f } });
        outputs.push_back (host.render ({ secondHalf, secondHalf })[0]);
    }

    // Compares the last 4800 samples, a tenth of a second. The 19200 before them are left for the
    // change of character to settle.
    const auto tail = [] (const std::vector<float>& samples)
    { return std::vector<float> (samples.end() - 4800, samples.end()); };
    EXPECT_LE (maxDifference (tail (outputs[0]), tail (outputs[1])), 1.0e-4f);
}

TEST (DriveProcessor, DynamicScalesTheMixByTheDetector)
{
    // At drive 0 the fuzz alone shapes the signal, so the mix shows in the distortion of a sine. The mix becomes
    // mix x (1 - dynamic) + mix x detector x dynamic: these cases all come to 0.5.
    struct Case
    {
        float mix, dynamic, detector;
    };
    // Worked through in order: 0.5 x 1; 1 x 0.5 + 0; 0 + 1 x 0.5 x 1; 0 + 0.5 x 1 x 1. Between
    // them they cover a dynamic of zero, half and full.
    const Case cases[] = { { 0.5f, 0.0f, 0.0f }, { 1.0f, 0.5f, 0.0f }, { 1.0f, 1.0f, 0.5f }, { 0.5f, 1.0f, 1.0f } };

    const auto input = tf::sine (1000.0, rate, 12000, 0.3f);
    std::vector<std::vector<float>> outputs;
    for (const auto& c : cases)
    {
        DriveHost host;
        host.start();
        apply (host, { { "Character", 1.0f }, { "distoMix", c.mix }, { "dynamic", c.dynamic } });
        host.detectorValue = c.detector;
        outputs.push_back (host.render ({ input, input })[0]);
    }

    // Makes sure that the distortion is audible in the first case. Otherwise equal outputs could
    // just mean that none of the cases changed the input.
    EXPECT_GT (maxDifference (outputs[0], input), 0.05f);
    for (size_t k = 1; k < outputs.size(); ++k)
        EXPECT_LE (maxDifference (outputs[k], outputs[0]), 1.0e-5f) << "case " << k;
}

TEST (DriveProcessor, ToneTiltsAroundItsShelfFrequency)
{
    struct Case
    {
        float tone;
        double frequency, expectedDb;
    };
    // Full tone gives 12 dB up on one side and 12 dB down on the other, half of it gives 6 dB. A
    // negative tone swaps the sides.
    const Case cases[] = { { 1.0f, 100.0, -12.0 },   { 1.0f, 8000.0, 12.0 }, { -1.0f, 100.0, 12.0 },
                           { -1.0f, 8000.0, -12.0 }, { 0.5f, 100.0, -6.0 },  { 0.0f, 1000.0, 0.0 } };

    for (const auto& c : cases)
    {
        DriveHost host;
        host.start();
        apply (host, { { "Tone", c.tone } });
        const auto input = tf::sine (c.frequency, rate, 24000, 0.01f);
        // Measures the second channel, so the tone filter is covered there as well.
        const auto fit = fitSine (host.render ({ input, input })[1], c.frequency, 12000);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (fit.amplitude / 0.01), c.expectedDb, 1.0)
            << c.tone << " at " << c.frequency;
    }
}

TEST (DriveProcessor, FirstEchoLandsOnePeriodLaterAtTheFeedbackLevel)
{
    // Drive 0 and character 0 leave the tape path linear, so the echo shows the loop's own gain. The delay is one
    // period of the feedback frequency, held at 4800 samples (20 Hz at 96 kHz and above).
    struct Case
    {
        float feedback, feedbackOn, frequency;
        double sampleRate;
        double expectedLevel; // relative to the impulse
    };
    // The echo is inverted and its level is -0.9 times the feedback setting, so 0.5 gives -0.45.
    // With the feedback switch off it has to vanish.
    const Case cases[] = { { 1.0f, 1.0f, 0.5f, 48000.0, -0.9 }, { 0.5f, 1.0f, 0.5f, 48000.0, -0.45 },
                           { 1.0f, 0.0f, 0.5f, 48000.0, 0.0 },  { 1.0f, 1.0f, 0.0f, 44100.0, -0.9 },
                           { 1.0f, 1.0f, 0.0f, 96000.0, -0.9 }, { 1.0f, 1.0f, 0.0f, 192000.0, -0.9 } };
    constexpr int impulseAt = 100;
    constexpr float impulse = 1.0f; // loud enough to open the gate fully at every rate

    for (const auto& c : cases)
    {
        // The lowest frequency setting is 20 Hz: 2205 samples at 44.1 kHz and 4800 at 96 kHz,
        // while at 192 kHz the 9600 samples are cut to 4800.
        const auto delay = juce::jmin (c.sampleRate / DriveProcessor::toFeedbackFrequency (c.frequency), 4800.0);
        const auto whole = (int)delay;
        const auto fraction = delay - whole;

        DriveHost host;
        host.start (c.sampleRate);
        apply (host, { { "Feedback", c.feedback }, { "feedbackOn", c.feedbackOn }, { "Frequency", c.frequency } });

        // Long enough for the latest echo: 100 + 4800 + 1 = 4901.
        std::vector<float> input (5000, 0.0f);
        input[impulseAt] = impulse;
        const auto output = host.render ({ input, input })[0];

        EXPECT_NEAR (output[impulseAt], impulse, 1.0e-6f);
        float between = 0.0f;
        // Nothing may come out between the impulse and its echo, so an echo that arrives early
        // fails here.
        for (int i = impulseAt + 1; i < impulseAt + whole; ++i)
            between = juce::jmax (between, std::abs (output[(size_t)i]));
        EXPECT_LT (between, 1.0e-6f) << c.sampleRate;

        const auto level = c.expectedLevel * impulse;
        // A delay that is not whole spreads the echo over two samples by linear interpolation. A
        // fraction of 0.25 leaves three quarters of the level on the first and one quarter on the
        // second.
        EXPECT_NEAR (output[(size_t)(impulseAt + whole)], level * (1.0 - fraction), 1.0e-4) << c.sampleRate;
        EXPECT_NEAR (output[(size_t)(impulseAt + whole + 1)], level * fraction, 1.0e-4) << c.sampleRate;
    }
}

TEST (DriveProcessor, BandLimitsConfineTheDistortion)
{
    // Band 2 kHz .. 8 kHz at full drive: a 100 Hz sine below it stays clean, a 3 kHz sine inside is distorted.
    const float characters[] = { 0.0f, 0.5f / 0.95f, 1.0f };
    for (auto character : characters)
    {
        // Each sine gets a host of its own. The first half of the render is left out of the fit so
        // that the band filters have settled.
        for (auto frequency : { 100.0, 3000.0 })
        {
            DriveHost host;
            host.start();
            apply (host, { { "distodrive", 1.0f },
                           { "Character", character },
                           { "distLoFreq", edge (2000.0) },
                           { "distHiFreq", edge (8000.0) } });
            const auto input = tf::sine (frequency, rate, 48000, 0.5f);
            const auto thd = distortionDb (host.render ({ input, input })[0], frequency, 24000);

            if (frequency < 2000.0)
                EXPECT_LT (thd, -60.0) << "character " << character;
            else
                EXPECT_GT (thd, -30.0) << "character " << character;
        }
    }
}

TEST (DriveProcessor, AssignedModulationSourceMovesTheOutput)
{
    // Destinations 6 (drive) and 13 (lower band edge): the source sweeps each from its minimum to its maximum.
    struct Case
    {
        const char* name;
        int destination;
        std::initializer_list<Setting> settings;
    };
    const Case cases[] = {
        { "drive", 6, { { "Character", 0.5f } } },
        { "lower band edge", 13, { { "distodrive", 1.0f } } },
    };

    const auto input = pinkishNoise (24000);
    for (const auto& c : cases)
    {
        auto renderWith = [&] (bool assigned, float sourceValue)
        {
            DriveHost host;
            host.start();
            apply (host, c.settings);
            // The value is a choice index, where 0 stands for no source, so 1 selects source 0.
            if (assigned)
                host.set ("assignationAssign" + juce::String (c.destination), 1.0f); // source 0
            host.sources->values[0] = sourceValue;
            return host.render ({ input, input })[0];
        };

        // The render at the minimum is not compared with the plain one, since a parameter that
        // already rests at its minimum sounds the same in both. The two comparisons with the
        // maximum prove that the source has an effect.
        const auto plain = renderWith (false, 0.0f);
        const auto atMinimum = renderWith (true, 0.0f);
        const auto atMaximum = renderWith (true, 1.0f);

        EXPECT_GT (maxDifference (atMaximum, atMinimum), 0.05f) << c.name;
        EXPECT_GT (maxDifference (atMaximum, plain), 0.05f) << c.name;
    }
}

TEST (DriveProcessor, MonoMatchesEitherChannelOfIdenticalStereo)
{
    const auto input = pinkishNoise (12000);
    std::vector<std::vector<float>> outputs;
    for (int channels : { 1, 2 })
    {
        DriveHost host (channels);
        host.start();
        apply (host, { { "distodrive", 0.6f }, { "Character", 0.8f }, { "Feedback", 0.7f }, { "Tone", -0.4f } });
        // Makes one copy of the input for each channel. The first output channel is kept in both
        // cases.
        outputs.push_back (host.render (std::vector<std::vector<float>> ((size_t)channels, input))[0]);
    }
    // A stereo pair runs both channels at once, a mono channel alone: the same arithmetic, bit for bit.
    EXPECT_EQ (maxDifference (outputs[0], outputs[1]), 0.0f);
}

TEST (DriveProcessor, RandomParameterSoakStaysFiniteAndNormal)
{
    DriveHost host;
    host.start (44100.0, 512);

    const char* ids[] = { "distodrive", "Character",  "dynamic",    "Tone",       "Feedback",        "Frequency",
                          "distoMix",   "distLoFreq", "distHiFreq", "feedbackOn", "distortionBypass" };
    std::mt19937 random (1234);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    // Much shorter than the 512 samples prepared for, so parameters change often in relation to
    // the audio.
    constexpr int blockSize = 32;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int bad = 0;

    for (int block = 0; block < 20000; ++block)
    {
        for (int k = 0; k < 3; ++k)
        {
            // The 11 is the length of the ID list and has to change with it. The number drawn is
            // used directly as a normalised value, and since nothing calls settle, the ramps are
            // exercised too.
            auto* parameter = host.valueTreeState.getParameter ("distortion" + juce::String (ids[random() % 11]));
            parameter->setValueNotifyingHost (unit (random));
        }
        host.detectorValue = unit (random);

        // Loud noise, quiet noise and long silences.
        const auto section = (block / 500) % 4;
        // A section lasts 500 blocks, 16000 samples or about 0.36 s, so the 20000 blocks go
        // through the four levels ten times. At level 0 the random numbers are still drawn.
        const auto level = section == 0 ? 4.0f : section == 1 ? 1.0e-3f : section == 2 ? 0.5f : 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, level * (2.0f * unit (random) - 1.0f));

        host.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                const auto x = buffer.getSample (ch, i);
                // Counts a sample as bad if it is not finite, subnormal or 100 or more in size.
                // One total is checked at the end instead of one expectation per sample.
                bad += std::isfinite (x) && std::fpclassify (x) != FP_SUBNORMAL && std::abs (x) < 100.0f ? 0 : 1;
            }
    }
    EXPECT_EQ (bad, 0);
}

TEST (DriveProcessor, RecoversFromANonFiniteInputSample)
{
    DriveHost host;
    host.start();
    // Full feedback is the hard case: a bad value that entered the delay would come round again
    // with each echo.
    apply (host, { { "distodrive", 0.5f }, { "Character", 0.6f }, { "Feedback", 1.0f } });

    auto input = tf::sine (440.0, rate, 24000, 0.3f);
    input[1000] = std::numeric_limits<float>::quiet_NaN();
    input[1001] = std::numeric_limits<float>::infinity();
    const auto output = host.render ({ input, input })[0];

    double energy = 0.0;
    // Starts directly after the two bad samples, so recovery may not take even one sample. The
    // output at those two is not checked.
    for (size_t i = 1002; i < output.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (output[i])) << "sample " << i;
        energy += (double)output[i] * output[i];
    }
    // The input has a mean square of 0.045, so this bound shows that sound comes back and rules
    // out a unit that just stays silent.
    EXPECT_GT (energy / (double)(output.size() - 1002), 1.0e-3);
}

TEST (DriveProcessor, ProcessesWithoutAllocating)
{
    DriveHost host;
    host.start (48000.0, 256);
    apply (host, { { "distodrive", 0.7f },
                   { "Character", 0.9f },
                   { "Feedback", 0.5f },
                   { "distLoFreq", 0.2f },
                   { "dynamic", 0.5f } });
    // Assigns a source to the drive (destination 6), so the modulated path is covered as well.
    host.set ("assignationAssign6", 1.0f);
    host.set ("Tone", 0.8f); // left ramping

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            buffer.setSample (ch, i, 0.3f * std::sin ((float)i * 0.1f));

    // Created after the host, the settings and the buffers, whose allocations are allowed.
    tf::AllocationCounter counter;
    // Works on the same buffer in place, so each block receives the output of the one before.
    for (int block = 0; block < 20; ++block)
        host.processBlock (buffer, midi);
    EXPECT_EQ (counter.getCount(), 0);
}

TEST (DriveProcessor, OnSwitchWithALimitedBandDoesNotClick)
{
    // The recombined bands are phase-shifted against the input, so a switch that jumped between them would show
    // as a spike in the second difference of a sine.
    struct Case
    {
        double frequency;
        float from, to;
    };
    const Case cases[] = {
        { 1000.0, 0.0f, 1.0f }, { 3000.0, 0.0f, 1.0f }, { 1000.0, 1.0f, 0.0f }, { 3000.0, 1.0f, 0.0f }
    };

    for (const auto& c : cases)
    {
        DriveHost host;
        host.start();
        // The drive stays at its default, so what differs between on and off is mainly the phase
        // of the bands.
        apply (host,
               { { "distLoFreq", edge (2000.0) }, { "distHiFreq", edge (8000.0) }, { "distortionBypass", c.from } });

        const auto input = tf::sine (c.frequency, rate, 24000, 0.5f);
        const auto first = host.render ({ input, input })[0];
        // Set without settle, so the switch takes effect while rendering, as it would in a host.
        // The 24000 samples are 500 or 1500 whole periods, so the input itself has no jump where
        // the two renders meet.
        host.set ("distortionBypass", c.to);
        const auto second = host.render ({ input, input })[0];

        std::vector<float> output (first);
        output.insert (output.end(), second.begin(), second.end());
        // For a sine of amplitude 0.5 at 1 kHz this stays below 0.0086, while a step of 0.1 in the
        // signal gives about 0.1. That makes it far more sensitive to a click than the level. It
        // reads both neighbours, so i must not be the first or last index.
        const auto curvature = [] (const std::vector<float>& x, size_t i)
        { return std::abs (x[i + 1] - 2.0f * x[i] + x[i - 1]); };

        float sineCurvature = 0.0f, outputCurvature = 0.0f;
        for (size_t i = 1; i + 1 < input.size(); ++i)
            sineCurvature = juce::jmax (sineCurvature, curvature (input, i));
        // Looks at 2000 samples, about 42 ms, on either side of the switch and leaves out the
        // start of the first render.
        for (size_t i = first.size() - 2000; i < first.size() + 2000; ++i)
            outputCurvature = juce::jmax (outputCurvature, curvature (output, i));

        EXPECT_LT (outputCurvature, 1.5f * sineCurvature) << c.frequency << " Hz, switch to " << c.to;
    }
}

TEST (DriveProcessor, FeedbackPeriodFromANearbyReferenceIsExact)
{
    // Each sample's period comes from the chunk's first one, by a polynomial for small steps and exp for jumps.
    for (double reference = 0.0; reference <= 1.0; reference += 0.125)
        for (double step : { 0.0, 1.0e-6, -3.0e-4, 2.0e-3, -8.9e-3, 8.9e-3, 0.02, -0.3 })
        {
            // Steps that would leave the range are cut: reference 0 with -0.3 stays at 0 and tests
            // a step of zero. The references are multiples of 0.125, which doubles hold exactly,
            // so the outer loop does reach 1.
            const auto value = juce::jlimit (0.0, 1.0, reference + step);
            const auto exact = rate / DriveProcessor::toFeedbackFrequency (value);
            const auto period =
                DriveProcessor::delayFrom (rate / DriveProcessor::toFeedbackFrequency (reference), reference, value);
            // Checks the ratio, so the same relative error is allowed for long and short periods.
            EXPECT_NEAR (period / exact, 1.0, 1.0e-11) << reference << " + " << step;
        }
}
