/*
 * Assembles the effect controls in two areas, bitcrusher and distortion above, peaks and filters
 * below, and adds modulation handles, band sliders, section switches and displays. The constructor
 * creates the handles in destination order, and resized gives them out in that same order through
 * one running counter, so the two must be changed together. A section's on switch enables its
 * controls, and the pointer's area decides which displays fade in. Band sliders and parameter
 * sliders update each other through callbacks guarded by applyingParameters. The destructor
 * removes the listeners before the objects they point to go.
 */
#include "editor/pages/AudioParametersPanel.h"

#include "afw_gui/ComponentProperties.h"
#include "editor/displays/FilterResponses.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DoraviriLookAndFeel.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "editor/lookandfeel/Fonts.h"
#include "editor/lookandfeel/Icon.h"
#include "editor/lookandfeel/Tooltips.h"
#include "editor/modulation/DragSource.h"
#include "editor/modulation/DragSourceManager.h"
#include "editor/modulation/RightClickManager.h"
#include "editor/pages/CrossoverSliderRepaintManager.h"
#include "editor/pages/EffectsPageLayout.h"
#include "editor/pages/VisibilityManager.h"
#include "editor/shell/EngineLink.h"

#include <cmath>
#include <tuple>

namespace
{
// Leaves a section's on switch out of the controls it enables; a switch that disabled itself could
// not be clicked on again.
std::vector<juce::Component*> allBut (const std::vector<juce::Component*>& controls, const juce::Component* left)
{
    std::vector<juce::Component*> result;
    for (auto* control : controls)
        if (control != left)
            result.push_back (control);
    return result;
}

} // namespace

AudioParametersPanel::AudioParametersPanel (
    EngineLink& link, ModulationFlow& flow,
    afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::General>& general)
    : bitcrusherGui (link.getConfiguration().bitcrusher, link.getState(), &fxArea, {})
    , distortionGui (link.getConfiguration().distortion, link.getState(), &fxArea, {})
    , peaksGui (link.getConfiguration().peaks, link.getState(), &filterArea, {})
    , lowPassGui (link.getConfiguration().hiCut, link.getState(), &filterArea, {})
    , highPassGui (link.getConfiguration().lowCut, link.getState(), &filterArea, {})
    , generalGui (general)
    , bitcrusherVisualisation ("Bitcrush", link.getCrusherInputTap(), link.getCrusherOutputTap())
    , distortionVisualisation ("Distortion", link.getDriveInputTap(), link.getDriveOutputTap())
    , filtersDisplay (link.getFilterAnalyser(), "LP/HP Filters")
    , peakDisplay (link.getPeakAnalyser(), "Peak Filter")
    , filterDisplaysFade (std::make_unique<VisibilityManager>())
    , waveformDisplaysFade (std::make_unique<VisibilityManager>())
    , dragSourceManager (std::make_unique<DragSourceManager> (*this))
    , rightClickManager (std::make_unique<RightClickManager> (flow))
{
    setOpaque (false);
    addAndMakeVisible (fxArea);
    addAndMakeVisible (filterArea);
    fxArea.addAndMakeVisible (bitcrusherCrossoverIcon);
    fxArea.addAndMakeVisible (distortionCrossoverIcon);
    // These three belong to the general controls; adding them here moves them into the filter
    // area, beside the sections they serve.
    for (auto* button : { generalGui.buttons[general::peakPre], generalGui.buttons[general::lppre],
                          generalGui.buttons[general::hppre] })
        filterArea.addAndMakeVisible (button);

    auto& bitSliders = bitcrusherGui.sliders;
    auto& distSliders = distortionGui.sliders;
    // The panel's own band slider takes the place of the two edge sliders, which setUpBand moves
    // into it.
    setUpBand (bitcrusherCrossover, *bitSliders[bitcrusher::bitLoFreq], *bitSliders[bitcrusher::bitHiFreq]);
    setUpBand (distortionCrossover, *distSliders[distortion::distLoFreq], *distSliders[distortion::distHiFreq]);
    bitcrusherCrossoverRepaint = std::make_unique<CrossoverSliderRepaintManager> (bitcrusherCrossover);
    distortionCrossoverRepaint = std::make_unique<CrossoverSliderRepaintManager> (distortionCrossover);

    for (auto* label : { &bitcrusherLoLabel, &bitcrusherHiLabel, &distortionLoLabel, &distortionHiLabel })
    {
        fxArea.addAndMakeVisible (label);
        label->setText (label == &bitcrusherLoLabel || label == &distortionLoLabel ? "Lo" : "Hi",
                        juce::sendNotification);
        label->setColour (juce::Label::textColourId, colors::sidebarAccent);
        label->setJustificationType (juce::Justification::centred);
    }

    applyNamesAndTooltips();
    setUpDisplays (link);

    // The handles, in the order of the modulation destinations.
    const auto addHandle = [&] (juce::Component& area, juce::Component& control, bool band)
    {
        // Handles are numbered from 1 by creation order: the argument is the count before this one
        // is added, plus one. A control inserted in the middle shifts the number of every later
        // handle.
        auto* handle =
            dragSources.add (new DragSource (flow, dragSources.size() + 1, &control, *dragSourceManager, band));
        handle->setAlwaysOnTop (true);
        area.addChildComponent (handle);
        // The Lo and Hi labels are not registered for right clicks, so their handles are; a knob
        // is registered itself further down.
        if (band)
            listenForRightClicks (*handle);
    };
    // The knobs before the band edges come first, then the two edges, whose handles sit on the Lo
    // and Hi labels instead of on sliders. This relies on bitLoFreq being the first slider after
    // the knobs.
    for (int i = 0; i < bitcrusher::bitLoFreq; ++i)
        addHandle (fxArea, *bitSliders[i], false);
    addHandle (fxArea, bitcrusherLoLabel, true);
    addHandle (fxArea, bitcrusherHiLabel, true);
    for (int i = 0; i < distortion::distLoFreq; ++i)
        addHandle (fxArea, *distSliders[i], false);
    addHandle (fxArea, distortionLoLabel, true);
    addHandle (fxArea, distortionHiLabel, true);
    for (auto* slider : peaksGui.sliders)
        addHandle (filterArea, *slider, false);
    for (auto* slider : highPassGui.sliders)
        addHandle (filterArea, *slider, false);
    for (auto* slider : lowPassGui.sliders)
        addHandle (filterArea, *slider, false);

    // Counting from 0, the Lo handle's index equals the number of knobs before it.
    setUpBandGroup (bitcrusherCrossoverGroup, bitcrusherCrossoverIcon, bitcrusherCrossover, bitcrusherLoLabel,
                    bitcrusherHiLabel, *dragSources[bitcrusher::bitLoFreq], *dragSources[bitcrusher::bitLoFreq + 1]);
    // Skips the crusher's knobs, its two band handles and the distortion's knobs. With 4 and 7
    // knobs, as resized places them, this is 4 + 2 + 7 = 13, so Lo is 13 and Hi is 14.
    const auto distortionBand = bitcrusher::bitLoFreq + 2 + distortion::distLoFreq;
    setUpBandGroup (distortionCrossoverGroup, distortionCrossoverIcon, distortionCrossover, distortionLoLabel,
                    distortionHiLabel, *dragSources[distortionBand], *dragSources[distortionBand + 1]);

    for (auto* set : { &bitcrusherGui.sliders, &distortionGui.sliders, &lowPassGui.sliders, &highPassGui.sliders,
                       &peaksGui.sliders })
        for (auto* slider : *set)
            listenForRightClicks (*slider);

    for (auto* onSwitch : { bitcrusherGui.buttons[0], distortionGui.buttons[0], peaksGui.buttons[0],
                            lowPassGui.buttons[0], highPassGui.buttons[0] })
        onSwitch->getProperties().set (afw::gui::sTitleIdentifier, true);

    // Every change of an on switch (click, automation, preset) and once now, so a section that is off opens
    // disabled.
    const juce::Component::SafePointer<AudioParametersPanel> safeThis (this);
    const auto bind = [safeThis] (juce::Button& onSwitch, std::vector<juce::Component*> controls,
                                  std::vector<juce::Component*> extras)
    {
        auto* button = &onSwitch;
        // The lambda keeps its own copies of both lists, since the locals they came from end with
        // the constructor. A click that arrives after the panel is gone finds a null pointer and
        // does nothing.
        onSwitch.onClick = [safeThis, button, controls, extras]
        {
            if (safeThis != nullptr)
                safeThis->applySectionSwitch (*button, controls, extras);
        };
        safeThis->applySectionSwitch (onSwitch, controls, extras);
    };
    // The band slider is made by this panel, not by the section's control set, so it is added by
    // hand.
    auto bitControls = allBut (bitcrusherGui.components, bitcrusherGui.buttons[0]);
    bitControls.push_back (&bitcrusherCrossover);
    auto distControls = allBut (distortionGui.components, distortionGui.buttons[0]);
    distControls.push_back (&distortionCrossover);
    // The icon goes with the extras, and its enabled state tells the band's hover group whether it
    // may open.
    bind (*bitcrusherGui.buttons[0], bitControls, { &bitcrusherCrossoverIcon });
    bind (*distortionGui.buttons[0], distControls, { &distortionCrossoverIcon });
    bind (*peaksGui.buttons[0], allBut (peaksGui.components, peaksGui.buttons[0]),
          { generalGui.buttons[general::peakPre] });
    bind (*lowPassGui.buttons[0], allBut (lowPassGui.components, lowPassGui.buttons[0]),
          { generalGui.buttons[general::lppre] });
    bind (*highPassGui.buttons[0], allBut (highPassGui.components, highPassGui.buttons[0]),
          { generalGui.buttons[general::hppre] });

    // Registered with nested children, so the panel's mouse handlers also run when the pointer is
    // over a knob inside an area.
    for (auto* area : { &fxArea, &filterArea })
        area->addMouseListener (this, true);
}

// Puts each group of displays over the area it does not describe: the waveforms of the two effects
// go in the filter area, the filter curves in the effects area. The controls being used stay
// uncovered while their result shows on the other half.
void AudioParametersPanel::setUpDisplays (const EngineLink& link)
{
    for (auto* view : { &bitcrusherVisualisation, &distortionVisualisation })
    {
        view->getBeforeView().colour = colors::mainControl.withAlpha (0.15f);
        view->getAfterView().colour = colors::sidebarOrange;
        view->setAlwaysOnTop (true);
        // The views lie above the controls, so clicks must pass through them.
        view->setInterceptsMouseClicks (false, false);
        filterArea.addChildComponent (view);
        waveformDisplaysFade->addComponent (view);
    }
    for (auto* display : { &filtersDisplay, &peakDisplay })
    {
        auto& curve = display->getFilterVisualiser();
        curve.colour = colors::sidebarOrange;
        curve.stroke = juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        display->getAnalyserDisplay().colour = colors::mainControl.withAlpha (0.15f);
        display->setAlwaysOnTop (true);
        display->setInterceptsMouseClicks (false, false);
        fxArea.addChildComponent (display);
        filterDisplaysFade->addComponent (display);
    }
    filtersDisplay.getFilterVisualiser().responseProvider = FilterResponses::ladders (link);
    peakDisplay.getFilterVisualiser().responseProvider = FilterResponses::peaks (link);

    // Each backdrop sits right behind its group, above every control of the area.
    for (auto [backdrop, area, front, fade] :
         { std::tuple (&filterBackdrop, &fxArea, static_cast<juce::Component*> (&filtersDisplay),
                       filterDisplaysFade.get()),
           std::tuple (&waveformBackdrop, &filterArea, static_cast<juce::Component*> (&bitcrusherVisualisation),
                       waveformDisplaysFade.get()) })
    {
        backdrop->setAlwaysOnTop (true);
        backdrop->setInterceptsMouseClicks (false, false);
        area->addChildComponent (backdrop);
        // front is the view of its group that was added first, hence the lowest, so the backdrop
        // ends up behind both views.
        backdrop->toBehind (front);
        fade->addComponent (backdrop);
        fade->setVisible (false, true);
    }

    auto* graphSwitch = generalGui.nonAudioButtons[general::visualisations];
    fxArea.addAndMakeVisible (graphSwitch);
    setIcons (*graphSwitch, { Icon::graphsDefault, Icon::graphsOn, Icon::graphsHover });
    graphSwitch->onClick = [this, graphSwitch] { enableVisualisations (graphSwitch->getToggleState()); };
    // Applied once by hand, so the switch's state at opening counts before its first click.
    enableVisualisations (graphSwitch->getToggleState());
}

void AudioParametersPanel::enableVisualisations (bool on)
{
    visualisationsOn = on;
    waveformDisplaysFade->enableVisibility (on);
    filterDisplaysFade->enableVisibility (on);
}

void AudioParametersPanel::mouseEnter (const juce::MouseEvent&)
{
    updateVisualisationState();
}

void AudioParametersPanel::mouseExit (const juce::MouseEvent&)
{
    updateVisualisationState();
}

void AudioParametersPanel::mouseMove (const juce::MouseEvent&)
{
    updateVisualisationState();
}

void AudioParametersPanel::mouseDrag (const juce::MouseEvent&)
{
    updateVisualisationState();
}

// Looks up where the pointer is on every event instead of trusting enter or exit, because those
// also arrive for nested controls. Being over the filters shows the curves above, being over the
// effects shows the waveforms below. A drag that began inside an area counts as being in it, so
// the display stays while a knob is turned.
void AudioParametersPanel::updateVisualisationState()
{
    // A disabled fade ignores the change.
    filterDisplaysFade->setVisible (filterArea.isMouseOverOrDragging (true), false);
    waveformDisplaysFade->setVisible (fxArea.isMouseOverOrDragging (true), false);
}

void AudioParametersPanel::layOutDisplays()
{
    generalGui.nonAudioButtons[general::visualisations]->setBounds (432, 16, 36, 24);
    const auto w = juce::jmax (getWidth(), 56);
    const auto fits = [] (int size) { return juce::jmax (size, 0); };

    auto h = juce::jmax (fxArea.getHeight(), 56);
    // Splits the height into two stacked views. For h = 300, a is 130: the peak view spans 28 to
    // 154 and the filter view 166 to 289, a gap of 12. The backdrop is 17 taller than the area,
    // which clips it.
    const auto a = juce::jmin (static_cast<int> (static_cast<float> (h - 39) * 0.5f), h - 39);
    filterBackdrop.setBounds (0, 0, w, h + 17);
    peakDisplay.setBounds (28, 28, fits (w - 56), fits (a - 4));
    filtersDisplay.setBounds (28, a + 36, fits (w - 56), fits (h - 39 - a - 8));

    h = juce::jmax (filterArea.getHeight(), 56);
    // For h = 300, b is 122: the crusher view spans 28 to 142 and the distortion view 154 to 272,
    // which leaves the same gap of 12 and a bottom margin of 28.
    const auto b = static_cast<int> (static_cast<float> (h - 56) * 0.5f);
    waveformBackdrop.setBounds (2, 2, fits (w - 4), fits (h - 4));
    bitcrusherVisualisation.setBounds (28, 28, fits (w - 56), fits (h - 56 - b - 8));
    distortionVisualisation.setBounds (28, h - b - 24, fits (w - 56), fits (b - 4));
}

AudioParametersPanel::~AudioParametersPanel()
{
    for (auto* area : { &fxArea, &filterArea })
        area->removeMouseListener (this);
    // The handles were given dragSourceManager and their controls, so they go first. Band handles
    // are also in rightClickSources, where the null check below skips the deleted ones.
    dragSources.clear();
    // Components keep plain pointers to their mouse listeners, so the manager must be taken off
    // before it is destroyed.
    for (auto& source : rightClickSources)
        if (source != nullptr)
            source->removeMouseListener (rightClickManager.get());
}

// Remembers the component so the destructor can unregister the manager; a listener added directly
// would be missed.
void AudioParametersPanel::listenForRightClicks (juce::Component& component)
{
    component.addMouseListener (rightClickManager.get(), true);
    rightClickSources.emplace_back (&component);
}

void AudioParametersPanel::applySectionSwitch (juce::Button& onSwitch, std::vector<juce::Component*> controls,
                                               std::vector<juce::Component*> extras)
{
    const auto on = onSwitch.getToggleState();
    for (auto* control : controls)
        control->setEnabled (on);
    for (auto* extra : extras)
        extra->setEnabled (on);
}

juce::String AudioParametersPanel::bandEdgeText (double normalised)
{
    // Maps 0 to 1 exponentially onto 20 Hz to 22 kHz, so equal steps of the slider are equal
    // frequency ratios. 0 gives "20 hz", 0.5 gives 20 * sqrt (1100), shown as "663 hz", 0.75 gives
    // "3.8 khz" and 1 gives "22 khz". Input outside the range is clamped.
    const auto hz = 20.0 * std::pow (1100.0, juce::jlimit (0.0, 1.0, normalised));
    if (hz < 1000.0)
        return juce::String::formatted ("%.0f hz", hz);
    if (hz < 20000.0)
        return juce::String::formatted ("%.1f khz", hz / 1000.0);
    return juce::String::formatted ("%.0f khz", hz / 1000.0);
}

// Ties a slider with two thumbs to the two parameter sliders of a band. All three use the same 0
// to 1 values, since they are copied across unconverted. Moving the band sets both edges; moving
// an edge sets the matching thumb.
void AudioParametersPanel::setUpBand (juce::Slider& band, juce::Slider& low, juce::Slider& high)
{
    fxArea.addAndMakeVisible (band);
    band.setName ("Spectral focus");
    band.getProperties().set (sCrossoverIdentifier, true);
    band.setSliderStyle (juce::Slider::TwoValueHorizontal);
    band.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    band.setRange (0.0, 1.0);
    band.setMinAndMaxValues (low.getValue(), high.getValue(), juce::sendNotification);
    band.textFromValueFunction = [] (double value) { return bandEdgeText (value); };
    band.setPopupDisplayEnabled (true, true, this, 2000);

    auto* lowSlider = &low;
    auto* highSlider = &high;
    band.onValueChange = [this, &band, lowSlider, highSlider]
    {
        // A parameter that moved the band (possibly clamped) is never rewritten by it.
        if (applyingParameters)
            return;
        lowSlider->setValue (band.getMinValue(), juce::sendNotificationAsync);
        highSlider->setValue (band.getMaxValue(), juce::sendNotificationAsync);
    };
    low.onValueChange = [this, &band, lowSlider]
    {
        // The flag is set just for this call, so the band's change must be reported synchronously:
        // an asynchronous one would arrive after the flag is back to false and write the edge
        // again.
        const juce::ScopedValueSetter<bool> applying (applyingParameters, true);
        // The last argument keeps this thumb from pushing the other. If the low edge goes to 0.7
        // while the high one is at 0.5, the thumb stops at 0.5 and the parameter keeps 0.7.
        band.setMinValue (lowSlider->getValue(), juce::sendNotificationSync, false);
    };
    high.onValueChange = [this, &band, highSlider]
    {
        const juce::ScopedValueSetter<bool> applying (applyingParameters, true);
        band.setMaxValue (highSlider->getValue(), juce::sendNotificationSync, false);
    };

    // As children of the band, the edge sliders can appear only while the band does.
    band.addChildComponent (low);
    band.addChildComponent (high);
}

// Makes the icon, band, labels and handles one hover group. At rest only the icon shows; hovering
// the group of an enabled section opens the rest.
void AudioParametersPanel::setUpBandGroup (afw::gui::HoverGroupManager& group, juce::Component& icon,
                                           juce::Slider& band, juce::Component& lo, juce::Component& hi,
                                           juce::Component& loHandle, juce::Component& hiHandle)
{
    for (auto* member : { &icon, static_cast<juce::Component*> (&band), &lo, &hi, &loHandle, &hiHandle })
        group.addComponent (member);

    // A label shows until its handle takes its place.
    for (auto* label : { &lo, &hi })
        label->getProperties().set (afw::gui::sShouldBeDisplayedIdentifier, true);
    band.setVisible (false);
    lo.setVisible (false);
    hi.setVisible (false);

    // A section that is off shows its band icon only (the icon is enabled with its section).
    auto* iconPointer = &icon;
    group.onHoverChanged = [iconPointer, &band, &lo, &hi, &loHandle, &hiHandle] (bool hovered)
    {
        const auto shown = hovered && iconPointer->isEnabled();
        // The property is read at each call, so a label and its handle can change places between
        // hovers by swapping it.
        const auto wanted = [shown] (juce::Component& c)
        { return shown && static_cast<bool> (c.getProperties()[afw::gui::sShouldBeDisplayedIdentifier]); };
        band.setVisible (shown);
        lo.setVisible (wanted (lo));
        hi.setVisible (wanted (hi));
        loHandle.setVisible (wanted (loHandle));
        hiHandle.setVisible (wanted (hiHandle));
    };
}

void AudioParametersPanel::paint (juce::Graphics& g)
{
    // Faint rules between the filter halves and between the areas, and links from the feedback, adaptive-Q and
    // invert switches to the knobs they change.
    using namespace effectspagelayout;
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    g.setColour (colors::greyLinesColor.withAlpha (0.15f));
    // The lower limit keeps the rule from ending above its start in a very short panel; the
    // horizontal rule is guarded in the same way.
    g.drawVerticalLine (filterArea.getX() + filterArea.getWidth() / 2, filterRuleTop,
                        juce::jmax (filterRuleTop, h - filterRuleBottomInset));
    g.drawHorizontalLine (effectsAreaHeight, areaRuleInset, juce::jmax (areaRuleInset, w - areaRuleInset));
    for (const auto& link : links)
        g.drawHorizontalLine (link.y, link.from, link.to);

    // Drawn last, over the rules, but below the child components, which paint after this.
    dragSourceManager->drawDashedBox (g);
}

// Centres an 86-pixel item on a 36-pixel column: it starts 25 to the left, and 25 + 36 + 25 = 86.
// Only sliders take a handle; a switch in the list leaves the counter alone, as the constructor
// made no handle for it. The handle goes to the upper right, 7 above the row.
void AudioParametersPanel::placeItem (juce::Rectangle<int> row, int columnX, juce::Component& item, int& handle)
{
    item.setBounds (columnX - 25, row.getY(), 86, row.getHeight());
    if (dynamic_cast<juce::Slider*> (&item) != nullptr && handle < dragSources.size())
        dragSources[handle++]->setBounds (columnX + 38, row.getY() - 7, DragSource::size, DragSource::size);
}

// Lays out a title row and then the items, four to a row. It works on its own copy of area, so the
// caller's rectangle does not move, and returns the title row in header for layOutBand.
void AudioParametersPanel::layOutSection (juce::Rectangle<int> area, juce::Button& onSwitch,
                                          const std::vector<juce::Component*>& items, juce::Component* prePost,
                                          int& handle, juce::Rectangle<int>& header)
{
    header = area.removeFromTop (20);
    onSwitch.setBounds (header.getX() + 22, header.getY(), juce::jmin (juce::jmax (header.getWidth() - 22, 0), 120),
                        20);
    onSwitch.getProperties().set (afw::gui::sTitleIdentifier, true);
    const auto right = header.getRight() - onSwitch.getRight();

    if (prePost != nullptr)
    {
        // With a header 500 wide, the switch ends at 142 and right is 358, so the 76-wide button
        // starts at 391 and ends 33 before the header's end. When less than 76 is free, the button
        // keeps its width and is centred on the free part.
        const auto u = juce::jmax (right, 33);
        const auto m = juce::jmin (u - 33, 76);
        prePost->setBounds (onSwitch.getRight() + u - 33 - m - (76 - m) / 2, header.getY() - 2, 76, 24);
    }

    juce::Rectangle<int> strip;
    for (size_t i = 0; i < items.size(); ++i)
    {
        // Each row is a gap of 20 plus a height of 60, so item 4, counted from 0, starts a second
        // row 80 below the first. Columns start 50 in and repeat every 36 + 80 = 116 pixels: 50,
        // 166, 282, 398.
        if (i % 4 == 0)
        {
            area.removeFromTop (20);
            const auto row = area.removeFromTop (60);
            strip = row.withTrimmedLeft (50);
        }
        const auto column = strip.removeFromLeft (36);
        strip.removeFromLeft (80);
        placeItem (column, column.getX(), *items[i], handle);
    }
}

void AudioParametersPanel::layOutBand (juce::Rectangle<int> header, juce::Component& icon, juce::Component& lo,
                                       juce::Slider& band, juce::Component& hi, int& handle)
{
    // Narrower headers cut the widths, never below nothing.
    const auto clip = [header] (juce::Rectangle<int> r) { return r.getIntersection (header.expanded (0, 2)); };
    // The icon is 24 high and starts 2 above the 20-high header, which is why clip allows 2 more
    // pixels above and below. Lo, band and Hi follow one another without gaps at 170, 211 and 339.
    icon.setBounds (clip ({ header.getX() + 134, header.getY() - 2, 24, 24 }));
    lo.setBounds (clip ({ header.getX() + 170, header.getY(), 41, 20 }));
    band.setBounds (clip ({ header.getX() + 211, header.getY(), 128, 20 }));
    hi.setBounds (clip ({ header.getX() + 339, header.getY(), 41, 20 }));
    for (auto* label : { &lo, &hi })
        if (handle < dragSources.size())
            dragSources[handle++]->setBounds (label->getBounds());
}

void AudioParametersPanel::layOutFilter (juce::Rectangle<int> area, int inset, int stripOffset,
                                         SectionControls<afw::synth::LadderFilterDescriptor>& ladder,
                                         juce::Component& prePost, int& handle)
{
    const auto header = area.removeFromTop (20);
    auto& onSwitch = *ladder.buttons[0];
    onSwitch.setBounds (header.getX() + inset, header.getY(),
                        juce::jmax (0, juce::jmin (header.getWidth() - inset, 96)), 20);
    onSwitch.getProperties().set (afw::gui::sTitleIdentifier, true);
    // The button wants a gap of 28 plus its width of 76, 104 in all. When less is left, it moves
    // back by half the shortfall: with 84 left, d is 10 and the gap becomes 18.
    const auto right = juce::jmax (header.getRight() - onSwitch.getRight(), 28);
    const auto d = right >= 104 ? 0 : (104 - right) / 2;
    prePost.setBounds (onSwitch.getRight() + 28 - d, header.getY() - 2, 76, 24);

    area.removeFromTop (20);
    auto strip = area.removeFromTop (60).withTrimmedLeft (stripOffset);
    // Slider 0 is the cutoff, slider 1 the resonance. The slope box sits under the cutoff and
    // overlaps it by 4 pixels.
    auto& cutoff = *ladder.sliders[0];
    auto column = strip.removeFromLeft (36);
    strip.removeFromLeft (80);
    placeItem (column, column.getX(), cutoff, handle);
    if (ladder.comboBoxes.size() > 0)
        ladder.comboBoxes[0]->setBounds (cutoff.getX(), cutoff.getBottom() - 4, cutoff.getWidth(), 30);
    column = strip.removeFromLeft (36);
    placeItem (column, column.getX(), *ladder.sliders[1], handle);
}

void AudioParametersPanel::resized()
{
    for (auto* source : dragSources)
        source->updateVisibility();

    // The effects area has a fixed height and the filter area takes the rest; a panel no taller
    // than that leaves the filter area empty.
    const auto t = juce::jmin (getHeight(), effectspagelayout::effectsAreaHeight);
    fxArea.setBounds (0, 0, getWidth(), t);
    filterArea.setBounds (0, t, getWidth(), getHeight() - t);
    layOutDisplays();

    // One counter runs through all calls below, so their order must follow the constructor:
    // crusher, its band, distortion, its band, peaks, high pass, low pass.
    int handle = 0;
    juce::Rectangle<int> header;
    const auto fx = fxArea.getLocalBounds();
    layOutSection (
        fx.withTrimmedTop (28), *bitcrusherGui.buttons[0],
        { bitcrusherGui.sliders[0], bitcrusherGui.sliders[1], bitcrusherGui.sliders[2], bitcrusherGui.sliders[3] },
        nullptr, handle, header);
    layOutBand (header, bitcrusherCrossoverIcon, bitcrusherLoLabel, bitcrusherCrossover, bitcrusherHiLabel, handle);

    auto& dist = distortionGui;
    // The feedback switch opens the second row of four and takes no handle, so sliders 4 to 6 get
    // the next three.
    layOutSection (fx.withTrimmedTop (164), *dist.buttons[0],
                   { dist.sliders[0], dist.sliders[1], dist.sliders[2], dist.sliders[3],
                     dist.buttons[distortion::feedbackOn], dist.sliders[4], dist.sliders[5], dist.sliders[6] },
                   nullptr, handle, header);
    layOutBand (header, distortionCrossoverIcon, distortionLoLabel, distortionCrossover, distortionHiLabel, handle);

    auto lower = filterArea.getLocalBounds().withTrimmedTop (32);
    const std::vector<juce::Component*> peakItems{ peaksGui.sliders[0],
                                                   peaksGui.sliders[1],
                                                   peaksGui.sliders[2],
                                                   peaksGui.sliders[3],
                                                   peaksGui.buttons[peaks::adaptiveQ],
                                                   peaksGui.sliders[4],
                                                   peaksGui.sliders[5],
                                                   peaksGui.buttons[peaks::invertContrast] };
    layOutSection (lower, *peaksGui.buttons[0], peakItems, generalGui.buttons[general::peakPre], handle, header);
    // Header, two rows with their gaps and the closing gap.
    lower.removeFromTop (20 + 2 * (20 + 60) + 38);

    // An odd pixel goes to the right half; paint draws its vertical rule at the same division.
    auto left = lower.removeFromLeft (lower.getWidth() / 2);
    layOutFilter (left, 22, 50, highPassGui, *generalGui.buttons[general::hppre], handle);
    layOutFilter (lower, 12, 40, lowPassGui, *generalGui.buttons[general::lppre], handle);
    // Comes last, because it measures the final bounds of the switches and icons.
    fitSectionTitles();
}

// Gives the five titles one common text height, the smallest that any of them needs; hence two
// loops, one to find it and one to store it.
void AudioParametersPanel::fitSectionTitles()
{
    constexpr int gapBeforeIcon = 4;
    auto height = getH1Font().getHeight();
    const std::pair<juce::Button*, juce::Component*> titles[] = {
        { bitcrusherGui.buttons[0], &bitcrusherCrossoverIcon },
        { distortionGui.buttons[0], &distortionCrossoverIcon },
        { peaksGui.buttons[0], nullptr },
        { lowPassGui.buttons[0], nullptr },
        { highPassGui.buttons[0], nullptr },
    };
    for (const auto& [onSwitch, icon] : titles)
    {
        auto free = DoraviriLookAndFeel::titleButtonTextArea (onSwitch->getBounds());
        // In a wide header the icon starts at 134 while the switch runs from 22 to 142, so the
        // text must end by 130, 4 before the icon.
        if (icon != nullptr && icon->getX() - gapBeforeIcon < free.getRight())
            free.setRight (juce::jmax (free.getX(), icon->getX() - gapBeforeIcon));
        height = juce::jmin (
            height, DoraviriLookAndFeel::titleButtonFont (onSwitch->getButtonText(), free.getWidth()).getHeight());
    }
    for (const auto& title : titles)
        title.first->getProperties().set (sTitleHeightIdentifier, height);
}

void AudioParametersPanel::applyNamesAndTooltips()
{
    struct Text
    {
        juce::Component* control;
        const char* name; // null: the controls kit's name stays
        const char* tooltip;
    };
    auto& bit = bitcrusherGui;
    auto& dist = distortionGui;
    auto& peak = peaksGui;
    // This local does not hide the namespace of the same name: before :: only namespaces, types
    // and templates are looked up, so general::peakPre still works.
    auto& general = generalGui;
    // Names such as Mix, Dynamic and Frequency repeat across sections, so a name does not identify
    // a control.
    const Text texts[] = {
        { bit.buttons[0], nullptr, tooltips::bitcrusher },
        { bit.sliders[0], nullptr, tooltips::bitDepth },
        { bit.sliders[1], nullptr, tooltips::sampleRate },
        { bit.sliders[2], "Dynamic", tooltips::dynamic },
        { bit.sliders[3], "Mix", tooltips::mix },
        { &bitcrusherCrossover, "Spectral focus", tooltips::bitcrusherBand },
        { dist.buttons[0], nullptr, tooltips::distortion },
        { dist.sliders[0], nullptr, tooltips::drive },
        { dist.sliders[1], nullptr, tooltips::character },
        { dist.sliders[2], "Dynamic", tooltips::dynamic },
        { dist.sliders[3], nullptr, tooltips::tone },
        { dist.buttons[distortion::feedbackOn], nullptr, tooltips::feedbackOn },
        { dist.sliders[4], nullptr, tooltips::feedbackAmount },
        { dist.sliders[5], "Frequency", tooltips::feedbackFrequency },
        { dist.sliders[6], "Mix", tooltips::mix },
        { &distortionCrossover, "Spectral focus", tooltips::distortionBand },
        { peak.buttons[0], nullptr, tooltips::peaks },
        { peak.sliders[0], "Number", tooltips::peakNumber },
        { peak.sliders[1], "Gain", tooltips::peakGain },
        { peak.sliders[2], nullptr, tooltips::peakSpread },
        { peak.sliders[3], "Frequency", tooltips::peakFrequency },
        { peak.buttons[peaks::adaptiveQ], nullptr, tooltips::adaptiveQ },
        { peak.sliders[4], nullptr, tooltips::peakQ },
        { peak.sliders[5], nullptr, tooltips::contrast },
        { peak.buttons[peaks::invertContrast], nullptr, tooltips::invertContrast },
        { general.buttons[general::peakPre], "Pre/Post FX Toggle", tooltips::peaksPrePost },
        { general.buttons[general::hppre], "Pre/Post FX Toggle", tooltips::highPassPrePost },
        { general.buttons[general::lppre], "Pre/Post FX Toggle", tooltips::lowPassPrePost },
        { general.nonAudioButtons[general::visualisations], "Graph Display", tooltips::graphs },
        { lowPassGui.buttons[0], nullptr, tooltips::lowPass },
        { lowPassGui.sliders[0], "LPF Freq", tooltips::cutoff },
        { lowPassGui.sliders[1], "LPF Res", tooltips::lowPassResonance },
        { lowPassGui.comboBoxes[0], "LPF Slope", tooltips::slope },
        { highPassGui.buttons[0], nullptr, tooltips::highPass },
        { highPassGui.sliders[0], "HPF Freq", tooltips::cutoff },
        { highPassGui.sliders[1], "HPF Res", tooltips::highPassResonance },
        { highPassGui.comboBoxes[0], "HPF Slope", tooltips::slope },
    };
    for (const auto& text : texts)
    {
        if (text.name != nullptr)
            text.control->setName (text.name);
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (text.control))
            client->setTooltip (text.tooltip);
    }

    // fitSectionTitles measures these texts, so changing them later needs a new layout.
    lowPassGui.buttons[0]->setButtonText ("LP Filter");
    highPassGui.buttons[0]->setButtonText ("HP Filter");
    for (auto* box : { lowPassGui.comboBoxes[0], highPassGui.comboBoxes[0] })
        box->setJustificationType (juce::Justification::centred);
    for (auto* button :
         { dist.buttons[distortion::feedbackOn], peak.buttons[peaks::adaptiveQ], peak.buttons[peaks::invertContrast] })
    {
        button->getProperties().set (afw::gui::sTextOnOffIdentifier, true);
        button->getProperties().set (afw::gui::sSlidingToggleIdentifier, true);
    }
    general.buttons[general::limiter]->getProperties().set (afw::gui::sDisplayNameIdentifier, true);

    // Pre/post switches: default, on, hover, on and hovered, disabled.
    for (auto* button :
         { general.buttons[general::hppre], general.buttons[general::lppre], general.buttons[general::peakPre] })
        setIcons (*button, { Icon::postFxDefault, Icon::postFxOn, Icon::postFxHover, Icon::postFxOnHover,
                             Icon::postFxDisabled });
    // The three empty slots are the on and hover looks; these icons differ only between an enabled
    // and a disabled section.
    for (auto* icon : { &bitcrusherCrossoverIcon, &distortionCrossoverIcon })
        setIcons (*icon, { Icon::crossoverDefault, {}, {}, {}, Icon::crossoverDisabled });
}
