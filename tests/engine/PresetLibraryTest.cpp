/*
 * Checks how the preset manager turns a folder tree into categories and names, then how it
 * matches, prunes and steps through them. The tests write real files into a temporary folder,
 * build a manager over it and compare its answers with tables of expected values. Files that the
 * first listing should show have to exist before the manager is constructed; later changes on disk
 * show up after a call to rescanAndUpdate or pruneDeleted. No watcher thread is passed in, so
 * these calls and their checks run in sequence on the test's own thread.
 */
#include "PresetTestSupport.h"

#include <filesystem>

using namespace tf::presets;
namespace fs = std::filesystem;

namespace
{
// Restores a folder's permissions when the test ends, so it can be removed.
struct LockedFolder
{
    // Declare this after the TempFolder that holds the folder: locals are destroyed in reverse
    // order, so access comes back before the temporary tree is removed.
    explicit LockedFolder (const juce::File& f)
        : path (f.getFullPathName().toStdString())
    {
        fs::permissions (path, fs::perms::none);
    }
    // Only the owner's read, write and search bits are set, not the earlier mode; that is enough
    // to list and empty the folder.
    ~LockedFolder() { fs::permissions (path, fs::perms::owner_all); }
    fs::path path;
};

// A library with a preset named "Pad" in Bass and another in Keys.
struct TwoPads
{
    // Member order matters. The folder comes first because root and both files are made from it,
    // and the manager comes last so that it finds both pads on construction. Destruction runs the
    // other way, so the manager goes before the processor it was given.
    TempFolder folder;
    juce::File root = folder.get().getChildFile ("Presets");
    juce::File bassPad = folder.write ("Presets/Bass/Pad.qva");
    juce::File keysPad = folder.write ("Presets/Keys/Pad.qvp");
    TestProcessor processor;
    TestPresetManager manager{ processor, root, nullptr };
};
} // namespace

TEST (PresetLibrary, EmptyRootHasOnlyTheAllViewAndUser)
{
    TempFolder root;
    TestProcessor processor;
    TestPresetManager manager (processor, root.get().getChildFile ("Presets"), nullptr);

    // The test never creates "Presets"; constructing the manager makes both it and the "User"
    // folder inside.
    EXPECT_TRUE (root.get().getChildFile ("Presets/User").isDirectory());
    EXPECT_EQ (manager.getCategories(), juce::StringArray ("All", "User"));
    EXPECT_EQ (manager.getNumCategories(), 2);
    EXPECT_EQ (manager.getNumPresetsInCategory (PresetManager::AllCat), 0);
    EXPECT_EQ (manager.getNumPresetsInCategory (PresetManager::UserCat), 0);
    // With no preset chosen the manager still returns a preset object, marked by Invalid as both
    // its name and its category.
    EXPECT_EQ (manager.getCurrentPreset().getPresetName(), PresetManager::Invalid);
    EXPECT_EQ (manager.getCurrentPreset().getPresetCategory(), PresetManager::Invalid);
}

TEST (PresetLibrary, ScanFilesEveryExtensionIntoCategoriesAndSurvivesLinkLoops)
{
    TempFolder folder;
    const auto root = folder.get().getChildFile ("Presets");
    // A file lying directly in the root belongs to "User", so "Lead" is expected there next to
    // "Pad" and "Older".
    folder.write ("Presets/Lead.qva");
    folder.write ("Presets/User/Pad.qvp");
    folder.write ("Presets/User/Older.qvpl");
    folder.write ("Presets/Bass/Soft/Deep.qve");
    folder.write ("Presets/Bass/Sub.qvel");
    // A directory whose name ends in a preset extension must be walked like any other: "Inner" is
    // expected in Bass, and no preset called "Folder".
    folder.write ("Presets/Bass/Folder.qva/Inner.qve");
    folder.write ("Presets/All/-Default-.qval");
    folder.write ("Presets/ambient/Drone.qva");
    // Keys holds only a text file and an empty folder, so it must not become a category.
    folder.write ("Presets/Keys/notes.txt");
    root.getChildFile ("Keys/Empty").createDirectory();
    const auto locked = folder.write ("Presets/Strings/Locked.qva");
    // Here the file itself is locked, not its folder. It must still be listed, so a scan may not
    // depend on opening the files it finds.
    fs::permissions (locked.getFullPathName().toStdString(), fs::perms::none);
    folder.write ("Presets/Hidden/Secret.qva");

    // A link back to its own folder and one back to the root.
    ASSERT_TRUE (root.getChildFile ("Bass").createSymbolicLink (root.getChildFile ("Bass/loop"), false));
    // If the scan went through this link, the root's Lead.qva would also be reached as
    // Bass/Soft/up/Lead.qva and be filed under Bass, which the expected names for Bass rule out.
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("Bass/Soft/up"), false));

    const LockedFolder hidden (root.getChildFile ("Hidden"));
    // Whoever may read a locked folder anyway (root) finds its preset.
    const auto hiddenReadable = root.getChildFile ("Hidden/Secret.qva").existsAsFile();

    TestProcessor processor;
    TestPresetManager manager (processor, root, nullptr);

    // "All" leads and appears once, although a folder of that name exists too. The rest are in
    // case-sensitive order, which puts "ambient" after "User".
    juce::StringArray expectedCategories ("All", "Bass");
    if (hiddenReadable)
        expectedCategories.add ("Hidden");
    expectedCategories.addArray (juce::StringArray ("Strings", "User", "ambient"));
    EXPECT_EQ (manager.getCategories(), expectedCategories);
    EXPECT_EQ (manager.getNumCategories(), expectedCategories.size());

    struct Case
    {
        const char* category;
        juce::StringArray names;
    };
    // The last two rows differ on disk but not in the answer: Keys exists without presets, Nowhere
    // does not exist, and both give an empty list and a count of 0.
    const Case cases[] = {
        { "User", { "Lead", "Older", "Pad" } },
        { "Bass", { "Deep", "Inner", "Sub" } },
        { "ambient", { "Drone" } },
        { "Strings", { "Locked" } },
        { "Keys", {} },
        { "Nowhere", {} },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (namesOf (manager.getPresetsInCategory (c.category)), c.names) << c.category;
        EXPECT_EQ (manager.getNumPresetsInCategory (c.category), c.names.size()) << c.category;
    }

    // The folder "All" is a category of its own, but asking for "All" lists
    // everything, sorted by name.
    juce::StringArray all ("-Default-", "Deep", "Drone", "Inner", "Lead", "Locked", "Older", "Pad");
    // Added before "Sub" because the comparison includes order and "Secret" sorts ahead of it.
    if (hiddenReadable)
        all.add ("Secret");
    all.add ("Sub");
    EXPECT_EQ (namesOf (manager.getPresetsInCategory (PresetManager::AllCat)), all);

    // The leading "./" is dropped when the path is resolved. The preset must then keep the real
    // folder "All" as its category and be found under it, even though a query for "All" returns
    // the whole library.
    const auto defaultPreset = manager.createPresetFromFile (root.getChildFile ("./All/-Default-.qval"));
    EXPECT_EQ (defaultPreset.getPresetCategory().toString(), "All");
    EXPECT_EQ (defaultPreset.getPresetName().toString(), "-Default-");
    EXPECT_TRUE (manager.findMatchingPreset (defaultPreset) == defaultPreset);

    fs::permissions (locked.getFullPathName().toStdString(), fs::perms::owner_all);
}

TEST (PresetLibrary, CategoryComesFromTheTopLevelFolderBelowTheRoot)
{
    TempFolder folder;
    const auto root = folder.get().getChildFile ("Presets");
    TestProcessor processor;
    TestPresetManager manager (processor, root, nullptr);

    struct Case
    {
        juce::File file;
        const char* category;
    };
    // None of these files is created, so the category has to come from the path alone. "..foo" is
    // an ordinary folder below the root: treating a relative path that merely starts with two dots
    // as outside would wrongly give "User". Paths that really lie outside do fall back to "User".
    const Case cases[] = {
        { root.getChildFile ("Lead.qva"), "User" },
        { root.getChildFile ("User/Pad.qvp"), "User" },
        { root.getChildFile ("Bass/Soft/Deep.qve"), "Bass" },
        { root.getChildFile ("Bass/a/b/c/d/Far.qva"), "Bass" },
        { root.getChildFile ("..foo/sub/Dots.qva"), "..foo" },
        { folder.get().getChildFile ("Elsewhere/Out.qva"), "User" },
        { juce::File ("/Out.qva"), "User" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (manager.getCatFromLocation (c.file).toString(), c.category) << c.file.getFullPathName();
}

TEST (PresetLibrary, MatchingPrefersTheSameCategoryThenTheFirstCategoryThenNothing)
{
    TwoPads library;

    struct Case
    {
        const char* name;
        const char* category;
        juce::File expected;
    };
    // "Drums" does not exist and "User" exists but holds no "Pad", so both fall back to the first
    // category that has one: Bass, which sorts before Keys.
    const Case cases[] = {
        { "Pad", "Keys", library.keysPad },
        { "Pad", "Drums", library.bassPad },
        { "Pad", "User", library.bassPad },
        { "Nope", "Bass", juce::File() },
    };
    for (const auto& c : cases)
    {
        // Only the name and the category are consulted, never the file.
        const PresetManager::Preset asked (
            library.root.getChildFile ("Other").getChildFile (c.name + juce::String (".qva")), c.category);
        // In the first row the file asked for is Other/Pad.qva, yet Keys/Pad.qvp is the match, so
        // a different extension does not prevent one.
        const auto match = library.manager.findMatchingPreset (asked);
        EXPECT_EQ (match.getPresetFile(), c.expected) << c.name << " in " << c.category;
        if (c.expected == juce::File())
        {
            EXPECT_EQ (match.getPresetName(), PresetManager::Invalid);
            EXPECT_EQ (match.getPresetCategory(), PresetManager::Invalid);
        }
    }
}

TEST (PresetLibrary, RecordFromAnotherComputerMakesTheMatchingPresetCurrent)
{
    TwoPads library;

    struct Case
    {
        const char* path;
        const char* category;
        juce::File expected;
    };
    // The first path uses backslashes, which are not separators on every platform, yet the name
    // "Pad" must still be extracted from it. The last row finds no "Gone" in any category and must
    // yield an empty file, not the preset left current by the row before.
    const Case cases[] = {
        { "C:\\Users\\someone\\Presets\\Keys\\Pad.qvp", "Keys", library.keysPad },
        { "/Users/someone/Presets/Drums/Pad.qva", "Drums", library.bassPad },
        { "/Users/someone/Presets/Keys/Gone.qva", "Keys", juce::File() },
    };
    for (const auto& c : cases)
    {
        // A ValueTree is a handle to shared data, so setting properties on this local copy changes
        // the processor's own state.
        auto record = library.processor.state.state.getChildWithName (PresetManager::CurrPresetTreeId);
        // Until the next line runs, the record pairs the new path with an older category, so the
        // result is checked only after both writes. No messages are pumped in between: the answer
        // must be ready as soon as the writes return.
        record.setProperty (PresetManager::CurrPresetFileId, c.path, nullptr);
        record.setProperty (PresetManager::CurrPresetCatId, c.category, nullptr);
        EXPECT_EQ (library.manager.getCurrentPreset().getPresetFile(), c.expected) << c.path;
    }
}

TEST (PresetLibrary, SameNamedFilesListOneAndTheOtherTakesOverWhenItGoes)
{
    TempFolder folder;
    const auto root = folder.get().getChildFile ("Presets");
    folder.write ("Presets/Bass/A.qva");
    folder.write ("Presets/Bass/A.qvp");
    TestProcessor processor;
    TestPresetManager manager (processor, root, nullptr);

    // Both files have the name "A", and the test does not assume which one is listed; it deletes
    // whichever it gets. This is a copy, so the deleted file's path can still be compared after
    // the rescans.
    const auto listed = manager.getPresetsInCategory ("Bass");
    ASSERT_EQ (listed.size(), 1);
    ASSERT_TRUE (listed[0].getPresetFile().deleteFile());

    // The takeover needs two passes: the first only drops the entry whose file has gone, leaving a
    // count of 0, and the second picks up the remaining file.
    manager.rescanAndUpdate();
    EXPECT_EQ (manager.getNumPresetsInCategory ("Bass"), 0);
    manager.rescanAndUpdate();
    const auto other = manager.getPresetsInCategory ("Bass");
    ASSERT_EQ (other.size(), 1);
    EXPECT_NE (other[0].getPresetFile(), listed[0].getPresetFile());
    EXPECT_TRUE (other[0].getPresetFile().existsAsFile());
}

TEST (PresetLibrary, EmptiedFolderCategoryGoesButUserStays)
{
    TempFolder folder;
    const auto root = folder.get().getChildFile ("Presets");
    const auto bass = folder.write ("Presets/Bass/Deep.qva");
    const auto user = folder.write ("Presets/User/Mine.qva");
    TestProcessor processor;
    TestPresetManager manager (processor, root, nullptr);
    ASSERT_EQ (manager.getCategories(), juce::StringArray ("All", "Bass", "User"));

    bass.deleteFile();
    user.deleteFile();
    // The result tells whether anything was removed, hence true here and false on the repeat
    // below. Bass goes although its empty folder is still on disk.
    EXPECT_TRUE (manager.pruneDeleted());
    EXPECT_EQ (manager.getCategories(), juce::StringArray ("All", "User"));
    EXPECT_FALSE (manager.pruneDeleted());
    EXPECT_FALSE (manager.search());
}

TEST (PresetLibrary, StepsThroughCategoriesInOrderPassingOverEmptyOnesAndWrapping)
{
    TempFolder folder;
    const auto root = folder.get().getChildFile ("Presets");
    for (auto* path : { "Presets/Bass/A.qva", "Presets/Bass/B.qva", "Presets/Keys/C.qva", "Presets/Keys/E.qva",
                        "Presets/ambient/D.qva" })
        folder.write (path);
    TestProcessor processor;
    TestPresetManager manager (processor, root, nullptr);

    // From no preset the first preset is taken; "User" holds none and is passed over.
    struct Step
    {
        bool next;
        const char* expected;
    };
    // The order is Bass, Keys, User, ambient. Next from Keys/E skips the empty User to reach
    // ambient/D, and next from there wraps to Bass/A. The two backward steps retrace that path and
    // leave Keys/E current for the check that follows.
    const Step steps[] = {
        { true, "Bass/A" },    { true, "Bass/B" }, { true, "Keys/C" },     { true, "Keys/E" },
        { true, "ambient/D" }, { true, "Bass/A" }, { false, "ambient/D" }, { false, "Keys/E" },
    };
    for (const auto& step : steps)
    {
        manager.incrementPreset (step.next);
        const auto& current = manager.getCurrentPreset();
        EXPECT_EQ (current.getPresetCategory().toString() + "/" + current.getPresetName().toString(), step.expected);
    }

    // A current name that its category no longer holds restarts at that category's first preset.
    ASSERT_TRUE (root.getChildFile ("Keys/E.qva").deleteFile());
    // Pruning takes E out of the list while it is still the current preset. The next step then
    // goes to Keys/C instead of moving on to ambient/D.
    ASSERT_TRUE (manager.pruneDeleted());
    manager.incrementPreset (true);
    EXPECT_EQ (manager.loaded.getLast().getPresetName().toString(), "C");
}
