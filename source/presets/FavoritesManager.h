#pragma once

#include "presets/PostedTaskGuard.h"
#include "presets/Preferences.h"
#include "presets/PresetManager.h"

// Favourite presets, stored by name in the preferences so that they survive
// restarts and are shared by every instance: every preset of a favourite name,
// in any category, is a favourite. Listeners are told on the message thread.
class FavoritesManager final : public juce::ValueTree::Listener, public PresetManager::PresetManagerListener
{
public:
    static const juce::Identifier FavoriteId;

    class FavoritesListener
    {
    public:
        virtual ~FavoritesListener() = default;
        virtual void favoriteChanged (const juce::Identifier& presetName, bool isFavorite) = 0;
    };

    FavoritesManager (Preferences& preferences, PresetManager& presetManager);
    ~FavoritesManager() override;

    void addListener (FavoritesListener* listener);
    void removeListener (FavoritesListener* listener);

    bool isFavorite (const PresetManager::Preset& preset);
    void setFavorite (const PresetManager::Preset& preset, bool on);
    juce::Array<PresetManager::Preset> getFavorites() const;

    // Rebuilds both lists from the library and the stored names.
    void initFavorites();

    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    void presetChanged (const PresetManager::Preset&) override {}
    void presetListChanged() override;

private:
    void tellListeners (const juce::Identifier& name, bool isFavorite);

    juce::ReadWriteLock lock;
    juce::Array<PresetManager::Preset> allPresets;
    juce::Array<PresetManager::Preset> favorites;
    juce::ListenerList<FavoritesListener, juce::Array<FavoritesListener*, juce::CriticalSection>> listeners;
    Preferences& preferences;
    PresetManager& presetManager;
    PostedTaskGuard tasks;

    JUCE_DECLARE_NON_COPYABLE (FavoritesManager)
};
