#pragma once

#include "hexagon/IdleValueSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One macro slider along a hexagon axis: shows the axis's channel value and, in select mode, lets a press and drag
// inside its wedge-shaped area set the axis's idle value. It takes no clicks itself; the hexagon view registers it as
// a mouse listener of its slider layer. Both sliders belong to the controls kit and outlive this one.
class SolvaneSlider : public juce::Component
{
public:
    SolvaneSlider (IdleValueSlider& idleValueSlider, juce::Slider& channelSlider, int axisIndex);
    ~SolvaneSlider() override;

    // Any mode change hides the idle-value slider.
    void updateMode (bool isSelectMode);

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void resized() override;

    // In this slider's coordinates: inside the bounds and in neither triangle of the inner end.
    bool idleValueSliderHitTest (juce::Point<float> point) const;

    int getIndex() const { return index; }
    juce::Slider& getChannelSlider() const { return channelSlider; }

    // The length of the two triangles at the inner end that take no clicks.
    static constexpr float triangleLength = 200.0f;

private:
    bool comesFromOwnSliders (const juce::MouseEvent& event) const;
    void showIdleValueSlider (bool shouldShow);

    IdleValueSlider& idleValueSlider;
    juce::Path lowerTriangle, upperTriangle;
    bool selectMode = false;
    // A press went to the idle-value slider: its release must reach it wherever it happens, or its gesture stays open.
    bool idleValueSliderPressed = false;
    const int index;
    juce::Slider& channelSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneSlider)
};
