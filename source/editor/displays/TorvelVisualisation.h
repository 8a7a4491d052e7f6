#pragma once

#include "editor/displays/GenericVisualiser.h"

#include <juce_gui_basics/juce_gui_basics.h>

// How a unit changes the level: the history of the signal before it as a filled area, the signal after it as a line
// on top, under a title on a white card.
class TorvelVisualisation : public juce::Component
{
public:
    using Visualiser = editor::GenericVisualiser<float>;

    TorvelVisualisation (const juce::String& title, Visualiser::DataSource& before, Visualiser::DataSource& after);

    // The owner picks their colours.
    Visualiser& getBeforeView() noexcept { return beforeView; }
    Visualiser& getAfterView() noexcept { return afterView; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;

private:
    Visualiser beforeView, afterView;
    juce::Label titleLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvelVisualisation)
};
