#pragma once

#include "editor/hexagon/Tool.h"

// Shows the frame that moves and scales the whole path; the frame does the work.
class ResizeTool : public Tool
{
public:
    using Tool::Tool;

    void enable (bool shouldBeEnabled) override;
};
