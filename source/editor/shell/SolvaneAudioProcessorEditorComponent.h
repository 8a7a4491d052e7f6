#pragma once

#include "afw_gui/ScopedDefaultLookAndFeel.h"
#include "editor/blob/BlobRenderComponent.h"
#include "editor/controls/SectionControls.h"
#include "editor/hexagon/SolvaneComponent.h"
#include "editor/lookandfeel/DoraviriLookAndFeel.h"
#include "editor/lookandfeel/DrawableHolder.h"
#include "editor/modulation/AssignmentFlow.h"
#include "editor/modulation/MappingMatrixGui.h"
#include "editor/pages/AudioParametersPanel.h"
#include "editor/pages/HexagonParametersPanel.h"
#include "editor/shell/CustomToolTipWindow.h"
#include "editor/shell/EngineLink.h"
#include "editor/shell/HelpText.h"
#include "engine/Config.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PluginAudioProcessor;
class SolvaneAudioProcessorEditor;

// The whole interface in its design space: 800 x 800, widened to 1297 x 800 while the advanced panel (one of its two
// pages) is open. It owns the look-and-feel, the header controls, the pages, the hexagon and the blob, renders the
// background images once per layout or mode change, and is painted through the blob's OpenGL context.
//
// Members are built in declaration order and destroyed in reverse; the blob comes last so that it goes first.
class SolvaneAudioProcessorEditorComponent : public juce::Component,
                                             public juce::DragAndDropContainer,
                                             public juce::Timer
{
public:
    static constexpr int designWidth = 800;
    static constexpr int designHeight = 800;
    static constexpr int panelWidth = 497;
    static constexpr int openWidth = designWidth + panelWidth;

    SolvaneAudioProcessorEditorComponent (PluginAudioProcessor& processor, SolvaneAudioProcessorEditor& editor);
    ~SolvaneAudioProcessorEditorComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // 10 Hz: the path page's Play control and the advanced tooltips follow the hexagon and the preference.
    void timerCallback() override;

    // Renders the background images at the current size (they depend on drawActive and the size only).
    void makeBackgrounds();

    // The modulation flow's drags run in this container.
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details) override;
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails& details) override;

    bool drawActive = false;
    bool advancedPanelOpen = false;

private:
    // One of the page toggles changed (fromEffects: the Effects toggle). A toggle switched on switches the other off.
    void pageToggled (bool fromEffects);
    // The hexagon's draw mode: the backgrounds are rendered again only when it changes.
    void showDrawMode (bool drawMode);
    // Null for empty bounds, which leave the images as they were.
    juce::Image makeBackground() const;
    juce::Image makeOverBlobBackground (int panel) const;

public:
    // Stays on top of the pages and lets clicks through; the advanced panel's tooltip window lives in it.
    juce::Component tooltipArea;
    CustomToolTipWindow advancedTooltipWindow;
    DrawableHolder drawables;
    DoraviriLookAndFeel lookAndFeel;
    // The process default while this editor is open: pop-up menus and tooltip windows outside the tree use it.
    ScopedDefaultLookAndFeel defaultLookAndFeel{ lookAndFeel };
    // The one way from this editor to the engine.
    EngineLink link;
    // Built but never added to the window.
    HelpText helpText;
    SolvaneAudioProcessorEditor& editor;
    // The blob shows background and overBlob by reference: they are re-rendered into the same objects.
    juce::Image background, overBlobClosed, overBlobOpen, overBlob;
    SectionControls<TorvelConfiguration::General> generalGui;
    MappingMatrixGui mappingMatrixGui;
    // Between the effect page's handles and the hexagon's corners.
    AssignmentFlow modulationFlow;
    HexagonParametersPanel pathPage;
    AudioParametersPanel effectsPage;
    SolvaneComponent hexagon;
    Plugin::BlobRenderComponent blob;

private:
    // The page toggles' first report arrives while the editor is still being built; it lays itself out afterwards.
    bool built = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneAudioProcessorEditorComponent)
};
