/*
 * Carries weights from host parameters into the base class's table, through the pointer table that
 * generateMatrix builds and update walks. reset and randomize write to the parameters instead, so
 * the weights follow only at the next update.
 */
#include "afw_synth/ModulationMatrixWithParameters.h"

namespace afw::synth
{
ModulationMatrixWithParameters::ModulationMatrixWithParameters (const ModulationsConfiguration& configuration,
                                                                juce::AudioProcessorValueTreeState& state)
    : ModulationMatrix (configuration)
    , weightMirror (*configuration.modMatrixDescriptor, state, nullptr, "0", nullptr)
{
    // The base constructor ran its own sizing before weightMirror existed; this second call fills
    // the pointer table from it.
    generateMatrix (configuration.numDestinations, configuration.numModulators);
}

ModulationMatrixWithParameters::~ModulationMatrixWithParameters() = default;

void ModulationMatrixWithParameters::generateMatrix (int numDestinations, int numSources)
{
    ModulationMatrix::generateMatrix (numDestinations, numSources);

    const auto rows = static_cast<size_t> (juce::jmax (0, numDestinations));
    const auto columns = static_cast<size_t> (juce::jmax (0, numSources));
    const auto& parameters = weightMirror.sliderParameters;

    weightParameters.assign (rows, std::vector<juce::AudioParameterFloat*> (columns, nullptr));

    // With 4 destinations, source 2 and destination 1 use parameter 2 x 4 + 1 = 9. An index past
    // the end leaves a null entry, whose weight update doesn't touch.
    for (size_t d = 0; d < rows; ++d)
        for (size_t m = 0; m < columns; ++m)
            if (const auto index = m * rows + d; index < parameters.size())
                weightParameters[d][m] = parameters[index];
}

void ModulationMatrixWithParameters::update()
{
    for (size_t d = 0; d < weightParameters.size(); ++d)
        for (size_t m = 0; m < weightParameters[d].size(); ++m)
            if (const auto* parameter = weightParameters[d][m])
                weights[d][m] = parameter->get();
}

void ModulationMatrixWithParameters::reset()
{
    // The host call takes a normalised value, so weight 0 is converted first; a plain 0 would set
    // the lowest weight.
    for (auto& row : weightParameters)
        for (auto* parameter : row)
            if (parameter != nullptr)
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (0.0f));
}

void ModulationMatrixWithParameters::randomize()
{
    auto& random = juce::Random::getSystemRandom();

    for (auto& row : weightParameters)
        for (auto* parameter : row)
            if (parameter != nullptr)
                parameter->setValueNotifyingHost (random.nextFloat());
}
} // namespace afw::synth
