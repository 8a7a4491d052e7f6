/*
 * Shows one line of help beside an icon. mouseMove takes the text from the HelpEmitter under the
 * mouse, paint draws it, and showDefault puts the default text back. timerCallback compares the
 * component now under the mouse with the last emitter and restores the default once they differ.
 */
#include "editor/shell/HelpText.h"

#include "BinaryData.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/Fonts.h"
#include "editor/shell/HelpEmitter.h"

namespace
{
constexpr float iconWidth = 24.0f;
constexpr float fontHeight = 13.0f;
constexpr int pollMs = 100;
} // namespace

HelpText::HelpText()
    : icon (juce::ImageCache::getFromMemory (BinaryData::Info_png, BinaryData::Info_pngSize))
    , font (getNexaRegular())
{
}

void HelpText::setDefaultText (const juce::String& text)
{
    // Text already on show stays; the new default appears with the next showDefault, or at once if
    // currentText is empty.
    defaultText = text;
    repaint();
}

void HelpText::paint (juce::Graphics& g)
{
    if (currentText.isEmpty())
        currentText = defaultText;

    const auto bounds = getLocalBounds().toFloat();
    // A bar narrower than the scaled icon column gives the icon its whole width and leaves none
    // for the text.
    const auto w = juce::jmin (bounds.getWidth(), iconWidth * scaleFactor);
    g.drawImage (icon, bounds.withWidth (w), juce::RectanglePlacement::centred);

    g.setColour (Stylesheet::LABEL_COLOR);
    g.setFont (font);
    g.drawFittedText (currentText, bounds.withTrimmedLeft (w).toNearestInt(), juce::Justification::centredLeft, 1);
}

void HelpText::resized()
{
    font = font.withPointHeight (fontHeight * scaleFactor);
}

void HelpText::mouseMove (const juce::MouseEvent& event)
{
    auto* emitter = dynamic_cast<HelpEmitter*> (event.eventComponent);
    if (emitter == nullptr)
    {
        currentEmitter = nullptr;
        showDefault();
        return;
    }
    currentEmitter = event.eventComponent;
    if (const auto text = emitter->getHelpText(); text != currentText)
    {
        currentText = text;
        repaint();
    }
}

void HelpText::mouseEnter (const juce::MouseEvent&) {}

void HelpText::timerCallback()
{
    auto* underMouse = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    // With no emitter, or one deleted meanwhile, being over any component counts as having left.
    const bool left = currentEmitter != nullptr ? underMouse != currentEmitter.getComponent() : underMouse != nullptr;
    if (left)
        showDefault();
    else
        startTimer (pollMs);
}

void HelpText::showDefault()
{
    currentText = defaultText;
    repaint();
}
