#pragma once

#include "editor/hexagon/AddTool.h"
#include "editor/hexagon/DrawPopUpMenuLnF.h"
#include "editor/hexagon/DrawingSurfaceInterface.h"
#include "editor/hexagon/HexagonCoordinatesUtility.h"
#include "editor/hexagon/NoneTool.h"
#include "editor/hexagon/PathPoints.h"
#include "editor/hexagon/RemoveTool.h"
#include "editor/hexagon/ResizeRectangle.h"
#include "editor/hexagon/ResizeTool.h"
#include "editor/hexagon/SelectTool.h"
#include "editor/lookandfeel/DrawableHolder.h"
#include "engine/hexagon/DrawingSurface.h"

#include <optional>

// The layer over the hexagon on which the magnet's path is drawn and edited: it owns the path's points, builds the
// curve from them, forwards gestures to the chosen tool, paints the path and hands it to the engine. The engine
// keeps a shared reference, so the surface may outlive its editor: it owns its icons and menu look, and its timer
// runs only while it sits in an editor.
class PathDrawingSurface : public DrawingSurface, public DrawingSurfaceInterface, private juce::Timer
{
public:
    enum ToolEnum
    {
        NoneToolId = 0,
        SelectToolId = 1,
        AddToolId = 2,
        RemoveToolId = 3,
        ResizeToolId = 4
    };

    // Within this many pixels of the curve a gesture counts as on it.
    static constexpr float nearDistance = 6.0f;

    explicit PathDrawingSurface (std::shared_ptr<HexagonCoordinatesUtility> coordinateUtility);
    ~PathDrawingSurface() override;

    // Rebuilds everything drawn from the points; with toEngine also publishes a new record to the engine.
    void pathChanged (bool toEngine);
    void updateInternalPath();
    void selectTool (ToolEnum tool);
    ToolEnum getCurrentToolId() const { return currentToolId; }
    AddTool& getAddTool() { return toolAdd; }

    void appendPoint (juce::Point<float> position);
    void createPointAlongPath (float distance);
    void createCircleCentred (const juce::Point<float>& centre, const juce::Point<float>& edge);
    void openSegmentMouseStateMenu (float distance);
    // The segment menu's items for a segment, and what its result does; an index gone by then does nothing.
    juce::PopupMenu createSegmentMenu (int segment);
    void applySegmentMenuResult (int segment, int result);
    void setMouseClicked (int index, bool clicked);
    void clearPath();
    void deletePoint (PointComponent* point);
    void flattenLine (int index);
    void resizePath (const juce::AffineTransform& transform);
    void highlightHoveredPath (int segment);

    // The distance along the curve of the point nearest to position, when that point is near enough.
    std::optional<float> getDistanceNear (juce::Point<float> position) const;
    // The segment (index of its end point) at a distance along the curve.
    int getSegmentAt (float distance) const;
    int getHoveredSegment() const { return hoveredSegment; }

    // The add tool's preview of the next point.
    void drawNewPointOnPath (float distance);
    void drawNewPoint (const juce::Point<float>& position);
    void showPreview (bool shouldShow) { previewVisible = shouldShow; }
    void hidePreview() { previewVisible = false; }
    bool isPreviewVisible() const { return previewVisible; }
    bool isPreviewOnPath() const { return previewOnPath; }

    const PathPoints& getPoints() const { return points; }
    const juce::Path& getDrawnPath() const { return path; }
    ResizeRectangle& getResizeRectangle() { return resizeRectangle; }
    juce::MouseCursor getPenCursor() const { return penCursor; }
    juce::MouseCursor getAddPenCursor() const { return addPenCursor; }
    bool isTicking() const { return isTimerRunning(); }

    void pointClicked (const juce::MouseEvent& event, PointComponent* point) override;
    void pointMoved (const juce::MouseEvent& event, PointComponent* point) override;
    void pointDoubleClicked (const juce::MouseEvent& event, PointComponent* point) override;

    void paint (juce::Graphics& g) override;
    void parentHierarchyChanged() override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void timerCallback() override;

protected:
    void showLoadedPath (const InternalPath& loaded) override;

private:
    Tool& toolFor (ToolEnum tool);
    // Closes an open segment menu (it is a child of the surface), so none outlives the surface's editor.
    void dismissSegmentMenu();
    // The fraction along a segment at which a distance lies; a segment of no length counts its middle.
    float fractionAlong (int segment, float distance) const;

    std::shared_ptr<HexagonCoordinatesUtility> coordinates;
    PathPoints points;
    juce::Path path, mouseOnPath, highlightPath;
    std::vector<juce::Path> mouseOffSegments;
    ResizeRectangle resizeRectangle{ *this };
    bool previewVisible = false;
    bool previewOnPath = false;
    juce::Point<float> previewPosition;
    int hoveredSegment = -1;
    ToolEnum currentToolId = SelectToolId;
    SelectTool toolSelect{ *this };
    AddTool toolAdd{ *this };
    RemoveTool toolRemove{ *this };
    ResizeTool toolResize{ *this };
    NoneTool toolNone{ *this };
    Tool* currentTool = &toolSelect;
    // Its own icons: the editor's icon table goes with the editor, the surface may not.
    DrawableHolder icons;
    DrawPopUpMenuLnF menuLookAndFeel{ &icons };
    juce::MouseCursor penCursor, addPenCursor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PathDrawingSurface)
};
