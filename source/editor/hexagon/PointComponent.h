#pragma once

#include "editor/hexagon/DrawingSurfaceInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One draggable marker of a drawn path: a square anchor the curve passes through, or the round curve handle of the
// segment ending at an anchor. A component placed by code keeps its fractional position until the mouse moves it,
// so points placed from a loaded path report back exactly what was loaded.
class PointComponent : public juce::Component
{
public:
    explicit PointComponent (bool isCurveHandle);

    void setCanBeDragged (bool shouldBeDraggable) { canBeDragged = shouldBeDraggable; }
    bool getCanBeDragged() const { return canBeDragged; }
    bool getIsCurveHandle() const { return isCurveHandle; }

    // The exact position while the component stands where code placed it, else its integer centre.
    juce::Point<float> getPointPosition() const;
    // Stores the position and centres the component on it, truncated toward zero.
    void placeAt (juce::Point<float> position);

    void storeLastPosition();
    // (-1, -1) when no position was stored.
    juce::Point<float> getLastPosition() const;

    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

private:
    juce::Point<float> exactPosition;
    bool dragged = false;
    DrawingSurfaceInterface* surface = nullptr;
    bool canBeDragged = false;
    juce::ComponentDragger dragger;
    juce::ComponentBoundsConstrainer constrainer;
    const bool isCurveHandle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PointComponent)
};
