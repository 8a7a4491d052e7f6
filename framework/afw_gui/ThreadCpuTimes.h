#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace afw
{
// The CPU time of this process's threads, found by name. Threads that no juce::Thread stands for, such as an OpenGL
// driver's workers or JUCE's render thread, can only be found this way. Linux: read from /proc and the kernel's
// per-thread CPU clocks.
struct ThreadCpuTimes
{
    struct Thread
    {
        pid_t id = 0;
        std::string name;
        double cpuSeconds = 0.0;
    };

    // Every thread of this process now; one that ends while the list is read is left out.
    static std::vector<Thread> read();

    // The CPU seconds of the threads now running whose names start with one of the prefixes.
    static double sumOfThreadsNamed (const std::vector<std::string>& namePrefixes);

    // CPU seconds a thread of this process has used; negative once it has ended.
    static double cpuSecondsOf (pid_t thread) noexcept;

    static bool startsWith (const std::string& name, const std::string& prefix) noexcept;
};
} // namespace afw
