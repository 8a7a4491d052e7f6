#include "editor/displays/FilterResponses.h"
#include "editor/displays/FrequencyAxis.h"
#include "editor/displays/TorvelFilterAndFFTDisplay.h"
#include "editor/shell/EngineLink.h"
#include "support/PreparedProduct.h"
#include "support/RepaintCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct Processor : tf::PreparedProduct
{
    Processor()
        : PreparedProduct (rate, blockSize)
    {
    }

    void playSine (double hz, float amplitude, double seconds)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (juce::int64 done = 0; done < (juce::int64) (seconds * rate); done += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i,
                                      amplitude * (float)std::sin (juce::MathConstants<double>::twoPi * hz *
                                                                   (double)(done + i) / rate));
            processor.processBlock (buffer, midi);
        }
    }
};

// Waits until the analyser's thread has made an average that meets the condition, as the display would draw it at its
// size. It runs no message loop meanwhile: the display's own timer would take the new data.
bool waitForAverage (const AnalyserDisplay& display, const std::function<bool (const juce::Path&)>& condition)
{
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    juce::Path average;
    for (;;)
    {
        display.updatePath (average, display.getLocalBounds().toFloat());
        if (condition (average))
            return true;
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (5);
    }
}

std::vector<float> response (const FilterVisualiser::ResponseProvider& provider)
{
    FilterVisualiser curve;
    std::vector<float> magnitudes ((size_t)FilterVisualiser::numPoints, -1000.0f);
    auto points = curve.getPoints();
    EXPECT_TRUE (provider (magnitudes.data(), points.data(), (int)points.size()));
    return magnitudes;
}

bool isBackground (juce::Colour colour)
{
    return colour.getRed() > 240 && colour.getGreen() > 240 && colour.getBlue() > 240;
}

// The highest row with ink (not near white), and the middle of the ink in that row.
juce::Point<float> topmostInk (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
    {
        int first = -1, last = -1;
        for (int x = 0; x < image.getWidth(); ++x)
            if (!isBackground (image.getPixelAt (x, y)))
            {
                first = first < 0 ? x : first;
                last = x;
            }
        if (first >= 0)
            return { 0.5f * (float)(first + last), (float)y };
    }
    return { -1.0f, -1.0f };
}

juce::Image paint (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    component.paintEntireComponent (g, true);
    return image;
}

afw::dsp::SVF<float>::FilterInfo bell (float hz, float gainDb, float q)
{
    afw::dsp::SVF<float> filter;
    filter.prepare ({ rate, (juce::uint32)blockSize, 1 });
    filter.setType (afw::dsp::SVFType::bell);
    filter.setCutoffFrequency (hz);
    filter.setResonance (q);
    filter.setGain (gainDb);
    filter.update();
    return filter.getFilterInfo();
}
} // namespace

TEST (FilterDisplays, GridCurveAndSpectrumShareOneFrequencyAxis)
{
    constexpr float width = 428.0f;
    // Ten octaves from 20 Hz across the width.
    EXPECT_FLOAT_EQ (TorvelFilterAndFFTDisplay::gridX (20.0f, width), 0.0f);
    EXPECT_NEAR (TorvelFilterAndFFTDisplay::gridX (1000.0f, width), width * std::log2 (50.0f) / 10.0f, 1e-3f);
    EXPECT_NEAR (TorvelFilterAndFFTDisplay::gridX (11000.0f, width), width * std::log2 (550.0f) / 10.0f, 1e-3f);

    // The curve's points: 20 Hz upward in sixtieths of an octave.
    FilterVisualiser curve;
    ASSERT_EQ (curve.getPoints().size(), 600u);
    EXPECT_FLOAT_EQ (curve.getPoints()[0].imag(), juce::MathConstants<float>::twoPi * 20.0f);
    EXPECT_NEAR (curve.getPoints()[599].imag() / juce::MathConstants<float>::twoPi, 20245.0f, 1.0f);
    EXPECT_EQ (curve.getPoints()[599].real(), 0.0f);

    // The spectrum: bin k of an 8-bin, 16 Hz transform lies at k Hz; magnitude 1 (0 dB) sits 12/92 of the height
    // below the top, 0 and anything at or below -80 dB on the bottom edge.
    const juce::Rectangle<float> bounds (10.0f, 5.0f, width, 92.0f);
    const float magnitudes[] = { 1.0f, 0.0f, 1.0f, 1e-5f, 0.1f };
    const float sampleRate = 20480.0f * 2.0f, fftSize = 4.0f; // bins at 0, 10 240, 20 480, 30 720 and 40 960 Hz
    juce::Path path;
    AnalyserDisplay::buildSpectrumPath (path, bounds, magnitudes, 5, sampleRate, (int)fftSize);
    std::vector<juce::Point<float>> vertices;
    for (juce::Path::Iterator it (path); it.next();)
        vertices.emplace_back (it.x1, it.y1);
    ASSERT_EQ (vertices.size(), 6u); // bin 0 starts the path and is repeated
    const juce::Point<float> expected[] = {
        { 10.0f, 5.0f + 12.0f },                                                   // 0 Hz on the left edge, 0 dB
        { 10.0f + width * FrequencyAxis::proportionOf (10240.0f), 97.0f },         // nothing: bottom
        { 10.0f + width, 17.0f },                                                  // 20 480 Hz on the right edge
        { 10.0f + width * FrequencyAxis::proportionOf (30720.0f), 97.0f },         // -100 dB: floor
        { 10.0f + width * FrequencyAxis::proportionOf (40960.0f), 17.0f + 20.0f }, // -20 dB
    };
    for (size_t k = 0; k < 5; ++k)
    {
        EXPECT_NEAR (vertices[k + 1].x, expected[k].x, 1e-3f) << k;
        EXPECT_NEAR (vertices[k + 1].y, expected[k].y, 1e-3f) << k;
    }
}

TEST (FilterDisplays, BothLaddersOffGiveAFlatZeroDecibelLine)
{
    Processor chain;
    const EngineLink link (chain.processor);
    chain.playSine (1000.0, 0.1f, 0.05);
    for (const auto magnitude : response (FilterResponses::ladders (link)))
        ASSERT_EQ (magnitude, 0.0f);

    FilterVisualiser curve;
    curve.setSize (300, 144);
    curve.colour = juce::Colours::black;
    curve.responseProvider = FilterResponses::ladders (link);
    curve.timerCallback();
    const auto image = paint (curve);
    for (const auto x : { 2, 150, 297 })
    {
        EXPECT_FALSE (isBackground (image.getPixelAt (x, 72))) << x;
        EXPECT_TRUE (isBackground (image.getPixelAt (x, 68))) << x;
        EXPECT_TRUE (isBackground (image.getPixelAt (x, 76))) << x;
    }

    // Switched on, the hi-cut ladder's drawing falls away above its cutoff (the low cut still adds nothing).
    chain.set ("hi-cutladderBypass", 1.0f);
    chain.set ("hi-cutCutoff", 0.5f); // a proportion of 20 Hz to 22 kHz: 663 Hz
    chain.playSine (1000.0, 0.1f, 0.1);
    const auto on = response (FilterResponses::ladders (link));
    const auto at = [&on] (float hz) { return on[(size_t)juce::roundToInt (60.0f * std::log2 (hz / 20.0f))]; };
    EXPECT_NEAR (at (40.0f), at (20.0f), 0.5f);
    EXPECT_LT (at (10000.0f), at (20.0f) - 15.0f);
    EXPECT_LT (at (10000.0f), at (5000.0f));
}

TEST (FilterDisplays, ABellPeaksAtItsFrequencyAndGain)
{
    struct Case
    {
        float hz, gainDb, q;
    };
    const Case cases[] = { { 1000.0f, 12.0f, 2.0f }, { 150.0f, 24.0f, 4.0f }, { 6000.0f, 6.0f, 1.0f } };
    for (const auto& c : cases)
    {
        FilterVisualiser curve;
        curve.setSize (300, 144);
        curve.colour = juce::Colours::black;
        curve.responseProvider = FilterResponses::peaks ([&c] { return std::vector{ bell (c.hz, c.gainDb, c.q) }; });
        curve.timerCallback();
        const auto peak = topmostInk (paint (curve));

        // Half the 2-pixel stroke lies above the curve.
        EXPECT_NEAR (peak.x, 300.0f * FrequencyAxis::proportionOf (c.hz), 2.0f) << c.hz;
        EXPECT_NEAR (peak.y, 72.0f - c.gainDb / 36.0f * 72.0f - 1.0f, 1.5f) << c.hz;
    }

    // Two bells add up; no bell is flat.
    const auto twoBells = response (FilterResponses::peaks (
        [] {
            return std::vector{ bell (1000.0f, 6.0f, 2.0f), bell (1000.0f, 6.0f, 2.0f) };
        }));
    EXPECT_NEAR (twoBells[(size_t)juce::roundToInt (60 * std::log2 (50.0f))], 12.0f, 0.2f);
    for (const auto magnitude :
         response (FilterResponses::peaks ([] { return std::vector<FilterResponses::PeakInfo>(); })))
        ASSERT_EQ (magnitude, 0.0f);
}

TEST (FilterDisplays, SineThroughTheProcessorPeaksUnderItsGridLine)
{
    Processor chain;
    TorvelFilterAndFFTDisplay display (chain.processor.getFilterAnalyser(), "LP/HP Filters");
    display.setSize (428, 162);
    display.getAnalyserDisplay().colour = juce::Colours::blue;
    display.getFilterVisualiser().colour = juce::Colours::transparentBlack;

    chain.playSine (1000.0, 0.5f, 0.5);
    // The analyser's thread works through the queued audio in its own time: its average rises to the sine's level.
    ASSERT_TRUE (waitForAverage (display.getAnalyserDisplay(),
                                 [] (const juce::Path& average) { return average.getBounds().getY() < 45.0f; }));
    display.getAnalyserDisplay().timerCallback();
    ASSERT_FALSE (display.getAnalyserDisplay().getSpectrum().isEmpty());

    const auto image = paint (display);
    int peakX = -1, peakY = image.getHeight();
    for (int x = 1; x < image.getWidth() - 1; ++x)
        for (int y = 1; y < peakY; ++y)
            if (image.getPixelAt (x, y).getBlue() > 200 && image.getPixelAt (x, y).getRed() < 100)
            {
                peakX = x;
                peakY = y;
                break;
            }

    const auto lineX = TorvelFilterAndFFTDisplay::gridX (1000.0f, 428.0f);
    EXPECT_NEAR ((float)peakX, lineX - 1.0f, 2.0f); // the spectrum is drawn 1 pixel in from the frame
    EXPECT_LT (peakY, 50);
    // The grid line is there, above the peak: the faint orange takes some green out of the white.
    const auto y = peakY / 2;
    const auto lineGreen =
        juce::jmin (image.getPixelAt ((int)lineX, y).getGreen(), image.getPixelAt ((int)lineX + 1, y).getGreen());
    EXPECT_LT (lineGreen + 4, image.getPixelAt ((int)lineX + 5, y).getGreen());
}

TEST (FilterDisplays, AnalyserRunsOnlyWhileTheDisplayShows)
{
    Processor chain;
    auto& analyser = chain.processor.getPeakAnalyser();
    ASSERT_TRUE (analyser.isThreadRunning()); // started by preparation

    auto display = std::make_unique<TorvelFilterAndFFTDisplay> (analyser, "Peak Filter");
    display->setSize (200, 100);
    auto& spectrum = display->getAnalyserDisplay();

    // Not on screen: the first tick stops the thread.
    spectrum.timerCallback();
    EXPECT_FALSE (analyser.isThreadRunning());

    display->addToDesktop (0);
    display->setVisible (true);
    ASSERT_TRUE (spectrum.isShowing());
    spectrum.timerCallback();
    EXPECT_TRUE (analyser.isThreadRunning());

    // Hidden while the audio keeps coming: one tick stops the work.
    chain.playSine (500.0, 0.5f, 0.2);
    display->setVisible (false);
    spectrum.timerCallback();
    EXPECT_FALSE (analyser.isThreadRunning());

    display->setVisible (true);
    spectrum.timerCallback();
    EXPECT_TRUE (analyser.isThreadRunning());

    // A display of no size keeps its spectrum and leaves the new data for later.
    juce::Path before;
    spectrum.updatePath (before, spectrum.getLocalBounds().toFloat());
    chain.playSine (500.0, 0.5f, 0.2);
    ASSERT_TRUE (waitForAverage (spectrum, [&before] (const juce::Path& average) { return average != before; }));
    const auto previous = spectrum.getSpectrum();
    display->setSize (0, 100);
    spectrum.timerCallback();
    EXPECT_TRUE (spectrum.getSpectrum() == previous);
    display->setSize (200, 100);
    spectrum.timerCallback();
    EXPECT_FALSE (spectrum.getSpectrum().isEmpty());
    EXPECT_FALSE (spectrum.getSpectrum() == previous);

    // Going away stops it too.
    display.reset();
    EXPECT_FALSE (analyser.isThreadRunning());
}

// The curve is repainted when the response changed, not 30 times a second whatever it shows: each repaint costs the
// editor a frame.
TEST (FilterDisplays, CurveRepaintsOnlyWhenTheResponseChanges)
{
    float gain = 0.0f;
    FilterVisualiser curve;
    curve.setSize (300, 144);
    curve.setVisible (true);
    curve.responseProvider = [&gain] (float* magnitudes, std::complex<float>*, int count)
    {
        std::fill (magnitudes, magnitudes + count, gain);
        return true;
    };
    const auto repaints = tf::RepaintCounter::installOn (curve);

    const struct
    {
        float gain;
        int repaints;
    } ticks[] = { { 0.0f, 1 }, { 0.0f, 1 }, { 0.0f, 1 }, { 3.0f, 2 }, { 3.0f, 2 }, { 0.0f, 3 } };
    for (const auto& tick : ticks)
    {
        gain = tick.gain;
        curve.timerCallback();
        EXPECT_EQ (repaints->count, tick.repaints) << tick.gain;
    }
}
