/*
 * Ties the button's toggle state to the favourites in both directions: a click stores the state,
 * and a change reported by the manager sets it.
 */
#include "editor/presets/FavoriteButton.h"

#include "editor/lookandfeel/Tooltips.h"
#include "editor/presets/PresetIcons.h"

FavoriteButton::FavoriteButton (const PresetManager::Preset& p, FavoritesManager& f)
    : juce::DrawableButton ("Favourite Preset", juce::DrawableButton::ImageRaw)
    , favorites (f)
    , preset (p)
{
    // The button keeps copies of the images.
    setImages (preseticons::create ("favourite_off_svg").get(), preseticons::create ("favourite_off_hover_svg").get(),
               nullptr, nullptr, preseticons::create ("favourite_on_svg").get(),
               preseticons::create ("favourite_on_hover_svg").get(), nullptr, nullptr);
    // The state flips before onClick runs, so getToggleState() there is already the new value.
    setClickingTogglesState (true);
    setTooltip (tooltips::favourite);
    setToggleState (favorites.isFavorite (preset), juce::dontSendNotification);
    onClick = [this] { favorites.setFavorite (preset, getToggleState()); };
    favorites.addListener (this);
}

FavoriteButton::~FavoriteButton()
{
    favorites.removeListener (this);
}

void FavoriteButton::setPreset (const PresetManager::Preset& newPreset)
{
    preset = newPreset;
    // A reused row only displays the stored state; a notification would run onClick and write it
    // back.
    setToggleState (favorites.isFavorite (preset), juce::dontSendNotification);
}

void FavoriteButton::favoriteChanged (const juce::Identifier& presetName, bool isFavorite)
{
    // Every button hears every change, so other names are ignored. The silent update keeps the
    // change from being stored again.
    if (presetName == preset.getPresetName())
        setToggleState (isFavorite, juce::dontSendNotification);
}
