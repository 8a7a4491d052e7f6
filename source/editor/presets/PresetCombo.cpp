/*
 * Draws the preset name or a failure message, and passes button clicks on to the browser, the save
 * window and the preferences. Manager callbacks set what is shown, while mouse events from the bar
 * and its buttons decide whether the buttons are visible. A timer reads the tooltip switch back
 * and clears a failure message whose time is up.
 */
#include "editor/presets/PresetCombo.h"

#include "afw_gui/ComponentProperties.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "editor/lookandfeel/Fonts.h"
#include "editor/lookandfeel/Icon.h"
#include "editor/lookandfeel/Tooltips.h"

const juce::String PresetCombo::tooltipsEnabledKey ("TooltipsEnabled");

namespace
{
// A button with an on state toggles when clicked.
void setUpButton (juce::ToggleButton& button, const char* name, const char* tooltip, const IconStates& icons)
{
    button.setName (name);
    button.setTooltip (tooltip);
    setIcons (button, icons);
    button.setClickingTogglesState (icons.on.has_value());
}
} // namespace

PresetCombo::PresetCombo (PresetManager& m, FavoritesManager&, Preferences& p, PresetWindow& b, PresetSaveWindow& s)
    : saveWindow (s)
    , browser (b)
    , manager (m)
    , preferences (p)
    , nameFont (getNexaRegular().withHeight (16.0f).withExtraKerningFactor (0.03f))
{
    setUpButton (previousButton, "Previous Preset", tooltips::previousPreset,
                 { Icon::previousPreset, {}, Icon::previousPresetHover });
    setUpButton (nextButton, "Next Preset", tooltips::nextPreset, { Icon::nextPreset, {}, Icon::nextPresetHover });
    setUpButton (browserButton, "Preset Browser", tooltips::presetBrowser,
                 { Icon::presetBrowser, {}, Icon::presetBrowserHover });
    setUpButton (saveButton, "Save Preset", tooltips::savePreset, { Icon::savePreset, {}, Icon::savePresetHover });
    setUpButton (tooltipButton, "Tooltip On/Off", tooltips::tooltipsOnOff,
                 { Icon::tooltipsDefault, Icon::tooltipsOn, Icon::tooltipsHover, Icon::tooltipsOnHover });

    // The argument is true for stepping backwards and false for stepping forwards.
    previousButton.onClick = [this] { browser.incrementPreset (true); };
    nextButton.onClick = [this] { browser.incrementPreset (false); };
    browserButton.onClick = [this] { openPresetWindow(); };
    saveButton.onClick = [this]
    {
        saveWindow.setVisible (true);
        saveWindow.toFront (true);
    };
    tooltipButton.onClick = [this] { preferences.setProperty (tooltipsEnabledKey, tooltipButton.getToggleState()); };

    preferences.setPropertyDefault (tooltipsEnabledKey, "true");
    // Set silently, since a notification would run onClick and write the value just read.
    tooltipButton.setToggleState (readTooltipsEnabled(), juce::dontSendNotification);
    manager.addListener (this);
    setInterceptsMouseClicks (true, true);
    setRepaintsOnMouseActivity (true);
    for (auto* button : { &previousButton, &nextButton, &browserButton, &tooltipButton, &saveButton })
    {
        // Added without being made visible; updateHover() shows the buttons once the pointer is on
        // the bar.
        addChildComponent (button);
        // The bar hears the pointer entering and leaving its buttons too, so that it knows it is still hovered.
        button->addMouseListener (this, false);
    }

    startTimerHz (10);
}

PresetCombo::~PresetCombo()
{
    manager.removeListener (this);
    for (auto* button : { &previousButton, &nextButton, &browserButton, &tooltipButton, &saveButton })
        button->removeMouseListener (this);
}

bool PresetCombo::readTooltipsEnabled() const
{
    // A settings file that lacks the switch (one written before any bar existed) keeps tooltips on.
    const auto value = preferences.getProperty (tooltipsEnabledKey);
    // The value may be text, as the default is: JUCE converts "true" to true by its content, not
    // by its being non-empty.
    return value.isVoid() || (bool)value;
}

void PresetCombo::presetChanged (const PresetManager::Preset& preset)
{
    // A successful load ends a failure message at once. The asterisk is left alone, as it follows
    // setIsChanged() only.
    shownPreset = preset;
    failureMessage.clear();
    repaint();
}

void PresetCombo::presetLoadFailed (const PresetManager::Preset& preset)
{
    failureMessage = "Could not load \"" + preset.getPresetName().toString() + "\"";
    // A second failure replaces the message and restarts its full display time.
    failureShownAt = juce::Time::getMillisecondCounter();
    repaint();
}

juce::String PresetCombo::getShownText() const
{
    // A failure hides the asterisk too. Otherwise a changed preset "Pad" reads "Pad*".
    if (isShowingFailure())
        return failureMessage;

    return shownPreset.getPresetName().toString() + (changed ? "*" : "");
}

void PresetCombo::setIsChanged (bool isChanged)
{
    changed = isChanged;
    repaint();
}

void PresetCombo::openPresetWindow()
{
    // Works as a toggle, and only a browser that has just opened is brought to the front.
    browser.setVisible (!browser.isVisible());
    if (browser.isVisible())
        browser.toFront (true);
}

void PresetCombo::mouseDown (const juce::MouseEvent& event)
{
    // The buttons' own presses reach the bar as their listener: only a press on the bar opens the browser.
    if (event.eventComponent == this)
        openPresetWindow();
}

void PresetCombo::mouseEnter (const juce::MouseEvent&)
{
    // Entering and leaving are handled alike, because leaving the bar for one of its buttons is
    // not leaving it as a whole.
    updateHover();
}

void PresetCombo::mouseExit (const juce::MouseEvent&)
{
    updateHover();
}

void PresetCombo::updateHover()
{
    // Shown from the event that brings the pointer onto the bar, so a press that follows at once lands on a button.
    const auto now = isMouseOverOrDragging (true);
    for (auto* button : { &previousButton, &nextButton, &browserButton, &tooltipButton, &saveButton })
        button->setVisible (now);

    // Moves between the bar and its buttons leave the state as it was and cost no extra repaint.
    if (now != hovered)
    {
        hovered = now;
        repaint();
    }
}

void PresetCombo::paint (juce::Graphics& g)
{
    g.setFont (nameFont);
    g.setColour (isShowingFailure() ? colors::sidebarOrange : colors::mainControl);
    // The minimum scale of 1.0 keeps a long name from being squeezed narrower to fit.
    g.drawFittedText (getShownText(), textArea, juce::Justification::centredTop, 1, 1.0f);

    if (hovered)
    {
        g.setColour (colors::mainControl.withAlpha (0.4f));
        g.fillRect (0, getHeight() - 1, getWidth(), 1);
    }
}

void PresetCombo::resized()
{
    // The browser ignores clicks on components of this name: the bar and its browser button toggle it themselves.
    setName ("Preset Browser");
    setTooltip (tooltips::presetBrowser);

    for (auto* button : { &previousButton, &nextButton, &browserButton, &tooltipButton, &saveButton })
        button->getProperties().set (afw::gui::sScaleFactorIdentifier, (double)getScaleFactor());

    const auto w = getWidth(), h = getHeight();
    previousButton.setBounds (0, -5, 24, h);
    nextButton.setBounds (24, -5, 24, h);
    browserButton.setBounds (48, -5, 24, h);
    tooltipButton.setBounds (w - 30, -6, 30, h);
    saveButton.setBounds (w - 60, -5, 30, h);
    // The text starts 10 pixels after the left buttons, which end at 72, and stops 20 before the
    // save button. A width of 400 gives 238, so the text ends at 320 and the save button starts at
    // 340. Up to a width of 162 the text area is empty rather than negative.
    textArea = { 82, 2, w - 142 < 21 ? 0 : w - 162, h };
}

void PresetCombo::timerCallback()
{
    // When another editor has flipped the switch, the notification also runs onClick, which stores
    // the same value again. An unchanged state notifies nobody.
    tooltipButton.setToggleState (readTooltipsEnabled(), juce::sendNotificationSync);

    // The unsigned subtraction stays right when the counter wraps: a start 1000 ms before the wrap
    // and a time of 3000 after it give 4000, which ends the message.
    if (isShowingFailure() && juce::Time::getMillisecondCounter() - failureShownAt >= failureShownMs)
    {
        failureMessage.clear();
        repaint();
    }
}
