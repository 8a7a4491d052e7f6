#pragma once

#include "engine/hexagon/Timeline.h"

// The timeline as the path page shows it: the curve and its breakpoints, the veiled trimmed-off parts of a
// recording, the playhead while playing, and a hint while there is nothing to play.
class TimelineView : public Timeline
{
public:
    static constexpr auto hintText = "Record or draw a path";

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;

protected:
    void paintPoint (juce::Graphics& g, const PointComponent& point) override;
};
