#include "editor/blob/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace Plugin
{
namespace
{
// Without a refresh rate from the display (or with a nonsensical one), 60 frames per second.
constexpr double fallbackRefreshHz = 60.0;
// One stretch moves the interval by at most this factor either way, so a stretch disturbed by something else (a
// context being built, a busy machine) cannot throw the pace far.
constexpr double largestStep = 2.0;
} // namespace

FramePacer::FramePacer (double budgetCores, double refreshHz) noexcept
    : budget (budgetCores)
    , shortestInterval (1.0 / (std::isfinite (refreshHz) && refreshHz >= 1.0 ? refreshHz : fallbackRefreshHz))
    , interval (std::max (shortestInterval, firstInterval))
{
}

void FramePacer::update (double cpuSeconds, double wallSeconds) noexcept
{
    if (!(wallSeconds > 0.0 && cpuSeconds >= 0.0 && budget > 0.0))
        return;
    const auto load = cpuSeconds / wallSeconds;
    const auto factor = std::clamp (load / budget, 1.0 / largestStep, largestStep);
    interval = std::clamp (interval * factor, shortestInterval, longestInterval);
}
} // namespace Plugin
