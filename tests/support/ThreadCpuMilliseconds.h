#pragma once

#include <ctime>
#include <functional>

namespace tf
{
// The processor time the calling thread spends in the work, in milliseconds. Unlike the wall clock it does not grow
// when other processes share the machine, so a bound on it holds on a busy build machine too.
inline double threadCpuMilliseconds (const std::function<void()>& work)
{
    const auto now = []
    {
        timespec time{};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &time);
        return (double)time.tv_sec * 1000.0 + (double)time.tv_nsec * 1.0e-6;
    };

    const auto start = now();
    work();
    return now() - start;
}
} // namespace tf
