/*
 * Sizes both components before placing the anchor, since the centre depends on the size.
 */
#include "editor/hexagon/PathPoint.h"

PathPoint::PathPoint (const juce::Point<float>& position)
{
    anchor.setSize (pointSize, pointSize);
    handle.setSize (pointSize, pointSize);
    anchor.storeLastPosition();
    anchor.placeAt (position);
    anchor.storeLastPosition();
}
