/*
 * Carries the envelope's parameters into its generator: update() copies all eight values, then has
 * the generator recalculate.
 */
#pragma once

#include "afw_dsp/LoopeyEnvelope.h"
#include "afw_synth/EnvelopeProcessor.h"
#include "afw_synth/LoopeyDescriptor.h"

namespace afw::synth
{
template<typename SampleType>
class LoopeyProcessor : public EnvelopeProcessor<SampleType, LoopeyDescriptor, dsp::LoopeyEnvelope>
{
public:
    using EnvelopeProcessor<SampleType, LoopeyDescriptor, dsp::LoopeyEnvelope>::EnvelopeProcessor;

    void update() override
    {
        using namespace loopey_envelope;
        // The base class depends on SampleType, so its members are found only through this->.
        auto& generator = this->envelope;
        // Times are declared in ms but handed over in seconds; levels and shapes go through
        // valueOf.
        generator.length = this->secondsOf (length);
        generator.loop = this->secondsOf (loop);
        generator.tilt = this->valueOf (tilt);
        generator.sustain = this->valueOf (sustain);
        generator.release = this->secondsOf (release);
        generator.attackCurve = this->valueOf (attackCurve);
        generator.decayCurve = this->valueOf (decayCurve);
        generator.releaseCurve = this->valueOf (releaseCurve);
        // Comes last so that it sees the complete new set.
        generator.recalcInternal();
    }
};
} // namespace afw::synth
