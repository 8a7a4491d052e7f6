/*
 * Drives the path page against a real processor, from its layout up to recording and replaying a
 * gesture. The first fixture joins page and processor through an EngineLink, and its tests push
 * buttons, sliders or parameters and look at the other side. Clicks and some slider changes arrive
 * as posted messages, so those tests pump the message loop before they look. The second fixture
 * adds a magnet surface and runs audio blocks by hand: a change in the page reaches the engine's
 * recording or playback when the next block is processed.
 */
#include "editor/hexagon/HexagonCoordinatesUtility.h"
#include "editor/hexagon/MagnetSurface.h"
#include "editor/pages/HexagonParametersPanel.h"
#include "editor/shell/EngineLink.h"
#include "engine/PluginProcessor.h"
#include "support/HostEventLog.h"
#include "support/MessageLoop.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
// The path page at its design size on a product processor.
struct PathPageTest : ::testing::Test
{
    // The members are all built by now; giving the page its size is what lays out its children.
    PathPageTest() { page.setBounds (0, 0, 484, 776); }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        // The id has to exist: getParameter returns null for an unknown one, and the result is
        // dereferenced at once.
        return *processor->valueTreeState.getParameter (id);
    }
    juce::Button& button (int index) { return *page.timelineGui.buttons[index]; }
    juce::Slider& slider (int index) { return *page.timelineGui.sliders[index]; }
    // Whether the recording's trim parameters hold these plain values.
    bool trimmedTo (float start, float end)
    {
        // Parameters hold normalised values from 0 to 1, so each is converted to its plain value
        // first. The tolerance of 1e-4 absorbs float rounding in that conversion.
        const auto holds = [this] (const char* id, float expected)
        {
            auto& p = parameter (id);
            return std::abs (p.convertFrom0to1 (p.getValue()) - expected) < 1e-4f;
        };
        return holds ("timelinetrimRecordingStart", start) && holds ("timelinetrimRecordingEnd", end);
    }

    // The order of these members matters. JUCE has to be initialised before the processor and page
    // exist and shut down after them, the link refers to the processor, and the page uses the
    // link. Destruction runs in the reverse order.
    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<PluginAudioProcessor> processor = createPluginAudioProcessor();
    EngineLink link{ *processor };
    HexagonParametersPanel page{ link };
};

TEST_F (PathPageTest, LayoutAtDesignSize)
{
    using R = juce::Rectangle<int>;
    // Several controls share one rectangle on purpose: the two delete buttons, and the length and
    // sync values. Only one of each pair is shown at a time, depending on the mode or the sync
    // switch.
    const std::pair<juce::Component*, R> cases[] = {
        { &button (timeline::loop), { 435, 467, 24, 24 } },
        { &page.pendulumButton, { 383, 467, 24, 24 } },
        { &page.backwardsButton, { 351, 467, 24, 24 } },
        { &page.forwardButton, { 319, 467, 24, 24 } },
        { &button (timeline::play), { 38, 513, 48, 48 } },
        { page.timelineView.get(), { 112, 503, 347, 68 } },
        { &page.deleteDrawnPathButton, { 327, 297, 132, 36 } },
        { &page.deleteRecordingButton, { 327, 297, 132, 36 } },
        { &page.drawToolButtons, { 199, 371, 260, 60 } },
        { &page.trimSlider, { 112, 371, 347, 60 } },
        { &page.cutRecordingButton, { 435, 409, 24, 24 } },
        { page.timelineGui.comboBoxes[timeline::retrigger], { 366, 608, 93, 60 } },
        { &button (timeline::sync), { 38, 692, 94, 56 } },
        { &slider (timeline::lengthValue), { 147, 692, 94, 56 } },
        { &slider (timeline::syncValue), { 147, 692, 94, 56 } },
        { &slider (timeline::multiplier), { 256, 692, 94, 56 } },
        { &slider (timeline::offset), { 365, 692, 94, 56 } },
        { &page.cursorModeButtons, { 38, 70, 156, 56 } },
        { &page.magnetModeButtons, { 38, 150, 156, 56 } },
        { page.solvaneGui.sliders[solvane::range], { 232, 70, 96, 60 } },
        { page.solvaneGui.sliders[solvane::strength], { 232, 150, 96, 60 } },
        { page.solvaneGui.sliders[solvane::hold], { 368, 70, 96, 60 } },
        { page.solvaneGui.sliders[solvane::release], { 368, 150, 96, 60 } },
        { page.sectionTitles[0], { 38, 28, 421, 20 } },
        { page.sectionTitles[1], { 38, 257, 421, 20 } },
        { page.sectionTitles[2], { 38, 467, 421, 20 } },
    };
    for (const auto& [component, bounds] : cases)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();

    // The direction box exists but is not placed on the page; the forward, backwards and pendulum
    // buttons stand for it.
    EXPECT_EQ (page.timelineGui.comboBoxes[timeline::direction]->getParentComponent(), nullptr);
}

TEST_F (PathPageTest, ModeSwitchShowsTheModesControlsAndEnablesByTable)
{
    auto& draw = button (timeline::draw);
    auto& record = button (timeline::armRecord);
    auto& free = button (timeline::freeDuration);

    struct Case
    {
        bool recording, free;
        bool freeEnabled, timingEnabled;
    };
    // Free duration can be changed only while recording mode is on. The timing controls go dead
    // only when both are on: with free on but recording off, as in the second case, they stay
    // enabled.
    for (const auto c : { Case{ false, false, false, true }, Case{ false, true, false, true },
                          Case{ true, false, true, true }, Case{ true, true, true, false } })
    {
        // Set before the mode, so the mode switch has to work out the enabled states from a free
        // setting that is already there.
        free.setToggleState (c.free, juce::sendNotification);
        draw.setToggleState (c.recording, juce::sendNotification);
        EXPECT_EQ (record.isVisible(), c.recording);
        EXPECT_EQ (page.trimSlider.isVisible(), c.recording);
        EXPECT_EQ (page.cutRecordingButton.isVisible(), c.recording);
        EXPECT_EQ (page.deleteRecordingButton.isVisible(), c.recording);
        EXPECT_EQ (page.drawToolButtons.isVisible(), !c.recording);
        EXPECT_EQ (page.deleteDrawnPathButton.isVisible(), !c.recording);
        EXPECT_EQ (page.timelineGui.nonAudioButtons[timeline::pathLineOrCircle]->isVisible(), !c.recording);

        EXPECT_EQ (free.isEnabled(), c.freeEnabled);
        EXPECT_EQ (button (timeline::speed).isEnabled(), c.freeEnabled);
        for (auto* timing :
             { (juce::Component*)&slider (timeline::syncValue), (juce::Component*)&slider (timeline::lengthValue),
               (juce::Component*)&slider (timeline::multiplier), (juce::Component*)&button (timeline::sync) })
            EXPECT_EQ (timing->isEnabled(), c.timingEnabled) << timing->getName();
        // The offset belongs to neither group and stays enabled in all four cases.
        EXPECT_TRUE (slider (timeline::offset).isEnabled());
    }

    // The loop ends with recording mode on, so switching it off below is a real change that
    // notifies.
    record.setToggleState (true, juce::sendNotification);
    draw.setToggleState (false, juce::sendNotification);
    EXPECT_FALSE (record.getToggleState()) << "leaving recording mode disarms recording";
}

TEST_F (PathPageTest, SyncDirectionAndRecordPlayExclusion)
{
    auto& sync = button (timeline::sync);
    // Both sliders occupy the same place, so exactly one of them may be visible after each switch.
    for (const auto on : { true, false })
    {
        sync.setToggleState (on, juce::sendNotification);
        EXPECT_EQ (slider (timeline::syncValue).isVisible(), on);
        EXPECT_EQ (slider (timeline::lengthValue).isVisible(), !on);
    }

    auto& direction = parameter ("timelinedirection");
    page.backwardsButton.triggerClick();
    // The click arrives as a posted message.
    ASSERT_TRUE (tf::pumpUntil ([&] { return direction.convertFrom0to1 (direction.getValue()) == 1.0f; }));
    EXPECT_TRUE (page.backwardsButton.getToggleState());

    // Now the change comes from the parameter and not from a button. Plain value 2 is the
    // pendulum, and the backwards button lit by the click before has to go out.
    direction.setValueNotifyingHost (direction.convertTo0to1 (2.0f));
    EXPECT_TRUE (page.pendulumButton.getToggleState());
    EXPECT_FALSE (page.forwardButton.getToggleState());
    EXPECT_FALSE (page.backwardsButton.getToggleState());

    auto& record = button (timeline::armRecord);
    auto& play = button (timeline::play);
    // Arming and playing exclude each other in both directions: play takes the armed state away,
    // then arming stops play. The parameters are read at the end to show that the buttons' states
    // got through.
    record.setToggleState (true, juce::sendNotification);
    play.setToggleState (true, juce::sendNotification);
    EXPECT_FALSE (record.getToggleState());
    record.setToggleState (true, juce::sendNotification);
    EXPECT_FALSE (play.getToggleState());
    EXPECT_EQ (parameter ("timelineplay").getValue(), 0.0f);
    EXPECT_EQ (parameter ("timelinearmRecord").getValue(), 1.0f);
}

// Switching one of two exclusive settings on: a click writes it and switches the other off, each in its own gesture;
// a host's change shows and writes nothing back, whatever it leaves on.
TEST_F (PathPageTest, ExclusiveSwitchesWriteTheOtherOnlyForAClick)
{
    using Kind = tf::HostEventLog::Kind;
    // One complete gesture as a host sees it. Comparing the whole list also catches a second
    // change or a gesture left open.
    const std::vector<Kind> gesture{ Kind::begin, Kind::change, Kind::end };
    auto& solvaneButtons = page.solvaneGui.buttons;
    struct Case
    {
        juce::Button* switched;
        const char* switchedId;
        const char* otherId;
    };
    // The record and play pair is tried both ways. The three magnet settings go round in a ring,
    // so each one is switched on once and switched off once.
    const Case cases[] = {
        { &button (timeline::armRecord), "timelinearmRecord", "timelineplay" },
        { &button (timeline::play), "timelineplay", "timelinearmRecord" },
        { solvaneButtons[solvane::clickOnMagnet], "slvclickOnMagnet", "slvconstantMagnet" },
        { solvaneButtons[solvane::clickOffMagnet], "slvclickOffMagnet", "slvclickOnMagnet" },
        { solvaneButtons[solvane::constantMagnet], "slvconstantMagnet", "slvclickOffMagnet" },
    };
    const auto hostSets = [this] (const char* id, float value)
    {
        // setValue alone informs no listener. The second call does, and it reaches the log as a
        // single change without a gesture around it.
        auto& p = parameter (id);
        p.setValue (value);
        p.sendValueChangedMessageToListeners (value);
    };

    // The log is a local object while the processor belongs to the fixture, so it is removed again
    // at the end of the test.
    tf::HostEventLog host;
    processor->addListener (&host);
    for (const auto& c : cases)
    {
        for (const bool click : { false, true })
        {
            SCOPED_TRACE (juce::String (c.switchedId) + (click ? " clicked" : " set by the host"));
            for (const auto* id :
                 { "timelineplay", "timelinearmRecord", "slvconstantMagnet", "slvclickOnMagnet", "slvclickOffMagnet" })
                hostSets (id, 0.0f);
            // The other setting starts on, after all five were cleared, so that switching it off
            // is visible as a change.
            hostSets (c.otherId, 1.0f);
            EXPECT_TRUE (tf::pumpPostedMessages());
            // Throws away the events of the setup; only what follows counts.
            host.take();

            // A click arrives as a posted message; whatever either change posts arrives before the log is read.
            if (click)
                c.switched->triggerClick();
            else
                hostSets (c.switchedId, 1.0f);
            EXPECT_TRUE (tf::pumpPostedMessages());

            const auto events = host.take();
            // Keeps one parameter's events in the order they came, so the two gestures can be
            // checked without fixing which of them comes first.
            const auto heard = [this, &events] (const char* id)
            {
                std::vector<Kind> kinds;
                for (const auto& event : events)
                    if (event.parameterIndex == parameter (id).getParameterIndex())
                        kinds.push_back (event.kind);
                return kinds;
            };
            EXPECT_TRUE (c.switched->getToggleState());
            EXPECT_EQ (parameter (c.switchedId).getValue(), 1.0f);
            if (click)
            {
                EXPECT_EQ (heard (c.switchedId), gesture);
                EXPECT_EQ (heard (c.otherId), gesture);
                EXPECT_EQ (parameter (c.otherId).getValue(), 0.0f);
            }
            else
            {
                // Counts the events of all parameters together, so a write to any other setting
                // would show as well.
                EXPECT_EQ (events.size(), 1u) << "the host's own change only";
                EXPECT_EQ (parameter (c.otherId).getValue(), 1.0f);
            }
        }
    }
    processor->removeListener (&host);
}

TEST_F (PathPageTest, TrimSliderAndParametersFollowEachOtherWithoutRewritingTheHost)
{
    auto& start = parameter ("timelinetrimRecordingStart");
    auto& end = parameter ("timelinetrimRecordingEnd");

    // The thumbs write the parameters through posted notifications.
    page.trimSlider.setMinAndMaxValues (0.2, 0.7);
    // Waits for both values, since one thumb's parameter may already be written while the other's
    // notification is still on its way.
    EXPECT_TRUE (tf::pumpUntil ([&] { return trimmedTo (0.2f, 0.7f); }));
    EXPECT_NEAR (start.convertFrom0to1 (start.getValue()), 0.2f, 1e-4f);
    EXPECT_NEAR (end.convertFrom0to1 (end.getValue()), 0.7f, 1e-4f);

    // A host sets the start above the end: the thumb is clamped, the parameter keeps the host's value.
    start.setValueNotifyingHost (start.convertTo0to1 (0.9f));
    // Gives a wrongly posted write back from the clamped thumb the time to arrive; without the
    // pump the next checks could pass too early.
    ASSERT_TRUE (tf::pumpPostedMessages());
    EXPECT_NEAR (start.convertFrom0to1 (start.getValue()), 0.9f, 1e-4f);
    EXPECT_NEAR (end.convertFrom0to1 (end.getValue()), 0.7f, 1e-4f);
    EXPECT_NEAR (page.trimSlider.getMaxValue(), 0.7, 1e-4);
}

TEST_F (PathPageTest, RepelLightsAfterTwoTicksWithoutACursorMode)
{
    // With attract and select both off, no cursor mode is left, and the page has to light repel by
    // itself.
    parameter ("slvattract").setValueNotifyingHost (0.0f);
    parameter ("slvselect").setValueNotifyingHost (0.0f);
    // Set without notification, so no handler runs and only the ticks below can change the button.
    page.repelButton.setToggleState (false, juce::dontSendNotification);
    page.timerCallback();
    // One tick must not be enough: the state with no mode has to last until the second tick.
    EXPECT_FALSE (page.repelButton.getToggleState());
    page.timerCallback();
    EXPECT_TRUE (page.repelButton.getToggleState());
}

TEST_F (PathPageTest, PlayAndTimelineFollowWhetherAPathExists)
{
    // Playing and the timeline depend on the same answer, so both follow one call in each
    // direction.
    page.canPressPlay (false);
    EXPECT_FALSE (button (timeline::play).isEnabled());
    EXPECT_FALSE (page.timelineView->isEnabled());
    page.canPressPlay (true);
    EXPECT_TRUE (button (timeline::play).isEnabled());
    EXPECT_TRUE (page.timelineView->isEnabled());
}
} // namespace

namespace
{
// The product's processor prepared to run blocks, with the path page and a magnet surface over it.
struct PathPageEndToEnd : PathPageTest
{
    PathPageEndToEnd()
    {
        // Rate and block size are the same as in block(), which hands the processor 512 samples at
        // a time, about 10.7 ms at 48 kHz.
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        // The surface has the same 400 by 400 area as the coordinates object below, so mouse
        // positions and the conversion agree.
        surface.setBounds (0, 0, 400, 400);
        surface.setMouseEnabled (true);
        block();
    }

    void block()
    {
        // Silent input is enough, because these tests read the magnet, the channels and the
        // recording and not the sound.
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    float channel (int axis) { return parameter ("Channel " + juce::String (axis)).getValue(); }
    juce::Point<float> magnet() { return processor->getSolvaneProcessor().getMagnetPosition().position; }

    // Built in place so that it has its size before the surface receives it. It is declared ahead
    // of the surface because members are initialised in that order.
    std::shared_ptr<HexagonCoordinatesUtility> coordinates = []
    {
        auto c = std::make_shared<HexagonCoordinatesUtility>();
        c->setSize ({ 0, 0, 400, 400 });
        return c;
    }();
    // Hides the link of the base fixture. The page keeps using that one and the surface uses this
    // one, but both refer to the same processor, which is where they meet.
    EngineLink link{ *processor };
    MagnetSurface surface{ link, coordinates };
};
} // namespace

TEST_F (PathPageEndToEnd, RecordedGestureReplaysWithThePlayheadOnTheTimeline)
{
    auto& record = button (timeline::armRecord);
    auto& play = button (timeline::play);
    button (timeline::draw).setToggleState (true, juce::sendNotification);
    // The recording's own length, its speed following the timeline curve: the playhead moves along the timeline.
    button (timeline::freeDuration).setToggleState (true, juce::sendNotification);
    button (timeline::speed).setToggleState (false, juce::sendNotification);
    // Without looping, playback can come to rest at the end of the stroke, which the check of the
    // last played position relies on.
    button (timeline::loop).setToggleState (false, juce::sendNotification);
    record.setToggleState (true, juce::sendNotification);
    // Lets the engine see that recording is armed before the first position arrives.
    block();

    // A gesture from the left of the centre to the right, one position per block.
    std::vector<juce::Point<float>> recorded;
    std::vector<float> recordedRight;
    const juce::Point<float> from{ 120.0f, 200.0f }, to{ 330.0f, 200.0f };
    // 31 positions with both ends included: 210 pixels in 30 steps are 7 pixels a block, all at
    // the same height.
    for (int k = 0; k <= 30; ++k)
    {
        surface.mouseMove (tf::mouseEvent (surface, from + (to - from) * (float)k / 30.0f, {}));
        block();
        recorded.push_back (magnet());
        recordedRight.push_back (channel (2));
    }
    record.setToggleState (false, juce::sendNotification);
    // The engine takes note of the disarmed state in this block, before the pointer leaves and
    // playback starts.
    block();
    // The pointer leaves: the magnet is the player's alone from here.
    surface.mouseExit (tf::mouseEvent (surface, { 1000.0f, 1000.0f }, {}));

    page.canPressPlay (true);
    play.setToggleState (true, juce::sendNotification);
    auto& timelineView = *page.timelineView;
    std::vector<juce::Point<float>> played;
    // Starts at the top of the normalised range, so the first block's value always replaces it or
    // equals it.
    float lowestRight = 1.0f;
    // A negative number means that no playhead has been read yet, so the first reading cannot
    // count as movement.
    float lastPlayhead = -1.0f;
    bool playheadMoved = false;
    // Nine blocks more than were recorded, which leaves room for the replay to arrive at its last
    // position.
    for (int k = 0; k < 40; ++k)
    {
        block();
        played.push_back (magnet());
        lowestRight = std::min (lowestRight, channel (2));
        // The playhead is compared only while the timeline reports playing, so a stale position
        // does not count.
        if (timelineView.isPlaying)
        {
            playheadMoved = playheadMoved || (lastPlayhead >= 0.0f && timelineView.playheadPosition > lastPlayhead);
            lastPlayhead = timelineView.playheadPosition;
        }
    }
    EXPECT_TRUE (playheadMoved) << "the timeline shows the playhead while the engine plays";

    // Every played position lies on the recorded stroke, and playback reaches its end.
    ASSERT_GT (recorded.back().x, recorded.front().x + 0.5f);
    for (auto p : played)
    {
        EXPECT_NEAR (p.y, recorded.front().y, 1e-3f);
        EXPECT_GE (p.x, recorded.front().x - 1e-3f);
        EXPECT_LE (p.x, recorded.back().x + 1e-3f);
    }
    // Staying within the stroke is not enough, since a replay that stood still would pass that
    // too; the last position has to be the recorded end.
    EXPECT_NEAR (played.back().x, recorded.back().x, 1e-3f);
    // The replay starts at the left, where the right-hand axis sinks, and rises with the magnet's way right, past
    // where the recording left it.
    EXPECT_GT (channel (2), lowestRight + 0.2f) << "the channels follow the replayed positions";
    EXPECT_GT (channel (2), recordedRight.back());
}

TEST_F (PathPageEndToEnd, CutAndDeleteButtonsReachTheEngine)
{
    auto& engine = processor->getSolvaneProcessor();
    button (timeline::draw).setToggleState (true, juce::sendNotification);
    button (timeline::armRecord).setToggleState (true, juce::sendNotification);
    block();
    // 21 positions from x = 120 to 320 in steps of 10, one per block.
    for (int k = 0; k <= 20; ++k)
    {
        surface.mouseMove (tf::mouseEvent (surface, { 120.0f + 10.0f * (float)k, 200.0f }, {}));
        block();
    }
    button (timeline::armRecord).setToggleState (false, juce::sendNotification);
    block();
    const auto recorded = engine.getRecording().points.size();
    // Guards the comparison below: cutting an almost empty recording would say little.
    ASSERT_GT (recorded, 10u);

    // Cut keeps the trimmed middle only.
    page.trimSlider.setMinAndMaxValues (0.25, 0.75);
    ASSERT_TRUE (tf::pumpUntil ([&] { return trimmedTo (0.25f, 0.75f); }));
    // Hands the new trim values to the engine ahead of the cut request.
    block();
    page.cutRecordingButton.triggerClick();
    // Two steps are needed: the pump delivers the click, and the following block lets the engine
    // carry it out. The recording is read only after both.
    ASSERT_TRUE (tf::pumpPostedMessages());
    block();
    const auto cut = engine.getRecording().points.size();
    // Only bounds are checked, because how many points fall inside the trimmed part is up to the
    // engine.
    EXPECT_LT (cut, recorded);
    EXPECT_GT (cut, 2u);

    page.deleteRecordingButton.triggerClick();
    ASSERT_TRUE (tf::pumpPostedMessages());
    block();
    EXPECT_TRUE (engine.getRecording().points.empty());
    // The clicks came through triggerClick, which would flip a toggling button, so a button left
    // on here would show that it keeps a state.
    for (auto* b : { &page.cutRecordingButton, &page.deleteRecordingButton })
        EXPECT_FALSE (b->getToggleState()) << "request buttons do not toggle";
}
