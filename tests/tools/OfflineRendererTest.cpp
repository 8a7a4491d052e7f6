#include "OfflineRenderer.h"

#include <gtest/gtest.h>

namespace
{
juce::AudioBuffer<float> sine (int channels, int samples, double rate)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (channel, i, 0.25f * (float)std::sin (juce::MathConstants<double>::twoPi * 440.0 * i / rate));
    return buffer;
}
} // namespace

// Parameters set by published ID reach the audio, and a saved state file brings them back in a new renderer.
TEST (OfflineRenderer, SetsParametersByIdAndRoundTripsStateFiles)
{
    const double rate = 48000.0;
    OfflineRenderer renderer;
    EXPECT_FALSE (renderer.setParameter ("noSuchParameter", "1"));
    ASSERT_TRUE (renderer.setParameter ("inputGain", "-6"));

    auto audio = sine (2, (int)rate, rate);
    const auto input = audio;
    ASSERT_TRUE (renderer.render (audio, rate, 333));

    // After the switch-on fade the output is the input 6 dB down.
    const auto from = (int)rate / 2;
    EXPECT_NEAR (audio.getRMSLevel (0, from, (int)rate - from) / input.getRMSLevel (0, from, (int)rate - from),
                 juce::Decibels::decibelsToGain (-6.0f), 1.0e-3);

    const auto stateFile = juce::File::createTempFile ("state");
    ASSERT_TRUE (renderer.saveState (stateFile));

    OfflineRenderer restored;
    ASSERT_TRUE (restored.loadState (stateFile));
    auto again = sine (1, (int)rate, rate);
    ASSERT_TRUE (restored.render (again, rate, 512)); // mono in, mono out
    EXPECT_NEAR (again.getRMSLevel (0, from, (int)rate - from) / input.getRMSLevel (0, from, (int)rate - from),
                 juce::Decibels::decibelsToGain (-6.0f), 1.0e-3);

    EXPECT_FALSE (restored.loadState (stateFile.getSiblingFile ("missing")));
    auto tooMany = sine (3, 64, rate);
    EXPECT_FALSE (restored.render (tooMany, rate, 64));
}
