/*
 * Runs the plug-in's processor on a thread of its own while the test thread does the editor's
 * work: it moves a filter, shows and hides displays, calls their timer callbacks by hand and
 * paints them. The two sides meet in the processor's taps and analysers. The audio thread is
 * joined before the final state is judged, so those checks read values that no longer change.
 */
#include "editor/displays/FilterResponses.h"
#include "editor/displays/TorvelFilterAndFFTDisplay.h"
#include "editor/displays/TorvelVisualisation.h"
#include "editor/shell/EngineLink.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// A host's audio thread: a sine through the processor, block after block, resting a little between blocks.
struct AudioThread
{
    // Starts processing at once, so the processor must already be prepared, and it must outlive
    // this object, which holds a plain reference.
    explicit AudioThread (PluginAudioProcessor& processorToRun)
        : processor (processorToRun)
        , thread ([this] { run(); })
    {
    }

    ~AudioThread()
    {
        // The flag has to fall before the join, or run() would never return. Destroying a
        // std::thread that is still joinable would end the process.
        keepRunning = false;
        thread.join();
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::int64 position = 0;
        while (keepRunning)
        {
            // position counts samples and carries on over block borders, so the sine has no jump
            // there. The buffer is refilled each time because processBlock leaves its output in
            // it.
            for (int i = 0; i < blockSize; ++i, ++position)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (
                        channel, i,
                        0.5f * (float)std::sin (juce::MathConstants<double>::twoPi * 700.0 * (double)position / rate));
            processor.processBlock (buffer, midi);
            ++blocks;
            // A block is 256 / 48000 s, about 5.3 ms of sound, so with a 1 ms rest the audio may
            // run faster than real time.
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    PluginAudioProcessor& processor;
    std::atomic<bool> keepRunning{ true };
    std::atomic<int> blocks{ 0 };
    // Declared last, because members are initialised in this order: the thread reads keepRunning
    // and blocks as soon as it starts.
    std::thread thread;
};
} // namespace

// The four displays drain, draw and switch their analysers on and off while the audio thread runs the chain and the
// filters move.
TEST (DisplaysConcurrency, DisplaysFollowARunningProcessor)
{
    // Declared before the displays, so it is destroyed after them: they are built on its taps and
    // analysers.
    std::unique_ptr<juce::AudioProcessor> owner (createPluginAudioProcessor());
    auto& processor = dynamic_cast<PluginAudioProcessor&> (*owner);
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    TorvelVisualisation crusher ("Bitcrush", processor.getCrusherInputTap(), processor.getCrusherOutputTap());
    TorvelVisualisation distortion ("Distortion", processor.getDriveInputTap(), processor.getDriveOutputTap());
    TorvelFilterAndFFTDisplay peaks (processor.getPeakAnalyser(), "Peak Filter");
    TorvelFilterAndFFTDisplay filters (processor.getFilterAnalyser(), "LP/HP Filters");
    const EngineLink link (processor);
    peaks.getFilterVisualiser().responseProvider = FilterResponses::peaks (link);
    filters.getFilterVisualiser().responseProvider = FilterResponses::ladders (link);
    // Declared after its children, so it goes first and lets go of them; addAndMakeVisible with a
    // pointer does not take ownership.
    juce::Component window;
    window.setSize (440, 340);
    for (auto* display : { (juce::Component*)&crusher, (juce::Component*)&distortion, (juce::Component*)&peaks,
                           (juce::Component*)&filters })
    {
        display->setSize (200, 80);
        window.addAndMakeVisible (display);
    }
    // A component counts as showing when its whole parent chain is visible and ends in a desktop
    // window.
    window.addToDesktop (0);
    window.setVisible (true);

    auto* cutoff = processor.valueTreeState.getParameter ("hi-cutCutoff");
    auto* onSwitch = processor.valueTreeState.getParameter ("hi-cutladderBypass");
    ASSERT_NE (cutoff, nullptr);
    ASSERT_NE (onSwitch, nullptr);
    onSwitch->setValueNotifyingHost (1.0f);

    {
        // This scope ends the audio: leaving it joins the thread before the expectations further
        // down.
        AudioThread audio (processor);
        for (int tick = 0; tick < 60; ++tick)
        {
            // Sweeps the normalised cutoff from 0 to 0.9 in steps of 0.1, six times over.
            cutoff->setValueNotifyingHost ((float)(tick % 10) / 10.0f);
            // Every tenth tick the filter displays go away and come back, as when the page is switched.
            peaks.setVisible (tick % 10 < 5);
            // Visible for five ticks, hidden for five. The last tick is 59, and 59 % 10 = 9, so
            // the loop ends with both hidden.
            filters.setVisible (tick % 10 < 5);

            // No message loop runs here, so the timers would not fire by themselves.
            for (auto* view : { &crusher.getBeforeView(), &crusher.getAfterView(), &distortion.getBeforeView(),
                                &distortion.getAfterView() })
                view->timerCallback();
            for (auto* display : { &peaks, &filters })
            {
                display->getFilterVisualiser().timerCallback();
                display->getAnalyserDisplay().timerCallback();
            }
            // Paints the window and its visible children on this thread; the picture itself is not
            // used.
            juce::ignoreUnused (window.createComponentSnapshot (window.getLocalBounds()));
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        // A slow (sanitised) audio thread may not have filled a column of the waveforms yet: drain until it has.
        const auto waveformsMoved = [&] {
            return processor.getCrusherInputTap().getWriteIndex() > 0 &&
                   processor.getDriveOutputTap().getWriteIndex() > 0;
        };
        // Waits at most 1000 x 5 ms, about 5 s, plus the time of the callbacks, so a tap that
        // never moves fails the checks below instead of hanging.
        for (int tick = 0; tick < 1000 && !waveformsMoved(); ++tick)
        {
            for (auto* view : { &crusher.getBeforeView(), &distortion.getAfterView() })
                view->timerCallback();
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        EXPECT_GT (audio.blocks.load(), 0);
    }

    EXPECT_FALSE (peaks.getFilterVisualiser().getCurve().isEmpty());
    EXPECT_FALSE (filters.getFilterVisualiser().getCurve().isEmpty());
    EXPECT_GT (processor.getCrusherInputTap().getWriteIndex(), 0);
    EXPECT_GT (processor.getDriveOutputTap().getWriteIndex(), 0);
    // The last ticks were hidden ones: both analysers are at rest.
    EXPECT_FALSE (processor.getPeakAnalyser().isThreadRunning());
    EXPECT_FALSE (processor.getFilterAnalyser().isThreadRunning());
}
