/*
 * Copies thread names and CPU times into a map keyed by thread ID, so two readings can be compared
 * thread by thread.
 */
#include "support/ProcessThreads.h"

#include "afw_gui/ThreadCpuTimes.h"

namespace tf
{
ProcessThreads::ProcessThreads()
{
    for (auto& thread : afw::ThreadCpuTimes::read())
        threads.emplace (thread.id, Entry{ std::move (thread.name), thread.cpuSeconds });
}

int ProcessThreads::countNamed (const std::string& namePrefix) const
{
    int result = 0;
    for (const auto& [id, entry] : threads)
        result += afw::ThreadCpuTimes::startsWith (entry.name, namePrefix) ? 1 : 0;
    return result;
}

double ProcessThreads::cpuSecondsSince (const ProcessThreads& earlier, const std::string& namePrefix) const
{
    double total = 0.0;
    for (const auto& [id, entry] : threads)
    {
        if (!afw::ThreadCpuTimes::startsWith (entry.name, namePrefix))
            continue;
        const auto before = earlier.threads.find (id);
        // A thread at 1.5 s now and 1.0 s earlier adds 0.5; one missing from the earlier reading
        // adds its full time.
        total += entry.seconds - (before != earlier.threads.end() ? before->second.seconds : 0.0);
    }
    return total;
}
} // namespace tf
