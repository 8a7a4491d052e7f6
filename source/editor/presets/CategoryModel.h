#pragma once

#include "editor/presets/PresetModel.h"

// The preset browser's category list: "All" first, then "Favourites", "User" and the other folders in text order.
// Choosing a category shows its presets in the preset list and highlights the current preset there.
class CategoryModel : public juce::ListBoxModel, public PresetManager::PresetManagerListener
{
public:
    // Orders category names for a stable sort.
    struct CustomComparator
    {
        static int priority (const juce::String& name);
        static int compareElements (const juce::String& a, const juce::String& b);
    };

    // The preset list's model must be a PresetModel.
    CategoryModel (PresetManager& manager, juce::ListBox& presetList);
    ~CategoryModel() override;

    juce::StringArray getCategories() const;
    const juce::StringArray& getShownCategories() const noexcept { return categories; }

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged (int lastRowSelected) override;

    void presetListChanged() override;
    void presetChanged (const PresetManager::Preset&) override {}

    // Highlights the current preset when it belongs to the selected category (always under "All").
    void updateSelectedPreset();
    void updateSelectedPreset (const juce::Identifier& category, const PresetManager::Preset& preset);

    void setMouseIsOverRow (int row) noexcept { hoverRow = row; }
    int getMouseOverRow() const noexcept { return hoverRow; }

private:
    juce::ListBox& presetList;
    PresetModel* presetModel;
    PresetManager& manager;
    juce::StringArray categories;
    int hoverRow = -1;
    int selectedIndex = -1;
    juce::Image selectedMark;

    JUCE_DECLARE_NON_COPYABLE (CategoryModel)
};
