#pragma once

#include "editor/hexagon/Tool.h"

// Moves points, straightens and splits segments, highlights the hovered segment and opens its mouse-state menu.
class SelectTool : public Tool
{
public:
    using Tool::Tool;

    void pointDoubleClicked (const juce::MouseEvent& event, PointComponent* point) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
};
