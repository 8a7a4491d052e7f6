/*
 * Stores favourite names as child nodes in the preferences tree and mirrors them in an array of
 * presets that can be copied out quickly. Changes run one way: setFavorite edits the tree, and the
 * tree's callbacks then update the array and tell listeners. When the store swaps in a reloaded
 * tree, a posted task rebuilds the array from the library and the stored names.
 */
#include "presets/FavoritesManager.h"

const juce::Identifier FavoritesManager::FavoriteId ("Favourites");

FavoritesManager::FavoritesManager (Preferences& prefs, PresetManager& presets)
    : preferences (prefs)
    , presetManager (presets)
{
    presetManager.addListener (this);
    preferences.addTreeListener (this);
    // Creating the node after listening starts does no harm: its parent is the root, so
    // valueTreeChildAdded ignores the event.
    preferences.getOrCreateChildWithName (FavoriteId);
}

FavoritesManager::~FavoritesManager()
{
    // Revoked first, so that no queued or running rebuild can still use the arrays and listeners
    // once they are torn down.
    tasks.revoke();
    preferences.removeTreeListener (this);
    presetManager.removeListener (this);
}

void FavoritesManager::addListener (FavoritesListener* listener)
{
    listeners.add (listener);
}

void FavoritesManager::removeListener (FavoritesListener* listener)
{
    listeners.remove (listener);
}

//==============================================================================
bool FavoritesManager::isFavorite (const PresetManager::Preset& preset)
{
    // Fetched before the read lock is taken, because this call takes the same lock for writing.
    const auto favoriteNames = preferences.getOrCreateChildWithName (FavoriteId);

    const juce::ScopedReadLock sl (preferences.getLock());
    return favoriteNames.getChildWithName (preset.getPresetName()).isValid();
}

void FavoritesManager::setFavorite (const PresetManager::Preset& preset, bool on)
{
    // Held across the callbacks too: a changed child calls the tree's listeners before returning,
    // so the array is updated by the end of this call. Adding a name that is already there changes
    // nothing and brings no callback.
    const juce::ScopedWriteLock sl (preferences.getLock());
    auto favoriteNames = preferences.getOrCreateChildWithName (FavoriteId);

    if (on)
    {
        favoriteNames.getOrCreateChildWithName (preset.getPresetName(), nullptr);
        return;
    }

    const auto child = favoriteNames.getChildWithName (preset.getPresetName());
    if (child.isValid())
        favoriteNames.removeChild (child, nullptr);
}

juce::Array<PresetManager::Preset> FavoritesManager::getFavorites() const
{
    const juce::ScopedReadLock sl (lock);
    return favorites;
}

void FavoritesManager::initFavorites()
{
    const auto favoriteNames = preferences.getOrCreateChildWithName (FavoriteId);
    const auto library = presetManager.getPresetsInCategory (PresetManager::AllCat);

    // Read before taking this manager's lock, so the store's lock is never
    // taken inside it (a change of the store takes them the other way round).
    juce::Array<PresetManager::Preset> named;
    {
        const juce::ScopedReadLock sl (preferences.getLock());
        for (const auto& preset : library)
            if (favoriteNames.getChildWithName (preset.getPresetName()).isValid())
                named.add (preset);
    }

    const juce::ScopedWriteLock sl (lock);
    allPresets = library;

    // Old entries are told as off before the new ones are told as on, so a favourite that stays
    // gets false, then true. A name found in two categories is told once per preset.
    for (const auto& preset : favorites)
        tellListeners (preset.getPresetName(), false);
    favorites.clear();

    for (const auto& preset : named)
    {
        favorites.add (preset);
        tellListeners (preset.getPresetName(), true);
    }
}

//==============================================================================
void FavoritesManager::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    if (parent.getType() != FavoriteId)
        return;

    const auto name = child.getType();
    {
        const juce::ScopedWriteLock sl (lock);
        // One name can match presets in several categories, and each of them is added. If the
        // library has no match, the listeners are still told of the name.
        for (const auto& preset : allPresets)
            if (preset.getPresetName() == name && !favorites.contains (preset))
                favorites.add (preset);
    }

    tellListeners (name, true);
}

void FavoritesManager::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    if (parent.getType() != FavoriteId)
        return;

    const auto name = child.getType();
    {
        const juce::ScopedWriteLock sl (lock);
        favorites.removeIf ([&name] (const PresetManager::Preset& p) { return p.getPresetName() == name; });
    }

    tellListeners (name, false);
}

// A replaced tree brings no callback per child, so the whole list is rebuilt.
void FavoritesManager::valueTreeRedirected (juce::ValueTree&)
{
    // Arrives on the file-watcher thread when the store reloads its file.
    tasks.post ([this] { initFavorites(); });
}

void FavoritesManager::presetListChanged()
{
    // Fetched first, so the preset manager's map lock is not taken inside this one.
    const auto library = presetManager.getPresetsInCategory (PresetManager::AllCat);

    const juce::ScopedWriteLock sl (lock);
    allPresets = library;
}

void FavoritesManager::tellListeners (const juce::Identifier& name, bool isFavorite)
{
    listeners.call ([&name, isFavorite] (FavoritesListener& l) { l.favoriteChanged (name, isFavorite); });
}
