/*
 * Builds one row around an assignment control created with the row as parent, then styles, places
 * and highlights that control's parts, which the row does not declare itself. The constructor
 * registers the row as a mouse listener on them, the repaints this causes let paint read the hover
 * state, and the destructor undoes the registration.
 */
#include "ModulationItem.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "editor/lookandfeel/Fonts.h"
#include "editor/lookandfeel/Icon.h"
#include "editor/lookandfeel/Tooltips.h"

ModulationItem::ModulationItem (const MappingMatrixGui& matrix, juce::AudioProcessorValueTreeState& state,
                                int destination, bool isFollowerRow)
    : assignGui (std::make_unique<MappingMatrixGui::AssignGui> (matrix.configuration, state, this, destination))
{
    auto& label = assignGui->nameLabel;
    label.setName ("Parameter Name");
    label.setTooltip (tooltips::assignedParameter);
    label.setFont (getLabelsFont());
    label.setColour (juce::Label::textColourId, colors::sidebarAccent);

    const char* sliderTips[] = { tooltips::rangeMinimum, tooltips::rangeMaximum };
    // Tips go to the first two sliders, minimum before maximum; the second bound keeps i inside
    // sliderTips.
    for (int i = 0; i < assignGui->sliders.size() && i < 2; ++i)
    {
        auto* slider = assignGui->sliders[i];
        slider->setTooltip (sliderTips[i]);
        slider->getProperties().set (sModulationTextRotarySliderIdentifier, true);
    }

    auto& remove = assignGui->removeButton;
    remove.setName ("Delete");
    setIcons (remove, { Icon::trash, {}, Icon::trashOrange });
    remove.setTooltip (isFollowerRow ? tooltips::removeFromFollower : tooltips::removeFromMacro);

    // The source choice is the panel's own: the row does not offer it.
    for (auto* comboBox : assignGui->comboBoxes)
        comboBox->setVisible (false);

    // Nested children are included, so moving onto a slider's inner parts also repaints the row.
    for (auto* control : assignGui->components)
        control->addMouseListener (this, true);
}

ModulationItem::~ModulationItem()
{
    // The controls still exist here: assignGui is destroyed after this body.
    for (auto* control : assignGui->components)
        control->removeMouseListener (this);
}

void ModulationItem::resized()
{
    // Each cut is limited to the width left, so a narrow row shrinks its last parts to zero. With
    // two sliders the full layout takes 160 + 2 * 70 + 10 + 16 = 326 pixels.
    auto r = getLocalBounds();
    assignGui->nameLabel.setBounds (r.removeFromLeft (std::min (r.getWidth(), 160)));
    for (auto* slider : assignGui->sliders)
    {
        r.removeFromLeft (std::min (r.getWidth(), 10));
        slider->setBounds (r.removeFromLeft (std::min (r.getWidth(), 60)));
    }
    r.removeFromLeft (std::min (r.getWidth(), 10));
    assignGui->removeButton.setBounds (r.removeFromLeft (std::min (r.getWidth(), 16)));
}

void ModulationItem::paint (juce::Graphics& g)
{
    if (!isMouseOverOrDragging (true))
        return;
    g.setColour (juce::Colours::white.withAlpha (0.4f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}
