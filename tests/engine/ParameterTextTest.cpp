#include "ConfigurationHost.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Where the normalised value of a parameter can really sit near the proportion p.
float legalNormalised (const juce::AudioProcessorParameter& parameter, float p)
{
    if (auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (&parameter))
        return ranged->convertTo0to1 (ranged->convertFrom0to1 (p));
    return p;
}

// Texts that name a step (loop factors) stand for a whole span of values.
bool textNamesAStep (const juce::String& id)
{
    return id == "timelinemultiplier";
}
} // namespace

// A text shown by the host, typed back, lands on a value that shows the same text, for every parameter at five
// points of its range; a float lands close to where it was, a switch or choice exactly there.
TEST (TorvelParameterTexts, EveryParameterRoundTripsItsTextAtFivePoints)
{
    tf::ConfigurationHost host;
    const auto parameters = host.processor.getParameters();
    ASSERT_EQ (parameters.size(), 157);

    for (const auto* parameter : parameters)
    {
        const auto id = tf::idOf (parameter);
        const bool isFloat = dynamic_cast<const juce::AudioParameterFloat*> (parameter) != nullptr;

        for (const float p : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        {
            const auto normalised = legalNormalised (*parameter, p);
            const auto text = parameter->getText (normalised, 1024);
            const auto readBack = parameter->getValueForText (text);

            EXPECT_EQ (parameter->getText (readBack, 1024), text) << id << " at " << p;
            if (textNamesAStep (id))
                continue;
            if (isFloat)
                EXPECT_NEAR (readBack, normalised, 0.005f) << id << " at " << p << " \"" << text << "\"";
            else
                EXPECT_EQ (readBack, normalised) << id << " at " << p << " \"" << text << "\"";
        }
    }
}

// Typed values are read in the unit typed; names of steps read back as their step.
TEST (TorvelParameterTexts, TypedTextIsReadInTheUnitTyped)
{
    tf::ConfigurationHost host;
    const auto bandEdge = [] (float hz) { return std::log (hz / 20.0f) / std::log (1100.0f); };
    const auto ladderCutoff = [] (float hz) { return std::log (hz / 20.0f) / std::log (1000.0f); };

    struct Case
    {
        const char* id;
        const char* typed;
        float expected; // plain value
    };
    const Case cases[] = {
        { "timelinelengthValue", "1.5 s", 1500.0f },
        { "timelinelengthValue", "1500 ms", 1500.0f },
        { "timelinelengthValue", "750", 750.0f },
        { "slvhold", "2 s", 2000.0f },
        { "followerAttack", "0.1 s", 100.0f },
        { "bitcrushbitLoFreq", "1 khz", bandEdge (1000.0f) },
        { "distortiondistHiFreq", "500 hz", bandEdge (500.0f) },
        { "distortionFrequency", "81 hz", bandEdge (81.0f) },
        { "hi-cutCutoff", "1 khz", ladderCutoff (1000.0f) },
        { "low-cutCutoffhpf", "200", ladderCutoff (200.0f) },
        { "peakspeakFreq", "1.2 khz", 1200.0f },
        { "peakspeakFreq", "440", 440.0f },
        { "timelinesyncValue", "1/4", 13.0f },
        { "timelinesyncValue", "16/1", 33.0f },
        { "timelinemultiplier", "x8", 3.0f },
        { "timelinemultiplier", "/4", -2.0f },
        { "timelinemultiplier", "1.5", 1.5f },
        { "distortionTone", "-50", -0.5f },
        { "inputGain", "-6 db", -6.0f },
        { "timelineretrigger", "On", 1.0f },
        { "slvattract", "off", 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto* parameter = host.parameter (c.id);
        ASSERT_NE (parameter, nullptr) << c.id;
        const auto& range = parameter->getNormalisableRange();
        const auto plain = parameter->convertFrom0to1 (parameter->getValueForText (c.typed));
        EXPECT_NEAR (plain, c.expected, 1.0e-4f * (range.end - range.start)) << c.id << " \"" << c.typed << "\"";
    }
}

// Value texts state what the units do with the value.
TEST (TorvelParameterTexts, ValueTextsAtChosenPoints)
{
    tf::ConfigurationHost host;

    struct Case
    {
        const char* id;
        float plain;
        const char* text;
    };
    const Case cases[] = {
        // Loop factor 2^floor(v).
        { "timelinemultiplier", 0.0f, "x1" },
        { "timelinemultiplier", 1.99f, "x2" },
        { "timelinemultiplier", 5.0f, "x32" },
        { "timelinemultiplier", -0.5f, "/2" },
        { "timelinemultiplier", -4.5f, "/32" },
        { "timelinemultiplier", -5.0f, "/32" },
        { "timelinesyncValue", 10.0f, "1/8" },
        { "timelinesyncValue", 13.0f, "1/4" },
        { "timelinesyncValue", 33.0f, "16/1" },
        { "timelinelengthValue", 999.0f, "999 ms" },
        { "timelinelengthValue", 10000.0f, "10.00 s" },
        { "slvhold", 0.0f, "0 ms" },
        // The band splitter puts the edges at 20 Hz x 1100^v, the ladder unit its cutoff at 20 Hz x 1000^v.
        { "bitcrushbitLoFreq", 0.5f, "663 hz" },
        { "distortiondistHiFreq", 0.5f, "663 hz" },
        { "distortionFrequency", 1.0f, "22 khz" },
        { "hi-cutCutoff", 0.5f, "632 hz" },
        { "low-cutCutoffhpf", 0.5f, "632 hz" },
        { "distortionTone", -1.0f, "-100.0" },
        { "distortionTone", 1.0f, "100" },
        { "peakspeakFreq", 20.0f, "20" },
        { "peakspeakFreq", 22000.0f, "22000" },
        { "followerThreshold", -6.0f, "-6.0" },
        { "outputGain", -60.0f, "-60.0" },
    };

    for (const auto& c : cases)
    {
        const auto* parameter = host.parameter (c.id);
        ASSERT_NE (parameter, nullptr) << c.id;
        EXPECT_EQ (parameter->getText (parameter->convertTo0to1 (c.plain), 1024), juce::String (c.text))
            << c.id << " at " << c.plain;
    }
}
