/*
 * Asks for a yes or no on a white card with a shadow. Cancel only hides the component, Clear does
 * nothing until its owner sets onClick, and the owner shows the card and brings it to the front.
 */
#include "TrashAlertWindow.h"

#include "afw_gui/ComponentProperties.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/Fonts.h"

TrashAlertWindow::TrashAlertWindow()
{
    titleLabel.setText ("Delete all mappings?", juce::dontSendNotification);
    titleLabel.setFont (getNexaBold().withPointHeight (16.0f).withExtraKerningFactor (0.03f));
    titleLabel.setColour (juce::Label::textColourId, colors::sidebarAccent);
    messageLabel.setText ("Are you sure you want to remove all mapped parameters?", juce::dontSendNotification);
    messageLabel.setFont (getLabelsFont());
    messageLabel.setColour (juce::Label::textColourId, colors::mainControl);

    cancelButton.setButtonText ("Cancel");
    clearButton.setButtonText ("Clear");
    for (auto* button : { &cancelButton, &clearButton })
    {
        button->getProperties().set (afw::gui::sBordersIdentifier, true);
        // Toggle buttons used as push buttons: a click must not latch them.
        button->setClickingTogglesState (false);
    }
    clearButton.getProperties().set (afw::gui::sActionButtonIdentifier, true);
    clearButton.setColour (juce::ToggleButton::textColourId, colors::sidebarOrange);
    cancelButton.onClick = [this] { setVisible (false); };

    for (auto* child :
         std::initializer_list<juce::Component*>{ &titleLabel, &messageLabel, &clearButton, &cancelButton })
        addAndMakeVisible (child);
    setAlwaysOnTop (true);
    // Setting the size runs resized, which places the children.
    setSize (windowWidth, windowHeight);
}

void TrashAlertWindow::resized()
{
    // The margins are 40. At 332 wide, e is 252: Cancel starts at 40 + 252 - 72 = 220 and Clear
    // ends 10 before it, running from 138 to 210.
    const auto e = std::max (getWidth() - 80, 0);
    const auto d = std::max (getHeight(), 80) - 80;
    titleLabel.setBounds (40, 40, e, std::min (d, 20));
    messageLabel.setBounds (40, 76, e, 36);
    const auto cancelWidth = std::min (e, 72);
    cancelButton.setBounds (40 + e - cancelWidth, 132, cancelWidth, 28);
    const auto clearRight = cancelButton.getX() - 10;
    // Clear gets what Cancel leaves: at 200 wide, Cancel starts at 88 and Clear keeps 78 - 40 = 38
    // pixels.
    const auto clearWidth = juce::jlimit (0, 72, clearRight - 40);
    clearButton.setBounds (clearRight - clearWidth, 132, clearWidth, 28);
}

void TrashAlertWindow::paint (juce::Graphics& g)
{
    // The 20-pixel inset holds the shadow, whose radius of 14 plus offset of 4 would otherwise be
    // cut by the component's edge.
    const auto card = getLocalBounds().reduced (20);
    juce::Path shape;
    shape.addRoundedRectangle (card.toFloat(), 4.0f);
    juce::DropShadow (juce::Colour ((juce::uint8)138, 8, 54, 0.2f), 14, { 0, 4 }).drawForPath (g, shape);
    g.setColour (colors::white);
    g.fillPath (shape);
}

void TrashAlertWindow::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setCentrePosition (parent->getLocalBounds().getCentre());
}
