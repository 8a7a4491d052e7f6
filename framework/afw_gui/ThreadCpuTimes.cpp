#include "afw_gui/ThreadCpuTimes.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace afw
{
double ThreadCpuTimes::cpuSecondsOf (pid_t thread) noexcept
{
    // The kernel's CPU clock of any thread of this process, as pthread_getcpuclockid builds it from a thread id
    // (CPUCLOCK_SCHED, per thread).
    const auto clock = (clockid_t)((~(unsigned)thread) << 3) | 6;
    timespec time{};
    if (clock_gettime (clock, &time) != 0)
        return -1.0;
    return (double)time.tv_sec + (double)time.tv_nsec * 1.0e-9;
}

bool ThreadCpuTimes::startsWith (const std::string& name, const std::string& prefix) noexcept
{
    return name.rfind (prefix, 0) == 0;
}

std::vector<ThreadCpuTimes::Thread> ThreadCpuTimes::read()
{
    std::vector<Thread> threads;
    std::error_code error;
    // Without exceptions: this runs on a message thread inside a host.
    for (std::filesystem::directory_iterator task ("/proc/self/task", error), end; !error && task != end;
         task.increment (error))
    {
        Thread thread;
        thread.id = (pid_t)std::strtol (task->path().filename().c_str(), nullptr, 10);
        std::ifstream comm (task->path() / "comm");
        std::getline (comm, thread.name);
        thread.cpuSeconds = cpuSecondsOf (thread.id);
        if (thread.cpuSeconds >= 0.0)
            threads.push_back (std::move (thread));
    }
    return threads;
}

double ThreadCpuTimes::sumOfThreadsNamed (const std::vector<std::string>& namePrefixes)
{
    double total = 0.0;
    for (const auto& thread : read())
        for (const auto& prefix : namePrefixes)
            if (startsWith (thread.name, prefix))
            {
                total += thread.cpuSeconds;
                break;
            }
    return total;
}
} // namespace afw
