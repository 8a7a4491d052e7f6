#pragma once

#include "afw_dsp/SampleAndHold.h"
#include "afw_parameters/ProcessorParameters.h"
#include "afw_parameters/SyncDivisions.h"
#include "afw_synth/HostTempoFollower.h"
#include "afw_synth/PlainParameterValues.h"
#include "afw_synth/SampleAndHoldDescriptor.h"

namespace afw::synth
{
// Feeds one sample-and-hold stage from its parameters and the host transport: a free clock rate in Hz or a tempo
// division (a tempo change reaches the clock one update later, once the tempo has held for an update); a
// transport start restarts the clock from an empty hold.
template<typename SampleType>
class SampleAndHoldProcessor
{
public:
    SampleAndHoldProcessor (juce::AudioProcessorValueTreeState& stateToUse, const SampleAndHoldDescriptor& descriptor,
                            const juce::String& suffix)
        : state (stateToUse)
        , parameters (descriptor, stateToUse, nullptr, suffix, nullptr)
        , tempo (stateToUse)
    {
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        hold.prepare (spec);
        parameters.prepare (spec);
    }

    // Audio thread, right before each block the stage processes.
    void update()
    {
        using Descriptor = SampleAndHoldDescriptor;
        const auto host = tempo.next();

        if (host.startedPlaying)
            hold.restart();

        parameters.booleanChangedFlags[Descriptor::sync].exchange (false);

        if (plainBooleanValue (parameters, Descriptor::sync))
        {
            const auto clockChanged = parameters.sliderChangedFlags[Descriptor::clockRateSync].exchange (false);

            if (clockChanged || host.tempoIsSteady)
            {
                const auto& factors = parameters::sync_divisions::factors;
                const auto index = juce::jlimit (0, (int)factors.size() - 1,
                                                 (int)plainSliderValue (parameters, Descriptor::clockRateSync));
                // Without a tempo the period is infinite and the clock stands.
                const auto bpm = static_cast<float> (host.bpm);
                hold.setPeriod (bpm > 0.0f ? factors[(size_t)index] / bpm * 60.0f
                                           : std::numeric_limits<float>::infinity());
            }
        }
        else if (parameters.sliderChangedFlags[Descriptor::clockRate].exchange (false))
        {
            hold.setPeriod (1.0f / plainSliderValue (parameters, Descriptor::clockRate));
        }

        hold.setGlide (plainSliderValue (parameters, Descriptor::glide));
    }

    void process (const juce::dsp::ProcessContextReplacing<SampleType>& context) { hold.process (context); }

    juce::AudioProcessorValueTreeState& state;
    dsp::SampleAndHold<SampleType> hold;
    parameters::ProcessorParameters<SampleAndHoldDescriptor> parameters;
    HostTempoFollower tempo;
};
} // namespace afw::synth
