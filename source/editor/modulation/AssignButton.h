#pragma once

#include "editor/modulation/MappingMatrixGui.h"

// The drop target of one modulation source. It accepts drags whose source component carries "Modulated" and
// belongs to the same editor (drag container); a drop assigns the source to the destination named by the dragged
// component's ID (destination index + 1), then tells the listeners. A drop naming no destination does nothing.
class MappingMatrixGui::AssignButton : public juce::Component, public juce::DragAndDropTarget
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void itemDragEnter (const SourceDetails&) {}
        virtual void itemDragMove (const SourceDetails&) {}
        virtual void itemDragExit (const SourceDetails&) {}
        virtual void itemDropped (const SourceDetails&) = 0;
    };

    AssignButton (int sourceIndex, MappingMatrixGui& owner);
    ~AssignButton() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void paint (juce::Graphics& g) override;

    void itemDropped (const SourceDetails& details) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;

private:
    // The destination a drop from this source would assign, or -1 when it names none.
    int destinationOf (const SourceDetails& details) const;

    // Calls every listener, last registered first; a listener may remove listeners or delete this target.
    void notify (const std::function<void (Listener&)>& call);

    juce::Array<Listener*> listeners;
    MappingMatrixGui& owner;

    JUCE_DECLARE_NON_COPYABLE (AssignButton)
};
