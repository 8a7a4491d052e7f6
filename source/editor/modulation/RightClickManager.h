#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ModulationFlow;

// Listens to the numbered controls of the effect page: a right click on one opens the modulation panel of the source
// driving it. The controls' IDs are destination index + 1; a child without a numeric ID gives -1, which the flow
// ignores. Whoever registers it removes it from every control it listens to before it goes.
class RightClickManager : public juce::MouseListener
{
public:
    explicit RightClickManager (ModulationFlow& flow);

    void mouseDown (const juce::MouseEvent& event) override;

private:
    ModulationFlow& flow;
};
