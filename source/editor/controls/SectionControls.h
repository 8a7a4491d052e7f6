#pragma once

#include "afw_gui/ProcessorDescriptorGui.h"

// One section's control set held by value: the kit's control set, final, so its owner can destroy it.
template<typename Section>
class SectionControls final : public afw::parameters::ProcessorDescriptorGui<Section>
{
public:
    using afw::parameters::ProcessorDescriptorGui<Section>::ProcessorDescriptorGui;
};
