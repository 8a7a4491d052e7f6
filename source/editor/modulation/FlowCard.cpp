/*
 * Draws the drag card once into an off-screen image: first the shadow, then the white shape over
 * it, then the name.
 */
#include "editor/modulation/FlowCard.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DropShadow.h"
#include "editor/lookandfeel/Fonts.h"

juce::Image flowcard::makeFlowCard (const juce::String& name)
{
    juce::Image image (juce::Image::ARGB, imageWidth, imageHeight, true);
    juce::Graphics g (image);

    // The centre is (20 + 48, 20 + 40) = (68, 60), exactly half of the image size.
    const juce::Rectangle<float> card (20.0f, 20.0f, 96.0f, 80.0f);
    juce::Path shape;
    shape.addRoundedRectangle (card, 2.0f);

    renderDropShadow (g, shape, juce::Colour (0x338A0836), 14, { 0, 4 });
    g.setColour (colors::white);
    g.fillPath (shape);

    g.setFont (getLabelsFont());
    g.setColour (colors::mainControl);
    g.drawText (name, card, juce::Justification::centred, true);
    return image;
}
