#pragma once

#include "editor/modulation/DragSourceManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ModulationFlow;

// The numbered handle from which a control's modulation is dragged onto a hexagon corner. Its component ID is its
// number (destination index + 1). An ordinary handle shows while it or its control is under the pointer and hides
// 300 ms after the pointer left both; a band handle only says whether it wants to be shown, its band's hover group
// decides.
class DragSource : public juce::Component, private juce::Timer
{
public:
    static constexpr int size = 14;
    static constexpr int hideDelayMs = 300;

    // control: the slider, or the band's "Lo"/"Hi" label; it must outlive this handle or be deleted after it.
    DragSource (ModulationFlow& flow, int number, juce::Component* control, DragSourceManager& manager,
                bool bandHandle);
    ~DragSource() override;

    void show (bool shouldShow);
    void updateVisibility();

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;
    bool isPointerOver() const;
    int destination() const;

    juce::Component::SafePointer<juce::Component> control;
    std::unique_ptr<juce::Drawable> handleImage;
    const bool bandHandle;
    juce::uint32 hideRequestedAt = 0;
    ModulationFlow& flow;
    DragSourceManager& manager;

    JUCE_DECLARE_NON_COPYABLE (DragSource)
};
