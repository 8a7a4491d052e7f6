/*
 * Feeds an ADSR generator from its sliders: update converts the three times from ms to seconds,
 * passes sustain on unchanged and then calls the generator's own update.
 */
#pragma once

#include "afw_dsp/ADSR.h"
#include "afw_synth/AdsrDescriptor.h"
#include "afw_synth/EnvelopeProcessor.h"

namespace afw::synth
{
template<typename SampleType>
class AdsrProcessor : public EnvelopeProcessor<SampleType, AdsrDescriptor, dsp::ADSR>
{
public:
    using EnvelopeProcessor<SampleType, AdsrDescriptor, dsp::ADSR>::EnvelopeProcessor;

    void update() override
    {
        auto& generator = this->envelope;
        // A slider at 250 ms arrives here as 0.25.
        generator.attack = this->secondsOf (adsr::attack);
        generator.decay = this->secondsOf (adsr::decay);
        generator.sustain = this->valueOf (adsr::sustain);
        generator.release = this->secondsOf (adsr::release);
        generator.update();
    }
};
} // namespace afw::synth
