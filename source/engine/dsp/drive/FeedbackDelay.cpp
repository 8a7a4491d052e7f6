#include "engine/dsp/drive/FeedbackDelay.h"

#include <algorithm>

void FeedbackDelay::prepare (int maximumDelaySamples)
{
    // A power-of-two ring that holds the longest delay and the sample after it.
    size_t size = 4;
    while (size < (size_t)std::max (0, maximumDelaySamples) + 2)
        size *= 2;

    ring.assign (2 * size, 0.0);
    mask = size - 1;
    writeIndex = 0;
}
