#pragma once

#include "presets/FavoritesManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The heart of a preset row: shows whether the preset is a favourite, turns it on or off when clicked, and follows
// changes made elsewhere (another row, another instance, a reload of the preferences). Favourites are kept by name,
// so presets of one name in different folders share a heart state.
class FavoriteButton : public juce::DrawableButton, public FavoritesManager::FavoritesListener
{
public:
    FavoriteButton (const PresetManager::Preset& preset, FavoritesManager& favorites);
    ~FavoriteButton() override;

    void setPreset (const PresetManager::Preset& newPreset);
    const PresetManager::Preset& getPreset() const noexcept { return preset; }

    void favoriteChanged (const juce::Identifier& presetName, bool isFavorite) override;

private:
    FavoritesManager& favorites;
    PresetManager::Preset preset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavoriteButton)
};
