#pragma once

#include "editor/controls/SectionControls.h"
#include "editor/lookandfeel/MultiButton.h"
#include "editor/pages/TimelineView.h"
#include "engine/Config.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class EngineLink;

// The Path & Cursor page of the advanced panel: the cursor and magnet settings, drawing or recording a path, and the
// timeline with the playback settings. Keeps the shown controls consistent with the chosen mode.
class HexagonParametersPanel : public juce::Component, private juce::Timer
{
public:
    // The link must outlive the page.
    explicit HexagonParametersPanel (EngineLink& link);
    ~HexagonParametersPanel() override;

    // Enables playback and the timeline when there is a path to play.
    void canPressPlay (bool canPlay);

    void paint (juce::Graphics& g) override;
    void resized() override;

    SectionControls<TorvelConfiguration::Solvane> solvaneGui;
    SectionControls<TorvelConfiguration::Timeline> timelineGui;
    // The third cursor mode, "Repel": bound to no parameter; on when neither "attract" nor "select" is.
    juce::ToggleButton repelButton;

    juce::ToggleButton backwardsButton, forwardButton, pendulumButton;
    juce::ToggleButton deleteDrawnPathButton, deleteRecordingButton, cutRecordingButton;
    MultiButton magnetModeButtons, cursorModeButtons, drawToolButtons;
    juce::OwnedArray<juce::Label> sectionTitles;
    std::shared_ptr<TimelineView> timelineView;
    juce::Slider trimSlider;

    // Runs the repel check once, as the 2 Hz timer does.
    void timerCallback() override;

private:
    juce::Button& timelineButton (int index) const { return *timelineGui.buttons[index]; }
    juce::Slider& timelineSlider (int index) const { return *timelineGui.sliders[index]; }
    juce::Button& solvaneButton (int index) const { return *solvaneGui.buttons[index]; }
    juce::ComboBox& directionBox() const;

    void modeChanged();
    void updateEnablement();
    void syncChanged();
    void directionChanged();

    bool repelPending = false;
    // Set while the trim slider follows the trim parameters, so it does not write them back.
    bool followingTrim = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HexagonParametersPanel)
};
