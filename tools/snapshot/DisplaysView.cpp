// The effect page's four displays, at the page's sizes, after a few seconds of a test signal through the processor:
// the waveform views of the bitcrusher and the distortion, and the filter curves over their spectra.
#include "SnapshotView.h"

#include "editor/displays/FilterResponses.h"
#include "editor/displays/TorvelFilterAndFFTDisplay.h"
#include "editor/displays/TorvelVisualisation.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/shell/EngineLink.h"
#include "engine/PluginProcessor.h"

#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 800; // one display tick at 60 Hz

// The cut filters' cutoffs are proportions of their frequency range: plain and normalised values agree.
void set (PluginAudioProcessor& processor, const char* id, float plainValue)
{
    if (auto* parameter = processor.valueTreeState.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    else
        std::cerr << "no parameter " << id << "\n";
}

// Three partials and a little noise in bursts of a quarter second, each decaying.
void fillTestSignal (juce::AudioBuffer<float>& buffer, juce::int64 start, juce::Random& random)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto t = (double)(start + i) / sampleRate;
        const auto envelope = std::exp (-6.0 * std::fmod (t, 0.25)) * (0.35 + 0.25 * std::sin (1.3 * t));
        const auto tone = std::sin (juce::MathConstants<double>::twoPi * 110.0 * t) +
                          0.5 * std::sin (juce::MathConstants<double>::twoPi * 440.0 * t) +
                          0.25 * std::sin (juce::MathConstants<double>::twoPi * 2500.0 * t);
        const auto sample = (float)(envelope * tone) + 0.02f * (random.nextFloat() - 0.5f);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample (channel, i, sample);
    }
}

juce::Image renderDisplays (const SnapshotOptions& options)
{
    std::unique_ptr<juce::AudioProcessor> owner (createPluginAudioProcessor());
    auto& processor = dynamic_cast<PluginAudioProcessor&> (*owner);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    set (processor, "bitcrushbitcrusherBypass", 1.0f);
    set (processor, "bitcrushBit Depth", 0.6f);
    set (processor, "bitcrushMix", 1.0f);
    set (processor, "distortiondistortionBypass", 1.0f);
    set (processor, "distortiondistodrive", 0.8f);
    set (processor, "peakspeakOn", 1.0f);
    set (processor, "peaksnumber", 3.0f);
    set (processor, "peaksGain", 12.0f);
    set (processor, "peakspeakFreq", 800.0f);

    TorvelVisualisation crusher ("Bitcrush", processor.getCrusherInputTap(), processor.getCrusherOutputTap());
    TorvelVisualisation distortion ("Distortion", processor.getDriveInputTap(), processor.getDriveOutputTap());
    TorvelFilterAndFFTDisplay peaks (processor.getPeakAnalyser(), "Peak Filter");
    TorvelFilterAndFFTDisplay filters (processor.getFilterAnalyser(), "LP/HP Filters");
    peaks.setSize (428, 166);
    filters.setSize (428, 162);
    crusher.setSize (428, 163);
    distortion.setSize (428, 166);

    // As the effect page sets them up.
    for (auto* view : { &crusher, &distortion })
    {
        view->getBeforeView().colour = colors::mainControl.withAlpha (0.15f);
        view->getAfterView().colour = colors::sidebarOrange;
    }
    for (auto* display : { &peaks, &filters })
    {
        display->getFilterVisualiser().colour = colors::sidebarOrange;
        display->getFilterVisualiser().stroke =
            juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        display->getAnalyserDisplay().colour = colors::mainControl.withAlpha (0.15f);
    }
    const EngineLink link (processor);
    peaks.getFilterVisualiser().responseProvider = FilterResponses::peaks (link);
    filters.getFilterVisualiser().responseProvider = FilterResponses::ladders (link);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (29);
    const auto numBlocks = (int)(3.0 * sampleRate) / blockSize;
    for (int block = 0; block < numBlocks; ++block)
    {
        // The cut filters close in halfway, so the waveforms show the change too.
        if (block == numBlocks / 2)
        {
            set (processor, "hi-cutladderBypass", 1.0f);
            set (processor, "low-cutladderBypasshpf", 1.0f);
            set (processor, "hi-cutCutoff", 0.85f);
            set (processor, "low-cutCutoffhpf", 0.2f);
        }
        fillTestSignal (buffer, (juce::int64)block * blockSize, random);
        processor.processBlock (buffer, midi);
        crusher.getBeforeView().timerCallback();
        crusher.getAfterView().timerCallback();
        distortion.getBeforeView().timerCallback();
        distortion.getAfterView().timerCallback();
        // Give the analysers' thread the time real playback would, a little at a time.
        if (block % 8 == 0)
            juce::Thread::sleep (2);
    }

    juce::Thread::sleep (300);
    for (auto* display : { &peaks, &filters })
    {
        display->getFilterVisualiser().timerCallback();
        display->getAnalyserDisplay().timerCallback();
    }

    const auto scale = options.scale;
    juce::Array<std::pair<juce::String, juce::Image>> cells;
    cells.add ({ "Peak Filter", SnapshotView::paintComponent (peaks, scale, colors::white) });
    cells.add ({ "LP/HP Filters", SnapshotView::paintComponent (filters, scale, colors::white) });
    cells.add ({ "Bitcrush", SnapshotView::paintComponent (crusher, scale, colors::white) });
    cells.add ({ "Distortion", SnapshotView::paintComponent (distortion, scale, colors::white) });
    return SnapshotView::makeSheet (cells, 2, scale);
}

const SnapshotView displaysView ("displays", renderDisplays);
} // namespace
