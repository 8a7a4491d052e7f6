/*
 * The core prepares its own volume and DC high-pass, leaving only the low-pass here.
 */
#include "engine/dsp/drive/Tube.h"

void Tube::initialize (double sampleRate, int, int)
{
    core.init (sampleRate);
    lowPass.reset();
    lowPass.setSampleRate (sampleRate);
}
