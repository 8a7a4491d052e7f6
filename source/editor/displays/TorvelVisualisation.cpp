/*
 * Stacks two level histories of the same size on one white card and frames them. The card is
 * painted before the children and the border after them, so the border stays on top.
 */
#include "editor/displays/TorvelVisualisation.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/Fonts.h"

TorvelVisualisation::TorvelVisualisation (const juce::String& title, Visualiser::DataSource& before,
                                          Visualiser::DataSource& after)
    : beforeView (before)
    , afterView (after)
{
    beforeView.filled = true;
    afterView.filled = false;

    // Adding order is drawing order: the line view comes second and lies over the filled one.
    // Neither is opaque, so the card shows through both.
    for (auto* view : { &beforeView, &afterView })
    {
        view->setOpaque (false);
        addAndMakeVisible (*view);
    }

    titleLabel.setText (title, juce::sendNotification);
    titleLabel.setFont (getH1Font());
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setColour (juce::Label::textColourId, colors::mainControl);
    addAndMakeVisible (titleLabel);
}

void TorvelVisualisation::resized()
{
    const auto inner = getLocalBounds().reduced (1);
    beforeView.setBounds (inner);
    afterView.setBounds (inner);
    titleLabel.setBounds (8, 4, 88, 23);
}

void TorvelVisualisation::paint (juce::Graphics& g)
{
    g.fillAll (colors::white);
}

void TorvelVisualisation::paintOverChildren (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.drawRoundedRectangle (getLocalBounds().toFloat(), 4.0f, 1.0f);
}
