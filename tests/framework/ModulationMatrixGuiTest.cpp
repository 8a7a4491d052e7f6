/*
 * Drives the slot-based modulation matrix GUI without a window, using synthetic clicks, drops and
 * direct value changes. A click arms a slot's button, a mouse-down on a destination control then
 * passes through the assign manager, and the chosen destination lands in the slot's bound value,
 * from which the button text and meters follow. Destination controls carry one-based component IDs
 * while slot values are zero-based, with -1 for an empty slot. Clicks and value changes arrive
 * through the message loop, so the tests pump messages before they check results.
 */
#include "afw_gui/ModulationMatrixGui.h"
#include "ModulationTestSetup.h"
#include "afw_gui/AssignManager.h"
#include "afw_gui/AssignmentGui.h"
#include "afw_gui/ComponentProperties.h"
#include "afw_gui/LfoGui.h"
#include "support/MessageLoop.h"
#include "support/StateProcessor.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
using afw::synth::ModulationMatrixGui;
using tf::pumpPostedMessages;
using tf::pumpUntil;

// Slot mode: two modulator instances with four slots each, four destinations.
struct SlotFixture : ::testing::Test
{
    // The members declared further down are already built when this body runs, so the matrix
    // exists here. Reverse destruction then removes the sliders and the matrix before the
    // processor whose state and manager the matrix was given.
    SlotFixture()
    {
        matrix.addListenersToAssignButtons();
        for (int d = 0; d < 4; ++d)
        {
            auto* slider = sliders.add (new juce::Slider());
            // IDs start at 1, so sliders[2] has ID "3" and stands for destination 2.
            slider->setComponentID (juce::String (d + 1));
        }
    }

    // Slots are numbered across instances: n / 4 is the modulator and n % 4 its slot, so n runs
    // from 0 to 7.
    ModulationMatrixGui::AssignmentGui& slot (int n) { return *matrix.assignmentGuis[n]; }
    int slotValue (int n) { return static_cast<int> (slot (n).assignButton.slotValue.boundValue.getValue()); }

    // A button's click is posted: this delivers it.
    void click (juce::Button& button)
    {
        button.triggerClick();
        EXPECT_TRUE (pumpPostedMessages());
    }

    // Calls the manager's handler directly, so the slider needs no window or registered listener.
    // The manager must still exist, which rules this helper out once a test has reset it.
    void clickOn (juce::Component& control) { matrix.assignManager->mouseDown (tf::mouseEvent (control, { 1, 1 })); }

    modulation_test::Processor processor{ { 4, 2, 4, false } };
    const afw::synth::ModulationsConfiguration& modulations = *processor.configuration->modulationsConfiguration;
    juce::Component parent;
    ModulationMatrixGui matrix{ processor.modulationManager, processor.valueTreeState, modulations, &parent };
    juce::OwnedArray<juce::Slider> sliders;
};

using ModulationMatrixGuiTest = SlotFixture;
using ModulationMatrixGuiLifetime = SlotFixture;
} // namespace

TEST_F (ModulationMatrixGuiTest, ClickToArmThenClickADestination)
{
    ASSERT_EQ (matrix.assignmentGuis.size(), 8);
    EXPECT_EQ (slot (6).assignButton.getComponentID(), "7");
    EXPECT_EQ (slot (6).assignButton.getButtonText(), "assign");
    // The button and the slot's first value manager share one object, so a value written through
    // either is seen by both.
    EXPECT_EQ (&slot (6).assignButton.slotValue, slot (6).nonAudioParameterManagers[0]);

    // Slot 6 is modulator 1's third slot.
    click (slot (6).assignButton);
    EXPECT_EQ (matrix.assignManager->armedButton.getComponent(), &slot (6).assignButton);
    clickOn (*sliders[2]);
    // The label is refreshed some time after the value changes, hence the wait before the checks
    // below.
    EXPECT_TRUE (pumpUntil ([&] { return slot (6).assignButton.getButtonText() == modulations.destinationLabels[2]; }));
    EXPECT_EQ (slotValue (6), 2);
    // The same assignment seen from the manager's side: slot 6 is row 6 / 4 = 1, column 6 % 4 = 2.
    EXPECT_EQ (static_cast<int> ((*matrix.assignManager->slotValueManagers[1])[2]->boundValue.getValue()), 2);
    EXPECT_FALSE (slot (6).assignButton.getToggleState());
    EXPECT_EQ (slot (6).assignButton.getButtonText(), modulations.destinationLabels[2]);

    // The same instance cannot take destination 2 again; the other instance can.
    click (slot (5).assignButton);
    clickOn (*sliders[2]);
    // Messages are delivered before checking for -1, so that a late assignment could not slip past
    // the test. The refused click also disarms the button, unlike a click on a control that names
    // no destination.
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (slotValue (5), -1);
    EXPECT_FALSE (slot (5).assignButton.getToggleState());
    // Slot 1 belongs to modulator 0, where destination 2 is still free.
    click (slot (1).assignButton);
    clickOn (*sliders[2]);
    EXPECT_TRUE (pumpUntil ([&] { return slotValue (1) == 2; }));

    click (slot (6).removeButton);
    EXPECT_TRUE (pumpUntil ([&] { return slot (6).assignButton.getButtonText() == "assign"; }));
    EXPECT_EQ (slotValue (6), -1);
}

TEST_F (ModulationMatrixGuiTest, ControlsNamingNoDestinationLeaveTheSlotArmed)
{
    // With four destinations the valid IDs are "1" to "4". These three lie just below the range,
    // are not a number, and lie just above it.
    juce::Slider zero, text, beyond;
    zero.setComponentID ("0");
    text.setComponentID ("cutoff");
    beyond.setComponentID ("5");

    click (slot (0).assignButton);
    for (auto* control : { &zero, &text, &beyond })
        clickOn (*control);
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (slotValue (0), -1);
    EXPECT_EQ (matrix.assignManager->armedButton.getComponent(), &slot (0).assignButton);

    // A modulation handle dropped on a slot assigns like a click.
    juce::Component handle;
    handle.setComponentID ("4");
    handle.getProperties().set (afw::gui::sModulatedIdentifier, true);
    // Slot 3 was never armed and slot 0 still is, so the drop must pick its target from the button
    // it lands on. ID "4" becomes destination 3.
    slot (3).assignButton.itemDropped ({ {}, &handle, { 0, 0 } });
    EXPECT_TRUE (pumpUntil ([&] { return slotValue (3) == 3; }));
}

TEST_F (ModulationMatrixGuiTest, MetersFollowTheSlotsTheyAreBoundTo)
{
    juce::Slider effect0, effect1;
    auto& manager = *matrix.assignManager;
    manager.meters.set (
        0, new ModulationMeterManager (*processor.modulationManager.getDataSource (0), effect0, { 0.0f, 1.0f }));
    manager.meters.set (
        1, new ModulationMeterManager (*processor.modulationManager.getDataSource (1), effect1, { 0.0f, 1.0f }));
    // A missing property reads as a void var, which converts to false. The helper therefore cannot
    // tell "switched off" from "never touched"; where that matters the test asks contains()
    // instead.
    const auto hasMeter = [] (juce::Slider& s)
    { return static_cast<bool> (s.getProperties()[afw::gui::sModMeterIdentifier]); };

    click (slot (0).assignButton);
    clickOn (*sliders[1]);
    EXPECT_TRUE (pumpUntil ([&] { return hasMeter (effect1); }));
    EXPECT_FALSE (effect0.getProperties().contains (afw::gui::sModMeterIdentifier));

    // Connecting empty slots leaves destination 0's meter alone (no slot starts on destination 0).
    juce::Slider untouched;
    ModulationMatrixGui second (processor.modulationManager, processor.valueTreeState, modulations, &parent);
    second.assignManager->meters.set (
        0, new ModulationMeterManager (*processor.modulationManager.getDataSource (0), untouched, { 0.0f, 1.0f }));
    // The meter is installed before the listeners are connected, so an update triggered by
    // connecting an empty slot would leave its mark on the untouched slider.
    second.addListenersToAssignButtons();
    EXPECT_FALSE (untouched.getProperties().contains (afw::gui::sModMeterIdentifier));

    // Moving the slot to destination 0 switches 1 off and 0 on.
    slot (0).assignButton.slotValue.boundValue = 0;
    // The bound value was written directly, with no arming or click, so the meters have to react
    // to the value itself.
    EXPECT_TRUE (pumpUntil ([&] { return hasMeter (effect0); }));
    EXPECT_FALSE (hasMeter (effect1));
}

TEST_F (ModulationMatrixGuiTest, LfoSyncSwitchesTheRateShown)
{
    afw::synth::LfoDescriptor lfo;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    lfo.addToParameterLayout (layout, true, {});
    tf::StateProcessor lfoProcessor (std::move (layout));
    juce::Component lfoParent;
    afw::synth::LfoGui gui (lfo, lfoProcessor.state, &lfoParent, {});

    auto& sync = *gui.buttons[afw::synth::lfo::sync];
    EXPECT_EQ (static_cast<int> (sync.getProperties()[afw::gui::sToggleButtonTypeIdentifier]), 3);
    // Checked without pumping: the visibility must already match the toggle when the constructor
    // returns. The default of the toggle is not assumed.
    EXPECT_EQ (gui.sliders[afw::synth::lfo::rate]->isVisible(), !sync.getToggleState());
    EXPECT_EQ (gui.sliders[afw::synth::lfo::rateSync]->isVisible(), sync.getToggleState());

    const auto wasSynced = sync.getToggleState();
    auto* parameter = lfoProcessor.state.getParameter (lfo.booleans[afw::synth::lfo::sync].id);
    // Flips whichever state the toggle started in. If sync was off, wasSynced is false, the
    // parameter goes to 1, and the plain rate slider must end up hidden (isVisible() == false)
    // with the synced one shown.
    parameter->setValueNotifyingHost (wasSynced ? 0.0f : 1.0f);
    EXPECT_TRUE (pumpUntil ([&] { return gui.sliders[afw::synth::lfo::rate]->isVisible() == wasSynced; }));
    EXPECT_EQ (gui.sliders[afw::synth::lfo::rate]->isVisible(), wasSynced);
    EXPECT_EQ (gui.sliders[afw::synth::lfo::rateSync]->isVisible(), !wasSynced);
}

// The slots belong to the matrix and stay alive after its manager is destroyed, so their handlers
// have to cope with a manager that is gone.
TEST_F (ModulationMatrixGuiLifetime, SlotsOutlivingTheManagerIgnoreClicksAndDrops)
{
    juce::Component handle;
    // A valid ID for destination 1, so the slot staying at -1 is due to the absent manager and not
    // to a bad handle.
    handle.setComponentID ("2");
    handle.getProperties().set (afw::gui::sModulatedIdentifier, true);

    matrix.assignManager.reset();
    click (slot (2).assignButton);
    slot (2).assignButton.itemDropped ({ {}, &handle, { 0, 0 } });
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (slotValue (2), -1);
}
