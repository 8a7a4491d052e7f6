#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's resize grab area: invisible, and a double-click is handed to the parent, which ignores it.
class ArdeenResizeCorner : public juce::ResizableCornerComponent
{
public:
    ArdeenResizeCorner (juce::Component* componentToResize, juce::ComponentBoundsConstrainer* boundsConstrainer);

    void paint (juce::Graphics&) override {}
    void mouseDoubleClick (const juce::MouseEvent& event) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArdeenResizeCorner)
};
