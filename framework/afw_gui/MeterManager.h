#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// The meters' side of a level: the audio thread runs the filter and stores its
// output once per block; the editor only loads the level, so the two threads
// share nothing but one atomic float.
class MeterManager
{
public:
    struct DataSource
    {
        DataSource() { filter.reset(); }

        juce::dsp::BallisticsFilter<float> filter;
        std::atomic<float> level{ 0.0f };
    };
};
