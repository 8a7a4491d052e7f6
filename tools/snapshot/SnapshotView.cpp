/*
 * Keeps the list of views that register themselves before main, and offers two helpers for drawing
 * their pictures. Each constructor adds its own address to one shared list, which the lookup and
 * the name listing then read. The helpers don't touch that list: one paints a component into an
 * image, the other lays finished images out in a labelled grid.
 */
#include "SnapshotView.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/Fonts.h"

namespace
{
// Registered during static initialisation, so a plain function-local list avoids any order problem.
std::vector<const SnapshotView*>& registry()
{
    static std::vector<const SnapshotView*> views;
    return views;
}
} // namespace

SnapshotView::SnapshotView (const char* viewName, Renderer viewRenderer, SnapshotViewTakes viewTakes)
    : name (viewName)
    , renderer (std::move (viewRenderer))
    , takes (viewTakes)
{
    // Only the address is kept and nothing removes it, so a view must live as long as lookups can
    // happen. A copy would not be registered.
    registry().push_back (this);
}

const SnapshotView* SnapshotView::find (const juce::String& wanted)
{
    // Matching is case-sensitive, and with duplicate names the first registered wins.
    for (auto* view : registry())
        if (wanted == view->name)
            return view;
    return nullptr;
}

juce::StringArray SnapshotView::getNames()
{
    juce::StringArray names;
    for (auto* view : registry())
        names.add (view->name);
    // Registration order across source files is not fixed, so sorting keeps the listing stable.
    names.sort (true);
    return names;
}

juce::Image SnapshotView::paintComponent (juce::Component& component, float scale, juce::Colour background)
{
    const auto width = juce::roundToInt ((float)component.getWidth() * scale);
    const auto height = juce::roundToInt ((float)component.getHeight() * scale);
    // At least one pixel per side keeps the image valid for an empty component; 800 x 1060 at 0.25
    // gives 200 x 265.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

juce::Image SnapshotView::makeSheet (const juce::Array<std::pair<juce::String, juce::Image>>& cells, int columns,
                                     float scale)
{
    const auto labelHeight = juce::roundToInt (16.0f * scale);
    const auto padding = juce::roundToInt (8.0f * scale);
    // Pictures are measured in final pixels and never rescaled here; scale affects only the
    // labels, padding and minimum width.
    int cellWidth = juce::roundToInt (120.0f * scale), cellHeight = 0;
    for (const auto& [label, picture] : cells)
    {
        cellWidth = juce::jmax (cellWidth, picture.getWidth());
        cellHeight = juce::jmax (cellHeight, picture.getHeight());
    }
    cellWidth += 2 * padding;
    cellHeight += labelHeight + 2 * padding;

    columns = juce::jmax (1, columns);
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows. No cells still give one blank
    // row.
    const auto rows = juce::jmax (1, (cells.size() + columns - 1) / columns);
    juce::Image sheet (juce::Image::ARGB, cellWidth * columns, cellHeight * rows, true);
    juce::Graphics g (sheet);
    g.fillAll (colors::lightGrey);
    g.setFont (getLabelsFont().withHeight (11.0f * scale));
    for (int i = 0; i < cells.size(); ++i)
    {
        const auto& [label, picture] = cells.getReference (i);
        // Fills row by row: with 3 columns, cell 4 lands in column 1, row 1.
        const juce::Rectangle<int> cell ((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth,
                                         cellHeight);
        g.setColour (juce::Colours::white);
        g.fillRect (cell.reduced (2));
        const auto pictureArea = cell.reduced (padding).withTrimmedBottom (labelHeight);
        g.drawImageAt (picture, pictureArea.getCentreX() - picture.getWidth() / 2,
                       pictureArea.getCentreY() - picture.getHeight() / 2);
        g.setColour (colors::charcoal);
        g.drawFittedText (label, cell.reduced (padding).removeFromBottom (labelHeight), juce::Justification::centred,
                          1);
    }
    return sheet;
}
