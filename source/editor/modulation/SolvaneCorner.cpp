/*
 * Draws a badge whose look depends on one CornerState. Drag events of the target set the state
 * here, owners can set it through setState, and paint picks colours, outline and text from it.
 * Constructor and destructor add and remove the same two listeners on the target.
 */
#include "SolvaneCorner.h"

#include "BinaryData.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/Fonts.h"

SolvaneCorner::SolvaneCorner (MappingMatrixGui::AssignButton* targetToShow)
    : centerReactive (juce::Drawable::createFromImageData (BinaryData::centerReactive_svg,
                                                           (size_t)BinaryData::centerReactive_svgSize))
    , centerOpen (
          juce::Drawable::createFromImageData (BinaryData::centerOpen_svg, (size_t)BinaryData::centerOpen_svgSize))
    , target (targetToShow)
{
    // The badge lets clicks through; the target's mouse events are passed to this button's own
    // handlers instead.
    setInterceptsMouseClicks (false, false);
    if (target != nullptr)
    {
        // The target ignores a listener it already has.
        target->addListener (this);
        target->addMouseListener (this, false);
    }
}

SolvaneCorner::~SolvaneCorner()
{
    if (target != nullptr)
    {
        target->removeMouseListener (this);
        target->removeListener (this);
    }
}

void SolvaneCorner::setState (const CornerState& newState)
{
    // No keyboard focus is taken when coming to the front.
    if (newState != CornerState::idle)
        toFront (false);
    else
        toBack();
    state = newState;
    repaint();
}

void SolvaneCorner::itemDragEnter (const juce::DragAndDropTarget::SourceDetails&)
{
    setState (CornerState::highlighted);
}

void SolvaneCorner::itemDragExit (const juce::DragAndDropTarget::SourceDetails&)
{
    // Not idle: the drag has left this target but is still running.
    setState (CornerState::drag);
}

void SolvaneCorner::itemDropped (const juce::DragAndDropTarget::SourceDetails&)
{
    setState (CornerState::idle);
}

void SolvaneCorner::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat().reduced (2.0f);
    const auto faint = colors::greyLinesColor.withAlpha (0.15f);

    // The follower shows an image instead of a numbered badge: centerReactive while a drag runs,
    // none at rest, centerOpen in the remaining states. On hover it is drawn like the others, with
    // a plus sign.
    if (follower && state != CornerState::hover)
    {
        auto* image = state == CornerState::drag   ? centerReactive.get()
                      : state == CornerState::idle ? nullptr
                                                   : centerOpen.get();
        if (image != nullptr)
            image->drawWithin (g, r, juce::RectanglePlacement::centred, 1.0f);
        return;
    }

    if (state == CornerState::idle)
    {
        g.setColour (faint);
        g.fillEllipse (juce::Rectangle<float> (5.5f, 5.5f).withCentre (r.getCentre()));
        return;
    }

    g.setColour (state == CornerState::highlighted ? colors::sidebarOrange : colors::white);
    g.fillEllipse (r);

    // Only the assigned state has the faint outline; every other state that gets here uses orange.
    const auto outline = state == CornerState::assigned ? faint : colors::sidebarOrange;
    g.setColour (outline);
    if (state == CornerState::drag)
    {
        juce::Path ellipse, dashed;
        ellipse.addEllipse (r);
        const float dashes[] = { 3.5f, 3.5f };
        juce::PathStrokeType (0.5f).createDashedStroke (dashed, ellipse, dashes, 2, {}, 4.0f);
        g.strokePath (dashed, juce::PathStrokeType (0.5f));
    }
    else
    {
        g.drawEllipse (r, 1.0f);
    }

    if (state == CornerState::highlighted)
    {
        // This wider white ring covers the orange outline drawn above.
        g.setColour (colors::white);
        g.drawEllipse (r, 2.0f);
    }

    // The number is the component ID, so the ID must be set for the badge to show one.
    g.setFont (getAlmoni().withPointHeight (22.0f));
    g.drawFittedText (state == CornerState::hover ? juce::String ("+") : getComponentID(), r.toNearestInt(),
                      juce::Justification::centred, 1);
}
