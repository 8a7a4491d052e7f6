#pragma once

#include "editor/hexagon/Tool.h"

// Deletes the point whose anchor is clicked.
class RemoveTool : public Tool
{
public:
    using Tool::Tool;

    void pointClicked (const juce::MouseEvent& event, PointComponent* point) override;
    juce::MouseCursor getMouseCursor() override;
};
