#pragma once

#include "editor/shell/Scalable.h"
#include "presets/TorvelPresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The dialog that saves the current settings as a preset: a name and the kinds of content to store. A name the
// manager refuses, or a save that fails, keeps the dialog open with the reason; only a written preset closes it.
class PresetSaveWindow : public juce::Component, public Scalable
{
public:
    explicit PresetSaveWindow (TorvelPresetManager& manager);

    // Saves under the typed name; false, with the reason shown, when nothing was saved.
    bool savePreset();

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::TextEditor& getNameField() noexcept { return nameField; }
    juce::ToggleButton& getEffectMappingToggle() noexcept { return effectMappingToggle; }
    juce::ToggleButton& getPathAndCursorToggle() noexcept { return pathAndCursorToggle; }
    juce::ToggleButton& getSaveButton() noexcept { return saveButton; }
    juce::ToggleButton& getCancelButton() noexcept { return cancelButton; }
    juce::String getMessage() const { return message.getText(); }

private:
    void updateSaveType();

    TorvelPresetManager& manager;
    juce::Label title;
    juce::ToggleButton effectMappingToggle{ "Effect Mapping" };
    juce::ToggleButton pathAndCursorToggle{ "Path & Cursor" };
    juce::ToggleButton saveButton{ "Save" };
    juce::ToggleButton cancelButton{ "Cancel" };
    juce::TextEditor nameField;
    juce::Label message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSaveWindow)
};
