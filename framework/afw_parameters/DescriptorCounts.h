#pragma once

#include "afw_parameters/ProcessorDescriptor.h"

namespace afw::parameters
{
// Entry counts of a descriptor class, declared by the class as `static constexpr DescriptorCounts counts`.
struct DescriptorCounts
{
    int sliders = 0;
    int booleans = 0;
    int comboBoxes = 0;
    int boolValues = 0;
    int intValues = 0;
};

// Sizes the five lists to the counts of descriptor class T: missing entries are appended default-constructed,
// surplus ones dropped from the back.
template<typename T>
void resizeDescriptorVectors (ProcessorDescriptor& descriptor)
{
    constexpr DescriptorCounts counts = T::counts;
    descriptor.sliders.resize (static_cast<size_t> (counts.sliders));
    descriptor.booleans.resize (static_cast<size_t> (counts.booleans));
    descriptor.comboBoxes.resize (static_cast<size_t> (counts.comboBoxes));
    descriptor.boolValues.resize (static_cast<size_t> (counts.boolValues));
    descriptor.intValues.resize (static_cast<size_t> (counts.intValues));
}
} // namespace afw::parameters
