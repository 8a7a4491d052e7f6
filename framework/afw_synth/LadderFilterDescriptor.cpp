/*
 * Translates a LadderFilterConfiguration into the parameter lists of a ladder filter unit. The
 * lists start at full size and are cut down where the configuration leaves a control out. The
 * order of the steps matters for the sliders: they are removed from the end, track before drive,
 * so the ones that remain keep their indices.
 */
#include "afw_synth/LadderFilterDescriptor.h"

#include "afw_parameters/DisplayAttributes.h"
#include "afw_parameters/SliderDescriptorFactories.h"

namespace afw::synth
{
namespace
{
bool isHighPass (afw::dsp::LadderFilterMode mode)
{
    // Relies on the high-pass modes lying next to each other in the enum, from HPF6 to HPF24.
    return mode >= afw::dsp::LadderFilterMode::HPF6 && mode <= afw::dsp::LadderFilterMode::HPF24;
}
} // namespace

LadderFilterDescriptor::LadderFilterDescriptor (const LadderFilterConfiguration& config, float, float,
                                                const ParameterGroupAttributes& attributes)
    : configuration (config)
{
    using namespace afw::parameters;

    groupAttributes = attributes;
    sliders.resize (4);
    booleans.resize (1);
    comboBoxes.resize (1);
    boolValues.clear();
    intValues.clear();

    if (config.hasTrack)
        sliders[ladder_filter::track] = createPercentageDescriptor ("Track", {}, {}, 0.0f, false);
    else
        sliders.resize (3);

    // Three cases: slopeChoice alone offers the slopes, slopeChoice with fixedMode offers no
    // choice, and without slopeChoice the family is offered whatever fixedMode says.
    const bool choosesSlope = config.slopeChoice && !config.fixedMode;

    if (config.slopeChoice && config.fixedMode)
        comboBoxes.clear();
    else
    {
        auto& choice = comboBoxes[ladder_filter::type];
        choice.id = "ladderType";
        choice.label = "Type";
        choice.name = "Type";
        choice.choices = choosesSlope ? slopeNames : familyNames;
    }

    if (config.noteCutoff)
    {
        auto& lpf = sliders[ladder_filter::cutoff];
        lpf.id = "lpf";
        lpf.label = "Cutoff";
        lpf.name = "lpf";
        // Whole steps from 0 to 36, 37 positions in all, without skew.
        lpf.range = { 0.0f, 36.0f, 1.0f, 1.0f };
        lpf.attributes = sHzDisplayParams;
    }
    else
    {
        // A switchable high-pass rests fully open at the bottom, everything else at the top. The text maps the
        // value over the span the ladder unit runs the filter on.
        const float openEnd = choosesSlope && isHighPass (config.mode) ? 0.0f : 1.0f;
        sliders[ladder_filter::cutoff] =
            createNormalisedFreqDescriptor<lowestCutoffHz, highestCutoffHz> ("Cutoff", "Cutoff", "Cutoff", openEnd);
    }

    // Cutting to 2 also removes a track slider made above: with hasTrack but not hasDrive the list
    // goes from 4 straight to 2.
    if (config.hasDrive)
        sliders[ladder_filter::drive] = createPercentageDescriptor ("Drive", {}, {}, 0.0f, false);
    else
        sliders.resize (2);

    if (config.hasSwitch)
    {
        // On means the filter is heard.
        auto& onSwitch = booleans[ladder_filter::onSwitch];
        onSwitch.id = "ladderBypass";
        onSwitch.label = "On";
        onSwitch.name = "Bypass";
        onSwitch.defaultValue = true;
    }
    else
        booleans.clear();

    // Resonance is part of every configuration; the cuts above leave at least two sliders.
    sliders[ladder_filter::resonance] = createPercentageDescriptor ("Res", {}, {}, 0.0f, false);
}

LadderFilterDescriptor::~LadderFilterDescriptor() = default;
} // namespace afw::synth
