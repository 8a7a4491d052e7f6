#pragma once

#include "editor/lookandfeel/DrawableHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The interface's look-and-feel, drawing icons from the editor's icon table. Until its drawing routines land it
// draws as JUCE's own.
class DoraviriLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // The holder must outlive the look-and-feel.
    explicit DoraviriLookAndFeel (DrawableHolder* drawableHolder);

    DrawableHolder* const drawables;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoraviriLookAndFeel)
};
