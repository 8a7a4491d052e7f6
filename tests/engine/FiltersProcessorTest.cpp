#include "engine/dsp/peaks/FiltersProcessor.h"
#include "support/UnitTestProcessor.h"
#include "support/Signals.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace
{
using Bank = FiltersProcessor<float>;
using Host = tf::UnitTestProcessor<Bank>;
constexpr int blockSize = 512;

struct Rig
{
    explicit Rig (double sampleRate = 44100.0) { host.prepareToPlay (sampleRate, blockSize); }

    std::vector<float> render (const std::vector<float>& input)
    {
        std::vector<float> left = input, right = input;
        const auto length = (int)input.size();
        for (int start = 0; start < length; start += blockSize)
        {
            const auto n = juce::jmin (blockSize, length - start);
            float* channels[] = { left.data() + start, right.data() + start };
            juce::dsp::AudioBlock<float> block (channels, 2, (size_t)n);
            host.startBlock (n);
            host.unit->process (juce::dsp::ProcessContextReplacing<float> (block));
        }
        EXPECT_EQ (std::memcmp (left.data(), right.data(), left.size() * sizeof (float)), 0);
        return left;
    }

    Host host;
};

} // namespace

TEST (FiltersProcessor, DefaultsZeroGainAndSwitchOffPassTheInputBitForBit)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<juce::String, float>> settings;
    };
    const Case cases[] = {
        { "defaults", {} },
        { "gain 0",
          { { "peaksnumber", 1.0f }, { "peaksQ", 1.0f }, { "peaksSpread", 0.5f }, { "peakspeakFreq", 300.0f } } },
        { "switch off", { { "peaksnumber", 1.0f }, { "peaksGain", 18.0f }, { "peakspeakOn", 0.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        rig.host.setAll (c.settings);
        const auto input = tf::noise (44100, 0.5f, 1);
        EXPECT_EQ (rig.render (input), input);
    }
}

// Once a gain that was moved back to 0 dB has settled, the block passes untouched again.
TEST (FiltersProcessor, GainBackAtZeroPassesTheInputOnceSettled)
{
    Rig rig;
    rig.host.setAll ({ { "peaksnumber", 1.0f }, { "peaksGain", 12.0f } });
    const auto input = tf::noise (4096, 0.5f, 1);
    EXPECT_GT (tf::rmsDifference (rig.render (input), input), 0.01);

    rig.host.set ("peaksGain", 0.0f);
    rig.render (tf::noise (2048, 0.5f, 2)); // the 20 ms ramp
    EXPECT_EQ (rig.render (input), input);
}

// With every peak full (number 1), an impulse response shows seven peaks at the centre
// frequency times 2^(+-(v/3)^0.7 x (36 s + 5) / 12) for the pairs v = 1..3.
TEST (FiltersProcessor, SevenPeaksSitWhereTheSpreadPutsThem)
{
    struct Case
    {
        float spread, q, centre;
    };
    const Case cases[] = { { 1.0f, 1.0f, 800.0f },
                           { 0.5f, 1.0f, 1000.0f },
                           { 1.0f, 0.5f, 500.0f },
                           { 0.7f, 0.8f, 2000.0f },
                           { 0.4f, 0.7f, 250.0f } };
    constexpr double sampleRate = 44100.0;
    constexpr int order = 17, length = 1 << 16;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.spread) + " " + juce::String (c.q) + " " + juce::String (c.centre));
        Rig rig (sampleRate);
        rig.host.setAll ({ { "peaksnumber", 1.0f },
                           { "peaksGain", 18.0f },
                           { "peaksSpread", c.spread },
                           { "peaksQ", c.q },
                           { "peakspeakFreq", c.centre } });
        std::vector<float> impulse (length, 0.0f);
        impulse[0] = 1.0f;
        const auto db = tf::spectrumDb (rig.render (impulse), order);
        const auto binHz = sampleRate / (double)(1 << order);

        std::vector<double> found;
        for (size_t i = 1; i + 1 < db.size(); ++i)
            if (db[i] > 9.0 && db[i] >= db[i - 1] && db[i] > db[i + 1])
            {
                const auto offset = 0.5 * (db[i - 1] - db[i + 1]) / (db[i - 1] - 2.0 * db[i] + db[i + 1]);
                found.push_back (((double)i + offset) * binHz);
            }

        const auto centre = (double)rig.host.valueTreeState.getParameter ("peakspeakFreq")
                                ->convertFrom0to1 (rig.host.valueTreeState.getParameter ("peakspeakFreq")->getValue());
        const auto semitones = 36.0 * c.spread + 5.0;
        std::vector<double> expected{ centre };
        for (int v = 1; v <= 3; ++v)
            for (const auto side : { -1.0, 1.0 })
                expected.push_back (centre * std::exp2 (std::pow (v / 3.0, 0.7) * side * semitones / 12.0));
        std::sort (expected.begin(), expected.end());

        ASSERT_EQ (found.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR (found[k], expected[k], 0.01 * expected[k]) << "peak " << k;
    }
}

// Each of the six destinations, mapped onto a source, changes what the bank does.
TEST (FiltersProcessor, EveryDestinationIsModulated)
{
    const std::vector<std::pair<juce::String, float>> base{ { "peaksnumber", 0.5f }, { "peaksGain", 12.0f },
                                                            { "peaksSpread", 0.5f }, { "peakspeakFreq", 800.0f },
                                                            { "peaksQ", 0.5f },      { "peaksContrast", 0.5f } };
    const std::pair<int, float> cases[] = { { 15, 1.0f }, { 16, 0.0f }, { 17, 1.0f },
                                            { 18, 0.2f }, { 19, 1.0f }, { 20, 0.0f } };
    const auto input = tf::noise (22050, 0.5f, 1);

    Rig plain;
    plain.host.setAll (base);
    const auto reference = plain.render (input);

    for (const auto& [destination, sourceValue] : cases)
    {
        SCOPED_TRACE (destination);
        Rig rig;
        rig.host.setAll (base);
        rig.host.sources->values[5] = sourceValue;
        rig.host.assign (destination, 5);
        EXPECT_GT (tf::rmsDifference (rig.render (input), reference), 0.01);
    }
}

// The display's records follow the tuning: the centre filter at the centre frequency, the
// pairs at their ratios, silent pairs at 0 dB (A = 1).
TEST (FiltersProcessor, FilterInfosShowTheCurrentTuning)
{
    Rig rig;
    rig.host.setAll ({ { "peaksnumber", 0.0f }, { "peaksGain", 12.0f }, { "peakspeakFreq", 1000.0f } });
    rig.render (tf::noise (1024, 0.5f, 1));

    const auto infos = rig.host.unit->getFilterInfos();
    ASSERT_EQ (infos.size(), 7u);
    EXPECT_NEAR (infos[0].cutoffFrequency, 1000.0f, 1.0f);
    EXPECT_NEAR (infos[0].A, std::pow (10.0f, 12.0f / 40.0f), 1.0e-4f);
    EXPECT_EQ (infos[0].type, afw::dsp::SVFType::bell);
    for (size_t k = 1; k < 7; ++k)
        EXPECT_EQ (infos[k].A, 1.0f) << k;
    EXPECT_LT (infos[1].cutoffFrequency, 1000.0f);
    EXPECT_GT (infos[2].cutoffFrequency, 1000.0f);
}

// The contrast weakens the outer pair fully and the centre not at all, or the other way round
// when inverted; adaptive Q leaves 6 dB alone and raises the resonance at other gains.
TEST (FiltersProcessor, ContrastAndAdaptiveQFollowTheirSwitches)
{
    struct Case
    {
        bool invert, adaptive;
        float gain, centreDb, outerDb, centreResonance;
    };
    // number 1 (contrast span 3), contrast 1 (amount 0.8), Q 0.5 (resonance 10).
    const Case cases[] = {
        { false, false, 12.0f, 12.0f, 2.4f, 10.0f },
        { true, false, 12.0f, 2.4f, 12.0f, 10.0f },
        { false, true, 6.0f, 6.0f, 1.2f, 10.0f },
        { false, true, -12.0f, -12.0f, -2.4f, 10.0f + 0.021f * 324.0f - 0.24f * 18.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int)c.invert) + " " + juce::String ((int)c.adaptive) + " " +
                      juce::String (c.gain));
        Rig rig;
        rig.host.setAll ({ { "peaksnumber", 1.0f },
                           { "peaksContrast", 1.0f },
                           { "peaksQ", 0.5f },
                           { "peaksGain", c.gain },
                           { "peaksinvertContrast", c.invert ? 1.0f : 0.0f },
                           { "peaksadaptiveQ", c.adaptive ? 1.0f : 0.0f } });
        rig.render (tf::noise (1024, 0.5f, 1));

        const auto infos = rig.host.unit->getFilterInfos();
        const auto toDb = [] (float a) { return 40.0f * std::log10 (a); };
        EXPECT_NEAR (toDb (infos[0].A), c.centreDb, 0.01f);
        EXPECT_NEAR (toDb (infos[5].A), c.outerDb, 0.01f);
        EXPECT_NEAR (toDb (infos[6].A), c.outerDb, 0.01f);
        EXPECT_NEAR (infos[0].resonance, c.centreResonance, 1.0e-3f);
    }
}

// A non-finite input sample costs at most its own block: the filters start again from rest.
TEST (FiltersProcessor, RecoversFromANonFiniteInput)
{
    Rig rig;
    rig.host.setAll ({ { "peaksnumber", 1.0f }, { "peaksGain", 12.0f } });
    auto input = tf::noise (blockSize, 0.5f, 1);
    input[10] = std::numeric_limits<float>::quiet_NaN();
    rig.render (input);

    for (const auto x : rig.render (tf::noise (blockSize, 0.5f, 2)))
        ASSERT_TRUE (std::isfinite (x));
}

// Peaks pushed past the ends stop at 20 Hz and 22 kHz, and below Nyquist at low host rates,
// where the bank stays stable.
TEST (FiltersProcessor, CutoffsStopAtTheEndsAndBelowNyquist)
{
    struct Case
    {
        double sampleRate;
        float centre, lowest, highest;
    };
    const Case cases[] = { { 48000.0, 20000.0f, 20000.0f / 10.68f, 22000.0f },
                           { 48000.0, 25.0f, 20.0f, 25.0f * 10.68f },
                           { 32000.0, 20000.0f, 20000.0f / 10.68f, 0.49f * 32000.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + " " + juce::String (c.centre));
        Rig rig (c.sampleRate);
        rig.host.setAll ({ { "peaksnumber", 1.0f },
                           { "peaksGain", 6.0f },
                           { "peaksSpread", 1.0f },
                           { "peaksQ", 1.0f },
                           { "peakspeakFreq", c.centre } });
        const auto output = rig.render (tf::noise (16384, 0.5f, 1));
        for (const auto x : output)
            ASSERT_TRUE (std::isfinite (x) && std::abs (x) < 100.0f);

        const auto infos = rig.host.unit->getFilterInfos();
        EXPECT_NEAR (infos[5].cutoffFrequency, c.lowest, 0.01f * c.lowest);
        EXPECT_NEAR (infos[6].cutoffFrequency, c.highest, 0.01f * c.highest);
    }
}

// A stereo pair runs through the bank together (its filters two at a time where the processor allows); a mono bank
// runs its one channel alone: bit for bit the same output, gain ramping and steady, with seven, five and three
// filters heard, in full spans and a one-sample one.
TEST (FiltersProcessor, MonoMatchesEachChannelOfStereo)
{
    for (const auto number : { 0.8f, 0.5f, 0.2f })
    {
        SCOPED_TRACE (number);
        const std::vector<std::pair<juce::String, float>> settings{ { "peaksnumber", number }, { "peaksGain", -9.0f } };
        const auto input = tf::noise (8192 + 33, 0.5f, 1); // the last block ends in a one-sample span
        Rig stereo;
        stereo.host.setAll (settings);
        const auto expected = stereo.render (input);

        Rig mono;
        mono.host.unit->prepare ({ 44100.0, (juce::uint32)blockSize, 1 });
        mono.host.setAll (settings);
        auto output = input;
        for (int start = 0; start < (int)input.size(); start += blockSize)
        {
            const auto n = juce::jmin (blockSize, (int)input.size() - start);
            float* channels[] = { output.data() + start };
            juce::dsp::AudioBlock<float> block (channels, 1, (size_t)n);
            mono.host.startBlock (n);
            mono.host.unit->process (juce::dsp::ProcessContextReplacing<float> (block));
        }
        EXPECT_GT (tf::rmsDifference (output, input), 0.01);
        EXPECT_EQ (output, expected);
    }
}

// Steady settings: the bank's filters sit where the formula puts them (ratios and contrast to float precision), and
// the bank, which works its coefficients out four filters at a time with polynomial exp2 and tan, renders what the
// seven filters in series render with the exact coefficients of their own records, far below audibility.
TEST (FiltersProcessor, SteadyBankRendersItsExactBellChain)
{
    constexpr double rate = 44100.0;
    Rig rig (rate);
    rig.host.setAll ({ { "peaksnumber", 1.0f },
                       { "peaksGain", 15.0f },
                       { "peaksSpread", 0.6f },
                       { "peaksQ", 0.8f },
                       { "peakspeakFreq", 700.0f },
                       { "peaksContrast", 0.3f } });
    rig.render (std::vector<float> (4096, 0.0f)); // the ramps settle; silence leaves every state at rest

    const auto input = tf::noise (44100, 0.5f, 1);
    const auto output = rig.render (input);
    const auto infos = rig.host.unit->getFilterInfos();

    const auto* frequency = rig.host.valueTreeState.getParameter ("peakspeakFreq");
    const auto centre = (double)frequency->convertFrom0to1 (frequency->getValue());
    const auto semitones = 36.0 * 0.6 + 5.0;
    for (size_t k = 0; k < 7; ++k)
    {
        const auto v = (double)((k + 1) / 2), side = k % 2 == 0 ? 1.0 : -1.0;
        const auto cutoff = centre * std::exp2 (std::pow (v / 3.0, 0.7) * side * semitones / 12.0);
        const auto gainDb = 15.0 * (1.0 - std::pow (v / 3.0, 0.7) * 0.8 * 0.3);
        EXPECT_NEAR (infos[k].cutoffFrequency, cutoff, 2.0e-6 * cutoff) << k;
        EXPECT_NEAR (40.0 * std::log10 (infos[k].A), gainDb, 1.0e-4) << k;
    }

    std::vector<afw::dsp::SVF<float>> chain (7);
    for (size_t k = 0; k < 7; ++k)
    {
        chain[k].prepare ({ rate, 512, 1 });
        chain[k].setType (afw::dsp::SVFType::bell);
        chain[k].setCutoffFrequency (infos[k].cutoffFrequency);
        chain[k].setResonance (infos[k].resonance);
        chain[k].setGain (40.0f * std::log10 (infos[k].A));
        chain[k].update();
    }

    auto expected = input;
    for (auto& x : expected)
        for (auto& filter : chain)
            x = filter.processSample (0, x);

    double signal = 0.0, difference = 0.0;
    for (size_t i = 0; i < output.size(); ++i)
    {
        signal += (double)expected[i] * expected[i];
        difference += ((double)output[i] - expected[i]) * ((double)output[i] - expected[i]);
    }
    const auto differenceDb = 10.0 * std::log10 (difference / signal);
    std::printf ("peak bank against its exact bell chain: %.1f dB below the signal\n", differenceDb);
    EXPECT_LT (differenceDb, -100.0);
}

// A bank whose settings held still (and kept their tuning from span to span) follows any one of them that moves:
// after the move it renders what a bank set that way from the start renders, once the old states have died away.
TEST (FiltersProcessor, SettledBankFollowsEveryChange)
{
    const std::vector<std::pair<juce::String, float>> base{ { "peaksnumber", 0.6f }, { "peaksGain", 9.0f },
                                                            { "peaksSpread", 0.4f }, { "peakspeakFreq", 900.0f },
                                                            { "peaksQ", 0.3f },      { "peaksContrast", 0.5f } };
    const std::pair<juce::String, float> changes[] = { { "peaksnumber", 1.0f },    { "peaksGain", -6.0f },
                                                       { "peaksSpread", 0.9f },    { "peakspeakFreq", 2500.0f },
                                                       { "peaksQ", 0.8f },         { "peaksContrast", 0.0f },
                                                       { "peaksadaptiveQ", 1.0f }, { "peaksinvertContrast", 1.0f } };
    const auto input = tf::noise (3 * 44100, 0.5f, 1);

    for (const auto& [id, value] : changes)
    {
        SCOPED_TRACE (id);
        Rig moved, fresh;
        moved.host.setAll (base);
        fresh.host.setAll (base);
        fresh.host.set (id, value);

        const auto head = std::vector<float> (input.begin(), input.begin() + 44100);
        const auto tail = std::vector<float> (input.begin() + 44100, input.end());
        moved.render (head);
        fresh.render (head);
        moved.host.set (id, value);
        const auto expected = fresh.render (tail), output = moved.render (tail);

        // The last second, long after the 20 ms ramp.
        const std::vector<float> lastExpected (expected.end() - 44100, expected.end()),
            lastOutput (output.end() - 44100, output.end());
        const std::vector<float> silence (lastExpected.size(), 0.0f);
        EXPECT_LT (tf::rmsDifference (lastOutput, lastExpected), 1.0e-5 * tf::rmsDifference (lastExpected, silence));
    }
}
