/*
 * Keeps a sorted copy of the manager's category names, paints them as rows, and turns a row
 * selection into new content for the preset list beside it. Selecting a row hands the category to
 * that list's model, which rebuilds its rows, and then looks up the current preset among them to
 * highlight it. The selected row number is remembered, so the highlight can be worked out again
 * later without a new selection.
 */
#include "editor/presets/CategoryModel.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/Fonts.h"
#include "editor/presets/PresetIcons.h"

#include <algorithm>

// A lower number sorts earlier. The three special names get 0 to 2 and every other name shares 3.
int CategoryModel::CustomComparator::priority (const juce::String& name)
{
    // An Identifier must not be built from an empty string, so an empty name is compared as "-"
    // and lands in the last group.
    const juce::Identifier id (name.isEmpty() ? juce::String ("-") : name);
    if (id == PresetManager::AllCat)
        return 0;
    if (id == FavoritesManager::FavoriteId)
        return 1;
    if (id == PresetManager::UserCat)
        return 2;
    return 3;
}

int CategoryModel::CustomComparator::compareElements (const juce::String& a, const juce::String& b)
{
    const auto pa = priority (a), pb = priority (b);
    // Text decides only when both names are ordinary: the user category (2) comes before a folder
    // "Alpha" (3) whatever the letters say.
    if (pa < 3 || pb < 3)
        return pa < pb ? -1 : (pa > pb ? 1 : 0);
    return juce::jlimit (-1, 1, a.compare (b));
}

// The list must already have its model here, because the cast is done once; any other model leaves
// presetModel null and selections then change nothing.
CategoryModel::CategoryModel (PresetManager& m, juce::ListBox& list)
    : presetList (list)
    , presetModel (dynamic_cast<PresetModel*> (list.getModel()))
    , manager (m)
    , selectedMark (preseticons::image ("preset_category_selected_png"))
{
    manager.addListener (this);
    categories = getCategories();
}

CategoryModel::~CategoryModel()
{
    manager.removeListener (this);
}

juce::StringArray CategoryModel::getCategories() const
{
    auto names = manager.getCategories();
    if (names.size() > 1)
        std::stable_sort (names.begin(), names.end(),
                          [] (const juce::String& a, const juce::String& b)
                          { return CustomComparator::compareElements (a, b) < 0; });
    return names;
}

int CategoryModel::getNumRows()
{
    return categories.size();
}

void CategoryModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    g.setColour (rowIsSelected ? colors::sidebarOrange : colors::mainControl);
    g.setFont (rowIsSelected || row == hoverRow ? getLabelsBoldFont() : getLabelsFont());

    // At a width of 170 the text takes 152 and the mark is centred in the last 16, from x = 154.
    const auto textWidth = juce::jmin (width, 152);
    g.drawFittedText (categories[row], 0, 0, textWidth, height, juce::Justification::centredLeft, 1);

    if (rowIsSelected && selectedMark.isValid())
    {
        const auto strip = juce::jmin (width - textWidth, 16);
        const juce::Rectangle<int> area (width - strip, 0, strip, height);
        g.drawImageAt (selectedMark, area.getCentreX() - selectedMark.getWidth() / 2,
                       area.getCentreY() - selectedMark.getHeight() / 2);
    }
}

void CategoryModel::selectedRowsChanged (int lastRowSelected)
{
    // Stored before the range check, so a deselection (-1) is remembered as well.
    selectedIndex = lastRowSelected;
    if (presetModel == nullptr || !juce::isPositiveAndBelow (lastRowSelected, categories.size()))
        return;

    const juce::Identifier category (categories[lastRowSelected]);
    // The rows must be rebuilt and the list told of their new number before a row is selected by
    // its index.
    presetModel->setCategory (category);
    presetList.updateContent();
    updateSelectedPreset (category, manager.getCurrentPreset());
    presetList.repaint();
}

void CategoryModel::presetListChanged()
{
    categories = getCategories();
}

void CategoryModel::updateSelectedPreset()
{
    if (juce::isPositiveAndBelow (selectedIndex, categories.size()))
        updateSelectedPreset (juce::Identifier (categories[selectedIndex]), manager.getCurrentPreset());
    else
        presetList.deselectAllRows();
}

void CategoryModel::updateSelectedPreset (const juce::Identifier& category, const PresetManager::Preset& preset)
{
    if (presetModel == nullptr)
        return;

    if (category != PresetManager::AllCat && preset.getPresetCategory() != category)
    {
        presetList.deselectAllRows();
        return;
    }

    // A preset hidden by the filters gives -1, which clears the highlight.
    const auto row = presetModel->getDisplayedPresets().indexOf (preset);
    if (row >= 0)
        presetList.selectRow (row);
    else
        presetList.deselectAllRows();
}
