#pragma once

#include "afw_synth/ModulationsConfiguration.h"

#include <juce_dsp/juce_dsp.h>
#include <vector>

namespace afw::synth
{
// How strongly each source drives each destination, rewritten once per block from the assignments. Rows are
// destinations, columns sources. A bipolar source enters with its own value, a unipolar one as 0.5 x value + 0.5.
class ModulationMatrix
{
public:
    explicit ModulationMatrix (const ModulationsConfiguration& configuration);
    virtual ~ModulationMatrix();

    // Resizes to the given rows and columns, keeping the weights that survive (new ones are 0), and makes every
    // source bipolar again.
    void generateMatrix (int numDestinations, int numSources);

    // Whether any of the first numModulators weights of the destination's row differs from 0 (a NaN counts).
    bool isModulated (int destination) const noexcept;

    virtual void update() {}
    virtual void prepare (const juce::dsp::ProcessSpec&) {}
    // Sets every weight to 0; the bipolar flags stay.
    virtual void reset();

    std::vector<std::vector<bool>> bipolar;
    std::vector<std::vector<float>> weights;
    const ModulationsConfiguration* modulationsConfiguration;

private:
    JUCE_DECLARE_NON_COPYABLE (ModulationMatrix)
};
} // namespace afw::synth
