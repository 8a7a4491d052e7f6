#include "EditorHarness.h"

#include "editor/modulation/AssignButton.h"
#include "editor/modulation/DragSource.h"
#include "editor/modulation/DragSourceManager.h"
#include "editor/modulation/FlowCard.h"
#include "editor/pages/VisibilityManager.h"
#include "support/MessageLoop.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

// The effect page's drag handles, the dashed hover box, the display fades, and the drag of a handle onto a source's
// drop target, driven through the window's peer like a real pointer.
namespace
{
using tf::PeerMouse;
using tf::pumpPostedMessages;
using tf::pumpUntil;

// An editor on screen with one knob carrying handle `number`, the drop target of source 1 (corner 2) and the page's
// box manager, all laid over the content component.
struct FlowFixture
{
    explicit FlowFixture (int number = 7)
    {
        PeerMouse::parkDisplayPointer();
        harness.storeScale (1.0);
        editor = harness.open();
        editor->addToDesktop (0);
        editor->setVisible (true);

        auto& content = editor->getContent();
        page.setBounds (100, 100, 400, 300);
        content.addAndMakeVisible (page);
        knob.setName ("Bit Depth");
        knob.setComponentID (juce::String (number));
        knob.setBounds (141, 68, 86, 60);
        page.addAndMakeVisible (knob);
        manager = std::make_unique<DragSourceManager> (content);
        handle = std::make_unique<DragSource> (content.modulationFlow, number, &knob, *manager, false);
        handle->setBounds (227, 61, 14, 14);
        page.addChildComponent (*handle);

        target = content.mappingMatrixGui.assignButtons[1];
        content.addAndMakeVisible (*target);
        target->setBounds (600, 500, 40, 40);
        page.toFront (false);
        target->toFront (false);
        EXPECT_TRUE (PeerMouse::waitForDisplayPointer (*editor));
    }

    ~FlowFixture()
    {
        handle.reset();
        if (editor != nullptr)
            editor->getContent().removeChildComponent (target);
    }

    PeerMouse mouse() { return PeerMouse (*editor); }

    // The real pointer over the knob: its handle shows.
    bool showHandle()
    {
        mouse().moveTo (knob);
        return pumpUntil ([this] { return handle->isVisible(); });
    }

    // Then onto the handle: its dashed box shows.
    bool hoverHandle()
    {
        mouse().moveTo (*handle);
        return pumpUntil ([this] { return manager->getShownBox().has_value(); });
    }

    EditorHarness harness;
    std::unique_ptr<SolvaneAudioProcessorEditor> editor;
    juce::Component page;
    juce::Slider knob;
    std::unique_ptr<DragSourceManager> manager;
    std::unique_ptr<DragSource> handle;
    juce::Component* target = nullptr;
};
} // namespace

TEST (ModulationDragFlow, DraggingHandleSevenOntoCornerTwoAssignsDestinationSix)
{
    FlowFixture fixture;
    auto& content = fixture.editor->getContent();
    ASSERT_EQ (content.mappingMatrixGui.getAssignationIndex (6), 0);

    ASSERT_TRUE (fixture.showHandle());
    fixture.mouse().drag (*fixture.handle, *fixture.target);
    EXPECT_EQ (content.mappingMatrixGui.getAssignationIndex (6), 2);
    // The drag image goes on its own timer.
    EXPECT_TRUE (pumpUntil ([&] { return !content.isDragAndDropActive(); }));
}

TEST (ModulationDragFlow, DragsOnTheKnobOrDroppedAwayFromATargetAssignNothing)
{
    FlowFixture fixture;
    auto& content = fixture.editor->getContent();

    fixture.mouse().drag (fixture.knob, *fixture.target);
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (content.mappingMatrixGui.getAssignationIndex (6), 0);
    EXPECT_FALSE (content.isDragAndDropActive());

    ASSERT_TRUE (fixture.showHandle());
    fixture.mouse().drag (*fixture.handle, fixture.page);
    // The drag image goes on its own timer; what the drop did is done by then.
    EXPECT_TRUE (pumpUntil ([&] { return !content.isDragAndDropActive(); }));
    EXPECT_EQ (content.mappingMatrixGui.getAssignationIndex (6), 0);
}

TEST (ModulationDragFlow, AHandleOfAnotherEditorIsNotTaken)
{
    FlowFixture first, second;
    second.editor->setTopLeftPosition (first.editor->getScreenPosition());
    ASSERT_TRUE (PeerMouse::waitForDisplayPointer (*second.editor));

    ASSERT_TRUE (second.showHandle());
    second.mouse().drag (*second.handle, *second.target);
    EXPECT_EQ (second.editor->getContent().mappingMatrixGui.getAssignationIndex (6), 2);
    EXPECT_EQ (first.editor->getContent().mappingMatrixGui.getAssignationIndex (6), 0);

    // A drop target of the first editor hears of a drag from the second one: it takes nothing.
    const juce::DragAndDropTarget::SourceDetails foreign (juce::var (6), second.handle.get(), {});
    auto* firstTarget = dynamic_cast<juce::DragAndDropTarget*> (first.target);
    ASSERT_NE (firstTarget, nullptr);
    firstTarget->itemDropped (foreign);
    EXPECT_EQ (first.editor->getContent().mappingMatrixGui.getAssignationIndex (6), 0);
}

TEST (ModulationDragFlow, HandleHidesThreeHundredMillisecondsAfterThePointerLeaves)
{
    FlowFixture fixture;
    ASSERT_TRUE (fixture.showHandle());

    // Knob to handle: the handle stays and shows its box.
    ASSERT_TRUE (fixture.hoverHandle());
    EXPECT_TRUE (fixture.handle->isVisible());

    fixture.mouse().moveTo (fixture.page, { 5, 290 });
    EXPECT_TRUE (pumpUntil ([&] { return !fixture.handle->isVisible(); }));

    // Timed from the pointer's leave: never hidden early. (How late it may go on a loaded machine is only bounded by
    // the wait.)
    fixture.handle->show (true);
    fixture.handle->show (false);
    const auto left = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (pumpUntil ([&] { return !fixture.handle->isVisible(); }));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - left, 290.0);
}

TEST (ModulationDragFlow, TheDashedBoxIsCentredOnTheHoveredHandlesControl)
{
    FlowFixture fixture;
    ASSERT_TRUE (fixture.showHandle());
    ASSERT_TRUE (fixture.hoverHandle());
    const auto box = fixture.manager->getShownBox();
    // The knob's centre (184, 98) in its area, moved by the area's place in the page.
    EXPECT_EQ (box->getCentre(), juce::Point<float> (284.0f, 198.0f));

    fixture.mouse().moveTo (fixture.page, { 5, 290 });
    EXPECT_TRUE (pumpUntil ([&] { return !fixture.manager->getShownBox().has_value(); }));
}

TEST (ModulationDragFlow, FlowCardIsAWhiteCardWithASoftShadowOnTransparency)
{
    const auto card = flowcard::makeFlowCard ("Sample Rate");
    ASSERT_EQ (card.getWidth(), 136);
    ASSERT_EQ (card.getHeight(), 120);
    EXPECT_EQ (card.getPixelAt (20, 60).getARGB(), 0xFFFFFAF9u);
    EXPECT_EQ (card.getPixelAt (0, 0).getAlpha(), 0);
    // Shadow below the card, pushed down by its offset.
    EXPECT_GT (card.getPixelAt (68, 106).getAlpha(), 0);
    EXPECT_LT (card.getPixelAt (68, 106).getAlpha(), 255);

    // The name is drawn in the card's middle, in the control colour.
    bool textFound = false;
    for (int x = 22; x < 114 && !textFound; ++x)
        for (int y = 52; y < 68 && !textFound; ++y)
            textFound = card.getPixelAt (x, y).getARGB() != 0xFFFFFAF9u;
    EXPECT_TRUE (textFound);
}

TEST (ModulationDragFlow, DisplayFadesTakeEightTicksAndOnlyAForcedChangeWhileDisabled)
{
    juce::Component a, b;
    AudioParametersPanel::VisibilityManager fade;
    fade.addComponent (&a);
    fade.addComponent (&b);

    // Disabled: a change without force does nothing.
    fade.setVisible (true, false);
    EXPECT_FALSE (fade.isTimerRunning());

    fade.enableVisibility (true);
    fade.setVisible (true, false);
    for (int tick = 1; tick <= 8; ++tick)
    {
        fade.timerCallback();
        EXPECT_FLOAT_EQ (fade.getAlpha(), 0.125f * (float)tick);
        EXPECT_TRUE (a.isVisible());
    }
    fade.timerCallback();
    EXPECT_FALSE (fade.isTimerRunning());
    EXPECT_TRUE (b.isVisible());
    EXPECT_FLOAT_EQ (b.getAlpha(), 1.0f);

    // Disabling in the middle of a fade-in reverses it and ends truly hidden.
    fade.setVisible (false, false);
    for (int tick = 0; tick < 9; ++tick)
        fade.timerCallback();
    fade.setVisible (true, false);
    fade.timerCallback();
    fade.timerCallback();
    EXPECT_FLOAT_EQ (fade.getAlpha(), 0.25f);
    fade.enableVisibility (false);
    for (int tick = 0; tick < 12; ++tick)
        fade.timerCallback();
    EXPECT_FALSE (fade.isTimerRunning());
    EXPECT_FLOAT_EQ (fade.getAlpha(), 0.0f);
    EXPECT_FALSE (a.isVisible());
    EXPECT_FALSE (b.isVisible());
}

TEST (ModulationDragFlow, OnTheEffectsPageAModulatedControlsHandleLightsItsCornerAndARightClickOpensItsPanel)
{
    EffectsPageOnScreen fixture;
    auto& page = fixture.page();
    auto& hexagon = fixture.content().hexagon;
    PeerMouse mouse (*fixture.editor);
    ASSERT_TRUE (page.isShowing());
    using S = CornerState;
    const auto idle = std::vector<S> (7, S::idle);

    // Sample rate (destination 1) driven by source 2, corner 3.
    auto& knob = *page.bitcrusherGui.sliders[bitcrusher::sampleRate];
    auto& handle = *page.dragSources[1];
    fixture.content().mappingMatrixGui.makeAssignation (1, 2);
    EXPECT_TRUE (pumpPostedMessages());

    mouse.moveTo (knob);
    ASSERT_TRUE (pumpUntil ([&] { return handle.isVisible(); }));
    EXPECT_EQ (fixture.corners(), idle) << "the knob alone lights nothing";
    mouse.moveTo (handle);
    EXPECT_TRUE (pumpUntil ([&] { return hexagon.getCorner (2).getState() == S::assigned; }));
    EXPECT_EQ (fixture.corners(),
               (std::vector<S>{ S::hover, S::hover, S::assigned, S::hover, S::hover, S::hover, S::hover }));
    mouse.moveTo (page, { 5, 5 });
    EXPECT_TRUE (pumpUntil ([&] { return fixture.corners() == idle; }));

    // A right click on the knob opens corner 3's panel; a left click or an unassigned knob opens nothing.
    mouse.click (knob, juce::ModifierKeys::leftButtonModifier);
    mouse.click (*page.bitcrusherGui.sliders[bitcrusher::bitDepth], juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (pumpPostedMessages());
    for (int panel = 0; panel < 7; ++panel)
        EXPECT_FALSE (hexagon.getModulationPanel (panel).isVisible()) << panel;
    mouse.click (knob, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (pumpUntil ([&] { return hexagon.getModulationPanel (2).isVisible(); }));
    EXPECT_EQ (hexagon.getCorner (2).getState(), S::highlighted);
}
