/*
 * Builds the preset browser and keeps its lists, filter toggles and highlighted row in step with
 * the preset manager. Toggle clicks and visibility changes go through setFilters, which feeds both
 * the displayed list and the manager's load filter, while manager callbacks refresh the models
 * before the list boxes read them. A global mouse listener also reports events from outside the
 * browser, so these are checked for their window before they highlight a category or close the
 * browser. The panel rectangles computed in resized are the ones paint fills.
 */
#include "editor/presets/PresetWindow.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DropShadow.h"
#include "editor/lookandfeel/Fonts.h"
#include "editor/lookandfeel/Tooltips.h"
#include "editor/presets/PresetIcons.h"

namespace
{
void setFilterIcon (juce::DrawableButton& button, const char* resource)
{
    // The button keeps its own copies of the drawables, so both temporaries may be destroyed on
    // return. The orange copy is the image for the toggled-on state.
    const auto icon = preseticons::create (resource);
    button.setImages (icon.get(), nullptr, nullptr, nullptr, preseticons::createOrangeCopy (*icon).get());
}

juce::Path panelShape (juce::Rectangle<int> area)
{
    juce::Path path;
    path.addRoundedRectangle (area.toFloat(), 4.0f);
    return path;
}
} // namespace

PresetWindow::PresetWindow (TorvelPresetManager& m, FavoritesManager& f)
    : manager (m)
    , favorites (f)
    , presetModel (m, f)
    , presetList ("Plugin Box", &presetModel)
    , categoryModel (m, presetList)
    , categoryList ("Category Box", &categoryModel)
{
    juce::Desktop::getInstance().addGlobalMouseListener (this);

    for (auto* list : { &categoryList, &presetList })
    {
        list->setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentWhite);
        list->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, colors::mainControl);
        addAndMakeVisible (*list);
    }
    // Hovering must not move the selection: it marks the current preset, and incrementPreset
    // counts from it.
    presetList.setMouseMoveSelectsRows (false);
    presetList.setMouseClickGrabsKeyboardFocus (false);
    categoryList.setRowHeight (32);

    manager.addListener (this);
    // Both callbacks are called by hand so that the lists start out filled, without waiting for a
    // change.
    presetListChanged();
    presetChanged (manager.getCurrentPreset());

    const auto setLabel = [this] (juce::Label& label, const char* text, juce::Font font, juce::Justification j)
    {
        addAndMakeVisible (label);
        label.setText (text, juce::dontSendNotification);
        label.setFont (font);
        label.setJustificationType (j);
        label.setInterceptsMouseClicks (false, false);
    };
    setLabel (categoryTitle, "Category", getH1Font(), juce::Justification::centredLeft);
    setLabel (filterTitle, "Filters", getH1Font(), juce::Justification::centredLeft);
    setLabel (nameHeader, "NAME", getPresetLabelsSmall(), juce::Justification::centredLeft);
    setLabel (pathHeader, "PATH & CURSOR", getPresetLabelsSmall(), juce::Justification::centred);
    setLabel (effectHeader, "FX & MAPPING", getPresetLabelsSmall(), juce::Justification::centred);
    setLabel (favouriteHeader, "FAVOURITE", getPresetLabelsSmall(), juce::Justification::centred);

    for (auto* filter : { &favouritesFilter, &pathFilter, &effectFilter })
    {
        filter->onClick = [this] { setFilters(); };
        // The toggle state flips before onClick runs, so setFilters reads the new state.
        filter->setClickingTogglesState (true);
        addAndMakeVisible (*filter);
    }
    setFilters();
    setFilterIcon (favouritesFilter, "btn_filter_favourites_svg");
    setFilterIcon (pathFilter, "btn_filter_path_svg");
    setFilterIcon (effectFilter, "btn_filter_fx_svg");
    closeButton.setImages (preseticons::create ("cross_svg").get());
    closeButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (closeButton);

    favouritesFilter.setTooltip (tooltips::favouritesFilter);
    pathFilter.setTooltip (tooltips::pathFilter);
    effectFilter.setTooltip (tooltips::effectFilter);
}

PresetWindow::~PresetWindow()
{
    // Both registrations hold a plain pointer to this window and must end before it does.
    manager.removeListener (this);
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
}

void PresetWindow::setFilters()
{
    const auto favouritesOn = favouritesFilter.getToggleState();
    const auto pathOn = pathFilter.getToggleState();
    const auto effectOn = effectFilter.getToggleState();

    presetModel.setFilters (favouritesOn, pathOn, effectOn);
    // Only the two content toggles shape a load: both on combine their flags, both off give 0.
    // Favourites merely narrows the list.
    manager.setLoadFilter ((pathOn ? TorvelPresetManager::pathAndCursor : 0) |
                           (effectOn ? TorvelPresetManager::effectMapping : 0));
    // The displayed presets are rebuilt before updateContent, which asks the model for its row
    // count. The current preset may then sit on another row, so the selection is set again.
    presetModel.updateDisplayedPresets();
    presetList.updateContent();
    categoryModel.updateSelectedPreset();
    presetList.repaint();
}

void PresetWindow::incrementPreset (bool previous)
{
    const auto presets = presetModel.getDisplayedPresets();
    const auto n = presets.size();
    if (n == 0)
        return;

    const auto selected = presetList.getSelectedRow();
    // Here i is the target row plus one. With 10 presets and row 3 selected, back gives 3 (row 2)
    // and forward 5 (row 4). Back from row 0 gives 0, replaced by 10 (row 9); forward from row 9
    // gives 11, which wraps to row 0. Without a selection (-1), forward starts at the first row
    // and back at the last.
    auto i = previous ? selected : selected + 2;
    if (i - 1 < 0)
        i = n;
    manager.loadFirstLoadable (presets, (i - 1) % n, !previous);
}

void PresetWindow::presetChanged (const PresetManager::Preset& preset)
{
    categoryModel.presetListChanged();
    const auto shown = categoryModel.getShownCategories();
    auto target = shown[0];

    const auto selectedName = shown[categoryList.getSelectedRow()];
    // The favourites category is kept only while the new preset is itself a favourite; otherwise
    // the browser moves to the preset's own category.
    const auto favourite = selectedName == FavoritesManager::FavoriteId.toString() && favorites.isFavorite (preset);

    if (favourite)
        target = selectedName;
    else if (selectedName == PresetManager::AllCat.toString())
        target = selectedName;
    else
    {
        // The last match wins; with none the list shows every preset and the category selection stays.
        for (int k = 0; k < shown.size(); ++k)
            if (shown[k].equalsIgnoreCase (preset.getPresetCategory().toString()))
            {
                categoryList.selectRow (k);
                // The list's spelling is passed on, since the match ignores case but a
                // juce::Identifier does not.
                target = shown[k];
            }
    }

    categoryList.updateContent();
    presetModel.setCategory (juce::Identifier (target));
    categoryModel.updateSelectedPreset();
    presetList.updateContent();
}

void PresetWindow::presetLoadFailed (const PresetManager::Preset&)
{
    // The list selected the clicked row before the load was tried: the tick goes back to the current preset.
    categoryModel.updateSelectedPreset();
}

void PresetWindow::presetListChanged()
{
    // The models hear the change too, in no fixed order: refreshing them here first keeps the lists current. The
    // rows follow the library at once, so a preset that another instance saved shows without a click.
    categoryModel.presetListChanged();
    presetModel.presetListChanged();
    presetModel.updateDisplayedPresets();
    categoryList.updateContent();
    presetList.updateContent();
    categoryModel.updateSelectedPreset();
    // A change can leave the row count as it was, so the rows are repainted explicitly.
    categoryList.repaint();
    presetList.repaint();
}

void PresetWindow::visibilityChanged()
{
    // Runs on hiding as well as showing. The toggles keep their state, so the content filters
    // still apply to loads while the browser is closed.
    setFilters();
}

bool PresetWindow::isInSameWindow (const juce::Component* component) const
{
    return component != nullptr && component->getTopLevelComponent() == getTopLevelComponent();
}

void PresetWindow::mouseMove (const juce::MouseEvent& event)
{
    // -1 means no row, and clears the highlight once the mouse leaves the list or the window. The
    // position arrives relative to whichever component was hit, hence the conversion.
    auto row = -1;
    if (isInSameWindow (event.eventComponent))
    {
        const auto position = event.getEventRelativeTo (&categoryList).getPosition();
        row = categoryList.getRowContainingPosition (position.x, position.y);
    }

    if (row != categoryModel.getMouseOverRow())
    {
        categoryModel.setMouseIsOverRow (row);
        categoryList.repaint();
    }
}

void PresetWindow::mouseDown (const juce::MouseEvent& event)
{
    auto* clicked = event.eventComponent;
    if (clicked == this || clicked == nullptr || clicked->getName() == "Preset Browser")
        return;

    // isParentOf covers nested children too, so clicks on rows or scroll bars keep the browser
    // open.
    if (!isParentOf (clicked) && isInSameWindow (clicked))
        setVisible (false);
}

void PresetWindow::paint (juce::Graphics& g)
{
    const auto panel = juce::Rectangle<int> (20, 20, juce::jmax (0, getWidth() - 40), juce::jmax (0, getHeight() - 40));
    renderDropShadow (g, panelShape (panel), juce::Colour (138, 8, 54).withAlpha (0.2f), 15, { 0, 4 });

    {
        // The fill runs 5 pixels into the right panel, where the clip cuts it off. That hides the
        // rounded corners of radius 4 on the inner side and leaves a straight seam; the right
        // panel does the same in reverse.
        const juce::Graphics::ScopedSaveState state (g);
        g.excludeClipRegion (rightPanel);
        g.setColour (juce::Colours::white);
        g.fillPath (panelShape (leftPanel.withWidth (leftPanel.getWidth() + 5)));
    }
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.excludeClipRegion (leftPanel);
        g.setColour (colors::whitePresets);
        g.fillPath (panelShape (rightPanel.withLeft (rightPanel.getX() - 4)));
    }

    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.fillRect (rightPanel.getX() + 12, 72, juce::jmax (0, rightPanel.getWidth() - 32), 1);
    g.fillRect (leftPanel.getRight(), 20, 1, juce::jmax (0, getHeight() - 60));
}

void PresetWindow::resized()
{
    auto panel = getLocalBounds().reduced (20);
    // Cut from a temporary copy, so the cross takes no space from the panels below.
    closeButton.setBounds (panel.reduced (16).removeFromTop (8).removeFromRight (8));

    leftPanel = panel.removeFromLeft (216);
    rightPanel = panel;

    auto left = leftPanel.reduced (24);
    categoryTitle.setBounds (left.removeFromTop (18));
    left.removeFromTop (18);
    // The filters take their fixed height from the bottom first; the category list gets what
    // remains.
    filterArea = left.removeFromBottom (156);
    categoryList.setBounds (left);

    auto filters = filterArea;
    filterTitle.setBounds (filters.removeFromTop (16));
    filters.removeFromTop (16);
    favouritesFilter.setBounds (filters.removeFromTop (28));
    filters.removeFromTop (8);
    pathFilter.setBounds (filters.removeFromTop (28));
    filters.removeFromTop (8);
    effectFilter.setBounds (filters.removeFromTop (28));

    auto headers = juce::Rectangle<int> (rightPanel.getX() + 34, 56, juce::jmax (0, rightPanel.getWidth() - 34), 10);
    nameHeader.setBounds (headers.removeFromLeft (146));
    pathHeader.setBounds (headers.removeFromLeft (137));
    effectHeader.setBounds (headers.removeFromLeft (137));
    // Widened from 56 to 80 pixels about the same centre, which gives the text room without
    // shifting the column.
    favouriteHeader.setBounds (headers.removeFromLeft (56).expanded (12, 0));

    presetList.setBounds (rightPanel.getX() + 12, 84, juce::jmax (0, rightPanel.getWidth() - 32),
                          juce::jmax (0, getHeight() - 124));
    // Sized so that 18 rows fit: a window 580 high gives a list of 456 and rows of 25. The minimum
    // of 1 covers a list with no height yet.
    presetList.setRowHeight (juce::jmax (1, presetList.getHeight() / 18));
}
