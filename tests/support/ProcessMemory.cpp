/*
 * Combines glibc's heap statistics with the kernel's page counts, both converted to MiB.
 */
#include "support/ProcessMemory.h"

#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace tf
{
ProcessMemory ProcessMemory::now()
{
    constexpr double mebibyte = 1024.0 * 1024.0;
    const auto heap = mallinfo2();

    // /proc/self/statm: total and resident size, in pages.
    std::ifstream statm ("/proc/self/statm");
    // If the file cannot be read, the resident size stays 0.
    long pages = 0, residentPages = 0;
    statm >> pages >> residentPages;

    return { (double)(heap.uordblks + heap.hblkhd) / mebibyte,
             (double)residentPages * (double)sysconf (_SC_PAGESIZE) / mebibyte };
}
} // namespace tf
