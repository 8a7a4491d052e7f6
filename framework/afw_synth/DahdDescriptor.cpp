/*
 * Builds the four time sliders of a delay, attack, hold and decay envelope from a small table, all
 * on one range.
 */
#include "afw_synth/DahdDescriptor.h"

#include "afw_parameters/SliderDescriptorFactories.h"

namespace afw::synth
{
DahdDescriptor::DahdDescriptor (const juce::NormalisableRange<float>& timeRange)
{
    struct Time
    {
        const char* id;
        const char* label;
        const char* name;
    };

    const Time times[] = { { "dahdDelay", "delay", "DAHD Delay" },
                           { "dahdAttack", "attack", "DAHD Attack " },
                           { "dahdHold", "hold", "DAHD Hold" },
                           { "dahdDecay", "decay", "DAHD Decay " } };

    // Sliders follow the table's order. The delay comes first, so attack, hold and decay each sit
    // one place later than in AhdDescriptor.
    for (const auto& time : times)
        sliders.push_back (parameters::createMsDescriptor (time.id, time.label, time.name, timeRange));
}

DahdDescriptor::~DahdDescriptor() = default;
} // namespace afw::synth
