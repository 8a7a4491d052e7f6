#pragma once

#include <juce_graphics/juce_graphics.h>

// The Path & Cursor page's places, in its 484 x 776 design space: what resized() places, section by section, and
// beside each section the rules paint() draws to set it apart.
namespace pathpagelayout
{
// Cursor & Hexagon: the cursor and magnet mode rows, then two columns of two magnet sliders.
inline const juce::Rectangle<int> cursorTitle{ 38, 28, 421, 20 };
inline const juce::Rectangle<int> cursorModes{ 38, 70, 156, 56 };
inline const juce::Rectangle<int> magnetModes{ 38, 150, 156, 56 };
inline const juce::Rectangle<int> range{ 232, 70, 96, 60 };
inline const juce::Rectangle<int> strength{ 232, 150, 96, 60 };
inline const juce::Rectangle<int> hold{ 368, 70, 96, 60 };
inline const juce::Rectangle<int> release{ 368, 150, 96, 60 };
// Between the two slider columns, reaching a little past their top and bottom.
inline const juce::Rectangle<int> sliderColumnsRule{ 347, 62, 1, 156 };

// Between Cursor & Hexagon and Path.
inline const juce::Rectangle<int> cursorPathRule{ 26, 231, 432, 1 };

// Path: the mode switch and the delete button (one place for either mode's), then the mode's own row: the shape
// switch and the tools when drawing; the record button, the trim slider and the cut button when recording.
inline const juce::Rectangle<int> pathTitle{ 38, 257, 421, 20 };
inline const juce::Rectangle<int> drawOrRecord{ 38, 297, 240, 60 };
inline const juce::Rectangle<int> deletePath{ 327, 297, 132, 36 };
inline const juce::Rectangle<int> lineOrCircle{ 38, 371, 104, 60 };
inline const juce::Rectangle<int> drawTools{ 199, 371, 260, 60 };
inline const juce::Rectangle<int> record{ 38, 377, 48, 48 };
inline const juce::Rectangle<int> trim{ 112, 371, 347, 60 };
inline const juce::Rectangle<int> cutRecording{ 435, 409, 24, 24 };

// Between Path and Timeline.
inline const juce::Rectangle<int> pathTimelineRule{ 26, 437, 432, 1 };

// Timeline: the direction and loop toggles on the title's line, the play button beside the view, then two rows of
// playback settings. The duration's free and synced sliders share one place.
inline const juce::Rectangle<int> timelineTitle{ 38, 467, 421, 20 };
inline const juce::Rectangle<int> forward{ 319, 467, 24, 24 };
inline const juce::Rectangle<int> backwards{ 351, 467, 24, 24 };
inline const juce::Rectangle<int> pendulum{ 383, 467, 24, 24 };
inline const juce::Rectangle<int> loop{ 435, 467, 24, 24 };
inline const juce::Rectangle<int> play{ 38, 513, 48, 48 };
inline const juce::Rectangle<int> timelineView{ 112, 503, 347, 68 };
inline const juce::Rectangle<int> freeDuration{ 38, 608, 136, 60 };
inline const juce::Rectangle<int> speed{ 182, 608, 176, 60 };
inline const juce::Rectangle<int> retrigger{ 366, 608, 93, 60 };
inline const juce::Rectangle<int> sync{ 38, 692, 94, 56 };
inline const juce::Rectangle<int> duration{ 147, 692, 94, 56 };
inline const juce::Rectangle<int> multiplier{ 256, 692, 94, 56 };
inline const juce::Rectangle<int> offset{ 365, 692, 94, 56 };

inline const juce::Rectangle<int> rules[] = { cursorPathRule, pathTimelineRule, sliderColumnsRule };
} // namespace pathpagelayout
