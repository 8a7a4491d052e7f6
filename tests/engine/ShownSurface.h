#pragma once

#include "engine/hexagon/DrawingSurface.h"

#include <memory>
#include <optional>

namespace tf
{
// A drawing surface as the engine sees it, which keeps what the engine showed it and publishes edits as the
// editor's surface does.
struct ShownSurface : DrawingSurface
{
    using DrawingSurface::publishPath;

    void edit (std::unique_ptr<InternalPath> record)
    {
        record->rebuild();
        publishPath (std::move (record));
    }

    void showLoadedPath (const InternalPath& path) override { shown = path; }

    std::optional<InternalPath> shown;
};
} // namespace tf
