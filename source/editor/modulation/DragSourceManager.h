#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The dashed box around the control whose drag handle is under the pointer: a large box around a knob, a small one
// around a band handle, centred on it in page coordinates. The page paints it; a box at the hidden position is not
// drawn.
class DragSourceManager
{
public:
    // toRepaint: the component repainted whenever the box changes.
    explicit DragSourceManager (juce::Component& toRepaint);

    // around: a control whose parent sits in the page.
    void displayDashedBox (juce::Component* around, bool small);
    void hideDashedBox();
    void drawDashedBox (juce::Graphics& g) const;

    // The current box, or none while hidden.
    std::optional<juce::Rectangle<float>> getShownBox() const;

    static constexpr juce::Point<float> hiddenPosition{ 9999.0f, 9999.0f };

private:
    juce::Component& toRepaint;
    juce::Rectangle<float> largeBox, smallBox;
    bool smallBoxShown = false;
    std::unique_ptr<juce::Drawable> largeBoxImage, smallBoxImage;
};
