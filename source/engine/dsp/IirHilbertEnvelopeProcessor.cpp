/*
 * Passes design and state flushing on to the owned all-pass pair; init must precede processing, as
 * the chains start empty.
 */
#include "engine/dsp/IirHilbertEnvelopeProcessor.h"

namespace transient_shaper
{
void IirHilbertEnvelopeProcessor::init (double sampleRate, double lowerHz, double upperHz, double attenuationDb,
                                        int numChannels)
{
    hilbert.init (sampleRate, lowerHz, upperHz, attenuationDb, numChannels);
}

void IirHilbertEnvelopeProcessor::snapToZero() noexcept
{
    hilbert.snapToZero();
}
} // namespace transient_shaper
