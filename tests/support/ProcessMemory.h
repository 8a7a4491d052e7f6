#pragma once

namespace tf
{
// The memory this process holds at one moment: the C heap in use (every malloc arena and the blocks malloc maps on
// its own) and the resident set, which also holds mapped code and what the OpenGL driver maps itself.
struct ProcessMemory
{
    double heapMiB = 0.0;
    double residentMiB = 0.0;

    static ProcessMemory now();
};
} // namespace tf
