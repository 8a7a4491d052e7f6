#pragma once

#include "engine/hexagon/PathHandOff.h"

#include <cstdint>
#include <memory>

namespace tf
{
// What the engine's next block takes from a view: the edit published since the last take, or null.
template<typename Record>
std::unique_ptr<Record> takeEdit (PathHandOff<Record>& view)
{
    std::unique_ptr<Record> taken;
    std::uint64_t generation = 0;
    view.takeIfNewer (taken, generation);
    return taken;
}

// A stamp newer than everything a view of this kind of record shows, as the engine gives a load.
template<typename Record>
std::uint64_t newestStamp()
{
    return PathHandOff<Record>::nextGeneration();
}
} // namespace tf
