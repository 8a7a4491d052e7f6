/*
 * Describes an LFO's host parameters: their IDs, names, ranges, defaults and display text. The
 * constructor finds each slot by its lfo enum value, and LfoProcessor reads the values back
 * through the same enums, so the list order and the enum order must agree.
 */
#include "afw_synth/LfoDescriptor.h"

#include "afw_parameters/SliderDescriptorFactories.h"
#include "afw_parameters/SyncDivisions.h"

namespace afw::synth
{
// Upper bounds are exclusive: 0.2 already reads "Smooth", and everything from 0.8 up reads
// "Clicky".
juce::String normalisedToCharacterString (float value, int)
{
    if (value < 0.2f)
        return "Slow";
    if (value < 0.4f)
        return "Smooth";
    if (value < 0.6f)
        return "Clean";
    if (value < 0.8f)
        return "Crisp";
    return "Clicky";
}

LfoDescriptor::LfoDescriptor()
{
    identifier = "lfo";
    // The lists need their full size before the enum indices below can address them.
    sliders.resize (4);
    booleans.resize (1);
    comboBoxes.resize (1);

    // The factory greys its slider out at 0; this one keeps the plain slider defaults.
    auto& rateSlider = sliders[lfo::rate];
    rateSlider = parameters::createFreqDescriptor ("modulatorRate", "rate", "Lfo Rate");
    // This must follow the assignment above, which replaces the whole descriptor.
    rateSlider.greyOut = false;
    rateSlider.greyOutValue = -1.0f;

    auto& syncRate = sliders[lfo::rateSync];
    syncRate.id = "modulatorRateSync";
    syncRate.label = "rate";
    syncRate.name = "Lfo Sync Rate";
    syncRate.range = parameters::sync_divisions::sync_range;
    // The value is a position in the division table, which LfoProcessor truncates to an integer
    // and clamps to the table.
    syncRate.defaultValue = 3.0f;
    syncRate.attributes = parameters::sync_divisions::sSyncDisplayParameters;

    auto& phaseSlider = sliders[lfo::phase];
    phaseSlider.id = "modulatorPhase";
    phaseSlider.label = "phase";
    phaseSlider.name = "Lfo Phase";
    // In degrees; LfoProcessor divides by 360, so 90 becomes an offset of 0.25.
    phaseSlider.range = juce::NormalisableRange<float> (0.0f, 360.0f, 0.01f);
    phaseSlider.defaultValue = 0.0f;

    auto& characterSlider = sliders[lfo::character];
    characterSlider.id = "modCharacter";
    characterSlider.label = "character";
    characterSlider.name = "Modulation Character";
    characterSlider.range = parameters::sNormalisedRange;
    characterSlider.defaultValue = 0.7f;
    characterSlider.attributes =
        parameters::createAttributes (normalisedToCharacterString, parameters::string2value, {});

    auto& syncSwitch = booleans[lfo::sync];
    syncSwitch.id = "modulatorSync";
    syncSwitch.label = "sync";
    syncSwitch.name = "Lfo Sync On";
    // While this is on, LfoProcessor takes its frequency from the division and leaves the free
    // rate unread.
    syncSwitch.defaultValue = true;

    auto& shapeChoice = comboBoxes[lfo::shape];
    shapeChoice.id = "modulatorShape";
    shapeChoice.label = "shape";
    shapeChoice.name = "Shape";
    // LfoProcessor passes the chosen index on as the wave shape, so the order matters.
    shapeChoice.choices = { "sin", "square", "triangle", "saw", "invsaw" };
    shapeChoice.defaultIndex = 0;
}

LfoDescriptor::~LfoDescriptor() = default;
} // namespace afw::synth
