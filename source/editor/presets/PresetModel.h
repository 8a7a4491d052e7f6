#pragma once

#include "presets/FavoritesManager.h"
#include "presets/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The preset browser's list: the presets of one category that pass the browser's filters, one row component each.
// A click on a row loads its preset.
class PresetModel : public juce::ListBoxModel, public PresetManager::PresetManagerListener
{
public:
    PresetModel (PresetManager& manager, FavoritesManager& favorites);
    ~PresetModel() override;

    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    // A new library refreshes the category's presets; the rows change at the next recompute.
    void presetListChanged() override;
    void presetChanged (const PresetManager::Preset&) override {}

    void setCategory (const juce::Identifier& newCategory);
    const juce::Identifier& getCategory() const noexcept { return category; }
    void setFilters (bool favourites, bool path, bool effects);
    void updateDisplayedPresets();
    const juce::Array<PresetManager::Preset>& getDisplayedPresets() const noexcept { return displayedPresets; }

    // The kinds of content a preset holds, from its extension: 2 Path & Cursor, 4 Effect Mapping, 6 both.
    static int getFlagsFromPreset (const PresetManager::Preset& preset);

private:
    bool loading = false;
    juce::Identifier category;
    FavoritesManager& favorites;
    PresetManager& manager;
    juce::Array<PresetManager::Preset> categoryPresets, displayedPresets;
    bool favouritesFilter = false, pathFilter = false, effectFilter = false;

    JUCE_DECLARE_NON_COPYABLE (PresetModel)
};
