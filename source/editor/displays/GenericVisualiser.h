#pragma once

#include "engine/visual/GenericVisualiser.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace editor
{
// A scrolling level history of one waveform tap: one pixel column per time slice over the last 2.5 seconds, either
// a filled area or a line. The timer drains the tap's queue into the tap's history 60 times a second.
template<typename SampleType>
class GenericVisualiser : public juce::Timer, public juce::Component
{
public:
    using DataSource = typename ::GenericVisualiser<SampleType>::DataSource;

    static constexpr int minimumColumns = 50;
    static constexpr int refreshRateHz = 60;
    static constexpr float historySeconds = 2.5f;

    explicit GenericVisualiser (DataSource& source);

    // Fits the number of columns to the width and the samples per column to the history length.
    void update();

    void timerCallback() override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    // The history as a path in column units, oldest column first: x is the column, y the negated value (-1 top, 1
    // bottom); the newest entry, whose value is not yet converted, is left out. Filled, it runs along the tops and
    // closes along the bottom.
    virtual void getChannelAsPath (juce::Path& path, const juce::Range<float>* levels, int count, int next);
    virtual void paintChannel (juce::Graphics& g, juce::Rectangle<float> area, const juce::Range<float>* levels,
                               int count, int next);

    int getNumColumns() const noexcept { return numColumns; }
    int getSamplesPerColumn() const noexcept { return samplesPerColumn; }

    // Set by the owner.
    bool filled = false;
    juce::Colour colour = juce::Colours::darkgrey;

private:
    DataSource& source;
    int numColumns = DataSource::initialColumns;
    int samplesPerColumn = 0;
    // The tap's sample rate the column length was worked out for: a tap prepared again at another rate keeps the
    // history 2.5 seconds long.
    double columnsSampleRate = 0.0;
    juce::AudioBuffer<SampleType> drained;
    juce::Path channelPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericVisualiser)
};
} // namespace editor
