#pragma once

namespace Plugin
{
// The pace of the blob's frames: at most one per display refresh, and no more than the drawing threads can draw
// within their CPU budget. Told every so often how much CPU time the drawing threads used, it stretches the interval
// between frames by the share they went over the budget, and shrinks it back towards the refresh interval when they
// stayed under it. Frames that cost little (a graphics card) run at the refresh rate; dear ones (software OpenGL, a
// large editor) as often as the budget allows. Several editors in one process see the same threads, so together
// they keep to one budget.
class FramePacer
{
public:
    // The longest wait between two frames, however dear they are: a frame waiting for its time holds up the render
    // thread, which JUCE shares between the editors of a process and waits for when it detaches a context.
    static constexpr double longestInterval = 0.25;
    // The pace to start from: one software OpenGL holds at the editor's usual sizes. Cheap frames reach the refresh
    // rate within a few stretches; starting from it, dear ones would take as long to come down, far over the budget.
    static constexpr double firstInterval = 0.1;

    FramePacer (double budgetCores, double refreshHz) noexcept;

    // After a stretch of wallSeconds in which the drawing threads used cpuSeconds.
    void update (double cpuSeconds, double wallSeconds) noexcept;

    double getIntervalSeconds() const noexcept { return interval; }
    double getShortestInterval() const noexcept { return shortestInterval; }

private:
    double budget;
    double shortestInterval;
    double interval;
};
} // namespace Plugin
