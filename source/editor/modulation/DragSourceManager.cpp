/*
 * Places and draws one of two preloaded dashed images around a component. displayDashedBox moves
 * the chosen box and records which size is in use; hideDashedBox moves both to the hidden
 * position. Both ask for a repaint, during which drawDashedBox reads the state back through
 * getShownBox.
 */
#include "editor/modulation/DragSourceManager.h"

#include "BinaryData.h"

namespace
{
std::unique_ptr<juce::Drawable> loadBox (const char* data, int size, juce::Rectangle<float>& box)
{
    auto drawable = juce::Drawable::createFromImageData (data, (size_t)size);
    // The box takes the image's own size, or zero if loading failed, and starts hidden.
    box = juce::Rectangle<float> (drawable != nullptr ? drawable->getDrawableBounds().getWidth() : 0.0f,
                                  drawable != nullptr ? drawable->getDrawableBounds().getHeight() : 0.0f)
              .withPosition (DragSourceManager::hiddenPosition);
    return drawable;
}
} // namespace

DragSourceManager::DragSourceManager (juce::Component& toRepaintToUse)
    : toRepaint (toRepaintToUse)
{
    largeBoxImage = loadBox (BinaryData::dashedRectangle_png, BinaryData::dashedRectangle_pngSize, largeBox);
    smallBoxImage = loadBox (BinaryData::smallDashedBox_png, BinaryData::smallDashedBox_pngSize, smallBox);
}

void DragSourceManager::displayDashedBox (juce::Component* around, bool small)
{
    if (around == nullptr)
        return;

    const auto parentPosition =
        around->getParentComponent() != nullptr ? around->getParentComponent()->getPosition() : juce::Point<int>();
    // The component's position is relative to its parent, so the parent's position is added. A 40
    // x 40 control at (10, 20) in a parent at (100, 50) has its centre at (130, 90).
    const auto centre =
        juce::Point<int> (around->getX() + around->getWidth() / 2, around->getY() + around->getHeight() / 2) +
        parentPosition;

    auto& box = small ? smallBox : largeBox;
    box.setPosition ((float)centre.x - box.getWidth() * 0.5f, (float)centre.y - box.getHeight() * 0.5f);
    // Selects the box that is read and drawn; the other one is ignored even if it still has an old
    // position.
    smallBoxShown = small;
    toRepaint.repaint();
}

void DragSourceManager::hideDashedBox()
{
    largeBox.setPosition (hiddenPosition);
    smallBox.setPosition (hiddenPosition);
    toRepaint.repaint();
}

std::optional<juce::Rectangle<float>> DragSourceManager::getShownBox() const
{
    const auto& box = smallBoxShown ? smallBox : largeBox;
    // An exact comparison works here because hiding stores this very constant.
    if (box.getPosition() == hiddenPosition)
        return std::nullopt;
    return box;
}

void DragSourceManager::drawDashedBox (juce::Graphics& g) const
{
    const auto box = getShownBox();
    const auto& image = smallBoxShown ? smallBoxImage : largeBoxImage;
    if (box.has_value() && image != nullptr)
        image->drawWithin (g, *box, juce::RectanglePlacement::centred, 1.0f);
}
