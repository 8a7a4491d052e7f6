/*
 * Tests values that belong to the plugin state but are not host parameters: a section writes them
 * as properties of one child tree, and a manager binds a single property and reports it to a
 * callback. The tests change a value through the manager's bound value, through the tree or by
 * replacing the whole state, from the message thread or another one. They then run the message
 * loop and compare the recorded reports. Reports belong on the message thread: changes made there
 * through the manager or by replacement are mostly heard at once, while those from other threads
 * wait for the loop. The last tests cover managers destroyed at awkward moments.
 */
#include "afw_parameters/NonAudioParameter.h"
#include "afw_parameters/NonAudioParameterManager.h"
#include "afw_parameters/ProcessorDescriptor.h"
#include "support/MessageLoop.h"
#include "support/StateProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace afw::parameters;

namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
{
    // One ordinary parameter, so that the state under test also holds something other than the
    // non-automatable values.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{ "level", 1 }, "Level",
                                                             juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
    return layout;
}

// A section with one non-automatable switch and one non-automatable number.
ProcessorDescriptor makeSection (bool prefixIds)
{
    ProcessorDescriptor section;
    section.groupAttributes.groupId = "sec";
    // With the prefix on, the group ID goes in front of each property name, so "flag" is stored as
    // "secflag"; with it off the name stays "flag".
    section.groupAttributes.prefixIds = prefixIds;
    section.boolValues = { { "flag", "Flag", false } };
    // The default is 7 and not 0, so a value that was never written cannot pass for the default.
    section.intValues = { { "slot", "", 7 } };
    return section;
}

// Everything a manager's callback reported, and whether each report came on the message thread. Shared with the
// callback, because a posted report may outlive the manager.
struct Reports
{
    // The two lists grow together: entry i of each describes the same report.
    std::vector<juce::var> values;
    std::vector<bool> onMessageThread;

    // The caller passes its own shared pointer as self, and the returned function keeps that copy.
    // A late report therefore still has a living object to write to, even after the fixture is
    // gone.
    std::function<void (juce::var)> callback (std::shared_ptr<Reports> self)
    {
        return [self] (juce::var value)
        {
            self->values.push_back (value);
            self->onMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread());
        };
    }
};

using tf::pumpPostedMessages;
using tf::pumpUntil;

// Common ground for the manager tests: a processor whose state already holds the section's two
// values at their defaults, and an empty record of reports.
struct StateFixture : ::testing::Test
{
    StateFixture()
    {
        // Must happen before a test creates its manager, which would otherwise find no "flag" and
        // deliver void.
        section.addNonAudioParameters (processor.state);
        reports = std::make_shared<Reports>();
    }

    // Looks the child up afresh on each call, so after a replacement it returns the new state's
    // child. A test that needs the old one has to keep it beforehand.
    juce::ValueTree nonAudioChild() { return processor.state.state.getChildWithName (sNonAudioParametersId); }

    // A loaded state: a copy of the current one whose switch holds the given value.
    juce::ValueTree loadedStateWithFlag (const juce::var& flag)
    {
        // The copy is deep, so setting the switch in it neither changes the live state nor causes
        // a report.
        auto tree = processor.state.copyState();
        tree.getChildWithName (sNonAudioParametersId).setProperty ("flag", flag, nullptr);
        return tree;
    }

    tf::StateProcessor processor{ makeLayout() };
    ProcessorDescriptor section = makeSection (false);
    std::shared_ptr<Reports> reports;
};
} // namespace

TEST (NonAudioParameters, AddsMissingValuesAtTheirDefaultsAndNeverOverwrites)
{
    // Stands for a state loaded without any non-automatable values.
    juce::ValueTree loaded ("State");
    loaded.appendChild (juce::ValueTree ("PARAM"), nullptr);

    auto prefixed = makeSection (true);
    prefixed.addNonAudioParameters (loaded);

    // A ValueTree is a handle to shared data, so this one also sees what the later calls add.
    auto child = loaded.getChildWithName (sNonAudioParametersId);
    ASSERT_TRUE (child.isValid());
    EXPECT_EQ (child.getNumProperties(), 2);
    EXPECT_EQ (child.getProperty ("secflag"), juce::var (false));
    EXPECT_EQ (child.getProperty ("secslot"), juce::var (7));

    // A stored value wins over the default, and a second call adds nothing.
    child.setProperty ("secflag", true, nullptr);
    child.setProperty ("secslot", 2, nullptr);
    prefixed.addNonAudioParameters (loaded);
    // Without the prefix the same section has different property names, so this call does add its
    // two defaults beside the prefixed ones: 2 + 2 = 4 properties.
    makeSection (false).addNonAudioParameters (loaded);

    // Still PARAM and one child for the values: repeated calls reuse the child instead of adding
    // another.
    EXPECT_EQ (loaded.getNumChildren(), 2);
    EXPECT_EQ (child.getProperty ("secflag"), juce::var (true));
    EXPECT_EQ (child.getProperty ("secslot"), juce::var (2));
    EXPECT_EQ (child.getProperty ("flag"), juce::var (false));
    EXPECT_EQ (child.getNumProperties(), 4);
}

using NonAudioParameterManagerTest = StateFixture;

TEST_F (NonAudioParameterManagerTest, CallbackHearsTheValueOnlyWhenAskedAndThenOnEveryChange)
{
    NonAudioParameterManager manager (processor.state, "flag");
    EXPECT_TRUE (manager.readAndClearChanged()); // the construction delivered to the do-nothing callback

    // Passing false installs the callback without telling it the current value, and the changed
    // mark stays clear too.
    manager.setValueChangedCallback (reports->callback (reports), false);
    EXPECT_TRUE (reports->values.empty());
    EXPECT_FALSE (manager.hasChanged());

    // Passing true delivers the current value before the call returns, and that delivery counts as
    // a change.
    manager.setValueChangedCallback (reports->callback (reports), true);
    EXPECT_EQ (reports->values, std::vector<juce::var>{ false });
    EXPECT_TRUE (manager.readAndClearChanged());

    // A write on the message thread (a control's click) reaches the callback before it returns, once.
    manager.boundValue = true;
    EXPECT_EQ (nonAudioChild().getProperty ("flag"), juce::var (true));
    EXPECT_EQ (reports->values, (std::vector<juce::var>{ false, true }));
    EXPECT_TRUE (manager.readAndClearChanged());
    // Runs whatever the write may have posted, to show that no second report follows the direct
    // one.
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (reports->values.size(), 2u);

    // A write on another thread reaches it later, on the message thread.
    std::thread ([this] { nonAudioChild().setProperty ("flag", false, nullptr); }).join();
    // The write is finished, but the message loop has not run since, so nothing may have arrived
    // yet. Were the callback called on the writing thread, the count would already be 3.
    EXPECT_EQ (reports->values.size(), 2u);
    ASSERT_TRUE (pumpUntil ([&] { return reports->values.size() == 3; }));
    EXPECT_EQ (reports->values.back(), juce::var (false));
}

TEST_F (NonAudioParameterManagerTest, MissingPropertyDeliversVoidAndIsCreatedByTheFirstWrite)
{
    // The section never added "absent", so the manager binds to a property that does not exist.
    NonAudioParameterManager manager (processor.state, "absent");
    manager.setValueChangedCallback (reports->callback (reports), true);

    ASSERT_EQ (reports->values.size(), 1u);
    EXPECT_TRUE (reports->values[0].isVoid());
    // Delivering void must not create the property as a side effect.
    EXPECT_FALSE (nonAudioChild().hasProperty ("absent"));

    manager.boundValue = true;
    EXPECT_EQ (nonAudioChild().getProperty ("absent"), juce::var (true));
    // Waits, because this report need not arrive during the write. Draining the loop afterwards
    // shows that creating the property and setting it count as one change, not two.
    ASSERT_TRUE (pumpUntil ([&] { return reports->values.size() == 2; }));
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (reports->values.size(), 2u);
    EXPECT_EQ (reports->values[1], juce::var (true));
}

TEST_F (NonAudioParameterManagerTest, ReplacingTheStateOnTheMessageThreadRebindsAndReportsAtOnce)
{
    NonAudioParameterManager manager (processor.state, "flag");
    manager.setValueChangedCallback (reports->callback (reports), false);
    // Keeps the old tree reachable after the replacement, so that the test can write to it later.
    auto oldChild = nonAudioChild();

    processor.state.replaceState (loadedStateWithFlag (1));

    // Checked without running the loop: on the message thread the report is made inside
    // replaceState.
    EXPECT_EQ (reports->values, std::vector<juce::var>{ 1 });
    EXPECT_TRUE (manager.readAndClearChanged());
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (reports->values.size(), 1u);

    // Only the new tree reaches the manager now, and writes go to the new tree.
    oldChild.setProperty ("flag", 5, nullptr);
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (reports->values.size(), 1u);
    EXPECT_EQ (manager.boundValue.getValue(), juce::var (1));

    nonAudioChild().setProperty ("flag", 0, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return reports->values.size() == 2; }));
    EXPECT_EQ (reports->values[1], juce::var (0));

    // By now the old tree holds 5 and the new one 0, so the two checks below show which of them
    // the write reached.
    manager.boundValue = 3;
    EXPECT_EQ (nonAudioChild().getProperty ("flag"), juce::var (3));
    EXPECT_EQ (oldChild.getProperty ("flag"), juce::var (5));
}

TEST_F (NonAudioParameterManagerTest, StateWithoutTheChildGetsItAndReportsVoid)
{
    NonAudioParameterManager manager (processor.state, "flag");
    manager.setValueChangedCallback (reports->callback (reports), false);

    // The new state has no children at all. The manager creates the child it needs but fills in no
    // default, so the report is void and not false.
    processor.state.replaceState (juce::ValueTree ("TestState"));

    ASSERT_EQ (reports->values.size(), 1u);
    EXPECT_TRUE (reports->values[0].isVoid());
    EXPECT_TRUE (nonAudioChild().isValid());

    manager.boundValue = true;
    EXPECT_EQ (nonAudioChild().getProperty ("flag"), juce::var (true));
}

TEST_F (NonAudioParameterManagerTest, CallbackMayReplaceItselfWhileRunning)
{
    NonAudioParameterManager manager (processor.state, "flag");
    int firstCalls = 0;
    manager.setValueChangedCallback (
        [&, r = reports] (juce::var)
        {
            // The running callback installs its successor, so the manager must cope with its
            // stored callback changing in the middle of a call. The first delivery raises
            // firstCalls to 1, and the successor then hears the current false exactly once.
            ++firstCalls;
            manager.setValueChangedCallback (r->callback (r), true);
        },
        true);

    EXPECT_EQ (firstCalls, 1);
    EXPECT_EQ (reports->values, std::vector<juce::var>{ false });
}

using NonAudioParameterConcurrency = StateFixture;

TEST_F (NonAudioParameterConcurrency, ReplacementOnAnotherThreadIsReportedOnTheMessageThread)
{
    NonAudioParameterManager manager (processor.state, "flag");
    manager.setValueChangedCallback (reports->callback (reports), false);
    auto oldChild = nonAudioChild();
    // Prepared on this thread before the loader starts, so the loader only has to hand it over.
    const auto loaded = loadedStateWithFlag (true);

    std::thread loader ([&] { processor.state.replaceState (loaded); });
    loader.join();

    // The replacement is complete, but its report waits for the message loop, which has not run
    // yet.
    EXPECT_TRUE (reports->values.empty());
    ASSERT_TRUE (pumpUntil ([&] { return !reports->values.empty(); }));
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (reports->values, std::vector<juce::var>{ true });
    EXPECT_EQ (reports->onMessageThread, std::vector<bool>{ true });
    EXPECT_TRUE (manager.readAndClearChanged());

    // The binding followed the new tree.
    oldChild.setProperty ("flag", 9, nullptr);
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (reports->values.size(), 1u);

    manager.boundValue = false;
    EXPECT_EQ (nonAudioChild().getProperty ("flag"), juce::var (false));
    // Draining the loop afterwards is left out here; the wait ends as soon as the second report is
    // in.
    ASSERT_TRUE (pumpUntil ([&] { return reports->values.size() == 2; }));
    EXPECT_EQ (reports->values[1], juce::var (false));
}

TEST_F (NonAudioParameterConcurrency, RapidReplacementsEndBoundToTheLastState)
{
    NonAudioParameterManager manager (processor.state, "flag");
    manager.setValueChangedCallback (reports->callback (reports), false);

    // The loads carry 0 to 24, so their order can be read from the reports. The final check wants
    // strictly rising values but allows gaps: 0, 4, 24 passes, while 4, 4 or 24, 3 fails.
    constexpr int numLoads = 25;
    std::vector<juce::ValueTree> loads;
    for (int i = 0; i < numLoads; ++i)
        loads.push_back (loadedStateWithFlag (i));

    // The message thread keeps delivering while the loads arrive.
    std::atomic<bool> finished{ false };
    std::thread loader (
        [&]
        {
            for (const auto& tree : loads)
            {
                // Each replacement can overtake a rebinding that an earlier one posted and that
                // the message thread has not run yet.
                processor.state.replaceState (tree);
                std::this_thread::yield();
            }
            finished = true;
        });

    // Running the loop here, instead of joining first, lets deliveries mix with the replacements
    // still coming in.
    EXPECT_TRUE (pumpUntil ([&] { return finished.load(); }));
    loader.join();
    // The finished flag only says that all loads were made; the report of the last one may still
    // be waiting.
    ASSERT_TRUE (
        pumpUntil ([&] { return !reports->values.empty() && reports->values.back() == juce::var (numLoads - 1); }));
    EXPECT_TRUE (pumpPostedMessages());

    EXPECT_EQ (reports->values.back(), juce::var (numLoads - 1));
    for (bool onMessageThread : reports->onMessageThread)
        EXPECT_TRUE (onMessageThread);

    // An older load's report never arrives after the newest one.
    for (size_t i = 1; i < reports->values.size(); ++i)
        EXPECT_LT (static_cast<int> (reports->values[i - 1]), static_cast<int> (reports->values[i]));

    // The state adopts the tree it is given, so the last load is the live state and shows the
    // write. The first load keeps its 0.
    manager.boundValue = 100;
    EXPECT_EQ (loads.back().getChildWithName (sNonAudioParametersId).getProperty ("flag"), juce::var (100));
    EXPECT_EQ (loads.front().getChildWithName (sNonAudioParametersId).getProperty ("flag"), juce::var (0));
}

TEST_F (NonAudioParameterConcurrency, LaterReplacementOnTheMessageThreadWinsOverAPendingOne)
{
    NonAudioParameterManager manager (processor.state, "flag");
    manager.setValueChangedCallback (reports->callback (reports), false);
    const auto fromLoader = loadedStateWithFlag (1);
    const auto fromMessageThread = loadedStateWithFlag (2);

    std::thread loader ([&] { processor.state.replaceState (fromLoader); });
    loader.join();
    // The loop has not run since the loader finished, so its rebinding is still queued when this
    // newer state takes effect at once.
    processor.state.replaceState (fromMessageThread);
    EXPECT_TRUE (pumpPostedMessages());

    // The loader's posted rebinding is stale by the time it runs: it neither reports nor rebinds.
    EXPECT_EQ (reports->values, std::vector<juce::var>{ 2 });
    manager.boundValue = 3;
    // The write lands in the state that was set last, and the loader's state keeps its 1.
    EXPECT_EQ (fromMessageThread.getChildWithName (sNonAudioParametersId).getProperty ("flag"), juce::var (3));
    EXPECT_EQ (fromLoader.getChildWithName (sNonAudioParametersId).getProperty ("flag"), juce::var (1));
}

using NonAudioParameterLifetime = StateFixture;

TEST_F (NonAudioParameterLifetime, ManagerGoneBeforeAPostedReplacementRuns)
{
    auto manager = std::make_unique<NonAudioParameterManager> (processor.state, "flag");
    manager->setValueChangedCallback (reports->callback (reports), false);

    // The loader may copy the state itself here, because this thread does nothing but wait in
    // join.
    std::thread loader ([&] { processor.state.replaceState (loadedStateWithFlag (true)); });
    loader.join();
    // The posted work now outlives the manager and has to notice that when it runs, without
    // touching the object or calling the callback.
    manager.reset();

    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_TRUE (reports->values.empty());
}

TEST_F (NonAudioParameterLifetime, CallbackMayDestroyItsManager)
{
    auto manager = std::make_unique<NonAudioParameterManager> (processor.state, "flag");
    int calls = 0;
    manager->setValueChangedCallback (
        [&] (juce::var)
        {
            // Counted first, because destroying the manager may also destroy this lambda, and its
            // captures must not be used after that.
            ++calls;
            manager.reset();
        },
        false);

    // Runs on the message thread, so the callback destroys the manager while the manager's own
    // handling of the replacement is still on the stack. After calling back, the manager may not
    // use its members.
    processor.state.replaceState (loadedStateWithFlag (true));

    EXPECT_EQ (calls, 1);
    EXPECT_EQ (manager, nullptr);
}
