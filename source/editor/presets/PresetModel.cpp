/*
 * Holds two lists: all presets of the chosen category, and the filtered ones that the rows are
 * built from. A new category refills both, while new filters are only stored until
 * updateDisplayedPresets() is called. Clicks go to the manager, which does the loading.
 */
#include "editor/presets/PresetModel.h"

#include "editor/presets/PresetListComp.h"
#include "presets/TorvelPresetManager.h"

// The category is declared before the preset lists and so is set before it is used in the query.
// The displayed list stays empty until the first recompute.
PresetModel::PresetModel (PresetManager& m, FavoritesManager& f)
    : category (m.getCurrentPreset().getPresetCategory())
    , favorites (f)
    , manager (m)
    , categoryPresets (m.getPresetsInCategory (category))
{
    manager.addListener (this);
}

PresetModel::~PresetModel()
{
    manager.removeListener (this);
}

int PresetModel::getNumRows()
{
    return displayedPresets.size();
}

juce::Component* PresetModel::refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing)
{
    if (!juce::isPositiveAndBelow (row, displayedPresets.size()))
    {
        // The list box hands over the old component, so one that is not returned must be deleted
        // here.
        delete existing;
        return nullptr;
    }

    auto* comp = dynamic_cast<PresetListComp*> (existing);
    // A row component is reused when possible, for instance while scrolling; only its preset and
    // state are replaced.
    if (comp != nullptr)
        comp->setPreset (displayedPresets.getReference (row));
    else
    {
        delete existing;
        comp = new PresetListComp (displayedPresets.getReference (row), favorites);
    }

    comp->setSelected (isRowSelected);
    // The hover state belonged to the row's previous place; the row's own timer sets it again if
    // the pointer is there.
    comp->setHovered (false);
    comp->setFilters (pathFilter, effectFilter);
    comp->setMouseClickGrabsKeyboardFocus (false);
    return comp;
}

void PresetModel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    // A click that arrives while a load is still running is dropped. The guard resets the flag on
    // every way out.
    if (loading)
        return;

    const juce::ScopedValueSetter<bool> guard (loading, true);
    // A copy: the load refills the displayed list, and may delete the row that was clicked. Only the clicked preset
    // is tried; when it cannot be loaded the manager says so.
    if (juce::isPositiveAndBelow (row, displayedPresets.size()))
    {
        const juce::Array<PresetManager::Preset> clicked{ displayedPresets[row] };
        manager.loadFirstLoadable (clicked, 0, true);
    }
}

void PresetModel::presetListChanged()
{
    categoryPresets = manager.getPresetsInCategory (category);
}

void PresetModel::setCategory (const juce::Identifier& newCategory)
{
    category = newCategory;
    categoryPresets = manager.getPresetsInCategory (category);
    updateDisplayedPresets();
}

void PresetModel::setFilters (bool favourites, bool path, bool effects)
{
    favouritesFilter = favourites;
    pathFilter = path;
    effectFilter = effects;
}

void PresetModel::updateDisplayedPresets()
{
    displayedPresets = categoryPresets;
    // Running backwards, a removal shifts only entries that were already checked.
    for (int i = displayedPresets.size(); --i >= 0;)
    {
        const auto& preset = displayedPresets.getReference (i);
        const auto kinds = getFlagsFromPreset (preset);
        // Active filters must all be met: with path and effects both on, a preset of kind 2 is
        // removed and one of kind 6 stays.
        if ((favouritesFilter && !favorites.isFavorite (preset)) ||
            (pathFilter && (kinds & TorvelPresetManager::pathAndCursor) == 0) ||
            (effectFilter && (kinds & TorvelPresetManager::effectMapping) == 0))
            displayedPresets.remove (i);
    }
}

int PresetModel::getFlagsFromPreset (const PresetManager::Preset& preset)
{
    return TorvelPresetManager::getPresetTypeOfFile (preset.getPresetFile());
}
