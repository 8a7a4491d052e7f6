#pragma once

#include "editor/hexagon/Tool.h"

// The tool of magnet mode: the path is shown and nothing edits it.
class NoneTool : public Tool
{
public:
    using Tool::Tool;
};
