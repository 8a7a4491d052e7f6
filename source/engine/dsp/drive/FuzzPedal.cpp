/*
 * Sets up core and volume; only the volume takes channels and block size.
 */
#include "engine/dsp/drive/FuzzPedal.h"

void FuzzPedal::initialize (double sampleRate, int numChannels, int blockSize)
{
    core.init (sampleRate);
    volume.initialize (sampleRate, numChannels, blockSize);
}
