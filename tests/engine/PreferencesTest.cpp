/*
 * Exercises a settings tree that is saved to disk as it changes, and reloaded when the file
 * changes underneath it. Where the second constructor argument is null, the tests read the file
 * back straight after a change, so those saves must be finished when the setter returns. Where a
 * TimeSliceThread is passed, they start it after constructing the object and then pump messages
 * until another instance's save or a deletion has taken effect. The file is checked through a
 * separate plain reader, so a fault in the class's own loading cannot hide one in its saving.
 */
#include "PresetTestSupport.h"

#include "presets/Preferences.h"
#include "support/TimeSliceProbe.h"

#include <filesystem>

using namespace tf::presets;

namespace
{
// A missing or empty file gives an empty block and therefore an invalid tree, which callers test
// with isValid(). Bytes after the tree are ignored here.
juce::ValueTree readTree (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
}

std::filesystem::file_time_type modified (const juce::File& file)
{
    return std::filesystem::last_write_time (file.getFullPathName().toStdString());
}

// A redirect is reported when the listened-to ValueTree object is assigned another tree, not when
// a property changes. Reloads are thus counted while ordinary setProperty calls are not.
struct RedirectCounter : juce::ValueTree::Listener
{
    void valueTreeRedirected (juce::ValueTree&) override { ++redirects; }
    std::atomic<int> redirects{ 0 };
};

// Holds one property and a nested child, so a partial load can be noticed in either place.
juce::MemoryBlock validStream()
{
    juce::ValueTree tree ("preferences");
    tree.setProperty ("TooltipsEnabled", false, nullptr);
    tree.getOrCreateChildWithName ("Favourites", nullptr).getOrCreateChildWithName ("Pad", nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}
} // namespace

TEST (Preferences, FirstStartCreatesTheFileWithAnEmptyTree)
{
    TempFolder folder;
    // The test creates neither parent folder, so the constructor has to make them before it can
    // write.
    const auto file = folder.get().getChildFile ("Brisal Audio/Torvel Ferrane/settings.pref");
    Preferences preferences (file.getFullPathName(), nullptr);

    const auto stored = readTree (file);
    ASSERT_TRUE (stored.isValid());
    EXPECT_EQ (stored.getType().toString(), "preferences");
    // Neither count can be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ (stored.getNumProperties() + stored.getNumChildren(), 0);

    preferences.setPropertyDefault ("TooltipsEnabled", "true");
    preferences.getOrCreateChildWithName ("Favourites");
    EXPECT_EQ (readTree (file)["TooltipsEnabled"].toString(), "true");
    EXPECT_TRUE (readTree (file).getChildWithName ("Favourites").isValid());
    // The default was stored as the string "true", which juce::var converts to the boolean true.
    EXPECT_TRUE ((bool)preferences.getProperty ("TooltipsEnabled"));

    preferences.setProperty ("TooltipsEnabled", false);
    EXPECT_FALSE ((bool)readTree (file)["TooltipsEnabled"]);
    EXPECT_TRUE (preferences.getProperty ("Missing").isVoid());
}

TEST (Preferences, DefaultForAPropertyThatExistsChangesAndSavesNothing)
{
    TempFolder folder;
    const auto file = folder.get().getChildFile ("settings.pref");
    Preferences preferences (file.getFullPathName(), nullptr);
    preferences.setProperty ("TooltipsEnabled", false);
    const auto before = modified (file);

    // Lets the clock move on, so that an unwanted save would get a later time than the one noted
    // above.
    juce::Thread::sleep (20);
    preferences.setPropertyDefault ("TooltipsEnabled", "true");
    // The stored value is false on purpose: a default applied on falsiness instead of absence
    // would turn it to true.
    EXPECT_FALSE ((bool)preferences.getProperty ("TooltipsEnabled"));
    EXPECT_TRUE (modified (file) == before);
}

TEST (Preferences, UnreadableFileLeavesDefaultsAndIsRewrittenWhole)
{
    const auto valid = validStream();
    juce::MemoryOutputStream otherType;
    // Same property and value as the valid stream, so the root type alone has to cause the
    // refusal.
    juce::ValueTree ("settings").setProperty ("TooltipsEnabled", false, nullptr).writeToStream (otherType);

    static const char garbage[] = "\x13\x7f\xa0 not a tree at all";
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
    };
    // "preferences" and its terminating zero take 12 bytes, so a cut at 13 falls inside the
    // property count that follows. JUCE's reader accepts trailing bytes, so refusing them takes a
    // check of its own.
    const Case cases[] = {
        { "empty", {} },
        { "random bytes", juce::MemoryBlock (garbage, sizeof (garbage) - 1) },
        { "cut after the type", juce::MemoryBlock (valid.getData(), 13) },
        { "cut in the middle", juce::MemoryBlock (valid.getData(), valid.getSize() / 2) },
        { "cut one byte short", juce::MemoryBlock (valid.getData(), valid.getSize() - 1) },
        { "trailing bytes",
          [&]
          {
              auto b = valid;
              b.append ("xx", 2);
              return b;
          }() },
        { "another root type", otherType.getMemoryBlock() },
    };

    for (const auto& c : cases)
    {
        // A new folder per case keeps the entry counts below at exactly one.
        TempFolder folder;
        const auto file = folder.get().getChildFile ("settings.pref");
        // (Writing no bytes would delete the file.)
        ASSERT_TRUE (c.bytes.isEmpty() ? file.create().wasOk()
                                       : file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        Preferences preferences (file.getFullPathName(), nullptr);
        EXPECT_TRUE (preferences.getProperty ("TooltipsEnabled").isVoid()) << c.what;
        EXPECT_FALSE (preferences.getChildWithName ("Favourites").isValid()) << c.what;
        EXPECT_FALSE (preferences.loadFromDisk()) << c.what;

        // The next change replaces the file by the current tree, whole.
        preferences.setPropertyDefault ("TooltipsEnabled", "true");
        const auto stored = readTree (file);
        EXPECT_EQ (stored.getType().toString(), "preferences") << c.what;
        EXPECT_EQ (stored["TooltipsEnabled"].toString(), "true") << c.what;
        // Several of the damaged streams still contain this child's name, so its absence shows
        // that nothing was salvaged from the old bytes.
        EXPECT_FALSE (stored.getChildWithName ("Favourites").isValid()) << c.what;
        EXPECT_EQ (folder.get().getNumberOfChildFiles (
                       juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
                   1)
            << c.what;
        // Counts hidden entries too, so a leftover temporary file with a hidden name would show
        // up.
        EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << c.what;
    }

    // The whole stream itself does load.
    TempFolder folder;
    const auto file = folder.get().getChildFile ("settings.pref");
    file.replaceWithData (valid.getData(), valid.getSize());
    Preferences preferences (file.getFullPathName(), nullptr);
    // A missing property would convert to false as well; the nested child checked next is what
    // proves the load.
    EXPECT_FALSE ((bool)preferences.getProperty ("TooltipsEnabled"));
    EXPECT_TRUE (preferences.getChildWithName ("Favourites").getChildWithName ("Pad").isValid());
}

TEST (Preferences, ReadOnlyFileKeepsChangesInMemory)
{
    TempFolder folder;
    const auto file = folder.get().getChildFile ("settings.pref");
    const auto valid = validStream();
    file.replaceWithData (valid.getData(), valid.getSize());
    ASSERT_TRUE (file.setReadOnly (true));

    Preferences preferences (file.getFullPathName(), nullptr);
    preferences.setProperty ("TooltipsEnabled", true);
    EXPECT_TRUE ((bool)preferences.getProperty ("TooltipsEnabled"));
    // Whoever may write a read-only file anyway (root) is not held back by it.
    if (!file.hasWriteAccess())
    {
        // The file still holds the false from validStream(), although memory now says true.
        EXPECT_FALSE ((bool)readTree (file)["TooltipsEnabled"]);
    }
    file.setReadOnly (false);
}

TEST (Preferences, OwnSavesAreNotReloadedButAnotherInstancesSaveIs)
{
    TempFolder folder;
    const auto path = folder.get().getChildFile ("settings.pref").getFullPathName();
    juce::TimeSliceThread watcher ("File Watcher Thread");
    // Declared after the thread it points to, and so destroyed before it.
    Preferences mine (path, &watcher);
    RedirectCounter counter;
    mine.addTreeListener (&counter);
    watcher.startThread();

    // A reload of its own save would come with one of the watcher's checks, every 500 ms: the watching thread serves
    // a probe of the same period a few times, and what those checks posted has arrived.
    tf::TimeSliceProbe probe (watcher, 500);
    mine.setProperty ("TooltipsEnabled", false);
    ASSERT_TRUE (probe.waitForTurns (3));
    ASSERT_TRUE (tf::pumpPostedMessages());
    EXPECT_EQ (counter.redirects.load(), 0);

    // A value read before a reload stays a value of its own.
    const auto before = mine.getProperty ("TooltipsEnabled");
    {
        // Has no watcher: it loads the existing file, saves true at once and is gone before the
        // wait begins.
        Preferences other (path, nullptr);
        other.setProperty ("TooltipsEnabled", true);
    }
    ASSERT_TRUE (pumpUntil ([&] { return counter.redirects.load() > 0; }));
    EXPECT_TRUE ((bool)mine.getProperty ("TooltipsEnabled"));
    EXPECT_FALSE ((bool)before);

    // The counter is declared after the preferences and dies first, so it must be unregistered
    // here.
    mine.removeTreeListener (&counter);
}

TEST (Preferences, ChangesReachAnotherInstanceEvenWithinOneSecond)
{
    TempFolder folder;
    const auto path = folder.get().getChildFile ("settings.pref").getFullPathName();
    juce::TimeSliceThread watcherA ("File Watcher Thread"), watcherB ("File Watcher Thread");
    Preferences a (path, &watcherA);
    Preferences b (path, &watcherB);
    watcherA.startThread();
    watcherB.startThread();

    // Each change follows the other's arrival at once, several within one second.
    for (int round = 0; round < 6; ++round)
    {
        // Values alternate true, false, true and so on, so each round is a real change. b writes
        // in rounds 0 and 3 and a in the others, which covers both a change of direction and two
        // saves in a row from one side.
        const auto value = round % 2 == 0;
        auto& from = round % 3 == 0 ? b : a;
        auto& to = round % 3 == 0 ? a : b;
        from.setProperty ("TooltipsEnabled", value);
        ASSERT_TRUE (pumpUntil (
            [&] {
                // A property that has not arrived is void and converts to false, hence the
                // additional type check.
                return (bool)to.getProperty ("TooltipsEnabled") == value && to.getProperty ("TooltipsEnabled").isBool();
            }))
            << "round " << round;
    }
}

TEST (Preferences, FileDeletedWhileRunningIsWrittenAgain)
{
    TempFolder folder;
    const auto file = folder.get().getChildFile ("settings.pref");
    juce::TimeSliceThread watcher ("File Watcher Thread");
    Preferences preferences (file.getFullPathName(), &watcher);
    preferences.setProperty ("TooltipsEnabled", false);
    watcher.startThread();

    ASSERT_TRUE (file.deleteFile());
    // Existence alone does not end the wait; the content must also parse as a tree.
    ASSERT_TRUE (pumpUntil ([&] { return file.existsAsFile() && readTree (file).isValid(); }));
    EXPECT_FALSE ((bool)readTree (file)["TooltipsEnabled"]);
    // Tells a stored false from a missing property, which the line above cannot.
    EXPECT_TRUE (readTree (file).hasProperty ("TooltipsEnabled"));
}
