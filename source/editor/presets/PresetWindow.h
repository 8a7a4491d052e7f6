#pragma once

#include "editor/presets/CategoryModel.h"
#include "editor/presets/CustomListBox.h"
#include "editor/presets/PresetModel.h"
#include "editor/shell/Scalable.h"
#include "presets/TorvelPresetManager.h"

// The preset browser: categories and three filter toggles on the left, the presets of the chosen category on the
// right. A click on a preset loads it; the content filters also choose what a load takes from a file. The browser
// follows the current preset, selecting its category and highlighting it. It closes with its cross, with the preset
// bar, or with a click anywhere else in its own editor.
class PresetWindow : public juce::Component, public Scalable, public PresetManager::PresetManagerListener
{
public:
    PresetWindow (TorvelPresetManager& manager, FavoritesManager& favorites);
    ~PresetWindow() override;

    // Reads the three toggles into the list and the manager's load filter.
    void setFilters();
    // Loads the neighbour of the highlighted preset in the displayed list, wrapping around and stepping over presets
    // that cannot be loaded; true steps back.
    void incrementPreset (bool previous);

    void presetChanged (const PresetManager::Preset& preset) override;
    void presetListChanged() override;
    void presetLoadFailed (const PresetManager::Preset& preset) override;

    void visibilityChanged() override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    PresetModel& getPresetModel() noexcept { return presetModel; }
    CategoryModel& getCategoryModel() noexcept { return categoryModel; }
    juce::ListBox& getPresetList() noexcept { return presetList; }
    juce::ListBox& getCategoryList() noexcept { return categoryList; }
    juce::DrawableButton& getFavouritesFilter() noexcept { return favouritesFilter; }
    juce::DrawableButton& getPathFilter() noexcept { return pathFilter; }
    juce::DrawableButton& getEffectFilter() noexcept { return effectFilter; }
    juce::DrawableButton& getCloseButton() noexcept { return closeButton; }

private:
    // Whether a click or move on that component belongs to this browser's editor: another instance's editor, a host
    // window or another plug-in's never closes or highlights anything here.
    bool isInSameWindow (const juce::Component* component) const;

    TorvelPresetManager& manager;
    FavoritesManager& favorites;
    PresetModel presetModel;
    CustomListBox presetList;
    CategoryModel categoryModel;
    CustomListBox categoryList;
    juce::Rectangle<int> leftPanel, filterArea, rightPanel;
    juce::Label categoryTitle, filterTitle, nameHeader, pathHeader, effectHeader, favouriteHeader;
    juce::DrawableButton favouritesFilter{ "Favourites", juce::DrawableButton::ImageRaw };
    juce::DrawableButton pathFilter{ "Path & Cursor Filter", juce::DrawableButton::ImageRaw };
    juce::DrawableButton effectFilter{ "FX & Mapping Filter", juce::DrawableButton::ImageRaw };
    juce::DrawableButton closeButton{ "", juce::DrawableButton::ImageRaw };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetWindow)
};
