/*
 * Sets the gain smoother's rate; the current and target gains carry over.
 */
#include "engine/dsp/drive/VolumeStereo.h"

void VolumeStereo::initialize (double sampleRate, int, int)
{
    smoother.init (sampleRate);
}
