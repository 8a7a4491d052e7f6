#pragma once

#include <map>
#include <string>
#include <sys/types.h>

namespace tf
{
// The threads of this process at one moment, with their names and CPU time. The OpenGL driver's threads and JUCE's
// render thread have no juce::Thread to ask: they are found by name.
class ProcessThreads
{
public:
    // Reads every thread now.
    ProcessThreads();

    int count() const noexcept { return (int)threads.size(); }
    int countNamed (const std::string& namePrefix) const;

    // CPU seconds used since the earlier reading by the threads whose name starts with the prefix. A thread started
    // since counts from zero; one that ended since is not counted.
    double cpuSecondsSince (const ProcessThreads& earlier, const std::string& namePrefix) const;

private:
    struct Entry
    {
        std::string name;
        double seconds = 0.0;
    };
    std::map<pid_t, Entry> threads;
};
} // namespace tf
