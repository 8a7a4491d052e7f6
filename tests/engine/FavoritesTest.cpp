/*
 * Runs one or two complete favourites setups against a temporary folder on disk, then checks which
 * names are stored, what the settings file holds and what the listeners heard. A test writes its
 * preset files before it builds an Instance, so that the library lists them from the start. Files
 * changed later need either a manual rescan or, in instances that watch, the watcher thread.
 * Changes can arrive through the message queue, so such tests pump messages before they check
 * results.
 */
#include "PresetTestSupport.h"

#include "presets/FavoritesManager.h"

#include <utility>
#include <vector>

using namespace tf::presets;

namespace
{
struct FavoriteLog : FavoritesManager::FavoritesListener
{
    void favoriteChanged (const juce::Identifier& name, bool isFavorite) override
    {
        calls.emplace_back (name.toString(), isFavorite);
        // Latches: one call from another thread keeps the flag set for the rest of the test,
        // whatever thread later calls use.
        offMessageThread = offMessageThread || !juce::MessageManager::existsAndIsCurrentThread();
    }

    std::vector<std::pair<juce::String, bool>> calls;
    bool offMessageThread = false;
};

// One plug-in instance's share of the presets: its own watcher thread,
// preferences, library and favourites, on folders shared with other instances.
struct Instance
{
    // Without `watch` the store and the library get a null thread, so the test decides when to
    // rescan and nothing runs in the background.
    Instance (const juce::File& root, const juce::File& settings, bool watch)
        : preferences (settings.getFullPathName(), watch ? &watcher : nullptr)
        , library (processor, root, watch ? &watcher : nullptr)
        , favorites (preferences, library)
    {
        // The log is attached before the thread starts, so a change the watcher picks up straight
        // away is still recorded.
        favorites.addListener (&log);
        if (watch)
            watcher.startThread();
    }

    // `log` is declared after `favorites` and so is destroyed first; removing it here keeps
    // `favorites` from holding a dangling listener.
    ~Instance() { favorites.removeListener (&log); }

    // Declaration order matters: the watcher must be built before the store and library that
    // receive its address, and it is destroyed after them.
    juce::TimeSliceThread watcher{ "File Watcher Thread" };
    TestProcessor processor;
    Preferences preferences;
    TestPresetManager library;
    FavoritesManager favorites;
    FavoriteLog log;
};

struct SharedFolders
{
    // Must stay first, because both paths below are derived from it. They are only paths:
    // `getChildFile` creates nothing on disk.
    TempFolder folder;
    juce::File root = folder.get().getChildFile ("Presets");
    juce::File settings = folder.get().getChildFile ("settings.pref");
};

// Finds a preset by category and name without extension. A miss records a failure but does not
// stop the test, which carries on with a default-constructed preset.
PresetManager::Preset presetIn (const PresetManager& library, const char* category, const char* name)
{
    for (const auto& preset : library.getPresetsInCategory (category))
        if (preset.getPresetName().toString() == name)
            return preset;
    ADD_FAILURE() << category << "/" << name << " not listed";
    return {};
}
} // namespace

TEST (Favorites, AFavouriteIsANameSharedByEveryPresetOfThatName)
{
    SharedFolders shared;
    shared.folder.write ("Presets/Bass/Pad.qva");
    shared.folder.write ("Presets/Keys/Pad.qvp");
    shared.folder.write ("Presets/Keys/Lead.qva");
    Instance instance (shared.root, shared.settings, false);
    instance.favorites.initFavorites();

    const auto bassPad = presetIn (instance.library, "Bass", "Pad");
    const auto keysPad = presetIn (instance.library, "Keys", "Pad");
    instance.favorites.setFavorite (bassPad, true);

    EXPECT_TRUE (instance.favorites.isFavorite (bassPad));
    EXPECT_TRUE (instance.favorites.isFavorite (keysPad));
    EXPECT_FALSE (instance.favorites.isFavorite (presetIn (instance.library, "Keys", "Lead")));
    // Two files match, yet exactly one call is expected, because listeners are told about the name
    // and not about each preset.
    EXPECT_EQ (instance.log.calls, (std::vector<std::pair<juce::String, bool>>{ { "Pad", true } }));
    const auto favourites = instance.favorites.getFavorites();
    EXPECT_EQ (favourites.size(), 2);
    EXPECT_TRUE (favourites.contains (bassPad) && favourites.contains (keysPad));

    // Clearing through the Keys preset also clears the Bass one, though only the latter was used
    // to set it.
    instance.favorites.setFavorite (keysPad, false);
    EXPECT_FALSE (instance.favorites.isFavorite (bassPad));
    EXPECT_TRUE (instance.favorites.getFavorites().isEmpty());
    EXPECT_EQ (instance.log.calls.back(), std::make_pair (juce::String ("Pad"), false));
    EXPECT_FALSE (instance.log.offMessageThread);
}

TEST (Favorites, SettingWhatIsAlreadySetTouchesNeitherFileNorListeners)
{
    SharedFolders shared;
    shared.folder.write ("Presets/Bass/Pad.qva");
    Instance instance (shared.root, shared.settings, false);
    const auto pad = presetIn (instance.library, "Bass", "Pad");
    instance.favorites.setFavorite (pad, true);
    const auto bytes = shared.settings.loadFileAsString();
    const auto calls = instance.log.calls.size();
    // Counts files directly beside the settings file, hidden ones included, so a leftover
    // temporary file would show. Presets lie in subfolders and are not counted.
    const auto hiddenFiles = [&] { return shared.folder.get().getNumberOfChildFiles (juce::File::findFiles); };
    const auto filesBefore = hiddenFiles();
    const auto modifiedBefore = shared.settings.getLastModificationTime();

    // Three requests that change nothing: the same preset again, a fresh lookup of the same name,
    // and clearing a name that was never set and has no file.
    instance.favorites.setFavorite (pad, true);
    instance.favorites.setFavorite (presetIn (instance.library, "Bass", "Pad"), true);
    instance.favorites.setFavorite (PresetManager::Preset (shared.root.getChildFile ("Never.qva"), "User"), false);

    EXPECT_EQ (instance.log.calls.size(), calls);
    EXPECT_EQ (shared.settings.loadFileAsString(), bytes);
    EXPECT_EQ (hiddenFiles(), filesBefore);
    // Equal bytes alone would not reveal a rewrite with identical content; the modification time
    // can.
    EXPECT_EQ (shared.settings.getLastModificationTime(), modifiedBefore);
}

TEST (Favorites, NameOutlivesItsFileAndAppliesToANewPresetOfThatName)
{
    SharedFolders shared;
    const auto pad = shared.folder.write ("Presets/Bass/Pad.qva");
    Instance instance (shared.root, shared.settings, false);
    instance.favorites.initFavorites();
    instance.favorites.setFavorite (presetIn (instance.library, "Bass", "Pad"), true);

    pad.deleteFile();
    instance.library.rescanAndUpdate();
    EXPECT_TRUE (pumpPostedMessages());
    // Rebuilds the favourites against a library without Pad: the list is empty while the stored
    // name remains.
    instance.favorites.initFavorites();
    EXPECT_TRUE (instance.favorites.getFavorites().isEmpty());

    shared.folder.write ("Presets/Keys/Pad.qve");
    instance.library.rescanAndUpdate();
    EXPECT_TRUE (pumpPostedMessages());
    // No `setFavorite` call since the deletion: the new file matches by name alone, despite
    // another category and extension.
    EXPECT_TRUE (instance.favorites.isFavorite (presetIn (instance.library, "Keys", "Pad")));
}

TEST (Favorites, EmptyLibraryStillStoresNames)
{
    SharedFolders shared;
    Instance instance (shared.root, shared.settings, false);
    const PresetManager::Preset ghost (shared.root.getChildFile ("Ghost.qva"), "User");

    instance.favorites.setFavorite (ghost, true);
    EXPECT_TRUE (instance.favorites.isFavorite (ghost));
    // `isFavorite` goes by the stored name, whereas `getFavorites` returns presets the library
    // lists, here none.
    EXPECT_TRUE (instance.favorites.getFavorites().isEmpty());
    instance.favorites.setFavorite (ghost, false);
    EXPECT_FALSE (instance.favorites.isFavorite (ghost));
    EXPECT_EQ (instance.log.calls.size(), 2u);
}

TEST (Favorites, TwoInstancesShareFavouritesAndTooltipsThroughTheFile)
{
    SharedFolders shared;
    shared.folder.write ("Presets/Bass/Pad.qva");
    shared.folder.write ("Presets/Keys/Lead.qva");
    Instance a (shared.root, shared.settings, true);
    Instance b (shared.root, shared.settings, true);
    // The default is the text "true", which `juce::var` converts to true in the bool casts below.
    a.preferences.setPropertyDefault ("TooltipsEnabled", "true");
    b.preferences.setPropertyDefault ("TooltipsEnabled", "true");
    a.favorites.initFavorites();
    b.favorites.initFavorites();

    // A favourite set in one instance reaches the other's listeners, which
    // hear false for each previous entry and true for each current one.
    a.favorites.setFavorite (presetIn (a.library, "Keys", "Lead"), true);
    ASSERT_TRUE (pumpUntil ([&] { return b.favorites.getFavorites().size() == 1; }));
    // Drops the calls from the first change, so `front()` below is the first call of the second.
    // Going from {Lead} to {Lead, Pad}, that is Lead with false, although Lead stays a favourite.
    b.log.calls.clear();
    a.favorites.setFavorite (presetIn (a.library, "Bass", "Pad"), true);
    ASSERT_TRUE (pumpUntil ([&] { return b.favorites.getFavorites().size() == 2; }));
    EXPECT_EQ (b.log.calls.front(), std::make_pair (juce::String ("Lead"), false));
    EXPECT_TRUE (std::find (b.log.calls.begin(), b.log.calls.end(), std::make_pair (juce::String ("Pad"), true)) !=
                 b.log.calls.end());
    EXPECT_TRUE (b.favorites.isFavorite (presetIn (b.library, "Bass", "Pad")));
    EXPECT_FALSE (b.log.offMessageThread);

    // Tooltips switched off in the second instance reach the first.
    EXPECT_TRUE ((bool)a.preferences.getProperty ("TooltipsEnabled"));
    b.preferences.setProperty ("TooltipsEnabled", false);
    ASSERT_TRUE (pumpUntil ([&] { return !(bool)a.preferences.getProperty ("TooltipsEnabled"); }));

    // And a favourite cleared there is cleared here.
    b.favorites.setFavorite (presetIn (b.library, "Keys", "Lead"), false);
    ASSERT_TRUE (pumpUntil ([&] { return a.favorites.getFavorites().size() == 1; }));
    EXPECT_FALSE (a.favorites.isFavorite (presetIn (a.library, "Keys", "Lead")));
}

TEST (Favorites, CorruptSettingsLeaveNoFavouritesAndAreRewrittenValid)
{
    SharedFolders shared;
    shared.folder.write ("Presets/Bass/Pad.qva");
    const char garbage[] = "\x12preferences\x00\x05";
    // The length is passed explicitly because the data contains a zero byte, which would end a C
    // string early; the subtraction drops the terminator.
    shared.settings.replaceWithData (garbage, sizeof (garbage) - 1);

    Instance instance (shared.root, shared.settings, true);
    instance.favorites.initFavorites();
    EXPECT_TRUE (instance.favorites.getFavorites().isEmpty());

    // Building the favourites made the store write its whole tree over the damage.
    juce::MemoryBlock bytes;
    shared.settings.loadFileAsData (bytes);
    const auto stored = juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
    EXPECT_EQ (stored.getType().toString(), "preferences");
    EXPECT_TRUE (stored.getChildWithName (FavoritesManager::FavoriteId).isValid());

    instance.favorites.setFavorite (presetIn (instance.library, "Bass", "Pad"), true);
    // A second store on the same path has to read the name from disk, which shows it was saved and
    // not just held in memory.
    Preferences reread (shared.settings.getFullPathName(), nullptr);
    EXPECT_TRUE (reread.getChildWithName (FavoritesManager::FavoriteId).getChildWithName ("Pad").isValid());
}
