#include "support/ProcessThreads.h"

#include <ctime>
#include <filesystem>
#include <fstream>

namespace tf
{
namespace
{
// The kernel's CPU clock of any thread of this process, as pthread_getcpuclockid builds it from a thread id
// (CPUCLOCK_SCHED, per thread).
double cpuSecondsOf (pid_t thread)
{
    const auto clock = (clockid_t)((~(unsigned)thread) << 3) | 6;
    timespec time{};
    if (clock_gettime (clock, &time) != 0)
        return -1.0;
    return (double)time.tv_sec + (double)time.tv_nsec * 1.0e-9;
}

bool startsWith (const std::string& name, const std::string& prefix)
{
    return name.rfind (prefix, 0) == 0;
}
} // namespace

ProcessThreads::ProcessThreads()
{
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task", error))
    {
        const auto id = (pid_t)std::stol (task.path().filename().string());
        std::ifstream comm (task.path() / "comm");
        Entry entry;
        std::getline (comm, entry.name);
        entry.seconds = cpuSecondsOf (id);
        // A thread that ended while the folder was read.
        if (entry.seconds >= 0.0)
            threads.emplace (id, std::move (entry));
    }
}

int ProcessThreads::countNamed (const std::string& namePrefix) const
{
    int result = 0;
    for (const auto& [id, entry] : threads)
        result += startsWith (entry.name, namePrefix) ? 1 : 0;
    return result;
}

double ProcessThreads::cpuSecondsSince (const ProcessThreads& earlier, const std::string& namePrefix) const
{
    double total = 0.0;
    for (const auto& [id, entry] : threads)
    {
        if (!startsWith (entry.name, namePrefix))
            continue;
        const auto before = earlier.threads.find (id);
        total += entry.seconds - (before != earlier.threads.end() ? before->second.seconds : 0.0);
    }
    return total;
}
} // namespace tf
