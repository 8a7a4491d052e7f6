#pragma once

#include "afw_parameters/ProcessorParameters.h"

namespace afw::synth
{
// The modulators read their parameters once per block as plain current values, past the mirror's ramps. A
// parameter missing from the state reads as its descriptor's default, so a layout that left it out gives a
// modulator at its defaults instead of a crash.
template<typename Mirror>
float plainSliderValue (const Mirror& mirror, size_t slider)
{
    if (const auto* parameter = mirror.sliderParameters[slider])
        return parameter->get();

    return mirror.descriptor->sliders[slider].defaultValue;
}

template<typename Mirror>
bool plainBooleanValue (const Mirror& mirror, size_t boolean)
{
    if (const auto* parameter = mirror.booleanParameters[boolean])
        return parameter->get();

    return mirror.descriptor->booleans[boolean].defaultValue;
}

template<typename Mirror>
int plainChoiceIndex (const Mirror& mirror, size_t choice)
{
    if (const auto* parameter = mirror.choiceParameters[choice])
        return parameter->getIndex();

    return mirror.descriptor->comboBoxes[choice].defaultIndex;
}
} // namespace afw::synth
