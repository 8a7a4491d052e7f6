// The parameter controls kit as built from the product's descriptors: one effect section's controls, an assignment
// row, and the drop targets with one of them under a drag. Drawn by whatever look-and-feel is the default.
#include "SnapshotView.h"

#include "afw_gui/ComponentProperties.h"
#include "afw_gui/ProcessorDescriptorGui.h"
#include "editor/modulation/AssignButton.h"
#include "editor/modulation/AssignGui.h"
#include "editor/modulation/MappingMatrixGui.h"
#include "engine/Config.h"

namespace
{
// The product's parameters without the engine: enough to build and bind controls.
class ParametersOnly : public afw::AfwPluginProcessor
{
public:
    ParametersOnly()
        : afw::AfwPluginProcessor (
              TorvelConfiguration::stateType,
              std::make_unique<TorvelConfiguration> (TorvelConfiguration::stateType,
                                                     TorvelConfiguration::createModulationsConfiguration()))
    {
    }

    // No audio runs through this processor, so there is nothing to prepare.
    void prepare (const juce::dsp::ProcessSpec&) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
};

// Inherits the base's constructors, so it is built straight from a configuration section and the
// value tree state.
struct DistortionControls : afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::Distortion>
{
    using ProcessorDescriptorGui::ProcessorDescriptorGui;
};

juce::Image renderControls (const SnapshotOptions& options)
{
    // Declared before the controls, which are bound to its value tree state and must be destroyed
    // before it.
    ParametersOnly processor;
    // The constructor above supplied this very type, so the cast holds; with another type the
    // reference cast would throw.
    auto& configuration = dynamic_cast<TorvelConfiguration&> (*processor.configuration);
    const auto scale = options.scale;
    const auto background = juce::Colours::darkgrey;
    juce::Array<std::pair<juce::String, juce::Image>> cells;

    DistortionControls distortion (configuration.distortion, processor.valueTreeState, nullptr, {});
    // The caption adds the component ID to the name, which tells apart sliders that share a name.
    for (auto* slider : distortion.sliders)
    {
        slider->setSize (70, 70);
        cells.add ({ slider->getName() + " #" + slider->getComponentID(),
                     SnapshotView::paintComponent (*slider, scale, background) });
    }
    for (auto* button : distortion.buttons)
    {
        button->setSize (110, 24);
        cells.add ({ button->getName(), SnapshotView::paintComponent (*button, scale, background) });
    }
    for (auto* box : distortion.comboBoxes)
    {
        box->setSize (110, 24);
        cells.add ({ box->getName(), SnapshotView::paintComponent (*box, scale, background) });
    }

    // An assignment row as the modulation panels lay it out: name, minimum, maximum, remove.
    MappingMatrixGui matrix (processor, nullptr);
    // The assignation is made before the row is painted, so that its components show an assigned
    // row and not an empty one.
    auto& assign = *matrix.assignGuis[6];
    assign.makeAssignation (2);
    juce::Component row;
    row.setSize (300, 40);
    int x = 0;
    // The widths 120, 60, 60 and 44 place the components at x = 0, 120, 180 and 240. They end at
    // 284, inside the row's 300.
    for (size_t i = 0; i < 4; ++i)
    {
        // This makes the row their parent for painting only; the row does not own them.
        row.addAndMakeVisible (assign.components[i]);
        const auto width = i == 0 ? 120 : (i == 3 ? 44 : 60);
        assign.components[i]->setBounds (x, 0, width, 40);
        x += width;
    }
    cells.add ({ "assignment row", SnapshotView::paintComponent (row, scale, background) });

    for (auto* target : matrix.assignButtons)
        target->setSize (40, 40);
    // Sets by hand the property that marks a target as being under a drag. Target 0 is left
    // without it for comparison.
    matrix.assignButtons[1]->getProperties().set (afw::gui::sDragHoveredIdentifier, true);
    cells.add ({ "target, idle", SnapshotView::paintComponent (*matrix.assignButtons[0], scale, background) });
    cells.add ({ "target, drag over", SnapshotView::paintComponent (*matrix.assignButtons[1], scale, background) });

    // The components came from the matrix's assignment, so they are taken out of the local row
    // once the pictures are done.
    for (size_t i = 0; i < 4; ++i)
        row.removeChildComponent (assign.components[i]);
    return SnapshotView::makeSheet (cells, 5, scale);
}

// The name given here is the one this view is known by, so it has to differ from those of the
// other views.
const SnapshotView controlsKitView ("controlskit", renderControls);
} // namespace
