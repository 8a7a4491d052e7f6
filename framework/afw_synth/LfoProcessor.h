#pragma once

#include "afw_dsp/MultiLfo.h"
#include "afw_parameters/ProcessorParameters.h"
#include "afw_parameters/SyncDivisions.h"
#include "afw_synth/HostTempoFollower.h"
#include "afw_synth/LfoDescriptor.h"
#include "afw_synth/PlainParameterValues.h"

namespace afw::synth
{
// Feeds one LFO from its parameters and the host transport: a free rate in Hz, or a tempo division (a tempo
// change reaches the frequency in the first block whose tempo equals its predecessor's); a transport start
// restarts the wave.
template<typename SampleType>
class LfoProcessor
{
public:
    LfoProcessor (juce::AudioProcessorValueTreeState& stateToUse, const LfoDescriptor& descriptor,
                  const juce::String& suffix)
        : state (stateToUse)
        , parameters (descriptor, stateToUse, nullptr, suffix, nullptr)
        , tempo (stateToUse)
    {
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        lfo.prepare (spec);
        parameters.prepare (spec);
    }

    // Audio thread, once per block before the block is generated.
    void update()
    {
        const auto host = tempo.next();
        auto& phase = lfo.phase;

        if (host.startedPlaying)
            phase.position = 0;

        parameters.booleanChangedFlags[lfo::sync].exchange (false);

        if (plainBooleanValue (parameters, lfo::sync))
        {
            const auto divisionChanged = parameters.sliderChangedFlags[lfo::rateSync].exchange (false);

            if (divisionChanged || host.tempoIsSteady)
            {
                const auto& factors = parameters::sync_divisions::factors;
                const auto index =
                    juce::jlimit (0, (int)factors.size() - 1, (int)plainSliderValue (parameters, lfo::rateSync));
                // No tempo yet gives frequency 0: the wave stands at its position.
                setFrequency (static_cast<SampleType> (juce::jmax (0.0, host.bpm)) *
                              (1 / static_cast<SampleType> (factors[(size_t)index])) / 60);
            }
        }
        else if (parameters.sliderChangedFlags[lfo::rate].exchange (false))
        {
            setFrequency (static_cast<SampleType> (plainSliderValue (parameters, lfo::rate)));
        }

        if (parameters.sliderChangedFlags[lfo::phase].exchange (false))
            phase.phaseOffset = static_cast<SampleType> (plainSliderValue (parameters, lfo::phase)) / 360;

        if (parameters.choiceChangedFlags[lfo::shape].exchange (false))
            lfo.shape = plainChoiceIndex (parameters, lfo::shape);
    }

    void process (const juce::dsp::ProcessContextReplacing<SampleType>& context) { lfo.process (context); }

    void reset() { lfo.phase.position = 0; }
    void trigger() {}
    void stop() {}

    juce::AudioProcessorValueTreeState& state;
    dsp::MultiLfo<SampleType> lfo;
    parameters::ProcessorParameters<LfoDescriptor> parameters;
    HostTempoFollower tempo;

private:
    void setFrequency (SampleType frequency)
    {
        lfo.phase.frequency = frequency;
        lfo.phase.increment = frequency * lfo.phase.inverseSampleRate;
    }
};
} // namespace afw::synth
