/*
 * Checks that a preset library follows its folder on disk: a background thread rescans it, and
 * file changes must reach the lists, the current preset and the listener. A test builds a
 * WatchedLibrary, changes files, then pumps messages until the expected state shows or a time
 * limit ends the wait. The pumping matters because posted changes are delivered only while the
 * test thread handles messages.
 */
#include "PresetTestSupport.h"
#include "support/TimeSliceProbe.h"

#include <atomic>

using namespace tf::presets;

namespace
{
struct RecordingListener : PresetManager::PresetManagerListener
{
    void presetChanged (const PresetManager::Preset& preset) override
    {
        changed.add (preset);
        // Once set, the flag stays set, so a single call on another thread still shows at the end
        // of a test. It is also set if no message manager exists.
        offMessageThread = offMessageThread || !juce::MessageManager::existsAndIsCurrentThread();
    }

    void presetListChanged() override
    {
        ++listChanges;
        offMessageThread = offMessageThread || !juce::MessageManager::existsAndIsCurrentThread();
    }

    juce::Array<PresetManager::Preset> changed;
    int listChanges = 0;
    bool offMessageThread = false;
};

// Short, so the watch is seen at work without sitting out the product's one-second period.
constexpr int rescanInterval = 50;

// The member order matters. The manager is built from the processor, root and watcher above it,
// and destruction runs backwards: the manager stops watching before the watcher thread goes, and
// the folder is deleted last.
struct WatchedLibrary
{
    WatchedLibrary()
    {
        manager.addListener (&listener);
        watcher.startThread();
    }

    ~WatchedLibrary() { manager.removeListener (&listener); }

    // Names are compared without their extension, so Deep.qva is asked for as "Deep".
    bool lists (const char* category, const char* name) const
    {
        return namesOf (manager.getPresetsInCategory (category)).contains (name);
    }

    TempFolder folder;
    juce::File root = folder.get().getChildFile ("Presets");
    juce::TimeSliceThread watcher{ "File Watcher Thread" };
    TestProcessor processor;
    TestPresetManager manager{ processor, root, &watcher, rescanInterval };
    RecordingListener listener;
};

// One rescan period and a margin for a loaded machine.
constexpr int withinARescan = rescanInterval + 1500;
} // namespace

TEST (PresetWatch, AddedRenamedAndRemovedFilesReachTheListWithinARescanPeriod)
{
    WatchedLibrary library;
    const auto start = juce::Time::getMillisecondCounter();

    const auto file = library.folder.write ("Presets/Bass/Deep.qva");
    ASSERT_TRUE (pumpUntil ([&] { return library.listener.listChanges == 1; }, withinARescan));
    EXPECT_TRUE (library.lists ("Bass", "Deep"));
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, (juce::uint32)withinARescan);

    ASSERT_TRUE (file.moveFileTo (library.root.getChildFile ("Bass/Deeper.qva")));
    ASSERT_TRUE (pumpUntil ([&] { return library.listener.listChanges == 2; }, withinARescan));
    EXPECT_TRUE (library.lists ("Bass", "Deeper"));
    EXPECT_FALSE (library.lists ("Bass", "Deep"));

    ASSERT_TRUE (library.root.getChildFile ("Bass/Deeper.qva").deleteFile());
    ASSERT_TRUE (pumpUntil ([&] { return library.listener.listChanges == 3; }, withinARescan));
    // The Bass folder is still on disk but now empty, so a category is expected to last only while
    // it holds a preset.
    EXPECT_EQ (library.manager.getCategories(), juce::StringArray ("All", "User"));

    // A rescan that finds nothing new posts nothing: the watching thread serves a probe of the same period a few
    // times, and what those rescans posted has arrived.
    tf::TimeSliceProbe probe (library.watcher, rescanInterval);
    ASSERT_TRUE (probe.waitForTurns (5));
    ASSERT_TRUE (tf::pumpPostedMessages());
    EXPECT_EQ (library.listener.listChanges, 3);
    EXPECT_FALSE (library.listener.offMessageThread);
}

TEST (PresetWatch, DeletedCurrentPresetFallsBackToTheSameNameInAnotherCategory)
{
    WatchedLibrary library;
    const auto bassPad = library.folder.write ("Presets/Bass/Pad.qva");
    const auto keysPad = library.folder.write ("Presets/Keys/Pad.qva");
    library.manager.rescanAndUpdate();
    library.manager.setCurrentPreset (bassPad, "Bass");
    ASSERT_EQ (library.manager.getCurrentPreset().getPresetFile(), bassPad);
    const auto changesBefore = library.listener.changed.size();

    ASSERT_TRUE (bassPad.deleteFile());
    ASSERT_TRUE (
        pumpUntil ([&] { return library.manager.getCurrentPreset().getPresetFile() == keysPad; }, withinARescan));
    EXPECT_GT (library.listener.changed.size(), changesBefore);
    EXPECT_EQ (library.listener.changed.getLast().getPresetFile(), keysPad);

    // With no preset of its name left, the current preset keeps its value.
    ASSERT_TRUE (keysPad.deleteFile());
    // The wait is on the list count because the current preset is expected to stay the same and so
    // cannot show that the deletion was noticed.
    ASSERT_TRUE (pumpUntil ([&] { return library.manager.getNumPresetsInCategory (PresetManager::AllCat) == 0; },
                            withinARescan));
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (library.manager.getCurrentPreset().getPresetFile(), keysPad);
    EXPECT_FALSE (library.listener.offMessageThread);
}

TEST (PresetWatch, ListenerAddedTwiceIsCalledOncePerChangeButToldTheCurrentPresetEachTime)
{
    WatchedLibrary library;
    library.manager.addListener (&library.listener);
    // One report comes from the fixture's constructor and one from the second addListener. Nothing
    // has been pumped yet, so both must arrive during the calls themselves.
    EXPECT_EQ (library.listener.changed.size(), 2);

    library.folder.write ("Presets/Lead.qva");
    library.manager.rescanAndUpdate();
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (library.listener.listChanges, 1);
}

TEST (PresetWatch, RecordChangedOffTheMessageThreadIsHandledOnIt)
{
    WatchedLibrary library;
    const auto pad = library.folder.write ("Presets/Bass/Pad.qva");
    library.manager.rescanAndUpdate();
    const auto changesBefore = library.listener.changed.size();

    std::thread writer ([&] { library.manager.setCurrentPreset (pad, "Bass"); });
    writer.join();
    // The writer has finished, but this thread has handled no messages since, so an unchanged
    // count shows that the report was not made directly from the writer's thread.
    EXPECT_EQ (library.listener.changed.size(), changesBefore);

    ASSERT_TRUE (pumpUntil ([&] { return library.manager.getCurrentPreset().getPresetFile() == pad; }));
    EXPECT_FALSE (library.listener.offMessageThread);
}
