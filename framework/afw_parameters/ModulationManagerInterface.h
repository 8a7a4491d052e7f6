#pragma once

#include <juce_dsp/juce_dsp.h>

namespace afw::parameters
{
// What a parameter mirror needs of the modulation layer: it hands over a
// destination's smoothed buffer and gets it back modulated in place.
class ModulationManagerInterface
{
public:
    virtual ~ModulationManagerInterface() = default;

    // Whether the destination receives modulation in the current block; false
    // for an index outside the destinations.
    virtual bool isModulated (int destination) = 0;

    // block holds the destination's smoothed values in the parameter's own units
    // and starts at startSample of the current audio block. When the destination
    // is modulated the block is overwritten and the result is true; otherwise
    // it is left untouched and the result is false.
    virtual bool modulateSmoothParameter (juce::dsp::AudioBlock<float>& block, int startSample, int destination,
                                          const juce::NormalisableRange<float>& range) = 0;

    // A cheaper first step for a destination that would be overwritten whatever it holds: when its values come
    // from the modulation alone (the parameter's own values ignored), writes them into every channel of block, whose
    // contents may be anything, and returns true. Otherwise leaves block alone and returns false; the caller then
    // fills it and calls modulateSmoothParameter.
    virtual bool replaceSmoothParameter (juce::dsp::AudioBlock<float>&, int, int, const juce::NormalisableRange<float>&)
    {
        return false;
    }

    // replaceSmoothParameter for a control-rate reader, one that reads only the first and the last sample of each
    // span of interval samples from the block's start: when it returns true those samples hold exactly what
    // replaceSmoothParameter would write, and the others anything.
    virtual bool replaceSmoothParameterSpans (juce::dsp::AudioBlock<float>& block, int startSample, int destination,
                                              const juce::NormalisableRange<float>& range, size_t /*interval*/)
    {
        return replaceSmoothParameter (block, startSample, destination, range);
    }
};
} // namespace afw::parameters
