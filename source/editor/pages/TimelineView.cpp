/*
 * Paints the timeline in two passes around its child components: the curve beneath them, then the
 * veil, outline, playhead and hint above. The enabled state chooses between the curve and the
 * hint, and breakpoints are painted through paintPoint().
 */
#include "editor/pages/TimelineView.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/Fonts.h"

void TimelineView::paint (juce::Graphics& g)
{
    if (!isEnabled())
        return;

    g.setColour (colors::mainControl);
    g.strokePath (getCurvePath(),
                  juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// Working above the children lets the veil fade breakpoints in the trimmed-off parts too.
void TimelineView::paintOverChildren (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const auto width = (float)getWidth();

    if (isEnabled() && !drawMode)
    {
        // At a width of 347, a start of 0.25 and an end of 0.75 give 86 and 260, so the veils
        // cover 0 to 86 and 260 to 347.
        const auto start = (int)(width * juce::jlimit (0.0f, 1.0f, startPoint.load()));
        const auto end = (int)(width * juce::jlimit (0.0f, 1.0f, endPoint.load()));
        g.setColour (colors::white.withAlpha (0.8f));
        g.fillRect (bounds.withRight (start));
        g.fillRect (bounds.withLeft (end));
    }

    g.setColour (colors::greyLinesButtons);
    g.drawRoundedRectangle (bounds.toFloat(), 9.0f, 1.0f);

    if (isEnabled() && isPlaying)
    {
        const auto x = width * juce::jlimit (0.0f, 1.0f, playheadPosition.load());
        g.setColour (juce::Colour (0xff555555));
        g.drawLine (x, 2.0f, x, (float)getHeight() - 2.0f, 1.0f);
    }

    if (!isEnabled())
    {
        g.setColour (colors::mainControl.withAlpha (0.45f));
        g.setFont (getLabelsFont());
        g.drawText (hintText, bounds, juce::Justification::centred, false);
    }
}

// The two insets differ by one pixel, which leaves a white rim around the coloured centre.
void TimelineView::paintPoint (juce::Graphics& g, const PointComponent& point)
{
    const auto bounds = point.getLocalBounds().toFloat();
    g.setColour (colors::white);
    g.fillRoundedRectangle (bounds.reduced (1.0f), 1.0f);
    g.setColour (point.isMouseOver() ? colors::mainControl : colors::sidebarOrange);
    g.fillRoundedRectangle (bounds.reduced (2.0f), 1.0f);
}
