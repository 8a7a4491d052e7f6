/*
 * Checks the Effects page of a real editor at three levels: parameters set as a host would, page
 * callbacks and timers called by hand, and a synthetic mouse on an on-screen window. Changes from
 * the host and fades under the mouse arrive through the message loop, so those tests pump until a
 * condition holds; the hand-driven ones count ticks exactly and never pump. Handles are numbered
 * from 1 but stored from 0, so handle n is dragSources[n - 1] throughout.
 */
#include "EditorHarness.h"

#include "editor/lookandfeel/EditorProperties.h"
#include "editor/lookandfeel/Fonts.h"
#include "editor/modulation/DragSource.h"
#include "editor/pages/VisibilityManager.h"
#include "support/ImageProbes.h"
#include "support/MessageLoop.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <set>

// The Effects page: section switches driving their controls, band sliders following their frequency parameters
// without ever rewriting them, and the numbered handles matching the modulation destinations.
namespace
{
using tf::pumpPostedMessages;
using tf::pumpUntil;

// Compares only the end of the ID, so whatever stands before it does not matter. The first match
// in the processor's order wins, so the text passed in must not also end another parameter's ID.
// With no match it throws, which fails the test where a null reference would crash it.
juce::RangedAudioParameter& parameterEndingWith (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID().endsWith (id))
                return *ranged;
    throw std::runtime_error ("no parameter " + id.toStdString());
}

// Takes the value in the parameter's own range and converts it, since JUCE passes parameter values
// between 0 and 1. Listeners are told as well, which is how the editor gets to hear of it.
void setFromHost (juce::RangedAudioParameter& parameter, float plain)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
}

// The reverse of setFromHost: getValue() is normalised, so it is converted back before a test
// compares it.
float plainValue (juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

// The real editor's Effects page, off screen, laid out at its design size.
struct PageAtDesignSize
{
    // Sets the size directly, so the tests get the page's full layout without opening the advanced
    // panel first. The members below are already built when this body runs.
    PageAtDesignSize() { page.setBounds (0, 0, 484, 776); }

    // The order of these three members matters. The editor is opened from the harness and the page
    // is a reference into the editor; destruction runs backwards, so the editor goes before the
    // processor it was opened on.
    EditorHarness harness;
    std::unique_ptr<SolvaneAudioProcessorEditor> editor = harness.open();
    AudioParametersPanel& page = editor->getContent().effectsPage;
};
} // namespace

TEST (EffectsPage, SectionSwitchesSetByTheHostEnableTheirControlsAlsoWhenThePageOpensOff)
{
    EditorHarness harness;
    auto& processor = *harness.processor;
    // Set before the editor exists, so the page has to take the off state from the parameter's
    // current value and cannot rely on seeing it change.
    setFromHost (parameterEndingWith (processor, "peakOn"), 0.0f);
    auto editor = harness.open();
    auto& page = editor->getContent().effectsPage;
    auto& general = page.generalGui;

    // Opened with the peaks off: its controls and its pre/post switch are disabled, not its on switch.
    EXPECT_TRUE (pumpUntil ([&] { return !page.peaksGui.sliders[peaks::gain]->isEnabled(); }));
    // The section's on switch has to stay enabled, or nobody could switch the section back on from
    // the page.
    EXPECT_TRUE (page.peaksGui.buttons[0]->isEnabled());
    EXPECT_FALSE (page.peaksGui.sliders[peaks::gain]->isEnabled());
    EXPECT_FALSE (page.peaksGui.buttons[peaks::adaptiveQ]->isEnabled());
    EXPECT_FALSE (general.buttons[general::peakPre]->isEnabled());

    // Each section is watched at two places: a control among its own sliders or buttons, and one
    // that belongs to the page or the general controls and could be forgotten when the section is
    // switched.
    struct Case
    {
        const char* id;
        std::function<juce::Component&()> control;
        std::function<juce::Component&()> extra;
    };
    // Despite their names, the two Bypass parameters count as on at 1: the loop sends 1 for on and
    // expects enabled controls, the same as for peakOn.
    const Case cases[] = {
        { "bitcrusherBypass", [&]() -> juce::Component& { return *page.bitcrusherGui.sliders[bitcrusher::mix]; },
          [&]() -> juce::Component& { return page.bitcrusherCrossoverIcon; } },
        { "distortionBypass", [&]() -> juce::Component& { return *page.distortionGui.buttons[distortion::feedbackOn]; },
          [&]() -> juce::Component& { return page.distortionCrossover; } },
        { "peakOn", [&]() -> juce::Component& { return *page.peaksGui.sliders[peaks::q]; },
          [&]() -> juce::Component& { return *general.buttons[general::peakPre]; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& onSwitch = parameterEndingWith (processor, c.id);
        // Off comes first, then on, so each section is seen in both states and ends switched on.
        // The peaks were already off, so their first round only confirms that.
        for (const auto on : { false, true })
        {
            setFromHost (onSwitch, on ? 1.0f : 0.0f);
            EXPECT_TRUE (pumpUntil ([&] { return c.control().isEnabled() == on && c.extra().isEnabled() == on; }))
                << "on " << on << ": control " << c.control().isEnabled() << ", " << c.extra().isEnabled();
        }
    }

    // The ladders each drive their own pre/post switch.
    for (auto* ladder : { &page.lowPassGui, &page.highPassGui })
    {
        // The button's handler runs inside this call, so the next line can check the result
        // without pumping.
        ladder->buttons[0]->setToggleState (false, juce::sendNotification);
        EXPECT_FALSE (ladder->sliders[0]->isEnabled());
        ladder->buttons[0]->setToggleState (true, juce::sendNotification);
        EXPECT_TRUE (ladder->sliders[0]->isEnabled());
    }
    // Only the low-pass is switched off; the loop left the high-pass on. If the two shared a
    // pre/post switch or had them swapped, one of the next two checks would fail.
    page.lowPassGui.buttons[0]->setToggleState (false, juce::sendNotification);
    EXPECT_FALSE (general.buttons[general::lppre]->isEnabled());
    EXPECT_TRUE (general.buttons[general::hppre]->isEnabled());
}

TEST (EffectsPage, BandSlidersAndTheirEdgeParametersFollowEachOtherAndAHostNeverGetsRewritten)
{
    EditorHarness harness;
    auto& processor = *harness.processor;
    auto editor = harness.open();
    auto& page = editor->getContent().effectsPage;
    auto& low = parameterEndingWith (processor, "bitLoFreq");
    auto& high = parameterEndingWith (processor, "bitHiFreq");
    auto& distHigh = parameterEndingWith (processor, "distHiFreq");
    // The values pass through floats and a conversion to 0..1 and back, so they are compared
    // within a small tolerance.
    const auto near = [] (double a, double b) { return std::abs (a - b) < 1e-4; };

    // Band to parameters.
    page.bitcrusherCrossover.setMinValue (0.25, juce::sendNotificationSync);
    // The band and its edge parameters use the same 0..1 scale: 0.25 and 0.75 on the slider are
    // expected as 0.25 and 0.75 in the parameters.
    page.bitcrusherCrossover.setMaxValue (0.75, juce::sendNotificationSync);
    EXPECT_TRUE (pumpUntil ([&] { return near (plainValue (low), 0.25) && near (plainValue (high), 0.75); }));
    // Repeats the condition just waited for, because a failure here prints the value that was
    // found, while the wait reports only false.
    EXPECT_NEAR (plainValue (low), 0.25f, 1e-4f);
    EXPECT_NEAR (plainValue (high), 0.75f, 1e-4f);

    // Parameter to band.
    setFromHost (distHigh, 0.4f);
    EXPECT_TRUE (pumpUntil ([&] { return near (page.distortionCrossover.getMaxValue(), 0.4); }));

    // A host setting the low edge above the high edge: the editor touches neither parameter in answer.
    setFromHost (high, 0.3f);
    // The edges are now crossed, low 0.8 above high 0.3. A two-thumb slider cannot hold its
    // minimum above its maximum, so a page that wrote the slider's own values back would overwrite
    // what the host has set.
    setFromHost (low, 0.8f);
    // There is no change to wait for, so the posted messages are run instead. Reading at once
    // would miss a rewrite that comes with one of them.
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_NEAR (plainValue (low), 0.8f, 1e-4f);
    EXPECT_NEAR (plainValue (high), 0.3f, 1e-4f);

    // The expected texts fit a logarithmic scale from 20 to 22000 Hz, 20 * 1100^x: at 0.5 that is
    // 20 * 33.17 = 663 Hz, at 0.75 about 3820 Hz, shown as 3.8 khz.
    EXPECT_EQ (AudioParametersPanel::bandEdgeText (0.0), "20 hz");
    EXPECT_EQ (AudioParametersPanel::bandEdgeText (0.5), "663 hz");
    EXPECT_EQ (AudioParametersPanel::bandEdgeText (0.75), "3.8 khz");
    EXPECT_EQ (AudioParametersPanel::bandEdgeText (1.0), "22 khz");
}

TEST (EffectsPage, HandleNumbersAreTheDestinationsOfTheirSliders)
{
    EditorHarness harness;
    auto editor = harness.open();
    auto& page = editor->getContent().effectsPage;
    ASSERT_EQ (page.dragSources.size(), 25);

    // The sliders in the order of their handle numbers, built from the sliders' own enums. A
    // slider added to a section or moved within it shifts the numbers after it and fails the test.
    std::vector<juce::Slider*> sliderOrder;
    for (int i = 0; i < bitcrusher::bitLoFreq; ++i)
        sliderOrder.push_back (page.bitcrusherGui.sliders[i]);
    // Holds places 5 and 6, the handles of the band's two edges. They belong to one two-ended
    // slider, so there is no knob to compare; the distortion band does the same at 14 and 15.
    sliderOrder.insert (sliderOrder.end(), { nullptr, nullptr });
    for (int i = 0; i < distortion::distLoFreq; ++i)
        sliderOrder.push_back (page.distortionGui.sliders[i]);
    sliderOrder.insert (sliderOrder.end(), { nullptr, nullptr });
    for (auto* set : { &page.peaksGui.sliders, &page.highPassGui.sliders, &page.lowPassGui.sliders })
        for (auto* slider : *set)
            sliderOrder.push_back (slider);
    // Guards the indexing below and shows that the sections fill all the numbers without a gap.
    ASSERT_EQ (sliderOrder.size(), 25u);

    for (int n = 1; n <= 25; ++n)
    {
        SCOPED_TRACE (n);
        EXPECT_EQ (page.dragSources[n - 1]->getComponentID(), juce::String (n));
        // Null at the four band edges, where only the handle's own number is checked.
        if (auto* slider = sliderOrder[(size_t)n - 1])
        {
            EXPECT_EQ (slider->getComponentID(), juce::String (n));
        }
    }
    // The low-pass pre/post switch is told like its neighbours.
    EXPECT_EQ (page.generalGui.buttons[general::lppre]->getTooltip(),
               "Place the low-pass Filter before or after the Bitcrusher and Distortion.");
    EXPECT_EQ (page.lowPassGui.sliders[0]->getName(), "LPF Freq");

    // The band edges' own sliders carry the band handles' numbers.
    EXPECT_EQ (page.bitcrusherGui.sliders[bitcrusher::bitLoFreq]->getComponentID(), "5");
    // The seven distortion sliders before distLoFreq take 7 to 13, so the band's edges follow as
    // 14 and 15.
    EXPECT_EQ (page.distortionGui.sliders[distortion::distHiFreq]->getComponentID(), "15");
}

TEST (EffectsPage, LayoutAtTheDesignSize)
{
    PageAtDesignSize fixture;
    auto& page = fixture.page;
    // Bounds are relative to a component's parent, and the controls sit inside nested areas.
    // Converting them to the page lets one table hold every position.
    const auto inPage = [&] (juce::Component& c) { return page.getLocalArea (c.getParentComponent(), c.getBounds()); };
    using R = juce::Rectangle<int>;

    struct Case
    {
        const char* what;
        juce::Component* component;
        R expected;
    };
    auto& general = page.generalGui;
    // Some rows overlap, as they should: the peak and filters displays lie over the bitcrusher and
    // distortion controls, and the two waveform views, from y 407 down, over the peaks and the two
    // filters. The knob columns start at x 25, 141, 257 and 373, 116 pixels apart.
    const Case cases[] = {
        { "bitcrusher switch", page.bitcrusherGui.buttons[0], { 22, 28, 120, 20 } },
        { "bit depth", page.bitcrusherGui.sliders[0], { 25, 68, 86, 60 } },
        { "sample rate", page.bitcrusherGui.sliders[1], { 141, 68, 86, 60 } },
        { "bit dynamic", page.bitcrusherGui.sliders[2], { 257, 68, 86, 60 } },
        { "bit mix", page.bitcrusherGui.sliders[3], { 373, 68, 86, 60 } },
        { "bit band icon", &page.bitcrusherCrossoverIcon, { 134, 26, 24, 24 } },
        { "bit lo", &page.bitcrusherLoLabel, { 170, 28, 41, 20 } },
        { "bit band", &page.bitcrusherCrossover, { 211, 28, 128, 20 } },
        { "bit hi", &page.bitcrusherHiLabel, { 339, 28, 41, 20 } },
        { "distortion switch", page.distortionGui.buttons[0], { 22, 164, 120, 20 } },
        { "drive", page.distortionGui.sliders[0], { 25, 204, 86, 60 } },
        { "feedback switch", page.distortionGui.buttons[distortion::feedbackOn], { 25, 284, 86, 60 } },
        { "distortion mix", page.distortionGui.sliders[6], { 373, 284, 86, 60 } },
        { "peaks switch", page.peaksGui.buttons[0], { 22, 411, 120, 20 } },
        { "peaks pre/post", general.buttons[general::peakPre], { 375, 409, 76, 24 } },
        { "peak number", page.peaksGui.sliders[0], { 25, 451, 86, 60 } },
        { "adaptive q", page.peaksGui.buttons[peaks::adaptiveQ], { 25, 531, 86, 60 } },
        { "invert", page.peaksGui.buttons[peaks::invertContrast], { 373, 531, 86, 60 } },
        { "low-cut switch", page.highPassGui.buttons[0], { 22, 629, 96, 20 } },
        { "low-cut pre/post", general.buttons[general::hppre], { 146, 627, 76, 24 } },
        { "low-cut cutoff", page.highPassGui.sliders[0], { 25, 669, 86, 60 } },
        { "low-cut resonance", page.highPassGui.sliders[1], { 141, 669, 86, 60 } },
        { "low-cut slope", page.highPassGui.comboBoxes[0], { 25, 725, 86, 30 } },
        { "hi-cut switch", page.lowPassGui.buttons[0], { 254, 629, 96, 20 } },
        { "hi-cut pre/post", general.buttons[general::lppre], { 378, 627, 76, 24 } },
        { "hi-cut cutoff", page.lowPassGui.sliders[0], { 257, 669, 86, 60 } },
        { "hi-cut resonance", page.lowPassGui.sliders[1], { 373, 669, 86, 60 } },
        { "hi-cut slope", page.lowPassGui.comboBoxes[0], { 257, 725, 86, 30 } },
        { "graph switch", general.nonAudioButtons[general::visualisations], { 432, 16, 36, 24 } },
        { "peak display", &page.peakDisplay, { 28, 28, 428, 166 } },
        { "filters display", &page.filtersDisplay, { 28, 206, 428, 162 } },
        { "filter backdrop", &page.filterBackdrop, { 0, 0, 484, 396 } },
        { "bitcrusher view", &page.bitcrusherVisualisation, { 28, 407, 428, 163 } },
        { "distortion view", &page.distortionVisualisation, { 28, 582, 428, 166 } },
        { "waveform backdrop", &page.waveformBackdrop, { 2, 381, 480, 393 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (inPage (*c.component), c.expected) << c.what;

    // Handles: beside their knobs, the band handles exactly on the Lo/Hi labels.
    const std::pair<int, juce::Point<int>> handles[] = {
        { 1, { 88, 61 } },    { 2, { 204, 61 } },   { 3, { 320, 61 } },   { 4, { 436, 61 } },   { 7, { 88, 197 } },
        { 8, { 204, 197 } },  { 9, { 320, 197 } },  { 10, { 436, 197 } }, { 11, { 204, 277 } }, { 12, { 320, 277 } },
        { 13, { 436, 277 } }, { 16, { 88, 444 } },  { 17, { 204, 444 } }, { 18, { 320, 444 } }, { 19, { 436, 444 } },
        { 20, { 204, 524 } }, { 21, { 320, 524 } }, { 22, { 88, 662 } },  { 23, { 204, 662 } }, { 24, { 320, 662 } },
        { 25, { 436, 662 } },
    };
    // A handle's corner lies 63 pixels right of its knob's and 7 above it: bit depth at 25, 68
    // puts handle 1 at 88, 61. Numbers 5, 6, 14 and 15 are missing from the list because they sit
    // on labels, checked next.
    for (const auto& [number, topLeft] : handles)
        EXPECT_EQ (inPage (*page.dragSources[number - 1]), R (topLeft.x, topLeft.y, 14, 14)) << number;
    EXPECT_EQ (inPage (*page.dragSources[4]), inPage (page.bitcrusherLoLabel));
    EXPECT_EQ (inPage (*page.dragSources[5]), inPage (page.bitcrusherHiLabel));
    // The same places as the bitcrusher's Lo and Hi labels, 136 pixels further down, the distance
    // between the two sections' switches (28 and 164).
    EXPECT_EQ (inPage (*page.dragSources[13]), R (170, 164, 41, 20));
    EXPECT_EQ (inPage (*page.dragSources[14]), R (339, 164, 41, 20));

    // Narrower than designed: nothing gets a negative size.
    page.setBounds (0, 0, 120, 300);
    // At 120 pixels the fixed columns no longer fit, so a width worked out by subtraction could
    // fall below zero. Only the direct children of the two areas are checked.
    for (auto* area : { &page.fxArea, &page.filterArea })
        for (auto* child : area->getChildren())
            EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0) << child->getName();
}

TEST (EffectsPage, GraphSwitchFadesTheDisplayGroupsInEightTicksAndOffKeepsThemOut)
{
    PageAtDesignSize fixture;
    auto& page = fixture.page;
    auto& graphSwitch = *page.generalGui.nonAudioButtons[general::visualisations];
    auto& fade = *page.filterDisplaysFade;
    // Twelve ticks are more than the eight of a fade and the one after it that hides the group, so
    // whatever was under way has ended. The ticks are called directly and nothing is pumped, which
    // keeps the counts exact.
    const auto settle = [] (AudioParametersPanel::VisibilityManager& f)
    {
        for (int tick = 0; tick < 12; ++tick)
            f.timerCallback();
    };

    graphSwitch.setToggleState (true, juce::dontSendNotification);
    // The state is set silently and the handler then called by hand. It runs exactly once this
    // way, even if the switch was already in that state and would have sent nothing.
    graphSwitch.onClick();
    // Switching the graphs on only allows them: with no request to show the group, it is still
    // hidden after all these ticks.
    settle (fade);
    EXPECT_FALSE (page.peakDisplay.isVisible());

    // In: visible from the first tick, opaque after the eighth, the backdrop with it.
    fade.setVisible (true, false);
    // One tick of eight gives an alpha of 1 / 8 = 0.125.
    fade.timerCallback();
    EXPECT_TRUE (page.peakDisplay.isVisible());
    EXPECT_NEAR (page.filterBackdrop.getAlpha(), 0.125f, 0.01f); // stored in eight bits
    // Starts at 1 because the first tick has already run, so this makes eight in all.
    for (int tick = 1; tick < 8; ++tick)
        fade.timerCallback();
    EXPECT_FLOAT_EQ (page.filtersDisplay.getAlpha(), 1.0f);

    // Switched off: out in eight ticks, then hidden; a hover asks in vain.
    graphSwitch.setToggleState (false, juce::dontSendNotification);
    graphSwitch.onClick();
    for (int tick = 0; tick < 8; ++tick)
        fade.timerCallback();
    EXPECT_FLOAT_EQ (page.peakDisplay.getAlpha(), 0.0f);
    // Hiding is checked one tick after the alpha reaches 0, since the eighth tick is only required
    // to make the group fully transparent.
    fade.timerCallback();
    EXPECT_FALSE (page.peakDisplay.isVisible());
    EXPECT_FALSE (page.filterBackdrop.isVisible());
    fade.setVisible (true, false);
    settle (fade);
    EXPECT_FALSE (page.filtersDisplay.isVisible());
    // The other group has its own fade object, so it is asked separately to show that the one
    // switch holds back both.
    auto& waveforms = *page.waveformDisplaysFade;
    waveforms.setVisible (true, false);
    settle (waveforms);
    EXPECT_FALSE (page.bitcrusherVisualisation.isVisible());
}

TEST (EffectsPage, BandGroupShowsItsSliderWhileHoveredAndAHandleTakesItsLabelsPlace)
{
    PageAtDesignSize fixture;
    auto& page = fixture.page;
    auto& group = page.bitcrusherCrossoverGroup;
    auto& loHandle = *page.dragSources[4];
    // The five flags in the order every expectation below uses: icon, band, Lo label, Hi label, Lo
    // handle.
    const auto shown = [&]
    {
        return std::array<bool, 5>{ page.bitcrusherCrossoverIcon.isVisible(), page.bitcrusherCrossover.isVisible(),
                                    page.bitcrusherLoLabel.isVisible(), page.bitcrusherHiLabel.isVisible(),
                                    loHandle.isVisible() };
    };
    using Shown = std::array<bool, 5>;

    // The argument says whether the pointer is over the group. Calling the callback directly
    // replaces both the mouse and the wait for its next call.
    group.onHoverChanged (false);
    EXPECT_EQ (shown(), (Shown{ true, false, false, false, false }));
    group.onHoverChanged (true);
    EXPECT_EQ (shown(), (Shown{ true, true, true, true, false }));

    // The pointer on the Lo label: its handle replaces it within two ticks.
    loHandle.getProperties().set (afw::gui::sShouldBeDisplayedIdentifier, true);
    group.onHoverChanged (true);
    group.onHoverChanged (true);
    EXPECT_EQ (shown(), (Shown{ true, true, false, true, true }));

    // Section off: only the band icon, whatever the pointer does.
    auto& onSwitch = *page.bitcrusherGui.buttons[0];
    // The handle's property is still set from the step above, so this also shows that a section
    // switched off overrides a handle that asks to be shown.
    onSwitch.setToggleState (false, juce::dontSendNotification);
    onSwitch.onClick();
    group.onHoverChanged (true);
    EXPECT_EQ (shown(), (Shown{ true, false, false, false, false }));
}

TEST (EffectsPage, TheRealPointerShowsHandlesBandsAndDisplaysAndTheyGoWhenItLeaves)
{
    EffectsPageOnScreen fixture;
    auto& page = fixture.page();
    tf::PeerMouse mouse (*fixture.editor);
    auto& graphSwitch = *page.generalGui.nonAudioButtons[general::visualisations];
    // Clicked only when off, because a click on a switch that is already on would turn the
    // displays off for the rest of the test.
    if (!graphSwitch.getToggleState())
        mouse.click (graphSwitch, juce::ModifierKeys::leftButtonModifier);
    ASSERT_TRUE (graphSwitch.getToggleState());
    // Generous waits: software OpenGL frames hold the message thread for a while on a loaded machine.
    const auto faded = [] (juce::Component& c, bool in)
    {
        // Waits for the end of the fade, both the visibility and the exact final alpha. Visibility
        // alone would already pass on the first tick of a fade in.
        const auto done = pumpUntil ([&] { return c.isVisible() == in && c.getAlpha() == (in ? 1.0f : 0.0f); });
        if (!done)
            ADD_FAILURE() << c.getName() << " visible " << c.isVisible() << " alpha " << c.getAlpha();
        return done;
    };

    // Over a distortion knob: its handle shows and the waveform views fade in over the filter half.
    auto& handle = *page.dragSources[6];
    mouse.moveTo (*page.distortionGui.sliders[distortion::distodrive]);
    EXPECT_TRUE (pumpUntil ([&] { return handle.isVisible(); }));
    // The views that appear are those over the other half of the page, so the controls around the
    // pointer stay uncovered.
    EXPECT_TRUE (faded (page.distortionVisualisation, true));
    EXPECT_FALSE (page.peakDisplay.isVisible());

    // Off to an empty spot of the same half: the handle goes, never before 300 ms.
    const auto left = juce::Time::getMillisecondCounterHiRes();
    // At x 5 the point is left of the first knob column, which starts at 25, and at y 250 it is
    // still in the half with the distortion controls.
    mouse.moveTo (page, { 5, 250 });
    EXPECT_TRUE (pumpUntil ([&] { return !handle.isVisible(); }));
    const auto hiddenAfter = juce::Time::getMillisecondCounterHiRes() - left;
    // Five milliseconds below the 300, as allowance for timer precision.
    EXPECT_GE (hiddenAfter, 295.0);

    // Over the filter half: the displays swap.
    mouse.moveTo (page, { 5, 600 });
    EXPECT_TRUE (faded (page.peakDisplay, true));
    EXPECT_TRUE (faded (page.bitcrusherVisualisation, false));

    // The band icon shows its band and labels while the pointer is near; away from it only the icon is left.
    mouse.moveTo (page.bitcrusherCrossoverIcon);
    EXPECT_TRUE (pumpUntil ([&] { return page.bitcrusherCrossover.isVisible(); }));
    EXPECT_TRUE (page.bitcrusherLoLabel.isVisible());
    EXPECT_TRUE (page.bitcrusherHiLabel.isVisible());
    mouse.moveTo (page, { 5, 250 });
    EXPECT_TRUE (pumpUntil ([&] { return !page.bitcrusherCrossover.isVisible(); }));
    EXPECT_TRUE (page.bitcrusherCrossoverIcon.isVisible());
    EXPECT_FALSE (page.bitcrusherLoLabel.isVisible());

    // The waveform views over the filter half only show: a press there right after the pointer arrives reaches the
    // control beneath them while they fade out.
    EXPECT_TRUE (faded (page.bitcrusherVisualisation, true));
    // The views are fully opaque over this switch by now, so the press has to pass through them.
    // That is the hardest moment for it, before any of the fade out has run.
    auto& lowPassOn = *page.lowPassGui.buttons[0];
    const auto wasOn = lowPassOn.getToggleState();
    mouse.click (lowPassOn, juce::ModifierKeys::leftButtonModifier);
    // Read straight after the click without pumping, so the press itself must have flipped the
    // switch, not a later one after the views are gone.
    EXPECT_NE (lowPassOn.getToggleState(), wasOn);
}

TEST (EffectsPage, SectionTitlesShowWholeAtOneSizeClearOfTheBandIcons)
{
    PageAtDesignSize fixture;
    auto& page = fixture.page;

    // The title's ink at three times the size, so a dropped letter shows well above the anti-aliasing.
    const auto ink = [] (juce::Button& button)
    {
        constexpr int zoom = 3;
        juce::Image image (juce::Image::ARGB, button.getWidth() * zoom, button.getHeight() * zoom, true);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale ((float)zoom));
            button.paintEntireComponent (g, false);
        }
        // The leftmost 18 pixels are skipped so that only what is drawn to the right of them
        // counts as the title. Dividing by the zoom brings the result back to the button's own
        // pixels.
        return tf::inkBounds (image, image.getBounds().withTrimmedLeft (18 * zoom)) / zoom;
    };

    // The icon is null for sections without a frequency band; their title only has to stay inside
    // its switch.
    struct Title
    {
        juce::Button* onSwitch;
        juce::Component* icon;
    };
    const Title titles[] = {
        { page.bitcrusherGui.buttons[0], &page.bitcrusherCrossoverIcon },
        { page.distortionGui.buttons[0], &page.distortionCrossoverIcon },
        { page.peaksGui.buttons[0], nullptr },
        { page.lowPassGui.buttons[0], nullptr },
        { page.highPassGui.buttons[0], nullptr },
    };
    // Collects each title's height. A set drops equal values, so one entry at the end means that
    // all five are exactly the same.
    std::set<float> heights;
    for (const auto& [button, icon] : titles)
    {
        const auto title = button->getButtonText();
        SCOPED_TRACE (title);
        const auto height = (float)button->getProperties()[sTitleHeightIdentifier];
        heights.insert (height);
        // Smaller only as far as needed: our face is at most a fifth wider than the one the switches were set for.
        EXPECT_GE (height, getH1Font().getHeight() * 0.8f);
        EXPECT_LE (height, getH1Font().getHeight());

        // Drawn in its switch the title is as wide as in a switch wide enough (no letter dropped), and ends
        // before the band icon.
        const auto inSwitch = ink (*button).translated (button->getX(), button->getY());
        // Kept so that the page's layout can be put back after the measurement at 400 pixels. That
        // happens before the first assertion, so a failing title does not leave its switch
        // resized.
        const auto bounds = button->getBounds();
        button->setSize (400, bounds.getHeight());
        const auto whole = ink (*button).translated (button->getX(), button->getY());
        button->setBounds (bounds);
        // Without this, a title that draws nothing at all would pass: both widths would be 0 and
        // so agree.
        ASSERT_FALSE (inSwitch.isEmpty());
        EXPECT_NEAR (inSwitch.getWidth(), whole.getWidth(), 1);
        // Both sides are in the parent's coordinates, which is why the ink was moved by the
        // button's position. The bitcrusher's switch runs from 22 to 142 but its icon starts at
        // 134, so the title has to end 8 pixels before its switch does.
        EXPECT_LE (inSwitch.getRight(), icon != nullptr ? icon->getX() : bounds.getRight());
    }
    EXPECT_EQ (heights.size(), 1u) << "one size for every section title";
}
