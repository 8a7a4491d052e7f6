/*
 * Keeps a button's toggle state and a component's visibility equal by passing each change to the
 * other side. The exchange ends by itself, since setting a value already held notifies nobody.
 */
#include "PanelOpenButton.h"

PanelOpenButton::PanelOpenButton (const juce::String& name, juce::DrawableButton::ButtonStyle buttonStyle,
                                  juce::Component* panelToOpen)
    : juce::DrawableButton (name, buttonStyle)
    , panel (panelToOpen)
{
    if (panel != nullptr)
        panel->addComponentListener (this);
}

PanelOpenButton::~PanelOpenButton()
{
    if (panel != nullptr)
        panel->removeComponentListener (this);
}

void PanelOpenButton::buttonStateChanged()
{
    juce::DrawableButton::buttonStateChanged();
    // Hovering and pressing arrive here too; they leave the toggle state, and so the panel, as it
    // was.
    if (panel != nullptr)
        panel->setVisible (getToggleState());
}

void PanelOpenButton::visibilityChanged()
{
    juce::DrawableButton::visibilityChanged();
    if (panel != nullptr && !isVisible())
        panel->setVisible (false);
}

void PanelOpenButton::componentVisibilityChanged (juce::Component& component)
{
    if (&component == panel.getComponent())
        setToggleState (panel->isVisible(), juce::sendNotification);
}
