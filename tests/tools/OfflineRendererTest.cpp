/*
 * Tests the offline renderer through its public calls: setting parameters by ID, rendering a
 * buffer, and saving and loading state. The first test judges a parameter by the level of the
 * rendered audio, then repeats the measurement in a second renderer that knows the setting only
 * from the state file. The second works through a table of texts and reads the parameter itself,
 * so a refused text must both report failure and leave the value alone.
 */
#include "OfflineRenderer.h"

#include <gtest/gtest.h>

namespace
{
// Every channel gets the same 440 Hz wave from phase zero, so a mono buffer can be compared with
// channel 0 of a stereo one.
juce::AudioBuffer<float> sine (int channels, int samples, double rate)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (channel, i,
                              0.25f * (float)std::sin (juce::MathConstants<double>::twoPi * 440.0 * i / rate));
    return buffer;
}

// Returns null for an unknown ID. The processor owns the result, so the pointer must not outlive
// it.
juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ranged != nullptr && ranged->getParameterID() == id)
            return ranged;
    return nullptr;
}
} // namespace

// Parameters set by published ID reach the audio, and a saved state file brings them back in a new renderer.
TEST (OfflineRenderer, SetsParametersByIdAndRoundTripsStateFiles)
{
    const double rate = 48000.0;
    OfflineRenderer renderer;
    // An unknown ID has to be reported, not silently ignored.
    EXPECT_FALSE (renderer.setParameter ("noSuchParameter", "1"));
    ASSERT_TRUE (renderer.setParameter ("inputGain", "-6"));

    auto audio = sine (2, (int)rate, rate);
    // render() replaces the contents of its buffer, so the input is copied first for the
    // comparison.
    const auto input = audio;
    ASSERT_TRUE (renderer.render (audio, rate, 333));

    // After the switch-on fade the output is the input 6 dB down.
    const auto from = (int)rate / 2;
    // Dividing by the input's RMS over the same second half cancels the sine's own level, leaving
    // the gain, about 0.501 for -6 dB.
    EXPECT_NEAR (audio.getRMSLevel (0, from, (int)rate - from) / input.getRMSLevel (0, from, (int)rate - from),
                 juce::Decibels::decibelsToGain (-6.0f), 1.0e-3);

    const auto stateFile = juce::File::createTempFile ("state");
    ASSERT_TRUE (renderer.saveState (stateFile));

    // setParameter is not called on this renderer, so its -6 dB can come only from the file.
    OfflineRenderer restored;
    ASSERT_TRUE (restored.loadState (stateFile));
    auto again = sine (1, (int)rate, rate);
    ASSERT_TRUE (restored.render (again, rate, 512)); // mono in, mono out
    EXPECT_NEAR (again.getRMSLevel (0, from, (int)rate - from) / input.getRMSLevel (0, from, (int)rate - from),
                 juce::Decibels::decibelsToGain (-6.0f), 1.0e-3);

    // The failures that must be reported: a missing file, contents that are not a state, and a
    // buffer of three channels.
    EXPECT_FALSE (restored.loadState (stateFile.getSiblingFile ("missing")));
    const auto refused = juce::File::createTempFile ("state");
    ASSERT_TRUE (refused.replaceWithText ("bytes the processor refuses"));
    EXPECT_FALSE (restored.loadState (refused));
    auto tooMany = sine (3, 64, rate);
    EXPECT_FALSE (restored.render (tooMany, rate, 64));
}

// A value is taken in the parameter's own units or as a text it shows, and only within its range: never clamped,
// never read as 0 for want of a number.
TEST (OfflineRenderer, TakesAValueAsGivenOrRefusesIt)
{
    // Units are converted to the parameter's own: "1.5 s" and "1500 ms" both give 1500, and "50 %"
    // gives 0.5. A choice may be given by its text or its index, so "24dB/Oct" gives 3 and "1"
    // gives 1.
    const struct
    {
        const char* id;
        const char* value;
        std::optional<float> taken; // in the parameter's own units; none when refused
    } cases[] = {
        { "inputGain", "-6", -6.0f },
        { "inputGain", "12", 12.0f },
        { "inputGain", "12.5", {} },
        { "inputGain", "-6.05", {} }, // between its steps of 0.1
        { "inputGain", "-6 dB", -6.0f },
        { "inputGain", "12.0 db", 12.0f },
        { "inputGain", "13 db", {} },
        { "inputGain", "-60.5 db", {} },
        { "inputGain", "5 khz", {} },
        { "inputGain", "loud", {} },
        { "distortiondistodrive", "0.7", 0.7f },
        { "distortiondistodrive", "50 %", 0.5f },
        { "distortiondistodrive", "100 %", 1.0f },
        { "distortiondistodrive", "99999", {} },
        { "distortiondistodrive", "101 %", {} },
        { "distortiondistodrive", "abc", {} },
        { "slvhold", "1.5 s", 1500.0f },
        { "slvhold", "1500 ms", 1500.0f },
        { "slvhold", "5.00 s", 5000.0f },
        { "slvhold", "6 s", {} },
        { "hi-cutladderType", "24dB/Oct", 3.0f },
        { "hi-cutladderType", "1", 1.0f },
        { "hi-cutladderType", "1.5", {} },
        { "hi-cutladderType", "48dB/Oct", {} },
        { "distortionfeedbackOn", "Off", 0.0f },
        { "distortionfeedbackOn", "yes", {} },
        { "timelinemultiplier", "x4", 2.0f }, // a power of two
        { "timelinemultiplier", "x64", {} },
    };
    // One renderer serves all the cases, so a parameter carries its last accepted value into the
    // next: "12.5" is refused while inputGain still stands at 12 from the case before.
    OfflineRenderer renderer;
    for (const auto& [id, value, taken] : cases)
    {
        // Names the case in a failure message, since all the cases fail on the same lines.
        SCOPED_TRACE (juce::String (id) + "=" + value);
        auto* parameter = findParameter (renderer.getProcessor(), id);
        // Ends the whole test if the ID is unknown, because the pointer is dereferenced next.
        ASSERT_NE (parameter, nullptr);
        // This is the normalised 0 to 1 value, read afresh for each case.
        const auto before = parameter->getValue();
        const auto result = renderer.setParameter (id, value);
        EXPECT_EQ (result.wasOk(), taken.has_value()) << result.getErrorMessage();
        // The accepted value is converted back from its normalised form, so a small rounding
        // tolerance is allowed.
        if (taken)
            EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), *taken, 1.0e-3f);
        else
        {
            // Exact equality is right here, as a refusal must not write at all. The message must
            // also name the parameter, as in "inputGain takes".
            EXPECT_EQ (parameter->getValue(), before);
            EXPECT_TRUE (result.getErrorMessage().contains (juce::String (id) + " takes"));
        }
    }
}
