#pragma once

#include "engine/Config.h"

#include "afw_gui/ButtonAttachment.h"
#include "afw_gui/HoverGroupManager.h"
#include "afw_gui/HoverManager.h"
#include "afw_gui/MeterComponent.h"
#include "afw_gui/ProcessorDescriptorGui.h"
#include "editor/hexagon/HexagonCoordinatesUtility.h"
#include "editor/hexagon/MagnetSurface.h"
#include "editor/hexagon/SolvaneSlider.h"
#include "editor/modulation/CornerState.h"
#include "editor/modulation/MappingMatrixGui.h"
#include "editor/modulation/ModulationPanels.h"
#include "editor/modulation/PanelOpenButton.h"
#include "editor/modulation/SolvaneCorner.h"
#include "editor/presets/PresetCombo.h"
#include "editor/shell/CustomToolTipWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class EngineLink;
class PathDrawingSurface;
class SolvaneProcessor;

// The main area of the editor: the hexagon with its macro sliders, magnet and drawing surfaces, corners, panels and
// the bottom-bar controls. It arbitrates the three ways the hexagon is used: magnet mode (the pointer pulls the axes
// through the engine), select mode (idle values and assignment panels) and draw mode (the drawn path), keeping the
// engine, the editor and its own children in step with the switches that choose them.
class SolvaneComponent : public juce::Component, public juce::Timer, private juce::ComponentListener
{
public:
    using SolvaneControls = afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::Solvane>;
    using TimelineControls = afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::Timeline>;
    using GeneralControls = afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::General>;
    using TorvelControls = afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::Torvel>;

    // designSpace: the editor's whole design area, where the tooltips are placed. repelButton: the path page's
    // "Repel", which the hexagon's own Repel toggle mirrors once the hexagon is in the editor. The link, the button
    // and the control sets must outlive the hexagon.
    SolvaneComponent (EngineLink& link, juce::Component& designSpace, juce::Button& repelButton,
                      SolvaneControls& solvaneGui, TimelineControls& timelineGui, GeneralControls& generalGui,
                      MappingMatrixGui& mappingMatrixGui);
    ~SolvaneComponent() override;

    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    // 10 Hz: tooltips, Play enablement, the magnet's cursor, the bypass view and the macros' "Active" style.
    void timerCallback() override;

    // True while the Path & Cursor page is open: the drawn and recorded paths are shown. Closing it picks the
    // magnet tool, which leaves draw mode.
    void displayPaths (bool shouldDisplay);
    bool arePathsDisplayed() const noexcept { return pathsDisplayed; }
    // Whether the current position (draw or record) has a path to play.
    bool canPressPlay() const;

    // The editor's hover and drag flow: `corner` is the number (1 to 7, 0 none) of the parameter's current source.
    void setAssignFlowState (CornerState state, int corner);
    // Opens modulation panel `index` (0 to 6); anything else does nothing.
    void openAssignmentWindow (int index);
    void modulationPanelOpened (int number);
    void modulationPanelClosed();

    // The magnet surface draws its own cursor only while the pointer (in this component's coordinates) is near no
    // other control: the bottom bar, the preset bar and its windows, an open modulation panel.
    void updateCursorAt (juce::Point<int> pointer);

    bool isSelectModeActive() const noexcept { return selectModeActive; }
    bool isDrawModeActive() const noexcept { return drawModeActive; }
    bool isPluginBypassed() const noexcept { return pluginBypassed; }

    // Told draw mode (on or off) at every mode update once the hexagon is in the editor: the editor's backgrounds
    // follow it.
    std::function<void (bool drawMode)> onDrawModeChanged;

    // Children, reachable for the editor's wiring and for inspection.
    juce::Component generalControlsLayer, selectControlsLayer;
    juce::ToggleButton playToggle;
    juce::ToggleButton attractToggle, repelToggle, magnetOnToggle, magnetOffToggle;
    MagnetSurface& getMagnetSurface() noexcept { return magnetSurface; }
    PresetCombo& getPresetCombo() noexcept { return presetCombo; }
    MeterComponent& getInputMeter() noexcept { return inputMeter; }
    MeterComponent& getOutputMeter() noexcept { return outputMeter; }
    SolvaneSlider& getSlider (int axis) const { return *sliders[axis]; }
    SolvaneCorner& getCorner (int index) const { return *corners[index]; }
    PanelOpenButton& getPanelOpenButton (int index) const { return *panelOpenButtons[index]; }
    ModulationPanel& getModulationPanel (int index) const { return *modulationPanels.getPanel (index + 1); }
    ModulationPanels& getModulationPanels() noexcept { return modulationPanels; }
    PresetWindow& getPresetWindow() noexcept { return presetWindow; }
    const std::shared_ptr<PathDrawingSurface>& getDrawingSurface() const noexcept { return drawingSurface; }

private:
    void setupMagnetSurface();
    void setupDrawingSurface();
    void setupGeneralControls();
    void updateMode();
    void showDrawModeInEditor();
    void updateSelectControls();
    void setMagnetSurfaceVisibility();
    // The path plays while Play is on and the position has a path; with nothing to play the cursor drives.
    void updatePlaying();
    void setIsPlaying (bool isPlaying);
    void setPluginBypassed();
    void updateActiveMacros();
    void selectFromAttractAndRepel();
    // The preset browser was shown or hidden: every modulation panel closes.
    void componentVisibilityChanged (juce::Component& component) override;

    juce::Button& solvaneButton (int index) const { return *solvaneGui.buttons[index]; }
    juce::Button& timelineButton (int index) const { return *timelineGui.buttons[index]; }

    std::shared_ptr<PathDrawingSurface> drawingSurface;
    // The path page's own reaction to the Record / Draw switch, run before ours and given back when we go.
    std::function<void()> drawCallbackBefore;
    MappingMatrixGui& mappingMatrixGui;
    EngineLink& link;
    juce::AudioProcessorValueTreeState& parameterState;

    bool magnetToolSelected = false;
    bool inSelectMode = false;
    bool selectModeActive = false;
    bool drawModeActive = false;
    bool pathPlaying = false;
    bool inDrawMode = false;
    bool pathsDisplayed = false;
    bool configurationDisplayed = false;

    std::shared_ptr<HexagonCoordinatesUtility> coordinates;
    SolvaneControls& solvaneGui;
    TimelineControls& timelineGui;
    GeneralControls& generalGui;
    TorvelControls torvelGui;
    juce::OwnedArray<SolvaneSlider> sliders;
    afw::gui::HoverManager hoverManager;
    std::unique_ptr<afw::gui::ButtonAttachment> playAttachment;
    juce::Button& repelButton;
    SolvaneProcessor* engine;
    MeterComponent inputMeter, outputMeter;
    std::unique_ptr<afw::gui::ButtonAttachment> magnetOnAttachment, magnetOffAttachment;
    afw::gui::HoverGroupManager hoverGroup;
    PresetSaveWindow presetSaveWindow;
    PresetWindow presetWindow;
    PresetCombo presetCombo;
    CustomToolTipWindow tooltipWindow;
    MagnetSurface magnetSurface;
    ModulationPanels modulationPanels;
    juce::OwnedArray<SolvaneCorner> corners;
    juce::OwnedArray<PanelOpenButton> panelOpenButtons;
    std::unique_ptr<juce::Drawable> panelOpenImageOff, panelOpenImageOn;
    bool flowIdle = true;
    bool recordingWasShown = false;
    bool pluginBypassed = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SolvaneComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneComponent)
};
