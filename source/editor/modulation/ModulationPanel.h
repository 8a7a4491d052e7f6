#pragma once

#include "editor/modulation/AssignButton.h"
#include "editor/modulation/ModulationList.h"
#include "editor/modulation/TrashAlertWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The floating card of one modulation source on the hexagon: a row per assigned destination with its minimum,
// maximum and remove button, a close button and a trash button that removes every mapping after a confirmation.
// A drop on the source's target opens it.
class ModulationPanel : public juce::Component, public MappingMatrixGui::AssignButton::Listener
{
public:
    // index: the source number, 1 to 7; the matrix must outlive the panel.
    ModulationPanel (juce::AudioProcessorValueTreeState& state, int index, MappingMatrixGui& matrix);
    ~ModulationPanel() override;

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void itemDropped (const juce::DragAndDropTarget::SourceDetails&) override;

    // Lays out the header row and the list in a content rectangle, consuming it from the top.
    void resize (juce::Rectangle<int>& content);
    // The close button's place in the given rectangle, and the content inside it.
    juce::Rectangle<int> reduceBounds (juce::Rectangle<int>& bounds);

    void update();
    void deleteAllAssignment();

    int getIndex() const { return index; }
    juce::ListBox& getList() { return list; }
    const ModulationList& getModel() const { return model; }
    TrashAlertWindow& getConfirmationWindow() { return confirmation; }
    juce::Button& getCloseButton() { return closeButton; }
    juce::Button& getTrashButton() { return trashButton; }

    static constexpr int rowHeight = 32;

protected:
    void paintCard (juce::Graphics& g, bool withSideGlow);

    juce::Line<float> dividerLine;
    TrashAlertWindow confirmation;
    ModulationList model;
    juce::ListBox list;
    int headerHeight = 25;
    juce::Label nameLabel, minLabel, maxLabel;
    juce::ToggleButton closeButton, trashButton;
    const int index;
    MappingMatrixGui* matrix;

private:
    MappingMatrixGui::AssignButton* target() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationPanel)
};
