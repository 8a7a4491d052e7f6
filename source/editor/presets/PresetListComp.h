#pragma once

#include "editor/presets/FavoriteButton.h"

// One row of the preset browser's list: a tick when it is the highlighted preset, the name (bold while selected or
// hovered, orange while selected), an icon for each kind of content the preset holds (orange while that filter is
// on) and the heart. The row takes no clicks itself, so a click reaches the list's row and loads the preset; a click
// on the heart only toggles the favourite.
class PresetListComp : public juce::Component, private juce::Timer
{
public:
    PresetListComp (const PresetManager::Preset& preset, FavoritesManager& favorites);

    void setPreset (const PresetManager::Preset& newPreset);
    const PresetManager::Preset& getPreset() const noexcept { return preset; }

    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }
    // Hover follows the pointer (checked 20 times a second): the row takes no mouse events of its own.
    void setHovered (bool isHovered);
    bool isHovered() const noexcept { return hovered; }
    void setFilters (bool pathFilter, bool effectFilter);

    FavoriteButton& getHeart() noexcept { return heart; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;
    void updateFont();

    bool selected = false, hovered = false;
    bool hasPath = false, hasEffects = false;
    bool effectFilterOn = false, pathFilterOn = false;
    PresetManager::Preset preset;
    FavoriteButton heart;
    juce::Image tick;
    std::unique_ptr<juce::Drawable> pathIcon, effectIcon, orangePathIcon, orangeEffectIcon;
    juce::Rectangle<int> tickArea, nameArea, pathArea, effectArea;
    juce::Label nameLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetListComp)
};
