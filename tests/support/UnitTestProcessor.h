#pragma once

#include "support/ProductTestProcessor.h"

#include <memory>
#include <vector>

namespace tf
{
// The product's processor base in replace mode, owning one effect unit built on its parameter state. Preparing
// prepares the modulation layer and the unit, then brings the unit's mirror in line with the parameters, as the
// product does after construction. Each block starts with startBlock.
template<typename Unit>
class UnitTestProcessor : public ProductTestProcessor
{
public:
    UnitTestProcessor()
        : unit (std::make_unique<Unit> (valueTreeState))
    {
    }

    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        unit->prepare (spec);
        modulationManager.prepare (spec);
        modulationManager.setModulationReplaceParameter (true);
        unit->forceUpdate();
    }

    // Generates the modulation sources for the coming block.
    void startBlock (int numSamples) { modulationManager.generateModulations (numSamples); }

    // Maps destination d onto source s (0 to 6; -1 for none) over the whole range.
    void assign (int destination, int source)
    {
        set ("assignationAssign" + juce::String (destination), (float)(source + 1));
    }

    // Sets every parameter to its value and snaps the unit's ramps there.
    void setAll (const std::vector<std::pair<juce::String, float>>& values)
    {
        for (const auto& [id, value] : values)
            set (id, value);
        unit->forceUpdate();
    }

    std::unique_ptr<Unit> unit;
};
} // namespace tf
