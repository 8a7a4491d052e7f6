/*
 * Maps frequency to a logarithmic position: 640 Hz, five octaves up, gives 0.5.
 */
#include "editor/displays/FrequencyAxis.h"

#include <cmath>

float FrequencyAxis::proportionOf (float hz) noexcept
{
    return hz > 0.0f ? std::log2 (hz / lowestHz) / numOctaves : 0.0f;
}
