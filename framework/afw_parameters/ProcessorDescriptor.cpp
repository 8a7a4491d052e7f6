#include "afw_parameters/ProcessorDescriptor.h"

namespace afw::parameters
{
ProcessorDescriptor::~ProcessorDescriptor() = default;

void ProcessorDescriptor::appendToIds (const juce::String& suffix)
{
    auto append = [&suffix] (auto& records)
    {
        for (auto& record : records)
            record.id += suffix;
    };

    append (sliders);
    append (booleans);
    append (comboBoxes);
    append (boolValues);
    append (intValues);
}
} // namespace afw::parameters
