#pragma once

#include "editor/modulation/AssignButton.h"
#include "editor/modulation/CornerState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The face of one modulation source's drop target on the hexagon: a numbered badge at an axis's end ("1" to "6")
// or, for the sidechain follower, at the centre ("7"). It takes no clicks and assigns nothing; its state shows where
// a parameter may be dropped, where it already belongs, where the drag is and whose panel is open.
class SolvaneCorner : public juce::TextButton, public MappingMatrixGui::AssignButton::Listener
{
public:
    // A target deleted first is left alone.
    explicit SolvaneCorner (MappingMatrixGui::AssignButton* target);
    ~SolvaneCorner() override;

    // In front of its siblings in any state but idle, behind them at rest.
    void setState (const CornerState& newState);
    CornerState getState() const { return state; }
    void setFollower (bool isFollower) { follower = isFollower; }

    void paint (juce::Graphics& g) override;

    void itemDragEnter (const juce::DragAndDropTarget::SourceDetails&) override;
    void itemDragExit (const juce::DragAndDropTarget::SourceDetails&) override;
    void itemDropped (const juce::DragAndDropTarget::SourceDetails&) override;

private:
    std::unique_ptr<juce::Drawable> centerReactive, centerOpen;
    juce::Component::SafePointer<MappingMatrixGui::AssignButton> target;
    CornerState state = CornerState::idle;
    bool follower = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneCorner)
};
