/*
 * Asks for a preset name and for the kinds of content to save, then has the manager write the
 * preset. The two toggles are passed on as the manager's save type whenever they change, so
 * savePreset() needs only the name. A refused name or a failed write leaves the window open with a
 * message, and each change of visibility resets the form.
 */
#include "editor/presets/PresetSaveWindow.h"

#include "afw_gui/ComponentProperties.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DropShadow.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "editor/lookandfeel/Fonts.h"

PresetSaveWindow::PresetSaveWindow (TorvelPresetManager& m)
    : manager (m)
{
    title.setText ("Save Preset", juce::dontSendNotification);
    title.setFont (getH1Font());
    title.setJustificationType (juce::Justification::topLeft);

    for (auto* toggle : { &effectMappingToggle, &pathAndCursorToggle })
    {
        toggle->getProperties().set (sPresetWindowToggleIdentifier, true);
        toggle->setClickingTogglesState (true);
        // Either toggle sends the combined state of both, so the manager's save type is replaced
        // as a whole.
        toggle->onClick = [this] { updateSaveType(); };
    }
    saveButton.getProperties().set (afw::gui::sBordersIdentifier, true);
    saveButton.getProperties().set (afw::gui::sActionButtonIdentifier, true);
    saveButton.setClickingTogglesState (false);
    cancelButton.getProperties().set (afw::gui::sBordersIdentifier, true);
    cancelButton.setClickingTogglesState (false);

    nameField.setMultiLine (false);
    nameField.setFont (getLabelsFont());
    nameField.setJustification (juce::Justification::centredLeft);
    nameField.setTextToShowWhenEmpty ("Preset Name", colors::mainControl.withAlpha (0.3f));
    // A new name is a new attempt: the last refusal no longer applies.
    nameField.onTextChange = [this] { message.setText ({}, juce::dontSendNotification); };

    message.setFont (getPresetLabelsSmall());
    message.setColour (juce::Label::textColourId, colors::sidebarOrange);
    message.setJustificationType (juce::Justification::centredLeft);
    message.setMinimumHorizontalScale (1.0f);

    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &title, &effectMappingToggle, &pathAndCursorToggle, &saveButton, &cancelButton, &nameField, &message })
        addAndMakeVisible (child);

    saveButton.onClick = [this]
    {
        // The window closes only after a successful save; otherwise the message and the typed name
        // remain for another try.
        if (savePreset())
            setVisible (false);
    };
    cancelButton.onClick = [this] { setVisible (false); };
    updateSaveType();
}

void PresetSaveWindow::updateSaveType()
{
    // The bits are combined with OR: path (2) and effects (4) give 6, and with both toggles off
    // the type is 0.
    manager.setSaveType ((effectMappingToggle.getToggleState() ? TorvelPresetManager::effectMapping : 0) |
                         (pathAndCursorToggle.getToggleState() ? TorvelPresetManager::pathAndCursor : 0));
}

bool PresetSaveWindow::savePreset()
{
    const auto name = nameField.getText();
    auto result = TorvelPresetManager::checkPresetName (name);
    // The name is checked first, so a refused name never reaches the manager and its own message
    // is the one shown.
    if (result.wasOk() && !manager.savePreset (name))
        result = juce::Result::fail ("The preset could not be written to the preset folder.");

    // A successful result has an empty message, so this also clears an earlier refusal.
    message.setText (result.getErrorMessage(), juce::dontSendNotification);
    return result.wasOk();
}

// Called on showing and on hiding alike, so nothing typed before a cancel survives to the next
// opening.
void PresetSaveWindow::visibilityChanged()
{
    nameField.setText (manager.getCurrentPreset().getPresetName().toString(), juce::dontSendNotification);
    message.setText ({}, juce::dontSendNotification);
    pathAndCursorToggle.setToggleState (true, juce::sendNotificationSync);
    effectMappingToggle.setToggleState (true, juce::sendNotificationSync);
    // A toggle that was already on sends no notification, so the save type is set here in any
    // case.
    updateSaveType();
}

void PresetSaveWindow::paint (juce::Graphics& g)
{
    juce::Path panel;
    // The margin of 20 leaves room for the shadow, whose radius of 15 and offset of 4 reach 19
    // pixels below the panel.
    panel.addRoundedRectangle (getLocalBounds().reduced (20).toFloat(), 4.0f);
    renderDropShadow (g, panel, juce::Colour (138, 8, 54).withAlpha (0.2f), 15, { 0, 4 });
    g.setColour (colors::whitePresets);
    g.fillPath (panel);
}

void PresetSaveWindow::resized()
{
    const auto s = getScaleFactor();
    const auto scaled = [s] (float v) { return (int)(v * s); };

    // The 20 is the unscaled panel margin from paint() and must match it; only the padding inside
    // the panel grows with the scale.
    const auto x = 20 + scaled (28), y = 20 + scaled (20);
    const auto w = juce::jmax (0, juce::jmax (0, getWidth() - 40) - 2 * scaled (28));
    // Clamped at zero, as a window not yet sized would give negative sizes. At scale 1 a window of
    // 400 by 300 gives content of 304 by 212 starting at (48, 40).
    const auto h = juce::jmax (0, juce::jmax (0, getHeight() - 40 - 2 * scaled (20)) - scaled (8));
    juce::Rectangle<int> content (x, y, w, h);

    title.setBounds (content.removeFromTop (scaled (20)));
    content.removeFromTop (scaled (20));
    nameField.setBounds (content.removeFromTop (scaled (36)));
    content.removeFromTop (scaled (20));
    auto toggles = content.removeFromTop (scaled (20));
    pathAndCursorToggle.setBounds (toggles.removeFromLeft ((int)(w * 0.5)));
    effectMappingToggle.setBounds (toggles);

    // The button row is taken from the bottom before the message gets all that is left, which is
    // 72 pixels in height in the same example.
    auto buttons = content.removeFromBottom (scaled (24));
    message.setBounds (content);
    // Taken from the right, so Cancel is outermost: it spans 280 to 352, and Save spans 198 to 270
    // after a gap of 10.
    cancelButton.setBounds (buttons.removeFromRight (scaled (72)));
    buttons.removeFromRight (scaled (10));
    saveButton.setBounds (buttons.removeFromRight (scaled (72)));
}
