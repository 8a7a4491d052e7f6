/*
 * Builds the three time sliders of an attack, hold and decay envelope from a small table, all on
 * one range.
 */
#include "afw_synth/AhdDescriptor.h"

#include "afw_parameters/SliderDescriptorFactories.h"

namespace afw::synth
{
AhdDescriptor::AhdDescriptor (const juce::NormalisableRange<float>& timeRange)
{
    struct Time
    {
        const char* id;
        const char* label;
        const char* name;
    };

    const Time times[] = { { "ahdAttack", "attack", "AHD Attack " },
                           { "ahdHold", "hold", "AHD Hold" },
                           { "ahdDecay", "decay", "AHD Decay " } };

    // Sliders follow the table's order: attack, hold, decay. Reordering the rows would change
    // their indices.
    for (const auto& time : times)
        sliders.push_back (parameters::createMsDescriptor (time.id, time.label, time.name, timeRange));
}

AhdDescriptor::~AhdDescriptor() = default;
} // namespace afw::synth
