/*
 * Copies seven slider values into a curved ADSR generator. The base class owns the parameters and
 * the generator and renders the audio, so update has to run before process for a block to use the
 * current values.
 */
#pragma once

#include "afw_dsp/ADSRCurve.h"
#include "afw_synth/AdsrCurveDescriptor.h"
#include "afw_synth/EnvelopeProcessor.h"

namespace afw::synth
{
template<typename SampleType>
class AdsrCurveProcessor : public EnvelopeProcessor<SampleType, AdsrCurveDescriptor, dsp::ADSRCurve>
{
public:
    using EnvelopeProcessor<SampleType, AdsrCurveDescriptor, dsp::ADSRCurve>::EnvelopeProcessor;

    void update() override
    {
        // this-> is needed because the base class depends on SampleType.
        auto& generator = this->envelope;
        generator.attack = this->secondsOf (adsr_curves::attack);
        generator.decay = this->secondsOf (adsr_curves::decay);
        generator.sustain = this->valueOf (adsr_curves::sustain);
        generator.release = this->secondsOf (adsr_curves::release);
        generator.attackCurve = this->valueOf (adsr_curves::attackCurve);
        generator.decayCurve = this->valueOf (adsr_curves::decayCurve);
        generator.releaseCurve = this->valueOf (adsr_curves::releaseCurve);
        // Called last, once all seven fields hold this block's values.
        generator.update();
    }
};
} // namespace afw::synth
