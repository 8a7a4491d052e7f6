/*
 * Follows a modulation assignment from a dragged handle to the properties the effect slider is
 * drawn from. A drop on a target writes the destination's choice parameter, and the assignment
 * controls copy the choice, range and level to the slider given to them by setup. Two offsets run
 * through the tests: a handle's ID is its destination plus one, and a choice is the source's index
 * plus one, with 0 for no source. Direct calls and slider edits show at once, while a button click
 * or a change from another thread waits for the message thread, so those tests pump messages or
 * apply the pending values first.
 */
#include "editor/modulation/MappingMatrixGui.h"
#include "afw_gui/ComponentProperties.h"
#include "afw_gui/HoverManager.h"
#include "editor/modulation/AssignButton.h"
#include "editor/modulation/AssignGui.h"
#include "editor/modulation/MinMaxManager.h"
#include "engine/Config.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/ProductTestProcessor.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
using tf::pumpPostedMessages;
using tf::pumpUntil;

bool flag (const juce::Component& c, const juce::Identifier& property)
{
    // A property that was never set reads as false, so callers cannot tell an absent flag from a
    // cleared one.
    return static_cast<bool> (c.getProperties().getWithDefault (property, false));
}

// The product's parameters and modulation layer, with its seven sources held constant.
class Processor : public tf::ProductTestProcessor
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        modulationManager.prepare (spec);
        modulationManager.setModulationReplaceParameter (true);
    }

    int choice (int destination) const
    {
        // Casting to a reference throws if the parameter is not a choice, so a wrong type fails
        // the test instead of reading as 0. The destination is zero-based and has to name an
        // existing parameter, since the lookup result is dereferenced directly.
        return dynamic_cast<juce::AudioParameterChoice&> (
                   *valueTreeState.getParameter ("assignationAssign" + juce::String (destination)))
            .getIndex();
    }
};

// A drag handle of the effect page: "Modulated" and the ID destination + 1.
struct Handle : juce::Component
{
    explicit Handle (const juce::String& id, bool modulated = true)
    {
        setComponentID (id);
        // The property is set even when false; a test that needs it absent has to remove it
        // afterwards.
        getProperties().set (afw::gui::sModulatedIdentifier, modulated);
    }
};

struct RecordingListener : MappingMatrixGui::AssignButton::Listener
{
    void itemDragEnter (const juce::DragAndDropTarget::SourceDetails&) override { calls.add ("enter"); }
    void itemDragExit (const juce::DragAndDropTarget::SourceDetails&) override { calls.add ("exit"); }
    void itemDropped (const juce::DragAndDropTarget::SourceDetails&) override
    {
        // The call is recorded before the callback runs, because the callback may remove listeners
        // or delete the target, and the drop still has to count.
        calls.add ("drop");
        if (onDrop)
            onDrop();
    }

    juce::StringArray calls;
    std::function<void()> onDrop;
};

struct MatrixFixture : ::testing::Test
{
    MatrixFixture()
    {
        processor.prepareToPlay (48000.0, 256);
        effectSlider.setBounds (0, 0, 40, 40);
    }

    // The description is left empty, so the handle's own ID, properties and parents are what tell
    // a target which destination is meant and whether to accept it.
    juce::DragAndDropTarget::SourceDetails drag (juce::Component& handle) { return { {}, &handle, { 1, 1 } }; }

    // The order of these members matters. The matrix is built from the processor and has to be
    // destroyed before it, and the slider goes first of all, while the assignment controls that
    // were given its address still exist.
    Processor processor;
    MappingMatrixGui gui{ processor, nullptr };
    juce::Slider effectSlider;
};

using MappingMatrixGuiTest = MatrixFixture;
using MappingMatrixGuiLifetime = MatrixFixture;
using MappingMatrixGuiConcurrency = MatrixFixture;
} // namespace

TEST_F (MappingMatrixGuiTest, BuildsSevenTargetsAndTwentyFiveDestinations)
{
    ASSERT_EQ (gui.assignButtons.size(), 7);
    ASSERT_EQ (gui.assignGuis.size(), 25);
    EXPECT_EQ (gui.assignButtons[6]->getComponentID(), "6");

    auto& gui12 = *gui.assignGuis[12];
    // The component list has a fixed order: name, minimum, maximum, remove button, source box. The
    // comparisons are by address, so they also prove that the list refers to the members
    // themselves.
    ASSERT_EQ (gui12.components.size(), 5u);
    EXPECT_EQ (gui12.components[0], &gui12.nameLabel);
    EXPECT_EQ (gui12.components[1], gui12.sliders[0]);
    EXPECT_EQ (gui12.components[2], gui12.sliders[1]);
    EXPECT_EQ (gui12.components[3], &gui12.removeButton);
    EXPECT_EQ (gui12.components[4], gui12.comboBoxes[0]);
    EXPECT_EQ (gui12.nameLabel.getText(), processor.configuration->modulationsConfiguration->destinationLabels[12]);
    EXPECT_EQ (gui12.getMinParameterId(), "assignationMin12");
    EXPECT_EQ (gui12.getMaxParameterId(), "assignationMax12");
    // Eight items are the seven sources plus the entry for none, matching the choice values 0 to
    // 7.
    EXPECT_EQ (gui12.comboBoxes[0]->getNumItems(), 8);
}

TEST_F (MappingMatrixGuiTest, DropAssignsBeforeListenersHearAndReplacesTheSource)
{
    // Links the slider to destination 12. Without this step the drop would still set the parameter
    // but have no slider to mark.
    gui.assignGuis[12]->setup<TorvelConfiguration::Peaks> (gui.dataSource.getDataSource (12), &effectSlider);
    auto& target3 = *gui.assignButtons[3];
    RecordingListener listener;
    target3.addListener (&listener);
    listener.onDrop = [&]
    {
        // These checks run inside the notification, so they prove that the assignment is complete
        // by the time a listener hears of it. Target 3 stores 3 + 1 = 4.
        EXPECT_EQ (processor.choice (12), 4);
        EXPECT_TRUE (flag (effectSlider, afw::gui::sModMeterIdentifier));
        EXPECT_EQ (static_cast<double> (effectSlider.getProperties()[afw::gui::sMeterValueIdentifier]), 0.0);
    };

    Handle handle ("13");
    ASSERT_TRUE (target3.isInterestedInDragSource (drag (handle)));
    target3.itemDragEnter (drag (handle));
    target3.itemDropped (drag (handle));
    EXPECT_EQ (listener.calls, juce::StringArray ({ "enter", "drop" }));
    EXPECT_EQ (gui.getAssignationIndex (12), 4);

    // A destination holds one source at a time, so this drop overwrites choice 4 with 5 + 1 = 6
    // and needs no clearing in between.
    gui.assignButtons[5]->itemDropped (drag (handle));
    EXPECT_EQ (processor.choice (12), 6);
    // The listener is local to the test while the target belongs to the fixture and lives longer,
    // so it has to be unregistered here.
    target3.removeListener (&listener);
}

TEST_F (MappingMatrixGuiTest, TargetPaintsOnlyWhileADragHoversIt)
{
    auto& target = *gui.assignButtons[0];
    target.setBounds (0, 0, 16, 16);
    afw::gui::HoverManager hover;
    target.addMouseListener (&hover, true);

    const auto centre = [&]
    {
        juce::Image image (juce::Image::ARGB, 16, 16, true);
        {
            // The context ends with this block, which completes the drawing before the pixel is
            // read.
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            target.paintEntireComponent (g, false);
        }
        return image.getPixelAt (8, 8);
    };

    // The hover manager is called directly with made-up events, so no real pointer is needed.
    // Entering without dragging has to leave the target unpainted.
    hover.mouseEnter (tf::mouseEvent (target, { 8, 8 }, {}, false));
    EXPECT_EQ (centre(), juce::Colours::black);
    hover.mouseDrag (tf::mouseEvent (target, { 8, 8 }));
    const auto hovered = centre();
    // White at 60 percent opacity over the black fill gives 0.6 × 255 = 153; the tolerance of 2
    // leaves room for rounding in the blend.
    EXPECT_NEAR (hovered.getRed(), 153, 2);
    EXPECT_EQ (hovered.getRed(), hovered.getBlue());
    hover.mouseExit (tf::mouseEvent (target, { 30, 30 }));
    EXPECT_EQ (centre(), juce::Colours::black);
    target.removeMouseListener (&hover);
}

TEST_F (MappingMatrixGuiTest, BadDropsDoNothing)
{
    RecordingListener listener;
    auto& target = *gui.assignButtons[2];
    target.addListener (&listener);

    // Destinations run from 0 to 24, so the usable IDs are 1 to 25. "0" would mean destination -1
    // and "26" destination 25, while the last two do not begin with a number at all.
    Handle unmodulated ("13", false), plain ("13"), zero ("0"), tooHigh ("26"), text ("x1"), empty ("");
    plain.getProperties().remove (afw::gui::sModulatedIdentifier);
    EXPECT_FALSE (target.isInterestedInDragSource (drag (unmodulated)));
    EXPECT_FALSE (target.isInterestedInDragSource (drag (plain)));

    // The drops are made without asking for interest first, so the drop method has to refuse bad
    // handles by itself.
    for (auto* handle : { &unmodulated, &plain, &zero, &tooHigh, &text, &empty })
        target.itemDropped (drag (*handle));

    // A handle of another editor (another drag container).
    struct Editor : juce::Component, juce::DragAndDropContainer
    {
    } ours, theirs;
    // Gives the target a drag container of its own. The foreign handle has a valid ID and flag, so
    // its different container is the one reason left to refuse it.
    ours.addChildComponent (target);
    Handle foreign ("13");
    theirs.addChildComponent (foreign);
    EXPECT_FALSE (target.isInterestedInDragSource (drag (foreign)));
    target.itemDropped (drag (foreign));
    // The target outlives these local editors, so it leaves its temporary parent before they are
    // destroyed.
    ours.removeChildComponent (&target);

    EXPECT_TRUE (listener.calls.isEmpty());
    for (int d = 0; d < 25; ++d)
        EXPECT_EQ (processor.choice (d), 0) << d;

    // Destinations outside the matrix are ignored by the façade too.
    gui.makeAssignation (25, 1);
    gui.makeAssignation (-1, 1);
    // An invalid destination reads as 0, the same value as a destination without a source.
    EXPECT_EQ (gui.getAssignationIndex (25), 0);
    target.removeListener (&listener);
}

TEST_F (MappingMatrixGuiTest, ClearingByCallAndByRemoveButton)
{
    auto& assign = *gui.assignGuis[7];
    assign.setup<TorvelConfiguration::Distortion> (gui.dataSource.getDataSource (7), &effectSlider);
    assign.makeAssignation (2);
    EXPECT_TRUE (gui.hasAssignation (7));

    // Source -1 stands for none and is stored as choice -1 + 1 = 0. The slider's flag is cleared
    // within the call, with no tick needed.
    assign.makeAssignation (-1);
    EXPECT_EQ (gui.getAssignationIndex (7), 0);
    EXPECT_FALSE (flag (effectSlider, afw::gui::sModMeterIdentifier));

    // Assigns again so that the remove button has something to clear.
    assign.makeAssignation (2);
    EXPECT_TRUE (flag (effectSlider, afw::gui::sModMeterIdentifier));
    // The click is posted; the meter follows the parameter on the next tick of the assignment's timer.
    assign.removeButton.triggerClick();
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (gui.getAssignationIndex (7), 0);
    EXPECT_FALSE (assign.removeButton.getToggleState());
    EXPECT_TRUE (pumpUntil ([&] { return !flag (effectSlider, afw::gui::sModMeterIdentifier); }));

    for (int choice = 0; choice < 8; ++choice)
    {
        // The value set is the plain index, not a normalised one, and it reads back at once
        // because the matrix looks at the parameter and not at a copy refreshed by the timer.
        processor.set ("assignationAssign7", (float)choice);
        EXPECT_EQ (gui.getAssignationIndex (7), choice);
        EXPECT_EQ (gui.hasAssignation (7), choice > 0);
    }
}

TEST_F (MappingMatrixGuiTest, MinMaxSlidersShowAndEditTheDestinationsRange)
{
    auto& assign = *gui.assignGuis[3];
    assign.setup<TorvelConfiguration::Bitcrusher> (gui.dataSource.getDataSource (3), &effectSlider);
    // Setup alone publishes the full range, 0 to 1, before anything has been edited.
    EXPECT_EQ (static_cast<double> (effectSlider.getProperties()[afw::gui::sMinIdentifier]), 0.0);
    EXPECT_EQ (static_cast<double> (effectSlider.getProperties()[afw::gui::sMaxIdentifier]), 1.0);

    // The minimum slider edits "assignationMin3" and the property follows at once.
    assign.sliders[0]->setValue (0.25, juce::sendNotificationSync);
    EXPECT_NEAR (processor.valueTreeState.getRawParameterValue ("assignationMin3")->load(), 0.25f, 1e-6f);
    EXPECT_NEAR (static_cast<double> (effectSlider.getProperties()[afw::gui::sMinIdentifier]), 0.25, 1e-6);
    // The opposite direction: a parameter changed on this thread also reaches the slider's
    // property without a tick.
    processor.set ("assignationMax3", 0.75f);
    EXPECT_NEAR (static_cast<double> (effectSlider.getProperties()[afw::gui::sMaxIdentifier]), 0.75, 1e-6);

    // Text in the destination's own units.
    const auto& modulations = *processor.configuration->modulationsConfiguration;
    const auto range = modulations.destinationRanges[3];
    const auto attributes = modulations.getParameterAttribute (3);
    // The range sliders work in 0 to 1, so the value is mapped to the destination's range before
    // it is formatted and given its unit. In a linear range of 20 to 220, for instance, 0.5 would
    // be shown as 120.
    const auto expected = attributes.getStringFromValueFunction() (range.convertFrom0to1 (0.5f), 0) +
                          attributes.getAudioProcessorParameterWithIDAttributes().getLabel();
    EXPECT_EQ (assign.sliders[0]->getTextFromValue (0.5), expected);
}

TEST_F (MappingMatrixGuiTest, MeterFollowsTheEngine)
{
    gui.assignGuis[12]->setup<TorvelConfiguration::Peaks> (gui.dataSource.getDataSource (12), &effectSlider);
    processor.sources->values[3] = 0.6f;
    // The call takes the source's index, so this 3 matches the value set above and is stored as
    // choice 4. The assignment has to exist before the block is generated, or the level would not
    // carry it.
    gui.makeAssignation (12, 3);
    processor.modulationManager.generateModulations (256);

    // The level is read back from the engine instead of being assumed to equal 0.6. It has to
    // exceed 0.1 so that a meter resting at 0 cannot pass the comparison below.
    const auto level = gui.dataSource.getDataSource (12)->level.load();
    ASSERT_GT (level, 0.1f);
    // The assignment tick restarts the meter at 0; the meter's own ticks then show the level.
    const auto meterValue = [&]
    { return static_cast<double> (effectSlider.getProperties()[afw::gui::sMeterValueIdentifier]); };
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (meterValue() - level) < 1e-6; })) << meterValue();
}

TEST_F (MappingMatrixGuiConcurrency, HostAutomationReachesTheGuiWithoutAllocating)
{
    auto& assign = *gui.assignGuis[7];
    assign.setup<TorvelConfiguration::Distortion> (gui.dataSource.getDataSource (7), &effectSlider);
    // Whatever the setup left pending is applied first, so only the host's change is heard.
    assign.timerCallback();
    std::vector<int> heard;
    assign.onAssignationChanged = [&] (int index) { heard.push_back (index); };

    // Starts at -1, so the test fails if the thread never stores a count.
    std::int64_t allocations = -1;
    std::thread host (
        [&]
        {
            // The lookups build strings and may allocate, so they and the conversion are done
            // before the counter starts. With choices 0 to 7, index 2 is normalised to 2 / 7,
            // about 0.286.
            auto* min = processor.valueTreeState.getParameter ("assignationMin7");
            auto* choice = processor.valueTreeState.getParameter ("assignationAssign7");
            const auto choice2 = choice->convertTo0to1 (2.0f);
            tf::AllocationCounter counter;
            min->setValueNotifyingHost (0.4f);
            choice->setValueNotifyingHost (choice2);
            allocations = counter.getCount();
        });
    // Joining makes the plain count visible to this thread and ensures that both changes are made
    // before the wait begins.
    host.join();
    EXPECT_EQ (allocations, 0);

    // The GUI polls, so it hears the host within a few ticks; a loaded machine may need more of them.
    EXPECT_TRUE (tf::pumpUntil ([&] { return !heard.empty() && flag (effectSlider, afw::gui::sModMeterIdentifier); }));
    EXPECT_NEAR (static_cast<double> (effectSlider.getProperties()[afw::gui::sMinIdentifier]), 0.4, 1e-6);
    // The callback hears choice 2 exactly once: repeated ticks do not report it again, and the
    // change of minimum is not taken for an assignment.
    EXPECT_EQ (heard, std::vector<int>{ 2 });
}

TEST (MinMaxManagerConcurrency, AutomationOnAnotherThreadNeitherAllocatesNorPosts)
{
    Processor processor;
    juce::Slider slider;
    // The manager is used here without a matrix or a timer, so nothing applies its pending values
    // until the test does.
    MappingMatrixGui::AssignGui::MinMaxManager manager (processor.valueTreeState, &slider, "assignationMin3",
                                                        "assignationMax3");

    std::int64_t allocations = -1;
    std::thread host (
        [&]
        {
            auto* min = processor.valueTreeState.getParameter ("assignationMin3");
            auto* max = processor.valueTreeState.getParameter ("assignationMax3");
            tf::AllocationCounter counter;
            min->setValueNotifyingHost (0.3f);
            max->setValueNotifyingHost (0.6f);
            allocations = counter.getCount();
        });
    host.join();
    EXPECT_EQ (allocations, 0);

    // Nothing was posted: the properties change only when the message thread applies them.
    EXPECT_TRUE (pumpPostedMessages());
    // Had the other thread posted a message, pumping would have delivered it and this would
    // already read 0.3.
    EXPECT_EQ (static_cast<double> (slider.getProperties()[afw::gui::sMinIdentifier]), 0.0);
    manager.applyPending();
    EXPECT_NEAR (static_cast<double> (slider.getProperties()[afw::gui::sMinIdentifier]), 0.3, 1e-6);
    EXPECT_NEAR (static_cast<double> (slider.getProperties()[afw::gui::sMaxIdentifier]), 0.6, 1e-6);
}

TEST_F (MappingMatrixGuiLifetime, ListenersMayLeaveOrDeleteTheTargetDuringADrop)
{
    Handle handle ("2");
    RecordingListener first, second, third;
    auto& target = *gui.assignButtons[1];
    target.addListener (&first);
    target.addListener (&second);
    target.addListener (&third);
    // The second registration must not make this listener hear the drop twice; its count is
    // checked below.
    target.addListener (&third);

    // Last registered first: the third removes the first, which is then skipped.
    third.onDrop = [&] { target.removeListener (&first); };
    target.itemDropped (drag (handle));
    EXPECT_EQ (third.calls.size(), 1);
    EXPECT_EQ (second.calls.size(), 1);
    EXPECT_TRUE (first.calls.isEmpty());

    // A target deleted by a listener stops the notification.
    auto doomed = std::make_unique<MappingMatrixGui::AssignButton> (4, gui);
    RecordingListener a, b;
    doomed->addListener (&a);
    doomed->addListener (&b);
    b.onDrop = [&] { doomed.reset(); };
    // The second listener is called first and destroys the target while this call is still
    // running, so the target may not touch its own members after that notification.
    doomed->itemDropped (drag (handle));
    EXPECT_EQ (doomed, nullptr);
    EXPECT_TRUE (a.calls.isEmpty());

    // The effect slider may go before the assignment controls.
    auto slider = std::make_unique<juce::Slider>();
    gui.assignGuis[0]->setup<TorvelConfiguration::Bitcrusher> (gui.dataSource.getDataSource (0), slider.get());
    // From here the controls refer to a slider that is gone. The assignment, the range change and
    // the tick each take a path that would otherwise write to its properties.
    slider.reset();
    gui.makeAssignation (0, 1);
    processor.set ("assignationMin0", 0.5f);
    gui.assignGuis[0]->timerCallback();
}
