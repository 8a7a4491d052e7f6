/*
 * Samples a curve and derives the index mapping; processPair needs both, since points starts
 * empty.
 */
#include "engine/dsp/drive/CurveTable.h"

void CurveTable::initialise (const std::function<float (float)>& curve, float minimum, float maximum, size_t numPoints)
{
    jassert (maximum > minimum && numPoints >= 2);
    const auto scaler = (float)(numPoints - 1) / (maximum - minimum);
    // For -1 to 1 with 129 points, scale and offset are both 64: input 0.5 reads index 96.
    lanes = { minimum, maximum, scaler, -minimum * scaler };

    points.resize (numPoints + 1);
    for (size_t i = 0; i < numPoints; ++i)
        points[i] = curve (
            juce::jlimit (minimum, maximum, juce::jmap ((float)i, 0.0f, (float)(numPoints - 1), minimum, maximum)));
    points[numPoints] = points[numPoints - 1];
}
