/*
 * Checks hover tracking in two ways: a manager's handlers are called with synthetic mouse events,
 * and a group is asked for its answer or ticked by hand after the pointer has moved. Results come
 * back mostly through component properties, which a small component subclass reads as flags. The
 * last test instead sends its events through a desktop window, so that a move, the showing of a
 * member and a press follow directly on each other.
 */
#include "afw_gui/ComponentProperties.h"
#include "afw_gui/HoverGroupManager.h"
#include "afw_gui/HoverManager.h"
#include "support/MessageLoop.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
struct Watched : juce::Component
{
    bool flag (const juce::Identifier& property) const
    {
        return static_cast<bool> (getProperties().getWithDefault (property, false));
    }
};

// The real pointer, under the virtual display: a component without a peer reads screen coordinates as its own
// top-level parent's coordinates.
void movePointerTo (int x, int y)
{
    juce::Desktop::setMousePosition ({ x, y });
    // Messages are pumped until the desktop reports the new place, because the group's answers
    // depend on where the pointer is.
    EXPECT_TRUE (tf::pumpUntil ([=] { return juce::Desktop::getMousePosition() == juce::Point<int> (x, y); }));
}
} // namespace

TEST (HoverManager, HandlersFollowTheTable)
{
    Watched target;
    target.setBounds (0, 0, 40, 40);
    afw::gui::HoverManager manager;
    const auto hovered = [&] { return target.flag (afw::gui::sHoveredIdentifier); };
    const auto dragHovered = [&] { return target.flag (afw::gui::sDragHoveredIdentifier); };

    manager.mouseEnter (tf::mouseEvent (target, { 5, 5 }, {}, false));
    EXPECT_TRUE (hovered());
    EXPECT_FALSE (dragHovered());

    // No button is passed here, so the drag flag comes from the last argument; the enter above
    // passed false and left it off.
    manager.mouseMove (tf::mouseEvent (target, { 6, 6 }, {}, true));
    EXPECT_TRUE (dragHovered());
    manager.mouseUp (tf::mouseEvent (target, { 6, 6 }));
    EXPECT_FALSE (dragHovered());
    manager.mouseDrag (tf::mouseEvent (target, { 7, 7 }));
    EXPECT_TRUE (dragHovered());

    manager.mouseExit (tf::mouseEvent (target, { 50, 50 }));
    EXPECT_FALSE (hovered());
    EXPECT_FALSE (dragHovered());

    // Entering during a drag marks both.
    manager.mouseEnter (tf::mouseEvent (target, { 5, 5 }, juce::ModifierKeys::leftButtonModifier, true));
    EXPECT_TRUE (hovered());
    EXPECT_TRUE (dragHovered());
}

TEST (HoverManager, UnchangedValuesAreNotWrittenAndNullIsIgnored)
{
    Watched target;
    afw::gui::HoverManager::setHover (&target, false);
    // Looks for the key rather than its value, because flag would give false for a skipped write
    // and for a stored false alike.
    EXPECT_FALSE (target.getProperties().contains (afw::gui::sHoveredIdentifier));

    afw::gui::HoverManager::setHover (&target, true);
    EXPECT_TRUE (target.flag (afw::gui::sHoveredIdentifier));
    afw::gui::HoverManager::setHover (nullptr, true);
    afw::gui::HoverManager::setDragHover (nullptr, true);
}

namespace
{
void checkEveryTickWritesEveryMemberAndCallsBack()
{
    juce::Component parent;
    parent.setBounds (0, 0, 400, 200);
    Watched first, second;
    first.setBounds (10, 10, 20, 20);
    second.setBounds (300, 150, 20, 20);
    parent.addAndMakeVisible (first);
    parent.addAndMakeVisible (second);

    afw::gui::HoverGroupManager group;
    group.addComponent (&first);
    group.addComponent (&second);
    std::vector<bool> calls;
    group.onHoverChanged = [&] (bool over) { calls.push_back (over); };

    // The point is inside the first member, which spans 10 to 30 on both axes, and far from the
    // second at 300, 150. The second is flagged all the same, because a tick writes the group's
    // one answer to every member.
    movePointerTo (15, 15);
    group.timerCallback();
    // The answer is the same as at the tick before, yet it is reported again, which gives the
    // second true in calls.
    group.timerCallback();
    EXPECT_TRUE (second.flag (afw::gui::sHoveredIdentifier));
    group.enabled = false;
    group.timerCallback();
    EXPECT_FALSE (first.flag (afw::gui::sHoveredIdentifier));
    EXPECT_EQ (calls, (std::vector<bool>{ true, true, false }));
}
} // namespace

// Every check that moves the real pointer runs in this one test, so no two test processes sharing the virtual
// display move it at once.
TEST (HoverGroupManager, MarginVisibilityParentsAndSwitch)
{
    juce::Component parent;
    parent.setBounds (0, 0, 400, 200);
    Watched member;
    member.setBounds (100, 50, 50, 30);
    parent.addAndMakeVisible (member);

    afw::gui::HoverGroupManager group;
    group.addComponent (nullptr);
    group.addComponent (&member);
    EXPECT_EQ (group.getTimerInterval(), 100);

    // With the member spanning 100 to 150, the rows put the margin at 12 pixels: 100 - 12 = 88 is
    // the first x that counts, and 150 + 12 = 162 is the first that no longer does. The y of 60
    // lies within 50 to 80, so x alone decides.
    const struct
    {
        int x;
        bool over;
    } table[] = { { 87, false }, { 88, true }, { 125, true }, { 161, true }, { 162, false } };
    for (const auto& row : table)
    {
        movePointerTo (row.x, 60);
        EXPECT_EQ (group.isOver(), row.over) << "pointer at x = " << row.x;
    }

    // Back inside the member, so that hiding it, and later switching the group off, is each time
    // the only reason for a false answer.
    movePointerTo (125, 60);
    member.setVisible (false);
    EXPECT_FALSE (group.isOver());
    member.setVisible (true);

    group.enabled = false;
    EXPECT_FALSE (group.isOver());
    group.enabled = true;

    // A member without a parent never counts.
    Watched orphan;
    orphan.setBounds (0, 0, 400, 200);
    afw::gui::HoverGroupManager orphanGroup;
    orphanGroup.addComponent (&orphan);
    EXPECT_FALSE (orphanGroup.isOver());

    checkEveryTickWritesEveryMemberAndCallsBack();
}

TEST (HoverGroupManagerLifetime, MemberDeletedBeforeTheGroupIsSkipped)
{
    juce::Component parent;
    parent.setBounds (0, 0, 400, 200);
    afw::gui::HoverGroupManager group;
    auto member = std::make_unique<Watched>();
    member->setBounds (10, 10, 20, 20);
    parent.addAndMakeVisible (*member);
    group.addComponent (member.get());

    // The test never asks the group to drop the member, so the tick and isOver below have to cope
    // with the deletion themselves.
    member.reset();
    group.timerCallback();
    EXPECT_FALSE (group.isOver());
}

// A member shown on hover is there for a press that follows the move at once: the move's own event shows it, at the
// place the event happened, wherever the display's pointer is by the time the event is handled.
TEST (HoverGroupManager, AMemberShownOnHoverTakesAPressRightAfterTheMove)
{
    tf::PeerMouse::parkDisplayPointer();
    struct Pressable : Watched
    {
        void mouseDown (const juce::MouseEvent&) override { ++presses; }
        int presses = 0;
    };
    juce::Component window;
    window.setBounds (50, 50, 300, 200);
    Watched anchor;
    anchor.setBounds (40, 50, 50, 30);
    window.addAndMakeVisible (anchor);
    Pressable shownOnHover;
    shownOnHover.setBounds (100, 50, 50, 30);
    window.addChildComponent (shownOnHover);
    afw::gui::HoverGroupManager group;
    group.addComponent (&anchor);
    group.addComponent (&shownOnHover);
    group.onHoverChanged = [&shownOnHover] (bool hovered) { shownOnHover.setVisible (hovered); };
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (tf::PeerMouse::waitForDisplayPointer (window));

    tf::PeerMouse mouse (window);
    // At x = 95 the pointer is past the anchor's right edge of 90 but inside its margin, which
    // ends at 102. At 125 only the second member, visible by now, keeps the group hovered, so it
    // is still there for the press.
    mouse.send (window, { 95, 65 }, {});
    EXPECT_TRUE (shownOnHover.isVisible()) << "within the margin of a visible member";
    mouse.send (window, { 125, 65 }, {});
    mouse.send (window, { 125, 65 }, juce::ModifierKeys::leftButtonModifier);
    mouse.send (window, { 125, 65 }, {});
    EXPECT_EQ (shownOnHover.presses, 1);

    mouse.send (window, { 280, 180 }, {});
    EXPECT_FALSE (shownOnHover.isVisible());
}
