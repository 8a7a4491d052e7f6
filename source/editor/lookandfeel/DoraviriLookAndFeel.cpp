#include "editor/lookandfeel/DoraviriLookAndFeel.h"

#include "afw_gui/ButtonText.h"
#include "afw_gui/ComponentProperties.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "editor/lookandfeel/Fonts.h"

namespace
{
bool flag (const juce::Component& component, const juce::Identifier& property)
{
    return component.getProperties().getWithDefault (property, false);
}

double number (const juce::Component& component, const juce::Identifier& property)
{
    return component.getProperties().getWithDefault (property, -1.0);
}

// The centred, only-reduce placement that icons get unless their owner asks for another.
constexpr int defaultPlacement = juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;
} // namespace

DoraviriLookAndFeel::DoraviriLookAndFeel (DrawableHolder* drawableHolder)
    : holder (drawableHolder)
{
    const juce::Colour none;
    const std::pair<int, juce::Colour> table[] = {
        { juce::Label::textColourId, colors::mainControl },
        { juce::ComboBox::backgroundColourId, colors::white },
        { juce::ComboBox::outlineColourId, colors::greyLinesButtons },
        { juce::ComboBox::textColourId, colors::mainControl },
        { juce::ComboBox::arrowColourId, colors::mainControl },
        { juce::PopupMenu::backgroundColourId, none },
        { juce::PopupMenu::textColourId, colors::mainControl },
        { juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::white },
        { juce::PopupMenu::highlightedTextColourId, colors::sidebarOrange },
        { juce::Slider::backgroundColourId, juce::Colours::lightgrey },
        { juce::Slider::thumbColourId, colors::sidebarOrange },
        { juce::Slider::rotarySliderFillColourId, colors::sidebarOrange },
        { juce::Slider::rotarySliderOutlineColourId, colors::mainControl.withAlpha (0.3f) },
        { juce::TextButton::buttonColourId, juce::Colours::lightgrey.withAlpha (0.5f) },
        { juce::TextButton::textColourOnId, juce::Colours::black },
        { juce::TextButton::textColourOffId, juce::Colours::black },
        { juce::ToggleButton::tickColourId, colors::sidebarOrange },
        { juce::ToggleButton::tickDisabledColourId, colors::lightGrey },
        { juce::ToggleButton::textColourId, juce::Colours::white },
        { juce::DrawableButton::backgroundColourId, none },
        { juce::DrawableButton::backgroundOnColourId, none },
        { juce::ListBox::backgroundColourId, none },
        { juce::ScrollBar::backgroundColourId, none },
        { juce::ScrollBar::thumbColourId, colors::mainControl.withAlpha (0.4f) },
        { juce::ScrollBar::trackColourId, none },
        { juce::TextEditor::textColourId, colors::mainControl },
        { juce::TextEditor::highlightColourId, colors::mainControl },
        { juce::CaretComponent::caretColourId, colors::mainControl.withAlpha (0.65f) },
        { juce::BubbleComponent::backgroundColourId, colors::white },
        { juce::BubbleComponent::outlineColourId, colors::greyLinesButtons },
        { juce::TooltipWindow::outlineColourId, colors::greyLinesButtons },
        { juce::TooltipWindow::textColourId, colors::mainControl },
        { juce::TooltipWindow::backgroundColourId, colors::white },
    };
    for (const auto& [id, colour] : table)
        setColour (id, colour);
}

DoraviriLookAndFeel::~DoraviriLookAndFeel() = default;

float DoraviriLookAndFeel::enabledAlpha (const juce::Component& component)
{
    return component.isEnabled() ? 1.0f : 0.3f;
}

juce::Rectangle<int> DoraviriLookAndFeel::framedInset (juce::Rectangle<int> area)
{
    const int height = area.getHeight();
    return { area.getX() + 1, area.getY() + 1, juce::jmax (0, area.getWidth() - 2),
             juce::jmax (0, height >= 44 ? height - 9 : height - 5) };
}

void DoraviriLookAndFeel::drawComponentTitleExternal (juce::Graphics& g, juce::Component* component,
                                                      juce::Rectangle<int>& area, const juce::String& title, bool small)
{
    const int strip = juce::jmin (small ? 11 : 16, area.getHeight());
    g.setColour (colors::mainControl.withAlpha (enabledAlpha (*component)));
    g.setFont (small ? getInterMedium().withPointHeight (10.0f).withExtraKerningFactor (0.02f) : getLabelsFont());
    g.drawText (title.isNotEmpty() ? title : component->getName(),
                juce::Rectangle<int> (area.getX(), area.getBottom() - strip, area.getWidth(), strip),
                juce::Justification::centred, false);
    area.setHeight (area.getHeight() - strip);
}

void DoraviriLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                          bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (button.getButtonText() != "6")
    {
        juce::LookAndFeel_V2::drawButtonText (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }
    const auto bounds = button.getLocalBounds().toFloat();
    g.setColour (findColour (juce::TextButton::buttonColourId));
    g.fillEllipse (bounds);
    g.setColour (juce::Colours::black);
    g.drawEllipse (bounds, 2.0f);
}

void DoraviriLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                            bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if ((int)number (button, sDrawableDefaultIdentifier) != -1)
        drawDrawableToggle (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    else if (flag (button, afw::gui::sTitleIdentifier))
        drawTitleButton (g, button, shouldDrawButtonAsHighlighted, false);
    else if (flag (button, afw::gui::sSlidingToggleIdentifier))
        drawAudioPanelToggle (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    else if (flag (button, afw::gui::sDualToggleIdentifier))
        drawDualToggle (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    else if (flag (button, sPresetWindowToggleIdentifier))
        drawPresetWindowToggle (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    else
        drawNormalToggle (g, button);
}

void DoraviriLookAndFeel::drawDrawableToggle (juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                              bool down)
{
    const auto icon = [&] (const juce::Identifier& property) { return getDrawableNamedBy (button, property, *holder); };

    juce::Drawable* drawable = button.isEnabled() ? nullptr : icon (sDrawableDisabledIdentifier);
    if (drawable == nullptr)
    {
        // A pressed button previews the state it is about to take.
        const bool hoverOnly = highlighted && !down;
        const bool shownOn = button.getToggleState() != down;
        const auto firstOf = [&] (std::initializer_list<const juce::Identifier*> choices)
        {
            for (const auto* choice : choices)
                if (auto* found = icon (*choice))
                    return found;
            return static_cast<juce::Drawable*> (nullptr);
        };
        if (shownOn && hoverOnly)
            drawable = firstOf ({ &sDrawableOnHoverIdentifier, &sDrawableHoverIdentifier, &sDrawableOnIdentifier,
                                  &sDrawableDefaultIdentifier });
        else if (shownOn)
            drawable = firstOf ({ &sDrawableOnIdentifier, &sDrawableDefaultIdentifier });
        else if (hoverOnly)
            drawable = firstOf ({ &sDrawableHoverIdentifier, &sDrawableDefaultIdentifier });
        else
            drawable = firstOf ({ &sDrawableDefaultIdentifier });
    }
    if (drawable == nullptr)
        return;

    const auto bounds = button.getLocalBounds().toFloat();
    auto box = bounds;
    const auto width = (float)number (button, afw::gui::sFloatWidthIdentifier);
    const auto height = (float)number (button, afw::gui::sFloatHeightIdentifier);
    if (width != -1.0f && height != -1.0f)
        box = juce::Rectangle<float> (width, height).withCentre (bounds.getCentre());

    const auto scale = (float)number (button, afw::gui::sScaleFactorIdentifier);
    if (scale > 0.0f)
        box = box.transformedBy (juce::AffineTransform::scale (scale, scale, bounds.getCentreX(), bounds.getCentreY()));

    const int placement = (int)number (button, afw::gui::sPlacementIdentifier);
    drawable->drawWithin (g, box, juce::RectanglePlacement (placement == -1 ? defaultPlacement : placement), 1.0f);
}

void DoraviriLookAndFeel::drawTitleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto bounds = button.getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const int box = juce::jmin (w, 14);
    const int gap = juce::jmin (w - box, 4);
    const bool on = button.getToggleState();

    g.setFont (getH1Font());
    g.setColour ((highlighted ? colors::sidebarAccent : colors::mainControl).withAlpha (on ? 1.0f : 0.3f));
    g.drawText (button.getButtonText(), juce::Rectangle<int> (x + box + gap, y, w - box - gap, h),
                juce::Justification::centredLeft, false);
    if (!highlighted)
        return;

    const juce::Rectangle<float> ring ((float)x + (float)(box - 14) / 2.0f + 1.5f, (float)y + (float)(h - 14) / 2.0f,
                                       11.0f, 11.0f);
    g.setColour (colors::mainControl);
    g.drawEllipse (ring, 1.0f);
    if (on)
    {
        g.setColour (colors::sidebarOrange);
        g.fillEllipse (ring.getX() + 2.5f, ring.getY() + 2.5f, 6.0f, 6.0f);
    }
}

void DoraviriLookAndFeel::drawAudioPanelToggle (juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                                bool down)
{
    auto area = button.getLocalBounds();
    area.setHeight (juce::jmax (0, area.getHeight() - 4));
    drawComponentTitleExternal (g, &button, area, {}, false);
    area.setHeight (juce::jmax (0, area.getHeight() - 12));

    const auto ring = juce::RectanglePlacement (juce::RectanglePlacement::xMid | juce::RectanglePlacement::yBottom |
                                                juce::RectanglePlacement::doNotResize)
                          .appliedTo (juce::Rectangle<int> (20, 20), area)
                          .translated (0, 1)
                          .toFloat();
    const float alpha = enabledAlpha (button);
    g.setColour (colors::mainControl.withAlpha (alpha));
    g.drawEllipse (ring, 1.0f);
    g.setColour (colors::mainControl.withAlpha (alpha * 0.1f));
    g.drawEllipse (ring.translated (0.0f, 1.5f), 1.0f);
    if (!button.isEnabled())
        return;

    const bool hoverOnly = highlighted && !down;
    const bool shownOn = button.getToggleState() != down;
    const juce::Rectangle<float> inner (ring.getX() + 4.0f, ring.getY() + 4.0f, 12.0f, 12.0f);
    if (hoverOnly && !shownOn)
    {
        const juce::Rectangle<float> preview (inner.getX() + 1.0f, inner.getY() + 1.0f, 10.0f, 10.0f);
        g.setColour (colors::sidebarOrange.withAlpha (0.5f));
        g.drawEllipse (preview, 2.0f);
        g.setColour (colors::sidebarOrange.withAlpha (0.05f));
        g.drawEllipse (preview, 2.0f);
    }
    else if (shownOn)
    {
        const float v = hoverOnly ? 0.5f : 1.0f;
        g.setColour (colors::sidebarOrange.withAlpha (v));
        g.fillEllipse (inner);
        g.setColour (colors::sidebarOrange.withAlpha (v * 0.1f));
        g.fillEllipse (inner);
    }
}

void DoraviriLookAndFeel::drawDualToggle (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    auto area = button.getLocalBounds();
    if (flag (button, afw::gui::sDisplayNameIdentifier))
    {
        drawComponentTitleExternal (g, &button, area, {}, false);
        area = framedInset (area);
    }
    const int half = (int)((float)area.getWidth() * 0.5f);
    const auto left = area.removeFromLeft (juce::jmin (half, area.getWidth()));
    const auto right = area.removeFromRight (juce::jmin (half, area.getWidth()));

    const bool on = button.getToggleState();
    const bool rightSelected = button.isEnabled() && on;
    auto* leftDefault = getDrawableLeftDefault (button, *holder);

    const auto drawSegment = [&] (juce::Rectangle<int> segment, bool isLeft)
    {
        const bool selected = isLeft != rightSelected;
        juce::Path outline;
        outline.addRoundedRectangle ((float)segment.getX(), (float)segment.getY(), (float)segment.getWidth(),
                                     (float)segment.getHeight(), 20.0f, 20.0f, isLeft, !isLeft, isLeft, !isLeft);
        g.setColour (selected ? colors::sidebarOrange : colors::greyLinesButtons);
        g.strokePath (outline, juce::PathStrokeType (1.0f));

        if (leftDefault != nullptr)
        {
            juce::Drawable* icon = nullptr;
            if (isLeft)
                icon = selected ? leftDefault : getDrawableLeftOn (button, *holder);
            else
                icon = selected ? getDrawableRightOn (button, *holder) : getDrawableRightDefault (button, *holder);
            if (icon == nullptr)
                icon = leftDefault;
            const juce::Rectangle<int> box (segment.getX() + (segment.getWidth() - 20) / 2,
                                            segment.getY() + (segment.getHeight() - 20) / 2, 20, 20);
            icon->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
            return;
        }
        g.setFont (getLabelsMButtonsFont());
        g.setColour (selected ? colors::sidebarOrange : colors::mainControl.withAlpha (enabledAlpha (button)));
        g.drawText (isLeft ? afw::gui::getButtonTextOff (&button) : afw::gui::getButtonTextOn (&button), segment,
                    juce::Justification::centred, false);
    };

    drawSegment (on ? left : right, on);
    drawSegment (on ? right : left, !on);
}

void DoraviriLookAndFeel::drawPresetWindowToggle (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const int box = juce::jmin (w, 20);
    const int cx = x - (20 - box) / 2;
    const int cy = y + (h - 20) / 2;
    const bool on = button.getToggleState();

    g.setColour (on ? colors::sidebarOrange : colors::mainControl);
    g.drawEllipse ((float)cx + 1.0f, (float)cy + 1.0f, 18.0f, 18.0f, 1.0f);
    if (on)
        g.fillEllipse ((float)cx + 4.0f, (float)cy + 4.0f, 12.0f, 12.0f);

    const int gap = juce::jmin (w - box, 6);
    g.setFont (getLabelsFont());
    g.setColour (colors::mainControl.withAlpha (on ? 1.0f : 0.65f));
    g.drawText (button.getButtonText(), juce::Rectangle<int> (x + box + gap, y, w - box - gap, h),
                juce::Justification::centredLeft, false);
}

void DoraviriLookAndFeel::drawNormalToggle (juce::Graphics& g, juce::ToggleButton& button)
{
    auto area = button.getLocalBounds();
    if (flag (button, afw::gui::sDisplayNameIdentifier))
    {
        drawComponentTitleExternal (g, &button, area, {}, false);
        area = { area.getX() + 2, area.getY() + 2, juce::jmax (0, area.getWidth() - 4),
                 juce::jmax (0, area.getHeight() - 4) };
    }

    const bool on = button.getToggleState();
    const bool textOnOff = flag (button, afw::gui::sTextOnOffIdentifier);
    const bool action = flag (button, afw::gui::sActionButtonIdentifier);

    auto text = button.getButtonText();
    if (textOnOff)
    {
        text = on ? afw::gui::getButtonTextOn (&button) : afw::gui::getButtonTextOff (&button);
        if (text.isEmpty())
            text = on ? "On" : "Off";
    }

    if (on || textOnOff || action || flag (button, afw::gui::sBordersIdentifier))
    {
        g.setColour (action ? colors::sidebarOrange : colors::greyLinesButtons);
        g.drawRoundedRectangle ((float)area.getX() + 1.0f, (float)area.getY() + 1.0f,
                                (float)juce::jmax (0, area.getWidth() - 2), (float)juce::jmax (0, area.getHeight() - 2),
                                area.getHeight() < 30 ? 14.0f : 20.0f, 1.0f);
    }

    const bool orange = button.isEnabled() && (on || textOnOff || action);
    g.setColour (orange ? colors::sidebarOrange : colors::mainControl.withAlpha (enabledAlpha (button)));
    g.setFont (getLabelsFont());
    g.drawText (text, area, juce::Justification::centred, false);
}

void DoraviriLookAndFeel::drawImageButton (juce::Graphics& g, juce::Image* image, int, int, int, int,
                                           const juce::Colour& overlayColour, float imageOpacity,
                                           juce::ImageButton& button)
{
    if (image == nullptr)
        return;
    // An absent or non-positive scale would collapse or mirror the image: draw it unscaled instead.
    auto scale = (float)number (button, afw::gui::sScaleFactorIdentifier);
    if (!(scale > 0.0f))
        scale = 1.0f;
    const auto bounds = button.getLocalBounds();
    const auto imageBounds = image->getBounds();
    const auto transform = juce::AffineTransform::scale (scale).translated (
        (float)(bounds.getX() + bounds.getWidth() / 2 - imageBounds.getX() - imageBounds.getWidth() / 2),
        (float)(bounds.getY() + bounds.getHeight() / 2 - imageBounds.getY() - imageBounds.getHeight() / 2));

    if (!overlayColour.isOpaque())
    {
        g.setOpacity (imageOpacity);
        g.drawImageTransformed (*image, transform, false);
    }
    if (!overlayColour.isTransparent())
    {
        g.setColour (overlayColour);
        g.drawImageTransformed (*image, transform, true);
    }
}

void DoraviriLookAndFeel::drawMeterComponent (MeterComponent& meter, juce::Graphics& g, float value)
{
    auto area = meter.getLocalBounds();
    const float dB = juce::NormalisableRange<float> (-72.0f, 0.0f).convertFrom0to1 (value);
    if (flag (meter, afw::gui::sTitleIdentifier) && flag (meter, afw::gui::sHoveredIdentifier))
        drawComponentTitleExternal (g, &meter, area, dB == -72.0f ? juce::String ("-inf") : juce::String (dB) + "dB",
                                    true);
    else
        area.setHeight (area.getHeight() - juce::jmin (11, area.getHeight()));

    const juce::Rectangle<int> bar (area.getX() + (area.getWidth() - 2) / 2, area.getY(), 2,
                                    juce::jmax (0, area.getHeight() - 2));
    g.setColour (colors::mainControl.withAlpha (0.2f));
    g.fillRoundedRectangle (bar.toFloat(), 4.0f);

    const int top = bar.getY() + (int)((1.0f - value) * (float)bar.getHeight());
    g.setColour (colors::mainControl);
    g.fillRoundedRectangle (bar.withTop (top).toFloat(), 4.0f);
}
