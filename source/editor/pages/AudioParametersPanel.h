#pragma once

#include "editor/controls/SectionControls.h"
#include "editor/displays/TorvelFilterAndFFTDisplay.h"
#include "editor/displays/TorvelVisualisation.h"
#include "editor/pages/Background.h"
#include "engine/Config.h"

#include "afw_gui/HoverGroupManager.h"
#include "afw_gui/ProcessorDescriptorGui.h"
#include "afw_synth/LadderFilterDescriptor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class EngineLink;
class ModulationFlow;
class RightClickManager;
class CrossoverSliderRepaintManager;
class DragSource;
class DragSourceManager;

// The Effects page of the advanced panel: the bitcrusher and distortion in the upper area, the peak bank and the two
// ladder filters in the lower one, each section's controls enabled by its on switch, a band slider per bitcrusher and
// distortion standing in for its low and high frequency sliders, and a numbered drag handle per modulatable control.
// Each area carries the displays of the other: hovering one area fades them in over the other while the graph switch
// is on. The displays only show: clicks pass through them to the controls beneath.
class AudioParametersPanel : public juce::Component
{
public:
    // The link and the flow must outlive the page.
    AudioParametersPanel (EngineLink& link, ModulationFlow& flow,
                          afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::General>& generalGui);
    ~AudioParametersPanel() override;

    class VisibilityManager;

    // The text of a band edge: 20 Hz to 22 kHz on a logarithmic scale.
    static juce::String bandEdgeText (double normalised);

    void paint (juce::Graphics& g) override;
    void resized() override;
    // The areas' pointer events (the panel listens to both): the displays follow the pointer as it moves.
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    // What the graph switch does: off fades both display groups out and keeps them out.
    void enableVisualisations (bool on);
    // Each display group follows whether the pointer is over (or dragging in) the other area.
    void updateVisualisationState();

    juce::Component fxArea, filterArea;
    SectionControls<TorvelConfiguration::Bitcrusher> bitcrusherGui;
    SectionControls<TorvelConfiguration::Distortion> distortionGui;
    SectionControls<TorvelConfiguration::Peaks> peaksGui;
    SectionControls<afw::synth::LadderFilterDescriptor> lowPassGui, highPassGui;
    juce::Slider bitcrusherCrossover, distortionCrossover;
    juce::Label bitcrusherLoLabel, bitcrusherHiLabel, distortionLoLabel, distortionHiLabel;
    juce::ToggleButton bitcrusherCrossoverIcon, distortionCrossoverIcon;
    afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::General>& generalGui;
    // The band slider shows while its group is hovered; otherwise only the band icon does.
    afw::gui::HoverGroupManager bitcrusherCrossoverGroup, distortionCrossoverGroup;
    TorvelVisualisation bitcrusherVisualisation, distortionVisualisation;
    TorvelFilterAndFFTDisplay filtersDisplay, peakDisplay;
    Background waveformBackdrop, filterBackdrop;
    // Declared after the displays they fade, so they go first.
    std::unique_ptr<VisibilityManager> filterDisplaysFade, waveformDisplaysFade;
    bool visualisationsOn = false;
    std::unique_ptr<DragSourceManager> dragSourceManager;
    // Numbered from 1 in the order of the modulation destinations; deleted first.
    juce::OwnedArray<DragSource> dragSources;

private:
    void setUpDisplays (const EngineLink& link);
    void layOutDisplays();

    // Applies a section's on switch to its controls and extras.
    void applySectionSwitch (juce::Button& onSwitch, std::vector<juce::Component*> controls,
                             std::vector<juce::Component*> extras);
    void setUpBand (juce::Slider& band, juce::Slider& low, juce::Slider& high);
    void setUpBandGroup (afw::gui::HoverGroupManager& group, juce::Component& icon, juce::Slider& band,
                         juce::Component& lo, juce::Component& hi, juce::Component& loHandle,
                         juce::Component& hiHandle);
    void listenForRightClicks (juce::Component& component);
    void applyNamesAndTooltips();

    // One section in its area from its top edge: the on switch on the header line, then rows of four items (a control
    // centred on a 36-pixel column, a slider's handle beside it); handle counts the handles placed so far.
    void layOutSection (juce::Rectangle<int> area, juce::Button& onSwitch, const std::vector<juce::Component*>& items,
                        juce::Component* prePost, int& handle, juce::Rectangle<int>& header);
    void layOutBand (juce::Rectangle<int> header, juce::Component& icon, juce::Component& lo, juce::Slider& band,
                     juce::Component& hi, int& handle);
    void layOutFilter (juce::Rectangle<int> area, int inset, int stripOffset,
                       SectionControls<afw::synth::LadderFilterDescriptor>& ladder, juce::Component& prePost,
                       int& handle);
    // Gives the five section titles one size: the heading size, or less where a title would not fit the part of its
    // switch left free (a band icon covers the right end of the bitcrusher's and the distortion's).
    void fitSectionTitles();
    // Places the control of a 36-pixel column and, for a slider, the next handle.
    void placeItem (juce::Rectangle<int> row, int columnX, juce::Component& item, int& handle);

    std::unique_ptr<RightClickManager> rightClickManager;
    std::vector<juce::Component::SafePointer<juce::Component>> rightClickSources;
    std::unique_ptr<CrossoverSliderRepaintManager> bitcrusherCrossoverRepaint, distortionCrossoverRepaint;
    // Set while a parameter moves a band: the band then writes nothing back.
    bool applyingParameters = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioParametersPanel)
};
