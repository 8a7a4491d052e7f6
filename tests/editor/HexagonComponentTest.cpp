#include "EditorHarness.h"

#include "editor/hexagon/PathDrawingSurface.h"
#include "editor/hexagon/SolvaneComponent.h"
#include "engine/hexagon/SolvaneProcessor.h"
#include "support/HostEventLog.h"
#include "support/ImageProbes.h"
#include "support/MessageLoop.h"
#include "support/ProductPresets.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

// The hexagon component inside a real editor on the real processor: its layout, its three modes, the assign flow,
// Play, the bypass view and the R key.
namespace
{
struct Hexagon : ::testing::Test
{
    Hexagon()
    {
        processor().setRateAndBufferSizeDetails (48000.0, 512);
        processor().prepareToPlay (48000.0, 512);
    }

    PluginAudioProcessor& processor() { return *harness.processor; }
    SolvaneAudioProcessorEditorComponent& content() { return editor->getContent(); }
    SolvaneComponent& hexagon() { return content().hexagon; }
    juce::Button& solvane (int index) { return *content().pathPage.solvaneGui.buttons[index]; }
    juce::Button& timeline (int index) { return *content().pathPage.timelineGui.buttons[index]; }
    juce::Button& tool (int index) { return *content().pathPage.timelineGui.nonAudioButtons[index]; }
    juce::Button& general (int index) { return *content().generalGui.buttons[index]; }
    juce::Button& settingsToggle() { return *content().generalGui.nonAudioButtons[general::mainPageConfig]; }
    float channel (int axis)
    {
        return processor().valueTreeState.getParameter ("Channel " + juce::String (axis))->getValue();
    }
    void process (int blocks)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            buffer.clear();
            processor().processBlock (buffer, midi);
        }
    }
    bool parameter (const char* id) { return processor().valueTreeState.getRawParameterValue (id)->load() > 0.5f; }
    static void set (juce::Button& button, bool on) { button.setToggleState (on, juce::sendNotification); }

    EditorHarness harness;
    std::unique_ptr<SolvaneAudioProcessorEditor> editor = harness.open();
};

juce::Point<float> transformedCentre (juce::Component& component)
{
    return component.getBounds().toFloat().getCentre().transformedBy (component.getTransform());
}
} // namespace

TEST_F (Hexagon, LayoutPlacesEveryItemOnItsAxisWithUprightLabels)
{
    auto& view = hexagon();
    ASSERT_EQ (view.getLocalBounds(), juce::Rectangle<int> (800, 800));
    const juce::Point<float> centre (400.0f, 400.0f);

    for (int axis = 0; axis < 6; ++axis)
    {
        SCOPED_TRACE (axis);
        const float angle = (float)axis * 1.0471976f - 2.0943952f;
        auto& slider = view.getSlider (axis);
        EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (416, 180, 276, 440));
        // The slider's right-pointing axis turns by the axis angle about the centre.
        const auto tip = juce::Point<float> (682.5f, 400.0f).transformedBy (slider.getTransform());
        EXPECT_NEAR (tip.x, 400.0f + 282.5f * std::cos (angle), 0.01f);
        EXPECT_NEAR (tip.y, 400.0f + 282.5f * std::sin (angle), 0.01f);

        auto& corner = view.getCorner (axis);
        EXPECT_EQ (corner.getBounds(), juce::Rectangle<int> (660, 377, 45, 45));
        const auto at = transformedCentre (corner);
        EXPECT_NEAR (at.getDistanceFrom (centre), 282.5f, 0.6f);
        // Upright: the transform moves the corner but does not turn it.
        const auto& t = corner.getTransform();
        EXPECT_NEAR (t.mat00, 1.0f, 1e-4f);
        EXPECT_NEAR (t.mat01, 0.0f, 1e-4f);
        EXPECT_NEAR (t.mat10, 0.0f, 1e-4f);
        EXPECT_NEAR (view.getPanelOpenButton (axis).getTransform().mat01, 0.0f, 1e-4f);

        EXPECT_EQ (content().mappingMatrixGui.assignButtons[axis]->getBounds(),
                   juce::Rectangle<int> (640, 280, 80, 240));
    }
    // Corner 3 lies on the right-hand axis, its button below it; corner 1 upper left, clockwise on.
    EXPECT_NEAR (transformedCentre (view.getCorner (2)).x, 682.5f, 0.01f);
    EXPECT_NEAR (transformedCentre (view.getCorner (2)).y, 399.5f, 0.01f);
    EXPECT_EQ (view.getPanelOpenButton (2).getBounds(), juce::Rectangle<int> (680, 424, 32, 32));
    EXPECT_GT (transformedCentre (view.getPanelOpenButton (5)).y, transformedCentre (view.getCorner (5)).y);
    EXPECT_LT (transformedCentre (view.getCorner (0)).x, 400.0f);
    EXPECT_LT (transformedCentre (view.getCorner (0)).y, 400.0f);
    EXPECT_GT (transformedCentre (view.getCorner (3)).y, 400.0f);

    // The follower at the centre, panels at their places.
    EXPECT_EQ (content().mappingMatrixGui.assignButtons[6]->getBounds(), juce::Rectangle<int> (330, 330, 140, 140));
    EXPECT_EQ (view.getCorner (6).getBounds().getCentre(), juce::Point<int> (400, 400));
    EXPECT_EQ (view.getPanelOpenButton (6).getBounds(), juce::Rectangle<int> (384, 384, 32, 32));
    const juce::Point<int> panels[] = { { 206, 228 }, { 206, 228 }, { 346, 428 }, { 206, 336 },
                                        { 206, 336 }, { 70, 428 },  { 346, 428 } };
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ (view.getModulationPanel (index).getPosition(), panels[index]) << index;
    EXPECT_EQ (view.getModulationPanel (6).getHeight(), 340);

    // The bottom bar and the right edge.
    auto& gui = content().generalGui;
    const std::pair<juce::Component*, juce::Rectangle<int>> placed[] = {
        { &view.playToggle, { 40, 712, 56, 56 } },
        { &settingsToggle(), { 108, 712, 60, 56 } },
        { &view.getOutputMeter(), { 747, 721, 22, 63 } },
        { &view.getInputMeter(), { 753, 721, 2, 63 } },
        { gui.sliders[general::outputGain], { 674, 716, 56, 75 } },
        { gui.sliders[general::inputGain], { 602, 716, 56, 75 } },
        { gui.buttons[general::limiter], { 771, 721, 15, 16 } },
        { gui.buttons[general::bypass], { 40, 34, 82, 35 } },
        { &view.attractToggle, { 295, 730, 20, 20 } },
        { &view.repelToggle, { 348, 730, 20, 20 } },
        { &view.magnetOffToggle, { 431, 730, 20, 20 } },
        { &view.magnetOnToggle, { 486, 730, 20, 20 } },
        { gui.nonAudioButtons[general::audioPanel], { 728, 344, 40, 40 } },
        { gui.nonAudioButtons[general::slvPanel], { 728, 392, 40, 40 } },
    };
    for (const auto& [component, bounds] : placed)
    {
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
        EXPECT_EQ (component->getParentComponent(), &view.generalControlsLayer) << component->getName();
    }
}

TEST_F (Hexagon, RenderedHexagonShowsItsItemsWhereTheLayoutPutsThem)
{
    const auto image = tf::paintedImage (hexagon());
    // Each bottom-bar and right-edge control draws inside its own rectangle.
    for (const juce::Rectangle<int> area : { juce::Rectangle<int> (40, 712, 56, 56),
                                             { 108, 712, 60, 56 },
                                             { 728, 344, 40, 40 },
                                             { 728, 392, 40, 40 },
                                             { 40, 34, 82, 35 } })
    {
        const auto ink = tf::inkBounds (image, area.expanded (4));
        EXPECT_FALSE (ink.isEmpty()) << area.toString();
        EXPECT_TRUE (area.expanded (1).contains (ink)) << area.toString() << " ink " << ink.toString();
    }
    // Nothing in the bottom bar between the controls while Settings is off.
    EXPECT_TRUE (tf::inkBounds (image, { 200, 712, 360, 56 }).isEmpty());
}

TEST_F (Hexagon, SettingsToggleShowsTheFourTogglesInTheirPills)
{
    auto& view = hexagon();
    const auto pillAlpha = [&view]
    {
        const auto image = view.createComponentSnapshot ({ 300, 700, 200, 80 }, false);
        return image.getPixelAt (32, 40).getAlpha(); // the divider of the first pill at x 332, y 740
    };
    set (settingsToggle(), false);
    EXPECT_FALSE (view.attractToggle.isVisible());
    EXPECT_EQ (pillAlpha(), 0);

    set (settingsToggle(), true);
    for (auto* toggle : { &view.attractToggle, &view.repelToggle, &view.magnetOnToggle, &view.magnetOffToggle })
        EXPECT_TRUE (toggle->isVisible());
    EXPECT_GT (pillAlpha(), 20);
}

TEST_F (Hexagon, ModesDecideWhatTakesTheMouse)
{
    struct Case
    {
        bool select, drawPosition, pageOpen;
        int tool;
        bool magnetMouse, drawingVisible, drawingClicks, selectLayer, drawActive;
    };
    const Case cases[] = {
        // magnet mode: nothing chosen
        { false, false, false, timeline::drawToolAdd, true, false, false, false, false },
        // select mode
        { true, false, false, timeline::drawToolAdd, false, false, false, true, false },
        // draw position, page open, a drawing tool: draw mode, even with select on
        { false, true, true, timeline::drawToolAdd, false, true, true, false, true },
        { true, true, true, timeline::drawToolSelect, false, true, true, false, true },
        // the magnet tool leaves draw mode with the drawn path still shown
        { false, true, true, timeline::drawToolMagnet, true, true, false, false, false },
    };
    auto& view = hexagon();
    auto& engine = processor().getSolvaneProcessor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (&c - cases);
        set (solvane (solvane::select), c.select);
        set (timeline (timeline::draw), !c.drawPosition);
        view.displayPaths (c.pageOpen);
        // The tools are exclusive on the path page; here each is chosen from none.
        for (int other = timeline::drawToolMagnet; other <= timeline::drawToolCircle; ++other)
            set (tool (other), false);
        set (tool (c.tool), true);

        EXPECT_EQ (view.getMagnetSurface().isMouseEnabled(), c.magnetMouse);
        EXPECT_EQ (view.getMagnetSurface().isVisible(), c.magnetMouse);
        EXPECT_EQ (view.getDrawingSurface()->isVisible(), c.drawingVisible);
        bool clicks = false, childClicks = false;
        view.getDrawingSurface()->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_EQ (clicks, c.drawingClicks);
        EXPECT_EQ (view.selectControlsLayer.isVisible(), c.selectLayer);
        EXPECT_EQ (engine.selectMode.load(), c.selectLayer);
        EXPECT_EQ (content().drawActive, c.drawActive);
        EXPECT_EQ (timeline (timeline::armRecord).isEnabled(), !c.selectLayer);
    }

    // Closing the page picks the magnet tool.
    set (tool (timeline::drawToolAdd), true);
    view.displayPaths (false);
    EXPECT_TRUE (tool (timeline::drawToolMagnet).getToggleState());
    EXPECT_FALSE (view.getDrawingSurface()->isVisible());
}

TEST_F (Hexagon, AttractRepelAndSelectAreOneChoice)
{
    auto& view = hexagon();
    set (settingsToggle(), true);

    set (view.attractToggle, true);
    EXPECT_TRUE (parameter ("slvattract"));
    EXPECT_FALSE (parameter ("slvselect"));

    set (solvane (solvane::select), true);
    EXPECT_FALSE (view.attractToggle.getToggleState());
    EXPECT_FALSE (view.repelToggle.getToggleState());

    set (view.repelToggle, true);
    EXPECT_TRUE (content().pathPage.repelButton.getToggleState());
    EXPECT_FALSE (parameter ("slvselect"));

    // Neither attract nor repel: select.
    set (view.repelToggle, false);
    set (view.attractToggle, true);
    set (view.attractToggle, false);
    EXPECT_FALSE (parameter ("slvattract"));
    EXPECT_TRUE (parameter ("slvselect"));

    // The on-click magnet toggles decide constant magnet.
    set (view.magnetOnToggle, true);
    EXPECT_FALSE (parameter ("slvconstantMagnet"));
    set (view.magnetOnToggle, false);
    set (view.magnetOffToggle, false);
    EXPECT_TRUE (parameter ("slvconstantMagnet"));
}

TEST_F (Hexagon, BypassViewFollowsTheAudioCallbackAndTheGlobalSwitch)
{
    auto& view = hexagon();
    set (general (general::bypass), true);
    const auto now = juce::Time::currentTimeMillis();

    processor().lastProcessTimeMs = now + 10'000; // processing right now, whatever the test's speed
    view.timerCallback();
    EXPECT_FALSE (view.isPluginBypassed());

    processor().lastProcessTimeMs = now - 301;
    view.timerCallback();
    EXPECT_TRUE (view.isPluginBypassed());

    processor().lastProcessTimeMs = now + 10'000;
    view.timerCallback();
    EXPECT_FALSE (view.isPluginBypassed());

    set (general (general::bypass), false);
    view.timerCallback();
    EXPECT_TRUE (view.isPluginBypassed());
}

TEST_F (Hexagon, AssignFlowLightsTheCorners)
{
    auto& view = hexagon();
    auto& targets = content().mappingMatrixGui.assignButtons;
    const auto states = [&view]
    {
        std::vector<CornerState> all;
        for (int i = 0; i < 7; ++i)
            all.push_back (view.getCorner (i).getState());
        return all;
    };
    using S = CornerState;

    view.setAssignFlowState (S::hover, 4);
    EXPECT_EQ (states(), (std::vector<S>{ S::hover, S::hover, S::hover, S::assigned, S::hover, S::hover, S::hover }));
    EXPECT_FALSE (targets[0]->isVisible());
    EXPECT_FALSE (view.getPanelOpenButton (6).isVisible());

    view.setAssignFlowState (S::drag, 0);
    EXPECT_EQ (states(), std::vector<S> (7, S::drag));
    for (auto* target : targets)
        EXPECT_TRUE (target->isVisible());

    view.setAssignFlowState (S::idle, 0);
    EXPECT_EQ (states(), std::vector<S> (7, S::idle));
    for (auto* target : targets)
        EXPECT_FALSE (target->isVisible());
    EXPECT_TRUE (view.getPanelOpenButton (6).isVisible());

    view.openAssignmentWindow (3);
    EXPECT_EQ (states(), (std::vector<S>{ S::drag, S::drag, S::drag, S::highlighted, S::drag, S::drag, S::drag }));
    view.getModulationPanel (3).setVisible (false);
    EXPECT_EQ (states(), std::vector<S> (7, S::idle));

    for (int outside : { 7, -1 })
    {
        view.openAssignmentWindow (outside);
        EXPECT_EQ (states(), std::vector<S> (7, S::idle));
    }
}

TEST_F (Hexagon, PlayNeedsAPathAndRArmsRecordingOnlyInTheRecordPosition)
{
    // Nothing recorded in the record position: Play is disabled and the path does not count as playing, but the
    // parameter stays as the user or the host left it.
    auto& view = hexagon();
    set (timeline (timeline::draw), true);
    set (view.playToggle, true);
    view.timerCallback();
    EXPECT_FALSE (view.playToggle.isEnabled());
    EXPECT_TRUE (parameter ("timelineplay"));
    EXPECT_FALSE (view.getMagnetSurface().isPlaying());

    // The draw position with a drawn path: Play is enabled again and the path plays.
    set (timeline (timeline::draw), false);
    tf::product::setPaths (processor(), 1.0f);
    process (1);
    view.timerCallback();
    EXPECT_TRUE (view.playToggle.isEnabled());
    EXPECT_TRUE (view.getMagnetSurface().isPlaying());
    set (view.playToggle, false);
    EXPECT_FALSE (view.getMagnetSurface().isPlaying());

    const juce::KeyPress r ('r');
    set (timeline (timeline::draw), true);
    set (solvane (solvane::select), false);
    const bool armed = parameter ("timelinearmRecord");
    EXPECT_TRUE (view.keyPressed (r));
    EXPECT_NE (parameter ("timelinearmRecord"), armed);
    EXPECT_TRUE (view.keyPressed (r));
    EXPECT_EQ (parameter ("timelinearmRecord"), armed);

    // Not in select mode, not in the draw position; R is still the hexagon's key there.
    set (solvane (solvane::select), true);
    EXPECT_TRUE (view.keyPressed (r));
    EXPECT_EQ (parameter ("timelinearmRecord"), armed);
    set (solvane (solvane::select), false);
    set (timeline (timeline::draw), false);
    EXPECT_TRUE (view.keyPressed (r));
    EXPECT_EQ (parameter ("timelinearmRecord"), armed);

    // Every other key, R with a modifier among them, travels on to the host.
    set (timeline (timeline::draw), true);
    for (const auto& key : { juce::KeyPress ('x'), juce::KeyPress (juce::KeyPress::spaceKey),
                             juce::KeyPress ('r', juce::ModifierKeys::ctrlModifier, 0),
                             juce::KeyPress ('r', juce::ModifierKeys::shiftModifier, 'R') })
    {
        SCOPED_TRACE (key.getTextDescription());
        EXPECT_FALSE (view.keyPressed (key));
        EXPECT_EQ (parameter ("timelinearmRecord"), armed);
    }
}

// What the host hears: a click on a control writes its parameter, and the parameters that follow from the click,
// each inside its own gesture; the host's changes and the timer write nothing back.
TEST_F (Hexagon, HostHearsGesturesOnlyForTheUsersClicks)
{
    auto& view = hexagon();
    set (settingsToggle(), true);
    set (solvane (solvane::select), true);
    set (view.magnetOnToggle, false);
    set (view.magnetOffToggle, false);
    set (timeline (timeline::draw), false); // draw position, with a drawn path
    tf::product::setPaths (processor(), 1.0f);
    process (1);
    view.timerCallback();
    // Whatever the set-up posted arrives before the host starts listening.
    ASSERT_TRUE (tf::pumpPostedMessages());

    tf::HostEventLog host;
    processor().addListener (&host);
    auto& state = processor().valueTreeState;
    using Kind = tf::HostEventLog::Kind;
    // The kinds the host heard for one parameter, in order.
    const auto heard = [&state] (const std::vector<tf::HostEventLog::Event>& events, const char* id)
    {
        std::vector<Kind> kinds;
        for (const auto& event : events)
            if (event.parameterIndex == state.getParameter (id)->getParameterIndex())
                kinds.push_back (event.kind);
        return kinds;
    };
    const std::vector<Kind> gesture{ Kind::begin, Kind::change, Kind::end };
    // A click arrives as a posted message.
    const auto click = [] (juce::Button& button)
    {
        button.triggerClick();
        EXPECT_TRUE (tf::pumpPostedMessages());
    };

    click (view.attractToggle);
    auto events = host.take();
    EXPECT_EQ (heard (events, "slvattract"), gesture);
    EXPECT_EQ (heard (events, "slvselect"), gesture);
    EXPECT_TRUE (parameter ("slvattract"));
    EXPECT_FALSE (parameter ("slvselect"));

    click (view.magnetOnToggle);
    events = host.take();
    EXPECT_EQ (heard (events, "slvclickOnMagnet"), gesture);
    EXPECT_EQ (heard (events, "slvconstantMagnet"), gesture);
    EXPECT_FALSE (parameter ("slvconstantMagnet"));

    // The host switches the on-click magnet off again (as its automation would): the toggle follows, constant
    // magnet is left as it is.
    auto& clickOn = *state.getParameter ("slvclickOnMagnet");
    clickOn.setValue (0.0f);
    clickOn.sendValueChangedMessageToListeners (0.0f);
    EXPECT_TRUE (tf::pumpPostedMessages());
    events = host.take();
    EXPECT_FALSE (view.magnetOnToggle.getToggleState());
    EXPECT_FALSE (parameter ("slvconstantMagnet"));
    EXPECT_TRUE (heard (events, "slvconstantMagnet").empty());
    for (const auto& event : events)
        EXPECT_EQ (event.kind, Kind::change) << "no gesture from a host's change";

    // Play on, then nothing to play (the record position, nothing recorded): the timer disables Play and writes
    // nothing.
    click (view.playToggle);
    EXPECT_EQ (heard (host.take(), "timelineplay"), gesture);
    set (timeline (timeline::draw), true);
    host.take();
    view.timerCallback();
    EXPECT_TRUE (tf::pumpPostedMessages());
    EXPECT_FALSE (view.playToggle.isEnabled());
    EXPECT_TRUE (heard (host.take(), "timelineplay").empty());
    EXPECT_TRUE (parameter ("timelineplay"));

    // The host arms recording while the path page is closed: the timer's updates (the bypass view coming and going)
    // leave it armed.
    auto& arm = *state.getParameter ("timelinearmRecord");
    arm.setValue (1.0f);
    arm.sendValueChangedMessageToListeners (1.0f);
    EXPECT_TRUE (tf::pumpPostedMessages());
    host.take();
    for (const auto lastBlock : { juce::Time::currentTimeMillis() - 1000, juce::Time::currentTimeMillis() + 10'000 })
    {
        processor().lastProcessTimeMs = lastBlock;
        view.timerCallback();
    }
    EXPECT_TRUE (tf::pumpPostedMessages());
    EXPECT_TRUE (heard (host.take(), "timelinearmRecord").empty());
    EXPECT_TRUE (parameter ("timelinearmRecord"));

    // On the open page in the record position, the user's switch to select mode stops the recording, in a gesture.
    view.displayPaths (true);
    click (solvane (solvane::select));
    EXPECT_EQ (heard (host.take(), "timelinearmRecord"), gesture);
    EXPECT_FALSE (parameter ("timelinearmRecord"));

    processor().removeListener (&host);
}

// The path page's Play and Record exclude each other while the hexagon follows Play: neither replaces the other.
TEST_F (Hexagon, PathPagePlayStopsRecordingAndPlaysTheHexagonsPath)
{
    auto& view = hexagon();
    set (solvane (solvane::select), false);
    set (timeline (timeline::draw), false);
    tf::product::setPaths (processor(), 1.0f);
    process (1);
    view.timerCallback();
    content().timerCallback(); // the page's Play follows whether there is a path
    set (timeline (timeline::armRecord), true);

    ASSERT_TRUE (timeline (timeline::play).isEnabled());
    // Clicks arrive as posted messages.
    timeline (timeline::play).triggerClick();
    ASSERT_TRUE (tf::pumpUntil ([this] { return parameter ("timelineplay"); }));
    EXPECT_FALSE (parameter ("timelinearmRecord"));
    EXPECT_TRUE (view.getMagnetSurface().isPlaying());

    timeline (timeline::armRecord).triggerClick();
    ASSERT_TRUE (tf::pumpUntil ([this] { return parameter ("timelinearmRecord"); }));
    EXPECT_FALSE (parameter ("timelineplay"));
    EXPECT_FALSE (view.getMagnetSurface().isPlaying());
}

TEST_F (Hexagon, ClosingTheEditorLeavesSelectModeAndKeepsTheDrawingSurface)
{
    set (solvane (solvane::select), true);
    auto& engine = processor().getSolvaneProcessor();
    EXPECT_TRUE (engine.selectMode.load());
    std::weak_ptr<DrawingSurface> surface = hexagon().getDrawingSurface();
    editor.reset();
    EXPECT_FALSE (engine.selectMode.load());
    EXPECT_FALSE (surface.expired());
}

TEST_F (Hexagon, MagnetModeDragMovesTheChannelsAndSelectModeDoesNot)
{
    auto& view = hexagon();
    set (solvane (solvane::attract), true);
    set (solvane (solvane::select), false);
    set (solvane (solvane::constantMagnet), true);
    auto& surface = view.getMagnetSurface();
    ASSERT_TRUE (surface.isMouseEnabled());

    // Towards corner 3, on the right-hand axis: its channel rises above all the others.
    tf::dragComponent (surface, { 400.0f, 400.0f }, { 680.0f, 400.0f });
    process (400);
    for (int axis = 0; axis < 6; ++axis)
    {
        if (axis != 2)
        {
            EXPECT_GT (channel (2), channel (axis) + 0.2f) << axis;
        }
    }

    // Select mode: the surface takes no mouse and the engine holds the axes at their idle values.
    set (solvane (solvane::select), true);
    EXPECT_FALSE (surface.isMouseEnabled());
    EXPECT_TRUE (processor().getSolvaneProcessor().selectMode.load());
}

TEST_F (Hexagon, DrawModeClicksDrawAPathThatPlays)
{
    auto& view = hexagon();
    set (solvane (solvane::select), false);
    set (timeline (timeline::draw), false);
    view.displayPaths (true);
    set (tool (timeline::drawToolCircle), true);
    set (tool (timeline::drawToolAdd), true);
    ASSERT_TRUE (view.isDrawModeActive());
    auto& surface = *view.getDrawingSurface();
    ASSERT_EQ (surface.getCurrentToolId(), PathDrawingSurface::AddToolId);

    const juce::Point<float> clicks[] = { { 330, 400 }, { 400, 330 }, { 470, 420 } };
    for (const auto at : clicks)
    {
        // The editor routes a click there to the surface, not to the magnet beneath it.
        ASSERT_EQ (view.getComponentAt (surface.getBoundsInParent().getPosition() + at.roundToInt()), &surface);
        surface.mouseDown (tf::mouseEvent (surface, at, juce::ModifierKeys::leftButtonModifier, false, at));
        surface.mouseUp (tf::mouseEvent (surface, at, {}, false, at));
    }
    ASSERT_EQ (surface.getPoints().size(), 3);
    auto& engine = processor().getSolvaneProcessor();
    process (1);
    ASSERT_TRUE (engine.hasDrawPath());
    const auto drawn = engine.serializeDrawnPath();
    ASSERT_EQ (drawn.getNumChildren(), 3);

    // A 10 s pass played once: 0.1 % of the path per block; the magnet passes every drawn anchor.
    auto setValue = [this] (const char* id, float value)
    {
        auto* p = processor().valueTreeState.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    };
    setValue ("timelinesync", 0.0f);
    setValue ("timelinelengthValue", 10000.0f);
    setValue ("timelineloop", 0.0f);
    setValue ("timelineplay", 1.0f);
    std::vector<juce::Point<float>> played;
    for (int b = 0; b < 1000; ++b)
    {
        process (1);
        played.push_back (engine.getMagnetPosition().position);
    }
    for (const auto& anchor : drawn)
    {
        const juce::Point<float> at ((float)anchor["pointx"], (float)anchor["pointy"]);
        auto nearest = std::numeric_limits<float>::max();
        for (const auto p : played)
            nearest = std::min (nearest, p.getDistanceFrom (at));
        EXPECT_LT (nearest, 0.01f);
    }

    // The shape switch reaches the add tool.
    set (tool (timeline::pathLineOrCircle), true);
    EXPECT_TRUE (surface.getAddTool().getCircleMode());
}

// A path drawn first survives a recording made after it, the pointer passing over its anchors on the way: the
// record position hides the drawing surface, and neither the magnet's moves nor the end of the recording reach the
// path. Driven through the window's peer, so every click and move goes where a user's would; each click acts before
// the next event, with no message, tick or frame in between, as a quick hand's clicks would need.
TEST (HexagonOnScreen, RecordingAfterDrawingKeepsTheDrawnPath)
{
    tf::PeerMouse::parkDisplayPointer();
    EditorHarness harness;
    harness.storeScale (1.0);
    harness.storePage ("slvPanel", true);
    auto& processor = *harness.processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    auto editor = harness.open();
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_TRUE (tf::PeerMouse::waitForDisplayPointer (*editor));
    auto& content = editor->getContent();
    auto& view = content.hexagon;
    auto& engine = processor.getSolvaneProcessor();
    auto& page = content.pathPage;
    tf::PeerMouse mouse (*editor);
    const auto process = [&processor] (int blocks)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
    };
    const auto click = [&mouse] (juce::Component& target, juce::Point<int> at)
    {
        mouse.send (target, at, {});
        mouse.send (target, at, juce::ModifierKeys::leftButtonModifier);
        mouse.send (target, at, {});
    };
    const auto clickCentre = [&click] (juce::Component& target) { click (target, target.getLocalBounds().getCentre()); };

    auto& record = *page.timelineGui.buttons[timeline::armRecord];
    auto& drawSwitch = *page.timelineGui.buttons[timeline::draw];
    ASSERT_FALSE (drawSwitch.getToggleState());
    clickCentre (*page.timelineGui.nonAudioButtons[timeline::drawToolAdd]);
    auto& surface = *view.getDrawingSurface();
    ASSERT_EQ (surface.getCurrentToolId(), PathDrawingSurface::AddToolId);
    const juce::Point<int> clicks[] = { { 300, 300 }, { 500, 280 }, { 540, 480 }, { 330, 520 } };
    for (int i = 0; i < 4; ++i)
    {
        click (surface, clicks[i]);
        ASSERT_EQ (surface.getPoints().size(), i + 1);
        // Every other edit is made while the engine still holds the one before.
        if (i % 2 == 1)
            process (1);
    }
    process (1);
    ASSERT_EQ (engine.serializeDrawnPath().getNumChildren(), 4);

    clickCentre (drawSwitch);
    ASSERT_TRUE (drawSwitch.getToggleState());
    clickCentre (record);
    ASSERT_TRUE (record.getToggleState());
    process (1);
    auto& magnet = view.getMagnetSurface();
    for (int step = 0; step <= 16; ++step)
    {
        const auto from = clicks[(step / 4) % 4].toFloat(), to = clicks[(step / 4 + 1) % 4].toFloat();
        mouse.send (magnet, (from + (to - from) * (float)(step % 4) / 4.0f).roundToInt(), {});
        process (1);
    }
    EXPECT_EQ (engine.serializeDrawnPath().getNumChildren(), 4);
    clickCentre (record);
    ASSERT_FALSE (record.getToggleState());
    process (2);
    EXPECT_TRUE (engine.hasRecordedPath());
    EXPECT_EQ (surface.getPoints().size(), 4);
    EXPECT_EQ (engine.serializeDrawnPath().getNumChildren(), 4);
}

TEST_F (Hexagon, PresetBarSitsAboveTheHexagonAndOpensTheBrowser)
{
    auto& view = hexagon();
    auto& bar = view.getPresetCombo();
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (190, 45, 440, 32));
    EXPECT_EQ (bar.getParentComponent(), &view);
    EXPECT_TRUE (bar.isVisible());
    EXPECT_TRUE (bar.isAlwaysOnTop());

    // The bar, not the magnet beneath it, takes a click on it, and that click opens the browser over the hexagon.
    const auto onBar = bar.getBounds().getCentre();
    EXPECT_TRUE (bar.isParentOf (view.getComponentAt (onBar)) || view.getComponentAt (onBar) == &bar);
    bar.mouseDown (tf::mouseEvent (bar, bar.getLocalBounds().getCentre().toFloat()));
    auto* atCentre = view.getComponentAt (400, 400);
    auto* browser = dynamic_cast<PresetWindow*> (atCentre);
    if (browser == nullptr && atCentre != nullptr)
        browser = atCentre->findParentComponentOfClass<PresetWindow>();
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isVisible());
    EXPECT_EQ (browser->getBounds(), juce::Rectangle<int> (2, 82, 796, 688));
}

// Which child takes a click at a point, in each mode: the magnet surface, the select layer (its panel-open buttons
// and the macro sliders' idle values) or the drawing surface; the bottom bar and the preset bar in every mode.
TEST_F (Hexagon, EachModeGivesTheMouseToItsOwnChild)
{
    auto& view = hexagon();
    auto* magnet = &view.getMagnetSurface();
    auto* drawing = view.getDrawingSurface().get();
    auto* layer = &view.selectControlsLayer;
    auto* openButton = &view.getPanelOpenButton (0);
    auto* play = &view.playToggle;
    auto* bar = &view.getPresetCombo();
    const auto inHexagon = juce::Point<int> (500, 300);
    const auto onOpenButton = transformedCentre (*openButton).roundToInt();
    const auto onPlay = play->getBounds().getCentre();
    const auto onBar = bar->getBounds().getCentre();

    struct Case
    {
        const char* mode;
        bool select, draw, flow;
        juce::Component *inHexagon, *onOpenButton;
    };
    const Case cases[] = {
        { "magnet", false, false, false, magnet, magnet },
        { "select", true, false, false, layer, openButton },
        // While an assign flow runs, select mode's layer lets the pointer through to the corners and targets.
        { "select during a flow", true, false, true, nullptr, nullptr },
        { "draw", false, true, false, drawing, drawing },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        set (solvane (solvane::select), c.select);
        set (timeline (timeline::draw), !c.draw);
        view.displayPaths (c.draw);
        for (int other = timeline::drawToolMagnet; other <= timeline::drawToolCircle; ++other)
            set (tool (other), false);
        set (tool (c.draw ? timeline::drawToolAdd : timeline::drawToolMagnet), true);
        ASSERT_EQ (view.isDrawModeActive(), c.draw);
        view.setAssignFlowState (c.flow ? CornerState::hover : CornerState::idle, 0);

        // The component under a point, or the child of the hexagon holding it.
        const auto under = [&view, layer] (juce::Point<int> at)
        {
            auto* hit = view.getComponentAt (at);
            while (hit != nullptr && hit->getParentComponent() != &view && hit->getParentComponent() != layer)
                hit = hit->getParentComponent();
            return hit;
        };
        if (c.inHexagon != nullptr)
            EXPECT_EQ (under (inHexagon), c.inHexagon);
        else
            EXPECT_NE (under (inHexagon), layer);
        if (c.onOpenButton != nullptr)
            EXPECT_EQ (under (onOpenButton), c.onOpenButton);
        else
            EXPECT_NE (under (onOpenButton), openButton);
        EXPECT_EQ (view.getComponentAt (onPlay), play);
        EXPECT_TRUE (bar->isParentOf (view.getComponentAt (onBar)) || view.getComponentAt (onBar) == bar);
    }
    view.setAssignFlowState (CornerState::idle, 0);
}

// The magnet draws its cursor only away from the other controls: within 12 units of a bottom-bar control, over the
// preset bar or an open modulation panel the system pointer shows instead.
TEST_F (Hexagon, MagnetCursorStepsAsideNearOtherControls)
{
    auto& view = hexagon();
    set (solvane (solvane::select), false);
    set (timeline (timeline::play), false);
    // Audio running: no bypass view, whose pointer is always the system's.
    set (general (general::bypass), true);
    processor().lastProcessTimeMs = juce::Time::currentTimeMillis() + 10'000;
    view.timerCallback();
    ASSERT_FALSE (view.isPluginBypassed());
    auto& surface = view.getMagnetSurface();
    const auto play = view.playToggle.getBounds();
    const auto panel = view.getModulationPanel (2).getBounds();

    struct Case
    {
        const char* where;
        juce::Point<int> at;
        bool panelOpen, magnetCursor;
    };
    const Case cases[] = {
        { "hexagon", { 500, 300 }, false, true },
        { "on Play", play.getCentre(), false, false },
        { "12 left of Play", { play.getX() - 12, play.getCentreY() }, false, false },
        { "13 left of Play", { play.getX() - 13, play.getCentreY() }, false, true },
        { "12 above Play", { play.getCentreX(), play.getY() - 12 }, false, false },
        { "preset bar", view.getPresetCombo().getBounds().getCentre(), false, false },
        { "open panel", panel.getCentre(), true, false },
        { "closed panel", panel.getCentre(), false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        view.getModulationPanel (2).setVisible (c.panelOpen);
        // From the opposite state, so each case shows a change.
        view.updateCursorAt (c.magnetCursor ? play.getCentre() : juce::Point<int> (500, 300));
        view.updateCursorAt (c.at);
        EXPECT_EQ (surface.getShouldDisplayCursor(), c.magnetCursor);
        EXPECT_EQ (surface.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NoCursor), c.magnetCursor);
    }
}

// "Active" marks the idle-value and channel sliders of each macro that drives a destination, at the next tick.
TEST_F (Hexagon, ActiveStyleMarksTheMacrosThatDriveADestination)
{
    auto& view = hexagon();
    auto& matrix = content().mappingMatrixGui;
    auto& idleSliders = content().pathPage.solvaneGui.sliders;
    const auto active = [] (juce::Component& slider)
    { return static_cast<bool> (slider.getProperties().getWithDefault (afw::gui::sActiveIdentifier, false)); };
    const auto activeMacros = [&]
    {
        std::vector<int> macros;
        for (int j = 0; j < 6; ++j)
        {
            EXPECT_EQ (active (*idleSliders[solvane::idleValue0 + j]), active (view.getSlider (j).getChannelSlider()))
                << j;
            if (active (*idleSliders[solvane::idleValue0 + j]))
                macros.push_back (j);
        }
        return macros;
    };

    view.timerCallback();
    EXPECT_EQ (activeMacros(), std::vector<int>{});

    // Two destinations on macro 2, one on macro 5, one on the follower (no macro).
    matrix.makeAssignation (0, 2);
    matrix.makeAssignation (3, 2);
    matrix.makeAssignation (1, 5);
    matrix.makeAssignation (2, 6);
    view.timerCallback();
    EXPECT_EQ (activeMacros(), (std::vector<int>{ 2, 5 }));

    // Macro 2 stays active while one destination is left on it.
    matrix.makeAssignation (0, -1);
    matrix.makeAssignation (1, -1);
    view.timerCallback();
    EXPECT_EQ (activeMacros(), std::vector<int>{ 2 });
}

// Both tooltip windows, the main area's and the advanced panel's, follow the preference at their next tick.
TEST_F (Hexagon, TooltipsFollowThePreference)
{
    auto* mainTips = hexagon().findChildWithID (CustomToolTipWindow::mainPanelID);
    ASSERT_NE (mainTips, nullptr);
    for (const bool enabled : { false, true })
    {
        processor().getPreferences().setProperty ("TooltipsEnabled", enabled);
        hexagon().timerCallback();
        content().timerCallback();
        EXPECT_EQ (mainTips->isEnabled(), enabled);
        EXPECT_EQ (content().advancedTooltipWindow.isEnabled(), enabled);
    }
}

// Showing or hiding the preset browser closes the open modulation panel, and its corners rest again.
TEST_F (Hexagon, BrowserShownOrHiddenClosesTheModulationPanels)
{
    auto& view = hexagon();
    auto& browser = view.getPresetWindow();
    for (const bool show : { true, false })
    {
        SCOPED_TRACE (show ? "shown" : "hidden");
        view.openAssignmentWindow (3);
        ASSERT_TRUE (view.getModulationPanel (3).isVisible());
        browser.setVisible (show);
        for (int i = 0; i < 7; ++i)
        {
            EXPECT_FALSE (view.getModulationPanel (i).isVisible()) << i;
            EXPECT_EQ (view.getCorner (i).getState(), CornerState::idle) << i;
        }
    }
}
