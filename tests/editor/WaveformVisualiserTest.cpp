#include "editor/displays/TorvelVisualisation.h"
#include "editor/lookandfeel/Colors.h"
#include "support/RepaintCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Visualiser = editor::GenericVisualiser<float>;
using Tap = Visualiser::DataSource;

constexpr int maxBlock = 512;

void prepare (Tap& tap, double rate)
{
    tap.prepare ({ rate, (juce::uint32)maxBlock, 2 }, Tap::capacityFor (maxBlock));
    tap.setDisplayRange (Tap::createDecibelDisplayRange());
}

// Pushes a 1 kHz sine (amplitude 0 is silence) block by block, letting the views drain the tap after each block.
void feedSine (Tap& tap, double rate, float amplitude, double seconds, std::initializer_list<Visualiser*> views)
{
    std::vector<float> samples ((size_t)maxBlock);
    float* channels[] = { samples.data() };
    const auto total = (juce::int64) (seconds * rate);
    for (juce::int64 done = 0; done < total; done += maxBlock)
    {
        const auto n = (int)juce::jmin ((juce::int64)maxBlock, total - done);
        for (int i = 0; i < n; ++i)
            samples[(size_t)i] =
                amplitude * (float)std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double)(done + i) / rate);
        tap.pushSamples (juce::dsp::AudioBlock<const float> (channels, 1, (size_t)n));
        for (auto* view : views)
            view->timerCallback();
    }
}

// The newest converted column (the one at the write position still holds the raw peak of the column just ended).
float newestValue (const Tap& tap)
{
    const auto& levels = tap.getLevels();
    return levels[(tap.getWriteIndex() + levels.size() - 1) % levels.size()].getEnd();
}

// -72..-48 dB fill the first sixth of the height, -48..-24 dB up to the middle, -24..+6 dB the upper half.
float expectedValue (float db)
{
    db = juce::jlimit (-72.0f, 6.0f, db);
    const auto proportion = db < -48.0f   ? (db + 72.0f) / 144.0f
                            : db < -24.0f ? (db + 48.0f) / 72.0f + 1.0f / 6.0f
                                          : (db + 24.0f) / 60.0f + 0.5f;
    return 2.0f * proportion - 1.0f;
}

// A card on two taps prepared at the rate, its before view drawn blue and its after view red.
struct Card
{
    Card (const char* name, double rate, int width, int height)
        : card (name, before, after)
    {
        prepare (before, rate);
        prepare (after, rate);
        card.setSize (width, height);
        card.getBeforeView().colour = juce::Colours::blue;
        card.getAfterView().colour = juce::Colours::red;
    }

    Tap before, after;
    TorvelVisualisation card;
};

bool near (juce::Colour actual, juce::Colour expected, int tolerance = 6)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance &&
           std::abs (actual.getGreen() - expected.getGreen()) <= tolerance &&
           std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}
} // namespace

TEST (WaveformVisualiser, ColumnsCoverTwoAndAHalfSecondsAtEveryRate)
{
    struct Case
    {
        double rate;
        int width, columns, samplesPerColumn;
    };
    const Case cases[] = {
        { 44100.0, 428, 428, 257 }, // trunc (110250 / 428)
        { 48000.0, 428, 428, 280 },
        { 96000.0, 428, 428, 560 },
        { 48000.0, 30, 50, 2400 }, // never fewer than 50 columns
    };
    for (const auto& c : cases)
    {
        Tap tap;
        prepare (tap, c.rate);
        Visualiser view (tap);
        view.setSize (c.width, 40);
        EXPECT_EQ (view.getNumColumns(), c.columns) << c.rate << " " << c.width;
        EXPECT_EQ (tap.getLevels().size(), c.columns);
        EXPECT_EQ (view.getSamplesPerColumn(), c.samplesPerColumn) << c.rate << " " << c.width;
        EXPECT_EQ (tap.getSamplesPerColumn(), c.samplesPerColumn);
    }
}

TEST (WaveformVisualiser, HistoryFollowsTheTapsRateAndWidthAfterTheViewOpened)
{
    // Opened before the engine prepared the tap: nothing is drained, the history stays at the floor.
    Tap tap;
    Visualiser view (tap);
    view.setSize (428, 40);
    view.timerCallback();
    EXPECT_EQ (view.getSamplesPerColumn(), 0);
    EXPECT_EQ (tap.getWriteIndex(), 0);

    prepare (tap, 44100.0);
    view.timerCallback();
    EXPECT_EQ (view.getSamplesPerColumn(), 257);

    // The host changes the rate while the view is open.
    prepare (tap, 96000.0);
    view.timerCallback();
    EXPECT_EQ (view.getSamplesPerColumn(), 560);

    // A column is finished every 560 samples: 0.5 s gives 85 of them.
    feedSine (tap, 96000.0, 0.5f, 0.5, { &view });
    EXPECT_NEAR (tap.getWriteIndex(), 48000 / 560, 1);

    // Narrowed below the write position: writing starts again at the left.
    view.setSize (60, 40);
    EXPECT_EQ (tap.getLevels().size(), 60);
    EXPECT_EQ (tap.getWriteIndex(), 0);
    EXPECT_EQ (view.getSamplesPerColumn(), (int)(96000.0f * 2.5f / 60.0f));
}

TEST (WaveformVisualiser, ColumnShowsTheSignalsLevelThroughTheDecibelMapping)
{
    // The tap averages the absolute level over 50 ms: a sine of amplitude a settles at 2a / pi.
    struct Case
    {
        double rate;
        float amplitude;
        float expected;
    };
    const auto sineLevelDb = [] (float amplitude)
    { return 20.0f * std::log10 (amplitude * 2.0f / juce::MathConstants<float>::pi); };
    const Case cases[] = {
        { 48000.0, 0.5f, expectedValue (sineLevelDb (0.5f)) }, // -9.9 dB: 0.469
        { 44100.0, 0.5f, expectedValue (sineLevelDb (0.5f)) },
        { 96000.0, 0.5f, expectedValue (sineLevelDb (0.5f)) },
        { 48000.0, 0.01f, expectedValue (sineLevelDb (0.01f)) },     // -43.9 dB, middle segment
        { 48000.0, 0.0005f, expectedValue (sineLevelDb (0.0005f)) }, // -70 dB, lowest segment
        { 48000.0, 0.0f, -1.0f },                                    // silence sits on the bottom edge
    };
    for (const auto& c : cases)
    {
        Tap tap;
        prepare (tap, c.rate);
        Visualiser view (tap);
        view.setSize (428, 40);
        feedSine (tap, c.rate, c.amplitude, 0.5, { &view });
        EXPECT_NEAR (newestValue (tap), c.expected, 3e-3f) << c.rate << " " << c.amplitude;
    }
    EXPECT_NEAR (expectedValue (sineLevelDb (0.5f)), 0.4686f, 1e-3f);
}

TEST (WaveformVisualiser, RenderedViewShowsTheLevelsBeforeAndAfterScrollingLeft)
{
    constexpr double rate = 48000.0;
    Card fixture ("Bitcrush", rate, 202, 82); // 200 x 80 inside the frame: one pixel per column
    auto& card = fixture.card;

    // Before: 2 s of silence, then 0.5 s of a loud sine (the newest fifth of the history, on the right).
    // After: a steady quiet sine throughout.
    auto& beforeView = card.getBeforeView();
    auto& afterView = card.getAfterView();
    feedSine (fixture.before, rate, 0.0f, 2.0, { &beforeView });
    feedSine (fixture.before, rate, 0.5f, 0.5, { &beforeView });
    feedSine (fixture.after, rate, 0.01f, 2.5, { &afterView });

    const auto image = card.createComponentSnapshot (card.getLocalBounds());
    const auto yOf = [] (float value) { return 1.0f + (1.0f - value) * 0.5f * 80.0f; };
    const auto loudTop = yOf (expectedValue (20.0f * std::log10 (1.0f / juce::MathConstants<float>::pi)));
    const auto quietLine = yOf (expectedValue (20.0f * std::log10 (0.02f / juce::MathConstants<float>::pi)));
    ASSERT_LT (loudTop + 4.0f, quietLine);

    // Right part: filled from the loud level down, white above it.
    const int right = 185;
    EXPECT_TRUE (near (image.getPixelAt (right, juce::roundToInt (loudTop) + 3), juce::Colours::blue))
        << image.getPixelAt (right, juce::roundToInt (loudTop) + 3).toDisplayString (true);
    EXPECT_TRUE (near (image.getPixelAt (right, juce::roundToInt (loudTop) - 3), colors::white));
    // Left part: silence, nothing filled above the bottom edge.
    EXPECT_TRUE (near (image.getPixelAt (right - 120, juce::roundToInt (loudTop) + 3), colors::white));
    // The after line lies on its level across the whole width, on top of the fill.
    for (const auto x : { 30, 120, right })
        EXPECT_TRUE (near (image.getPixelAt (x, juce::roundToInt (quietLine)), juce::Colours::red, 40))
            << x << " " << image.getPixelAt (x, juce::roundToInt (quietLine)).toDisplayString (true);
    // The white card and its frame.
    EXPECT_TRUE (near (image.getPixelAt (150, 10), colors::white));
}

TEST (WaveformVisualiser, SilenceDrawsNothingAboveTheBottomEdge)
{
    // The newest entry holds a raw peak until the next column ends; drawn as a value it would rise to mid-height.
    constexpr double rate = 44100.0;
    Card fixture ("Distortion", rate, 102, 42);
    auto& card = fixture.card;
    feedSine (fixture.before, rate, 0.0f, 0.3, { &card.getBeforeView() });
    feedSine (fixture.after, rate, 0.0f, 0.3, { &card.getAfterView() });

    const auto image = card.createComponentSnapshot (card.getLocalBounds());
    for (int x = 2; x < 100; ++x)
        for (int y = 28; y < 38; ++y)
            ASSERT_TRUE (near (image.getPixelAt (x, y), colors::white)) << x << ", " << y;
}

// The view is repainted when its history moved, not 60 times a second whatever it shows: each repaint costs the
// editor a frame.
TEST (WaveformVisualiser, RepaintsOnlyWhenTheHistoryChanges)
{
    Tap tap;
    Visualiser view (tap);
    view.setSize (428, 40);
    view.setVisible (true);
    const auto repaints = tf::RepaintCounter::installOn (view);

    view.timerCallback(); // the tap is not prepared yet
    EXPECT_EQ (repaints->count, 0);
    prepare (tap, 48000.0);
    view.timerCallback(); // columns for the tap's rate
    EXPECT_EQ (repaints->count, 1);
    view.timerCallback(); // nothing new
    EXPECT_EQ (repaints->count, 1);
    feedSine (tap, 48000.0, 0.5f, 0.05, {});
    view.timerCallback();
    EXPECT_EQ (repaints->count, 2);
    view.timerCallback();
    EXPECT_EQ (repaints->count, 2);
}
