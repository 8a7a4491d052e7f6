#pragma once

#include "afw_gui/ProcessorDescriptorGui.h"
#include "afw_gui/RotaryKnobMeterManager.h"
#include "editor/modulation/ModulationPanel.h"
#include "engine/Config.h"

#include <memory>

class EngineLink;

// The sidechain follower's panel (source 7): the panel's rows, and below them the follower's own gain, attack,
// release and threshold, the threshold showing the follower's level.
class FollowerModulationPanel : public ModulationPanel
{
public:
    FollowerModulationPanel (EngineLink& link, MappingMatrixGui& matrix);
    ~FollowerModulationPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::Sidechain>& getControls() { return controls; }

private:
    juce::Line<float> footerLine;
    afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::Sidechain> controls;
    std::unique_ptr<RotaryKnobMeterManager> meterManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FollowerModulationPanel)
};
