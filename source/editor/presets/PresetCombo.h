#pragma once

#include "editor/presets/PresetSaveWindow.h"
#include "editor/presets/PresetWindow.h"
#include "presets/Preferences.h"

// The preset bar: the current preset's name and, while the pointer is over the bar, buttons for the previous and
// next preset, the browser, saving and the tooltip switch. A click on the bar itself opens or closes the browser.
// When a load finds nothing it can load, the bar names the preset that failed in place of the current one's name,
// until the next preset loads or a few seconds have passed.
class PresetCombo : public juce::Component,
                    public Scalable,
                    public PresetManager::PresetManagerListener,
                    private juce::Timer,
                    public juce::SettableTooltipClient
{
public:
    static const juce::String tooltipsEnabledKey;

    // The favourites are the browser's rows' business; the bar takes them so its creator hands every preset
    // service the same way.
    PresetCombo (PresetManager& manager, FavoritesManager& favorites, Preferences& preferences, PresetWindow& browser,
                 PresetSaveWindow& saveWindow);
    ~PresetCombo() override;

    void presetChanged (const PresetManager::Preset& preset) override;
    void presetListChanged() override {}
    void presetLoadFailed (const PresetManager::Preset& preset) override;

    void setIsChanged (bool changed);
    void openPresetWindow();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Follows the tooltip switch that other editors may change in the shared preferences, and ends a failure's
    // message when its time is up; 10 times a second.
    void timerCallback() override;

    // How long a failure's message stays when no preset loads meanwhile.
    static constexpr juce::uint32 failureShownMs = 4000;

    const PresetManager::Preset& getShownPreset() const noexcept { return shownPreset; }
    // What the bar draws: the shown preset's name, or the message of a failed load.
    juce::String getShownText() const;
    bool isShowingFailure() const noexcept { return failureMessage.isNotEmpty(); }
    bool isHovered() const noexcept { return hovered; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }
    juce::ToggleButton& getPreviousButton() noexcept { return previousButton; }
    juce::ToggleButton& getNextButton() noexcept { return nextButton; }
    juce::ToggleButton& getBrowserButton() noexcept { return browserButton; }
    juce::ToggleButton& getSaveButton() noexcept { return saveButton; }
    juce::ToggleButton& getTooltipButton() noexcept { return tooltipButton; }

private:
    bool readTooltipsEnabled() const;
    void updateHover();

    PresetManager::Preset shownPreset;
    PresetSaveWindow& saveWindow;
    PresetWindow& browser;
    PresetManager& manager;
    Preferences& preferences;
    juce::Font nameFont;
    bool changed = false;
    bool hovered = false;
    juce::String failureMessage;
    juce::uint32 failureShownAt = 0;
    juce::ToggleButton previousButton, nextButton, browserButton, saveButton, tooltipButton;
    juce::Rectangle<int> textArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCombo)
};
