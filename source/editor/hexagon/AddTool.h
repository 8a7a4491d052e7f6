#pragma once

#include "editor/hexagon/Tool.h"

// Appends points, inserts them on the curve when pressed near it, or draws a whole circle with one drag.
class AddTool : public Tool
{
public:
    using Tool::Tool;

    void setCircleMode (bool shouldDrawCircles) { circleMode = shouldDrawCircles; }
    bool getCircleMode() const { return circleMode; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void enable (bool shouldBeEnabled) override;
    void externalTimerCallback() override;
    juce::MouseCursor getMouseCursor() override;

private:
    bool circleMode = false;
};
