#include "EditorHarness.h"

#include "editor/pages/DragSource.h"

#include <gtest/gtest.h>

// The Effects page: section switches driving their controls, band sliders following their frequency parameters
// without ever rewriting them, and the numbered handles matching the modulation destinations.
namespace
{
juce::RangedAudioParameter& parameterEndingWith (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID().endsWith (id))
                return *ranged;
    throw std::runtime_error ("no parameter " + id.toStdString());
}

void setFromHost (juce::RangedAudioParameter& parameter, float plain)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
}

float plainValue (juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}
} // namespace

TEST (EffectsPage, SectionSwitchesSetByTheHostEnableTheirControlsAlsoWhenThePageOpensOff)
{
    EditorHarness harness;
    auto& processor = *harness.processor;
    setFromHost (parameterEndingWith (processor, "peakOn"), 0.0f);
    auto editor = harness.open();
    auto& page = editor->getContent().effectsPage;
    auto& general = page.generalGui;
    pumpMessages (60);

    // Opened with the peaks off: its controls and its pre/post switch are disabled, not its on switch.
    EXPECT_TRUE (page.peaksGui.buttons[0]->isEnabled());
    EXPECT_FALSE (page.peaksGui.sliders[peaks::gain]->isEnabled());
    EXPECT_FALSE (page.peaksGui.buttons[peaks::adaptiveQ]->isEnabled());
    EXPECT_FALSE (general.buttons[general::peakPre]->isEnabled());

    struct Case
    {
        const char* id;
        std::function<juce::Component&()> control;
        std::function<juce::Component&()> extra;
    };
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
        setFromHost (onSwitch, 0.0f);
        pumpMessages (80);
        EXPECT_FALSE (c.control().isEnabled());
        EXPECT_FALSE (c.extra().isEnabled());
        setFromHost (onSwitch, 1.0f);
        pumpMessages (80);
        EXPECT_TRUE (c.control().isEnabled());
        EXPECT_TRUE (c.extra().isEnabled());
    }

    // The ladders each drive their own pre/post switch.
    for (auto* ladder : { &page.lowPassGui, &page.highPassGui })
    {
        ladder->buttons[0]->setToggleState (false, juce::sendNotification);
        EXPECT_FALSE (ladder->sliders[0]->isEnabled());
        ladder->buttons[0]->setToggleState (true, juce::sendNotification);
        EXPECT_TRUE (ladder->sliders[0]->isEnabled());
    }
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
    pumpMessages (40);

    // Band to parameters.
    page.bitcrusherCrossover.setMinValue (0.25, juce::sendNotificationSync);
    page.bitcrusherCrossover.setMaxValue (0.75, juce::sendNotificationSync);
    pumpMessages (80);
    EXPECT_NEAR (plainValue (low), 0.25f, 1e-4f);
    EXPECT_NEAR (plainValue (high), 0.75f, 1e-4f);

    // Parameter to band.
    setFromHost (distHigh, 0.4f);
    pumpMessages (80);
    EXPECT_NEAR (page.distortionCrossover.getMaxValue(), 0.4, 1e-4);

    // A host setting the low edge above the high edge: neither parameter is touched by the editor.
    setFromHost (high, 0.3f);
    setFromHost (low, 0.8f);
    pumpMessages (120);
    EXPECT_NEAR (plainValue (low), 0.8f, 1e-4f);
    EXPECT_NEAR (plainValue (high), 0.3f, 1e-4f);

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

    std::vector<juce::Slider*> sliderOrder;
    for (int i = 0; i < bitcrusher::bitLoFreq; ++i)
        sliderOrder.push_back (page.bitcrusherGui.sliders[i]);
    sliderOrder.insert (sliderOrder.end(), { nullptr, nullptr });
    for (int i = 0; i < distortion::distLoFreq; ++i)
        sliderOrder.push_back (page.distortionGui.sliders[i]);
    sliderOrder.insert (sliderOrder.end(), { nullptr, nullptr });
    for (auto* set : { &page.peaksGui.sliders, &page.highPassGui.sliders, &page.lowPassGui.sliders })
        for (auto* slider : *set)
            sliderOrder.push_back (slider);
    ASSERT_EQ (sliderOrder.size(), 25u);

    for (int n = 1; n <= 25; ++n)
    {
        SCOPED_TRACE (n);
        EXPECT_EQ (page.dragSources[n - 1]->getComponentID(), juce::String (n));
        if (auto* slider = sliderOrder[(size_t)n - 1])
            EXPECT_EQ (slider->getComponentID(), juce::String (n));
    }
    // The band edges' own sliders carry the band handles' numbers.
    EXPECT_EQ (page.bitcrusherGui.sliders[bitcrusher::bitLoFreq]->getComponentID(), "5");
    EXPECT_EQ (page.distortionGui.sliders[distortion::distHiFreq]->getComponentID(), "15");
}
