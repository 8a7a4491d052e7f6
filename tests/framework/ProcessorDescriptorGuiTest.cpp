/*
 * Exercises the set of JUCE controls that is built from a processor descriptor and bound to the
 * parameters of a plugin state. GuiState supplies the section, its configuration and a processor
 * with the matching state, and a Controls object is then built on the section and state, with or
 * without a parent component. Changes enter from the host side through setFromHost or from the
 * user side through the controls themselves, and the tests compare both ends. Where the number of
 * writes matters, a HostEventLog is attached to the processor to tally changes and gestures.
 */
#include "afw_gui/ProcessorDescriptorGui.h"
#include "MirrorTestSetup.h"
#include "afw_gui/ComponentProperties.h"
#include "support/AllocationCounter.h"
#include "support/HostEventLog.h"
#include "support/MessageLoop.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <thread>

namespace
{
using mirror_test::section::Booleans;
using mirror_test::section::Choices;
using mirror_test::section::Sliders;

// The test section with a non-automatable on/off value and, when asked, a momentary on/off entry.
struct GuiSection : mirror_test::Section
{
    explicit GuiSection (bool momentary = false)
        : mirror_test::Section (true)
    {
        boolValues.push_back ({ "linked", "Linked", true });
        sliders[Sliders::depth].attributes = sliders[Sliders::depth].attributes.withLabel ("%");
        // Inserted at the front, so the other on/off entries move up by one and the Booleans
        // constants no longer fit a momentary section.
        if (momentary)
            booleans.insert (booleans.begin(),
                             afw::parameters::BooleanDescriptor{ "hold", "Hold", "Hold", false, true, {} });
    }
};

struct Controls : afw::parameters::ProcessorDescriptorGui<GuiSection>
{
    using ProcessorDescriptorGui::ProcessorDescriptorGui;
};

using tf::pumpPostedMessages;

// The section laid out once (published IDs "sec" + ID), or twice (with the instance index appended).
struct GuiState
{
    explicit GuiState (int instances = 1, bool momentary = false)
        : section (momentary)
        , configuration (section, instances)
        , processor (makeLayout())
    {
        // Done in the constructor's body because it needs the finished state, which the processor
        // creates from the layout.
        configuration.addNonAudioParameters (state);
    }

    juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        configuration.createParameterLayout (layout);
        return layout;
    }

    float value (const juce::String& id) const
    {
        // The parameter holds a normalised value; the conversion gives plain units, so "secmode"
        // at 0.5 reads 1, the second of three choices.
        auto* parameter = state.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    void setFromHost (const juce::String& id, float plain)
    {
        auto* parameter = state.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    // The order of these members is the order of construction and must stay: the configuration
    // takes the section, makeLayout reads the configuration to create the processor, and the state
    // reference binds to the processor's own state.
    GuiSection section;
    mirror_test::Configuration configuration;
    tf::StateProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.state;
};
} // namespace

TEST (ProcessorDescriptorGui, OneConfiguredControlPerEntryInTheParent)
{
    GuiState s;
    juce::Component parent;
    Controls controls (s.section, s.state, &parent, {});

    // These stop the test on a wrong count, because the lines below index into the lists.
    ASSERT_EQ (controls.sliders.size(), 3);
    ASSERT_EQ (controls.buttons.size(), 2);
    ASSERT_EQ (controls.nonAudioButtons.size(), 1);
    ASSERT_EQ (controls.comboBoxes.size(), 1);
    EXPECT_EQ (controls.nonAudioParameterManagers.size(), 1);

    auto& cutoff = *controls.sliders[Sliders::cutoff];
    EXPECT_EQ (cutoff.getName(), "cutoff");
    EXPECT_EQ (cutoff.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (cutoff.getTextBoxPosition(), juce::Slider::NoTextBox);
    // The suffix is a space followed by the label: the "%" that GuiSection gives to depth becomes
    // " %", while cutoff shows the bare space.
    EXPECT_EQ (cutoff.getTextValueSuffix(), " ");
    EXPECT_EQ (controls.sliders[Sliders::depth]->getTextValueSuffix(), " %");
    EXPECT_FALSE (static_cast<bool> (cutoff.getProperties()[afw::gui::sSliderGreyoutIdentifier]));
    EXPECT_EQ (static_cast<double> (cutoff.getProperties()[afw::gui::sSliderGreyoutValueIdentifier]), -1.0);

    // The attachment gives the parameter's range, default and value.
    EXPECT_DOUBLE_EQ (cutoff.getMinimum(), 20.0);
    EXPECT_DOUBLE_EQ (cutoff.getMaximum(), 20000.0);
    EXPECT_NEAR (cutoff.getValue(), 1000.0, 0.5);
    EXPECT_NEAR (cutoff.getDoubleClickReturnValue(), 1000.0, 0.5);

    // A slider that is no destination gets no ID; destinations get their own index + 1.
    EXPECT_EQ (controls.sliders[Sliders::gain]->getComponentID(), "");
    EXPECT_EQ (cutoff.getComponentID(), "1");
    EXPECT_EQ (controls.sliders[Sliders::depth]->getComponentID(), "2");

    EXPECT_EQ (controls.buttons[Booleans::boost]->getButtonText(), "boost");
    EXPECT_TRUE (controls.buttons[Booleans::boost]->getToggleState());
    EXPECT_EQ (controls.nonAudioButtons[0]->getButtonText(), "Linked");
    EXPECT_TRUE (controls.nonAudioButtons[0]->getToggleState());
    // The non-automatable value is kept as a property in a child of the state's tree, under the
    // prefixed ID.
    EXPECT_TRUE (s.state.state.getChildWithName (afw::parameters::sNonAudioParametersId).hasProperty ("seclinked"));

    auto& mode = *controls.comboBoxes[Choices::mode];
    EXPECT_EQ (mode.getNumItems(), 3);
    // Item IDs start at 1 because a JUCE combo box uses 0 for "nothing selected". Parameter value
    // 2 therefore shows as selected ID 3.
    EXPECT_EQ (mode.getItemId (0), 1);
    EXPECT_EQ (mode.getItemText (2), "Sync");

    // Children in the order sliders, toggles, non-automatable toggles, choices; all listed and shown.
    ASSERT_EQ (parent.getNumChildComponents(), 7);
    ASSERT_EQ (controls.components.size(), 7u);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (parent.getChildComponent (i), controls.components[(size_t)i]);
        EXPECT_TRUE (controls.components[(size_t)i]->isVisible());
    }
    // Three sliders take indices 0 to 2 and two toggles 3 and 4, which puts the non-automatable
    // toggle at 5.
    EXPECT_EQ (parent.getChildComponent (5), controls.nonAudioButtons[0]);
}

TEST (ProcessorDescriptorGui, ADragIsOneGestureAndHostChangesWriteNothingBack)
{
    GuiState s;
    tf::HostEventLog host;
    s.processor.addListener (&host);
    Controls controls (s.section, s.state, nullptr, {});
    auto& depth = *controls.sliders[Sliders::depth];
    // Without a parent nothing lays the slider out, so it needs a size of its own before a mouse
    // drag can act on it.
    depth.setBounds (0, 0, 60, 60);

    tf::dragComponent (depth, { 30, 30 }, { 30, 0 });
    // Taking the events also empties the log, so each later tally counts only what happened since
    // the previous one.
    const auto drag = tf::HostEventLog::tally (host.take());
    EXPECT_EQ (drag.begins, 1);
    EXPECT_EQ (drag.ends, 1);
    EXPECT_GT (drag.changes, 0);
    EXPECT_EQ (drag.changesOutsideGestures, 0);
    // Depth starts at 0. The low threshold shows that the drag moved it without tying the test to
    // the slider's exact sensitivity.
    EXPECT_GT (s.value ("secdepth"), 0.05f);
    EXPECT_NEAR (s.value ("secdepth"), depth.getValue(), 1e-4);

    // On the message thread a host's change reaches its control at once, and the host hears only its own changes.
    s.setFromHost ("secdepth", -0.5f);
    s.setFromHost ("secmode", 2.0f);
    s.setFromHost ("secenabled", 1.0f);
    EXPECT_NEAR (depth.getValue(), -0.5, 1e-4);
    EXPECT_EQ (controls.comboBoxes[Choices::mode]->getSelectedId(), 3);
    EXPECT_TRUE (controls.buttons[Booleans::enabled]->getToggleState());
    // Delivers whatever the controls may have posted in response. An echo of the three host
    // changes would then show up as a fourth change or as a gesture.
    EXPECT_TRUE (pumpPostedMessages());
    const auto fromHost = tf::HostEventLog::tally (host.take());
    EXPECT_EQ (fromHost.changes, 3);
    EXPECT_EQ (fromHost.begins, 0);

    controls.comboBoxes[Choices::mode]->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (s.value ("secmode"), 1.0f);
    controls.buttons[Booleans::boost]->setToggleState (false, juce::sendNotification);
    EXPECT_EQ (s.value ("secboost"), 0.0f);
    // The log is destroyed before the processor, which would otherwise keep a pointer to a dead
    // listener.
    s.processor.removeListener (&host);
}

// Two toggles in one radio group: a host's change that switches one on turns the other off in view only; a change
// written by another control (a click elsewhere in the editor) and a click of their own switch it off in a gesture.
TEST (ProcessorDescriptorGui, RadioGroupFollowsClicksButNotTheHost)
{
    GuiState s;
    juce::Component parent;
    Controls controls (s.section, s.state, &parent, {});
    Controls elsewhere (s.section, s.state, nullptr, {});
    auto& boost = *controls.buttons[Booleans::boost];
    auto& enabled = *controls.buttons[Booleans::enabled];
    boost.setRadioGroupId (1);
    enabled.setRadioGroupId (1);
    // Puts the pair in a known state, boost on and enabled off, and drains the queue before the
    // log is attached so that the setup isn't counted.
    s.setFromHost ("secboost", 1.0f);
    s.setFromHost ("secenabled", 0.0f);
    EXPECT_TRUE (pumpPostedMessages());

    tf::HostEventLog host;
    s.processor.addListener (&host);
    s.setFromHost ("secenabled", 1.0f);
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_TRUE (enabled.getToggleState());
    EXPECT_FALSE (boost.getToggleState());
    // Button and parameter differ here: boost is shown as off while its parameter keeps the 1 that
    // the host gave it.
    EXPECT_EQ (s.value ("secboost"), 1.0f);
    const auto fromHost = tf::HostEventLog::tally (host.take());
    EXPECT_EQ (fromHost.changes, 1);
    EXPECT_EQ (fromHost.begins, 0);

    // This set has no radio group, so its boost button still follows the parameter and is on;
    // setting it on directly would change nothing. Switching it off is the first gesture,
    // switching it on the second, and the radio group in the other set turning enabled off is the
    // third.
    elsewhere.buttons[Booleans::boost]->setToggleState (false, juce::sendNotification);
    elsewhere.buttons[Booleans::boost]->setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (boost.getToggleState());
    EXPECT_EQ (s.value ("secenabled"), 0.0f);
    const auto fromElsewhere = tf::HostEventLog::tally (host.take());
    EXPECT_EQ (fromElsewhere.begins, 3);
    EXPECT_EQ (fromElsewhere.ends, 3);

    // A click is posted: once it is delivered, it has switched the pair in two gestures.
    enabled.triggerClick();
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (s.value ("secenabled"), 1.0f);
    EXPECT_EQ (s.value ("secboost"), 0.0f);
    const auto click = tf::HostEventLog::tally (host.take());
    EXPECT_EQ (click.begins, 2);
    EXPECT_EQ (click.ends, 2);
    s.processor.removeListener (&host);
}

TEST (ProcessorDescriptorGui, SuffixPicksTheInstanceAndItsDestinationRow)
{
    GuiState s (2);
    // Built before the first instance, so the IDs below can't come from the order of construction.
    Controls second (s.section, s.state, nullptr, "1");
    Controls first (s.section, s.state, nullptr, "0");

    // Each instance has two destinations, cutoff and depth, and numbering runs on from row to row:
    // the first row holds 1 and 2, the second 3 and 4.
    EXPECT_EQ (second.sliders[Sliders::cutoff]->getComponentID(), "3");
    EXPECT_EQ (second.sliders[Sliders::depth]->getComponentID(), "4");
    EXPECT_EQ (first.sliders[Sliders::depth]->getComponentID(), "2");

    s.setFromHost ("secdepth1", 0.75f);
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_NEAR (second.sliders[Sliders::depth]->getValue(), 0.75, 1e-4);
    EXPECT_NEAR (first.sliders[Sliders::depth]->getValue(), 0.0, 1e-4);

    // A row that does not exist gives no ID, and an unknown ID leaves the control unbound.
    Controls missing (s.section, s.state, nullptr, "7");
    EXPECT_EQ (missing.sliders[Sliders::depth]->getComponentID(), "");
    EXPECT_EQ (missing.sliderAttachments[Sliders::depth], nullptr);
}

TEST (ProcessorDescriptorGui, TwoSetsOnOneParameterMoveTogether)
{
    GuiState s;
    Controls a (s.section, s.state, nullptr, {});
    Controls b (s.section, s.state, nullptr, {});
    // Synchronous notification writes the parameter before setValue returns, and on the message
    // thread the other set's attachment follows at once, so no pumping is needed.
    a.sliders[Sliders::depth]->setValue (0.25, juce::sendNotificationSync);
    EXPECT_NEAR (b.sliders[Sliders::depth]->getValue(), 0.25, 1e-4);
}

TEST (ProcessorDescriptorGui, MomentaryEntryIsLeftToItsOwner)
{
    GuiState s (1, true);
    juce::Component parent;
    Controls controls (s.section, s.state, &parent, {});

    ASSERT_EQ (controls.buttons.size(), 3);
    auto* hold = dynamic_cast<afw::gui::MomentaryButton<juce::TextButton>*> (controls.buttons[0]);
    ASSERT_NE (hold, nullptr);
    EXPECT_EQ (hold->getParentComponent(), nullptr);
    EXPECT_EQ (hold->getButtonText(), "");
    // Three buttons but two attachments: the set creates the momentary button and leaves it
    // unbound, without a parent or text and out of the components list.
    EXPECT_EQ (controls.buttonAttachments.size(), 2);
    EXPECT_EQ (std::count (controls.components.begin(), controls.components.end(), hold), 0);

    controls.setVisible (false);
    for (auto* component : controls.components)
        EXPECT_FALSE (component->isVisible());
}

TEST (ProcessorDescriptorGuiLifetime, ParentMayGoBeforeOrAfter)
{
    GuiState s;
    {
        auto parent = std::make_unique<juce::Component>();
        Controls controls (s.section, s.state, parent.get(), {});
        // A JUCE component detaches its children when it is destroyed and doesn't delete them, so
        // the controls stay with their set and must go on working.
        parent.reset();
        controls.setVisible (true);
        s.setFromHost ("secdepth", 0.5f);
        EXPECT_TRUE (pumpPostedMessages());
    }
    {
        juce::Component parent;
        {
            Controls controls (s.section, s.state, &parent, {});
        }
        // A destroyed component removes itself from its parent, so no dangling child is left
        // behind.
        EXPECT_EQ (parent.getNumChildComponents(), 0);
    }
    {
        Controls controls (s.section, s.state, nullptr, {});
        controls.setVisible (true);
        // isVisible reports the component's own flag, which can be set without a parent; isShowing
        // would need one on screen.
        EXPECT_TRUE (controls.sliders[0]->isVisible());
        EXPECT_EQ (controls.sliders[0]->getParentComponent(), nullptr);
    }
}

TEST (ProcessorDescriptorGuiConcurrency, HostAutomationOnAnotherThreadIsPolled)
{
    GuiState s;
    Controls controls (s.section, s.state, nullptr, {});

    // Starts at -1 so that a count that was never taken can't pass for zero.
    std::int64_t allocations = -1;
    std::thread host (
        [&]
        {
            // Looked up before the counter starts, because building the ID strings allocates and
            // would be counted.
            auto* depth = s.state.getParameter ("secdepth");
            auto* mode = s.state.getParameter ("secmode");
            auto* enabled = s.state.getParameter ("secenabled");
            tf::AllocationCounter counter;
            depth->setValueNotifyingHost (0.75f);
            mode->setValueNotifyingHost (1.0f);
            enabled->setValueNotifyingHost (1.0f);
            allocations = counter.getCount();
        });
    // The join also makes the thread's write to allocations visible here before it is read.
    host.join();
    EXPECT_EQ (allocations, 0);

    // The controls catch up on their own polling timer.
    EXPECT_TRUE (tf::pumpUntil (
        [&]
        {
            // Normalised 0.75 on depth's range of -1 to 1 is 0.5, and normalised 1 on mode is its
            // last choice, index 2, with item ID 3.
            return std::abs (controls.sliders[Sliders::depth]->getValue() - 0.5) < 1e-4
                   && controls.comboBoxes[Choices::mode]->getSelectedId() == 3
                   && controls.buttons[Booleans::enabled]->getToggleState();
        }));
}
