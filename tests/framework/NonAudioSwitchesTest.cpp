/*
 * Tests two kinds of on/off control. The first is a manager that ties a button to a stored value:
 * the value sets the button and is reported to a callback, and a click is written back to the
 * state. The tests drive each direction, replace the whole state, and destroy the button or the
 * manager first, running the message loop where delivery may be delayed. The second is a momentary
 * button that is on only while held, unless a shift press latches it; mouse events are passed to
 * it directly.
 */
#include "MirrorTestSetup.h"
#include "afw_gui/MomentaryButton.h"
#include "afw_gui/NonAudioBooleanManager.h"
#include "afw_parameters/NonAudioParametersId.h"
#include "support/MessageLoop.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <thread>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using tf::pumpPostedMessages;
using tf::pumpUntil;

// A parameter state with one non-automatable on/off value "flag", and a record of what reaches a callback.
struct SwitchFixture : ::testing::Test, juce::ValueTree::Listener
{
    SwitchFixture()
    {
        nonAudio().setProperty ("flag", true, nullptr);
        nonAudio().addListener (this);
    }
    ~SwitchFixture() override { nonAudio().removeListener (this); }

    juce::ValueTree nonAudio()
    {
        // Creates the child on first use and looks it up in the current state each time, so after
        // a replacement it gives the new tree's child.
        return state.state.getOrCreateChildWithName (afw::parameters::sNonAudioParametersId, nullptr);
    }
    bool stored() { return static_cast<bool> (nonAudio()["flag"]); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++writes; }

    std::function<void (bool)> recorder()
    {
        // The function refers to the fixture, so a manager holding it must not outlive the test;
        // the managers here are all local to their test.
        return [this] (bool on) { heard.push_back (on); };
    }

    mirror_test::SectionState section;
    // Refers into section, which must therefore be declared first.
    juce::AudioProcessorValueTreeState& state = section.state;
    juce::ToggleButton button;
    std::vector<bool> heard;
    int writes = 0;
};

using NonAudioBooleanManagerTest = SwitchFixture;
using NonAudioBooleanManagerLifetime = SwitchFixture;
} // namespace

TEST_F (NonAudioBooleanManagerTest, ShowsTheStoredValueAtOnceAndWritesNothingBack)
{
    button.setClickingTogglesState (true);
    afw::parameters::NonAudioBooleanManager manager (state, "flag", button, recorder());

    // Checked without running the loop: the stored true reaches the button and the callback within
    // the constructor.
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (heard, std::vector<bool>{ true });
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (writes, 0);

    std::vector<bool> second;
    // A new callback is told the current value straight away, without waiting for a change.
    manager.setNewCallback ([&] (bool on) { second.push_back (on); });
    EXPECT_EQ (second, std::vector<bool>{ true });
    EXPECT_EQ (writes, 0);
}

TEST_F (NonAudioBooleanManagerTest, ClicksAndCodeWritesFollowEachOther)
{
    // Starts from off, so that the click below has to produce true.
    nonAudio().setProperty ("flag", false, nullptr);
    button.setClickingTogglesState (true);
    afw::parameters::NonAudioBooleanManager manager (state, "flag", button, recorder());
    EXPECT_TRUE (pumpPostedMessages());
    // Drops what the construction delivered, so that only the later changes are compared. The
    // changed mark is cleared next for the same reason.
    heard.clear();
    manager.readAndClearChanged();

    // The click is posted, and so is the value's change that reaches the callback.
    button.triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return heard == std::vector<bool>{ true }; }));
    EXPECT_TRUE (stored());
    EXPECT_TRUE (manager.readAndClearChanged());

    // Now the other direction: a write to the tree has to switch the button off, and the expected
    // list has no room for an echo from the button.
    nonAudio().setProperty ("flag", false, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return heard == std::vector<bool>{ true, false }; }));
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FALSE (stored());
}

TEST_F (NonAudioBooleanManagerLifetime, ReplacedStateIsFollowed)
{
    afw::parameters::NonAudioBooleanManager manager (state, "flag", button, recorder());
    // Forgets the report made by the constructor, so that the wait below ends only on the
    // replacement's report.
    heard.clear();

    auto replacement = state.copyState();
    replacement.getOrCreateChildWithName (afw::parameters::sNonAudioParametersId, nullptr)
        .setProperty ("flag", false, nullptr);
    state.replaceState (replacement);

    // The wait must succeed before back() is read, since that is undefined on an empty vector.
    ASSERT_TRUE (pumpUntil ([&] { return !heard.empty(); }));
    EXPECT_FALSE (heard.back());
    EXPECT_FALSE (button.getToggleState());

    // The new tree is the bound one: a click writes there.
    button.setToggleState (true, juce::sendNotification);
    // Reads through the current state, so it is true only if the click reached the replacement,
    // which held false.
    EXPECT_TRUE (stored());
}

TEST_F (NonAudioBooleanManagerLifetime, EitherSideMayGoFirst)
{
    {
        // Owned separately, so that the button can be destroyed while its manager lives on.
        auto ownButton = std::make_unique<juce::ToggleButton>();
        afw::parameters::NonAudioBooleanManager manager (state, "flag", *ownButton, recorder());
        heard.clear();
        // Without its button the manager falls silent: the change from true to false that follows
        // is not reported, although the callback is still set.
        ownButton.reset();
        nonAudio().setProperty ("flag", false, nullptr);
        EXPECT_TRUE (pumpPostedMessages());
        EXPECT_TRUE (heard.empty());
    }
    {
        // Destroyed with a delivery still pending (a write from another thread is delivered from a posted message);
        // the button, outliving it, no longer reaches it.
        auto manager = std::make_unique<afw::parameters::NonAudioBooleanManager> (state, "flag", button, recorder());
        heard.clear();
        // The block above left the flag at false, so storing true is a real change; setting an
        // equal value would notify nobody.
        std::thread ([this] { nonAudio().setProperty ("flag", true, nullptr); }).join();
        manager.reset();
        EXPECT_TRUE (pumpPostedMessages());
        EXPECT_TRUE (heard.empty());
        // Would call into the destroyed manager if it had stayed registered with the button.
        button.setToggleState (!button.getToggleState(), juce::sendNotification);
    }
}

TEST (MomentaryButton, PressReleaseAndShiftLatch)
{
    afw::gui::MomentaryButton<juce::TextButton> button;
    // Gives the button an area, so that events at (5, 5) fall inside it.
    button.setBounds (0, 0, 20, 20);
    std::vector<bool> announced;
    button.onClick = [&] { announced.push_back (button.getToggleState()); };

    const auto press = [&] (juce::ModifierKeys mods) {
        // The left button is added to the given modifiers, so a shift press carries both flags.
        button.mouseDown (tf::mouseEvent (button, { 5, 5 }, mods.withFlags (juce::ModifierKeys::leftButtonModifier)));
    };
    // The release carries no modifiers at all, so in the shift case only the press can have
    // decided to latch.
    const auto release = [&] { button.mouseUp (tf::mouseEvent (button, { 5, 5 }, {})); };

    release(); // no press yet: latched from the start, nothing happens
    EXPECT_FALSE (button.getToggleState());
    EXPECT_TRUE (announced.empty());

    press ({});
    EXPECT_TRUE (button.getToggleState());
    release();
    EXPECT_FALSE (button.getToggleState());
    // Both changes reach the click handler, the release's last.
    ASSERT_GE (announced.size(), 2u);
    EXPECT_TRUE (announced.front());
    EXPECT_FALSE (announced.back());

    // Shift makes the state outlast the release.
    press (juce::ModifierKeys::shiftModifier);
    release();
    EXPECT_TRUE (button.getToggleState());

    // An ordinary press leaves the latched button on, and its release then switches it off, which
    // is how a latch is undone.
    press ({});
    EXPECT_TRUE (button.getToggleState());
    release();
    EXPECT_FALSE (button.getToggleState());
}
