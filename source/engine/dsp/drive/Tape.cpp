/*
 * Passes the sample rate to core, shelf and volume; the core's drive and mix targets stay.
 */
#include "engine/dsp/drive/Tape.h"

void Tape::initialize (double sampleRate, int numChannels, int blockSize)
{
    core.init (sampleRate);
    highShelf.reset();
    highShelf.setSampleRate (sampleRate);
    volume.initialize (sampleRate, numChannels, blockSize);
}
