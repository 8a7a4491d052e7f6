// The drawing surface: a drawn path with its points and one hovered segment, a circle path with one "Mouse Off"
// segment, and the segment menu.
#include "SnapshotView.h"

#include "editor/hexagon/PathDrawingSurface.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DrawableHolder.h"

namespace
{
// Builds three pictures and hands them, with their captions, to SnapshotView::makeSheet. Two come
// from a fresh PathDrawingSurface, driven through its own calls and then painted off screen. The
// third calls the look and feel's popup drawing straight into an image, so no menu window opens.
constexpr int side = 400;
// A mid tone standing in for the blob behind the hexagon.
const juce::Colour background (0xffb8b0a8);

// The utility's square and the surface's bounds are both side by side units from the origin, so
// the points given below are plain positions within 0 to 400.
std::shared_ptr<PathDrawingSurface> makeSurface()
{
    auto coordinates = std::make_shared<HexagonCoordinatesUtility>();
    coordinates->setSize ({ 0, 0, side, side });
    auto surface = std::make_shared<PathDrawingSurface> (coordinates);
    surface->setBounds (0, 0, side, side);
    return surface;
}

juce::Image drawnPath (float scale)
{
    auto surface = makeSurface();
    surface->appendPoint ({ 90, 260 });
    surface->appendPoint ({ 170, 130 });
    surface->appendPoint ({ 300, 150 });
    surface->appendPoint ({ 320, 300 });
    // Points count from 0, so all four must exist first. The distance is the mean of lengthToHere
    // at the last two points, which puts the new point between them.
    surface->createPointAlongPath (surface->getPoints()[3]->lengthToHere * 0.5f +
                                   surface->getPoints()[2]->lengthToHere * 0.5f);
    surface->selectTool (PathDrawingSurface::SelectToolId);
    surface->highlightHoveredPath (2);
    return SnapshotView::paintComponent (*surface, scale, background);
}

juce::Image circlePath (float scale)
{
    auto surface = makeSurface();
    surface->createCircleCentred ({ 200, 200 }, { 320, 200 });
    surface->setMouseClicked (2, false);
    surface->selectTool (PathDrawingSurface::SelectToolId);
    return SnapshotView::paintComponent (*surface, scale, background);
}

juce::Image segmentMenu (float scale)
{
    // Declared before the look and feel that holds its address, so it is destroyed after it.
    DrawableHolder icons;
    DrawPopUpMenuLnF lookAndFeel (&icons);
    constexpr int width = 200, itemHeight = 40;
    // The 40 beyond the two rows is 20 above and 20 below: 20 + 80 + 20 = 120 units, or 180 pixels
    // at scale 1.5.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (width * scale),
                       juce::roundToInt ((2 * itemHeight + 40) * scale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    // The image is sized in pixels; from here on, drawing uses unscaled units.
    g.addTransform (juce::AffineTransform::scale (scale));
    const juce::PopupMenu::Options options;
    lookAndFeel.drawPopupMenuBackgroundWithOptions (g, width, 2 * itemHeight + 40, options);

    juce::PopupMenu::Item on ("Mouse On"), off ("Mouse Off");
    on.itemID = 1;
    off.itemID = 2;
    off.isTicked = true;
    lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, 20, width, itemHeight }, true, on, options);
    lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, 20 + itemHeight, width, itemHeight }, false, off, options);
    return image;
}

const SnapshotView view ("drawing",
                         [] (const SnapshotOptions& options)
                         {
                             juce::Array<std::pair<juce::String, juce::Image>> cells;
                             cells.add ({ "drawn path, segment 2 hovered", drawnPath (options.scale) });
                             cells.add ({ "circle, segment 2 Mouse Off", circlePath (options.scale) });
                             cells.add ({ "segment menu", segmentMenu (options.scale) });
                             return SnapshotView::makeSheet (cells, 3, options.scale);
                         });
} // namespace
