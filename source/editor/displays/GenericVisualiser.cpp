#include "editor/displays/GenericVisualiser.h"

namespace editor
{
template<typename SampleType>
GenericVisualiser<SampleType>::GenericVisualiser (DataSource& dataSource)
    : source (dataSource)
{
    startTimerHz (refreshRateHz);
    update();
}

template<typename SampleType>
void GenericVisualiser<SampleType>::update()
{
    numColumns = juce::jmax (getWidth(), minimumColumns);
    source.resizeHistory (numColumns);
    columnsSampleRate = source.getSampleRate();
    samplesPerColumn = (int)((float)columnsSampleRate * historySeconds / (float)numColumns);
    source.setSamplesPerColumn (samplesPerColumn);
}

template<typename SampleType>
void GenericVisualiser<SampleType>::timerCallback()
{
    // Repainted only when the history changed: every repaint costs a frame of the editor's drawing.
    auto changed = false;
    if (source.isPrepared())
    {
        if (source.getSampleRate() != columnsSampleRate)
        {
            update();
            changed = true;
        }

        if (const auto ready = source.getNumReady(); ready > 0)
        {
            if (drained.getNumSamples() < ready)
                drained.setSize (1, ready, false, false, true);

            auto* samples = drained.getWritePointer (0);
            juce::dsp::AudioBlock<SampleType> block (&samples, 1, (size_t)ready);
            const auto numRead = source.readSamples (block);

            for (int i = 0; i < numRead; ++i)
                source.consumeSample ((float)samples[i]);
            changed = changed || numRead > 0;
        }
    }

    if (changed)
        repaint();
}

template<typename SampleType>
void GenericVisualiser<SampleType>::resized()
{
    update();
}

template<typename SampleType>
void GenericVisualiser<SampleType>::paint (juce::Graphics& g)
{
    const auto& levels = source.getLevels();
    paintChannel (g, getLocalBounds().toFloat(), levels.begin(), levels.size(), source.getWriteIndex());
}

template<typename SampleType>
void GenericVisualiser<SampleType>::getChannelAsPath (juce::Path& path, const juce::Range<float>* levels, int count,
                                                      int next)
{
    path.preallocateSpace (4 * count + 8);
    const auto at = [&] (int index) { return -levels[index % count].getEnd(); };

    // The entry at next holds the raw peak of the column just ended: drawn as it is, silence would show as a spike
    // to mid-height on the right edge. Both forms stop at the column before it.
    if (count < 2)
        return;

    path.startNewSubPath (0.0f, at (next + 1));
    for (int j = 2; j < count; ++j)
        path.lineTo ((float)(j - 1), at (next + j));

    if (filled)
    {
        path.lineTo ((float)(count - 2), 1.0f);
        path.lineTo (0.0f, 1.0f);
        path.closeSubPath();
    }
}

template<typename SampleType>
void GenericVisualiser<SampleType>::paintChannel (juce::Graphics& g, juce::Rectangle<float> area,
                                                  const juce::Range<float>* levels, int count, int next)
{
    channelPath.clear();
    getChannelAsPath (channelPath, levels, count, next);

    if (count <= 0)
        return;

    // Column j spans area width / count; a value of 1 sits on the top edge and -1 on the bottom edge.
    const auto transform = juce::AffineTransform::translation (0.0f, 1.0f)
                               .scaled (area.getWidth() / (float)count, area.getHeight() * 0.5f)
                               .translated (area.getX(), area.getY());
    g.setColour (colour);

    if (filled)
        g.fillPath (channelPath, transform);
    else
        g.strokePath (channelPath,
                      juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                      transform);
}

template class GenericVisualiser<float>;
} // namespace editor
