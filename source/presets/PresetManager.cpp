/*
 * Keeps a library of preset files, scanned from the folders under one root into a map of
 * categories, and tracks which preset is current. The current preset is written as a record in the
 * parameter state; the tree callbacks read that record back, resolve it against the library and
 * tell the listeners, so a restored state and a call to setCurrentPreset take the same path.
 * Rescans come from the time-slice thread and from record changes: rescanLock keeps the passes
 * apart, mapLock guards the map, and list changes are announced through tasks posted to the
 * message thread.
 */
#include "presets/PresetManager.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

const juce::Identifier PresetManager::UserCat ("User");
// Answered by merging all the categories rather than by looking up a folder.
const juce::Identifier PresetManager::AllCat ("All");
// Serves as both name and category of an empty Preset, which is what findMatchingPreset returns
// when nothing matches.
const juce::Identifier PresetManager::Invalid ("No Preset");
// Node in the parameter state that holds the file path and category of the current preset, so both
// travel with that state.
const juce::Identifier PresetManager::CurrPresetTreeId ("Curr_Preset");
const juce::Identifier PresetManager::CurrPresetFileId ("Curr_File");
const juce::Identifier PresetManager::CurrPresetCatId ("Curr_Cat");

//==============================================================================
PresetManager::Preset::Preset()
    : name (Invalid)
    , category (Invalid)
{
}

// An empty file has no name to build an Identifier from, so it gets the Invalid name instead.
PresetManager::Preset::Preset (const juce::File& f, const juce::Identifier& cat)
    : file (f)
    , name (f == juce::File() ? Invalid : juce::Identifier (f.getFileNameWithoutExtension()))
    , category (cat)
{
}

// Compares names only: presets of the same name in different categories count as equal in order.
bool operator<(const PresetManager::Preset& a, const PresetManager::Preset& b)
{
    return PresetManager::TextOrder() (a.getPresetName(), b.getPresetName());
}

//==============================================================================
PresetManager::PresetManager (juce::AudioProcessor& p, juce::AudioProcessorValueTreeState& s, const juce::File& root,
                              juce::TimeSliceThread* t, int rescanInterval)
    : state (s)
    , processor (p)
    , thread (t)
    , rescanIntervalMs (rescanInterval)
    , presetRoot (root)
{
    // Added before the listener is registered, so creating the record triggers no callback.
    if (!state.state.getChildWithName (CurrPresetTreeId).isValid())
        state.state.appendChild (juce::ValueTree (CurrPresetTreeId), nullptr);

    state.state.addListener (this);
    presetRoot.getChildFile (UserCat.toString()).createDirectory();

    // Comes last because the thread may call useTimeSlice() as soon as the client is added.
    // Without a thread there is no periodic rescan.
    if (thread != nullptr)
        thread->addTimeSliceClient (this, rescanIntervalMs);
}

PresetManager::~PresetManager()
{
    stopWatching();
}

// Tasks are revoked first, so whatever a scan still in progress posts will do nothing; removing
// the client then waits for that scan to end. Each step can be repeated, which matters because the
// destructor runs this again after an earlier call.
void PresetManager::stopWatching()
{
    tasks.revoke();

    if (thread != nullptr)
        thread->removeTimeSliceClient (this);

    state.state.removeListener (this);
}

//==============================================================================
void PresetManager::addListener (PresetManagerListener* listener)
{
    listeners.add (listener);
    // A new listener learns the current preset at once and need not wait for the next change.
    listener->presetChanged (currentPreset);
}

void PresetManager::removeListener (PresetManagerListener* listener)
{
    listeners.remove (listener);
}

//==============================================================================
juce::StringArray PresetManager::getCategories() const
{
    juce::StringArray names (AllCat.toString());

    const juce::ScopedReadLock sl (mapLock);
    // The duplicate check keeps a folder that is itself called All from being listed twice.
    for (const auto& entry : categories)
        names.addIfNotAlreadyThere (entry.first.toString());

    return names;
}

// Counts the All entry too, so the result is at least 1.
int PresetManager::getNumCategories() const
{
    return getCategories().size();
}

juce::Array<PresetManager::Preset> PresetManager::getPresetsInCategory (const juce::Identifier& category) const
{
    juce::Array<Preset> result;
    const juce::ScopedReadLock sl (mapLock);

    if (category == AllCat)
    {
        for (const auto& entry : categories)
            for (const auto& preset : entry.second.presets)
                result.add (preset.second);

        // Stable, so presets of equal name stay in the map order of their categories.
        std::stable_sort (result.begin(), result.end());
        return result;
    }

    const auto found = categories.find (category);
    if (found != categories.end())
        for (const auto& preset : found->second.presets)
            result.add (preset.second);

    return result;
}

int PresetManager::getNumPresetsInCategory (const juce::Identifier& category) const
{
    return getPresetsInCategory (category).size();
}

//==============================================================================
PresetManager::Preset PresetManager::createPresetFromFile (const juce::File& file) const
{
    return { file, getCatFromLocation (file) };
}

// The category is the top-level folder under the root, however deep the file lies. For
// root/Bass/Sub/x the walk starts at Sub, whose parent is not the root, moves up to Bass, whose
// parent is, and returns "Bass".
juce::Identifier PresetManager::getCatFromLocation (const juce::File& file) const
{
    auto folder = file.getParentDirectory();

    // Files directly in the root, and files that are not below it at all
    // (a relative walk would never reach the root), are user presets.
    if (folder == presetRoot || !file.isAChildOf (presetRoot))
        return UserCat;

    // The walk ends at the root because the file lies below it.
    while (folder.getParentDirectory() != presetRoot)
        folder = folder.getParentDirectory();

    return folder.getFileName();
}

// Matches by name, first in the preset's own category and then in the others in map order. The
// result is the library's entry, so its file may differ from the one passed in.
PresetManager::Preset PresetManager::findMatchingPreset (const Preset& preset) const
{
    const juce::ScopedReadLock sl (mapLock);

    const auto sameCategory = categories.find (preset.getPresetCategory());
    if (sameCategory != categories.end())
    {
        const auto found = sameCategory->second.presets.find (preset.getPresetName());
        if (found != sameCategory->second.presets.end())
            return found->second;
    }

    for (const auto& entry : categories)
    {
        const auto found = entry.second.presets.find (preset.getPresetName());
        if (found != entry.second.presets.end())
            return found->second;
    }

    return {};
}

void PresetManager::incrementPreset (bool next)
{
    // The library in stepping order: categories in map order, presets by name.
    juce::Array<Preset> ordered;
    int currentIndex = -1;
    int firstOfCategory = -1;
    bool categoryKnown = false;
    {
        const juce::ScopedReadLock sl (mapLock);
        for (const auto& entry : categories)
        {
            const auto isCurrentCategory = entry.first == currentPreset.getPresetCategory();
            categoryKnown = categoryKnown || isCurrentCategory;

            for (const auto& preset : entry.second.presets)
            {
                // ordered.size() is read before the preset is added, so it is the index the preset
                // is about to get.
                if (isCurrentCategory && firstOfCategory < 0)
                    firstOfCategory = ordered.size();
                if (isCurrentCategory && preset.first == currentPreset.getPresetName())
                    currentIndex = ordered.size();

                ordered.add (preset.second);
            }
        }
    }

    if (ordered.isEmpty())
        return;

    const auto size = ordered.size();
    // Remains -1 if the current category exists but holds no presets, and then nothing is loaded.
    int chosen = -1;

    // Wraps at both ends without a negative operand: with 5 presets, back from 0 gives (0 + 4) % 5
    // = 4, and next from 4 gives 5 % 5 = 0. If the current preset has left its category, stepping
    // either way lands on that category's first preset.
    if (currentIndex >= 0)
        chosen = (currentIndex + (next ? 1 : size - 1)) % size;
    else if (categoryKnown)
        chosen = firstOfCategory;
    else
        chosen = 0;

    if (chosen >= 0)
        loadFirstLoadable (ordered, chosen, next);
}

bool PresetManager::loadFirstLoadable (const juce::Array<Preset>& presets, int first, bool forward)
{
    const auto size = presets.size();
    if (!juce::isPositiveAndBelow (first, size))
        return false;

    // A copy: a load makes another preset current.
    const auto wasCurrent = currentPreset;

    // Each preset is tried once at most; the current one only when it is the one asked for (a library of one).
    for (int tried = 0; tried < size; ++tried)
    {
        // Adding size keeps the backward index from going negative: with size 5 and first 1, the
        // tries are 1, 0, 4, 3, 2.
        const auto& preset = presets.getReference ((first + (forward ? tried : size - tried)) % size);
        if (tried > 0 && preset == wasCurrent)
            break;
        if (loadPreset (preset))
            return true;
    }

    // Reports the preset that was asked for, not the last one tried, and only once for the whole
    // run.
    const auto failed = presets[first];
    listeners.call ([&failed] (PresetManagerListener& l) { l.presetLoadFailed (failed); });
    return false;
}

//==============================================================================
juce::Array<juce::File> PresetManager::findPresetFiles()
{
    namespace fs = std::filesystem;

    const auto pattern = "*" + getPresetExtension (true);
    const auto ignoreCase = !juce::File::areFileNamesCaseSensitive();
    const auto toFile = [] (const fs::path& path)
    { return juce::File (juce::String::fromUTF8 (path.u8string().c_str())); };

    juce::Array<juce::File> found;
    std::set<fs::path> visitedFolders;
    // Used as a stack, so the folder pushed last is walked first.
    std::vector<fs::path> pending{ fs::path (presetRoot.getFullPathName().toStdString()) };

    while (!pending.empty())
    {
        const auto folder = pending.back();
        pending.pop_back();

        // Symbolic links are followed, but a folder reached twice (a link
        // loop, or two links to one place) is walked only once.
        std::error_code error;
        const auto realFolder = fs::canonical (folder, error);
        // A folder that cannot be resolved is skipped; the error_code overloads keep it from
        // throwing and ending the scan.
        if (error || !visitedFolders.insert (realFolder).second)
            continue;

        std::vector<fs::path> entries;
        for (fs::directory_iterator it (folder, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment (error))
            entries.push_back (it->path());

        // Sorted so that the walk, and so the choice between same-named files,
        // does not depend on the file system's order. Folders are pushed in
        // reverse so they are walked in name order.
        std::sort (entries.begin(), entries.end());
        std::vector<fs::path> subFolders;

        for (const auto& entry : entries)
        {
            std::error_code statusError;
            // Follows links, so a linked folder or file counts as what it points to, while a
            // broken link is neither and drops out.
            const auto status = fs::status (entry, statusError);

            if (fs::is_directory (status))
                subFolders.push_back (entry);
            else if (fs::is_regular_file (status))
            {
                const auto file = toFile (entry);
                if (file.getFileName().matchesWildcard (pattern, ignoreCase))
                    found.add (file);
            }
        }

        pending.insert (pending.end(), subFolders.rbegin(), subFolders.rend());
    }

    return found;
}

// Only adds to the library, and returns true if a category or preset was new. The map lock is
// taken anew for each file, so readers can get in during a long scan.
bool PresetManager::search()
{
    const juce::ScopedLock rescan (rescanLock);

    {
        const juce::ScopedWriteLock sl (mapLock);
        // The User category exists even when it has no presets, and creating it does not count as
        // a change.
        categories[UserCat].name = UserCat;
    }

    bool changed = false;

    for (const auto& file : findPresetFiles())
    {
        const auto preset = createPresetFromFile (file);
        const juce::ScopedWriteLock sl (mapLock);

        auto inserted = categories.try_emplace (preset.getPresetCategory());
        if (inserted.second)
        {
            inserted.first->second.name = preset.getPresetCategory();
            changed = true;
        }

        // emplace stands on the left of || so that it runs even when changed is already true. It
        // leaves an existing entry alone: of two files with one name in the same category, the
        // first one walked is kept.
        changed = inserted.first->second.presets.emplace (preset.getPresetName(), preset).second || changed;
    }

    return changed;
}

bool PresetManager::pruneDeleted()
{
    const juce::ScopedLock rescan (rescanLock);

    // Collected under the read lock and removed under the write lock, never
    // upgrading: a reader that waits for a writer would wait for ever.
    std::vector<std::pair<juce::Identifier, Preset>> gone;
    {
        const juce::ScopedReadLock sl (mapLock);
        for (const auto& entry : categories)
            for (const auto& preset : entry.second.presets)
                if (!preset.second.getPresetFile().existsAsFile())
                    gone.emplace_back (entry.first, preset.second);
    }

    bool changed = false;
    const juce::ScopedWriteLock sl (mapLock);

    for (const auto& [categoryName, preset] : gone)
    {
        auto category = categories.find (categoryName);
        if (category == categories.end())
            continue;

        auto stored = category->second.presets.find (preset.getPresetName());
        // Looked up again because the map lock was released in between; an entry that has gone or
        // now differs is left as it is.
        if (stored != category->second.presets.end() && stored->second == preset)
        {
            category->second.presets.erase (stored);
            changed = true;
        }
    }

    for (auto it = categories.begin(); it != categories.end();)
    {
        // Emptied categories disappear, except User. erase() returns the next element, so the
        // iterator is advanced only in the other branch.
        if (it->first != UserCat && it->second.presets.empty())
        {
            it = categories.erase (it);
            changed = true;
        }
        else
        {
            ++it;
        }
    }

    return changed;
}

void PresetManager::rescanAndUpdate()
{
    // Both results are stored before they are combined, since search() || pruneDeleted() would
    // skip the pruning whenever something was added.
    const auto added = search();
    const auto pruned = pruneDeleted();

    if (added || pruned)
        tasks.post ([this] { listeners.call ([] (PresetManagerListener& l) { l.presetListChanged(); }); });

    if (pruned)
    {
        // Posted after the list change, so listeners hear of the new list first. The current
        // preset is read when the task runs, not when the scan ended.
        tasks.post (
            [this]
            {
                const auto match = findMatchingPreset (currentPreset);
                // If the name is still in its category, the record is left alone; a preset of that
                // name in another category takes its place.
                if (match.getPresetCategory() != currentPreset.getPresetCategory())
                    setCurrentPreset (match.getPresetFile(), match.getPresetCategory().toString());
            });
    }
}

int PresetManager::useTimeSlice()
{
    rescanAndUpdate();
    // The delay in milliseconds until the thread calls again.
    return rescanIntervalMs;
}

//==============================================================================
void PresetManager::setCurrentPreset (const juce::File& file, const juce::String& category)
{
    auto record = state.state.getOrCreateChildWithName (CurrPresetTreeId, nullptr);
    // Each write that changes a value already calls the handler, so it may see the new path with
    // the old category. The messages sent at the end make sure its last run sees the two together.
    record.setProperty (CurrPresetFileId, file.getFullPathName(), nullptr);
    record.setProperty (CurrPresetCatId, category, nullptr);

    // Announced even when unchanged, so the handler runs at least once.
    record.sendPropertyChangeMessage (CurrPresetFileId);
    record.sendPropertyChangeMessage (CurrPresetCatId);
}

void PresetManager::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    recordChanged (tree);
}

// Swapping the whole state brings no property change for the record, so it is read from the new
// tree here. A tree without a record leaves the current preset as it is.
void PresetManager::valueTreeRedirected (juce::ValueTree& tree)
{
    if (loading.load())
        return;

    const auto record = tree.getChildWithName (CurrPresetTreeId);
    if (record.isValid())
        recordChanged (record);
}

void PresetManager::recordChanged (const juce::ValueTree& tree)
{
    // Property changes from the rest of the parameter state arrive here as well and are dropped by
    // their type.
    if (tree.getType() != CurrPresetTreeId)
        return;

    // Read on the thread that wrote the record: a posted task reads nothing of
    // the parameter state, which that thread may still be changing.
    const auto path = tree[CurrPresetFileId].toString();
    const auto category = tree[CurrPresetCatId].toString();

    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        // Path and category are copied into the task. On the message thread the handler runs
        // directly instead, before the change that caused it returns.
        tasks.post ([this, path, category] { handleRecordChange (path, category); });
        return;
    }

    handleRecordChange (path, category);
}

void PresetManager::handleRecordChange (const juce::String& path, const juce::String& category)
{
    // A record that is only half written, such as a new one with its path set but no category yet,
    // is ignored.
    if (category.isEmpty() || path.isEmpty())
        return;

    // A path written on another system may not be absolute here; only its
    // name and the category take part in matching.
    const auto fileName = path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    // Where it is not absolute, C:\Sounds\Bass\Deep.x has no "/" and passes the first cut whole;
    // the second leaves Deep.x, which is then placed under the root.
    const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : presetRoot.getChildFile (fileName);
    const Preset recorded (file, category);
    // With exactCurrent set, the recorded preset is taken as it stands, even if the library lacks
    // it; otherwise a preset without a match becomes the empty one.
    currentPreset = exactCurrent ? recorded : findMatchingPreset (recorded);

    // The map is refreshed before presetChanged is sent, but presetListChanged is posted and so
    // arrives after it.
    rescanAndUpdate();
    listeners.call ([this] (PresetManagerListener& l) { l.presetChanged (currentPreset); });
}
