/*
 * Paints the editor's buttons, toggles, meters, sliders, menus, combo boxes, tooltips and resize
 * frames. The look of a control is chosen while painting, from properties stored on the component:
 * the JUCE callbacks for toggles and sliders read them and pass the work to a matching variant.
 * Variants that show a name share one sequence: the title is cut from the bottom of the area
 * first, then the remainder is inset for the frame, so the order of these two steps fixes the
 * geometry. Icons are looked up through the drawable holder given at construction, which the icon
 * variants dereference directly and which must therefore be non-null.
 */
#include "editor/lookandfeel/DoraviriLookAndFeel.h"

#include "afw_gui/ButtonText.h"
#include "afw_gui/ComponentProperties.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DropShadow.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "editor/lookandfeel/Fonts.h"

namespace
{
// A property that was not set reads as false, so a component takes part in a special look only
// after its owner has marked it.
bool flag (const juce::Component& component, const juce::Identifier& property)
{
    return component.getProperties().getWithDefault (property, false);
}

// A missing property reads as -1. Callers test for -1 or for a positive value to find out whether
// it was set, so -1 cannot be used as a real setting.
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
    // A default-constructed colour is fully transparent, so the entries that use it paint no
    // background of their own.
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
    // These are defaults: a colour set on a component itself wins when that component's findColour
    // is asked. SolvaneSlider relies on this to give its two sliders different thumb fills under
    // the same colour ID.
    for (const auto& [id, colour] : table)
        setColour (id, colour);
}

DoraviriLookAndFeel::~DoraviriLookAndFeel() = default;

float DoraviriLookAndFeel::enabledAlpha (const juce::Component& component)
{
    return component.isEnabled() ? 1.0f : 0.3f;
}

// Leaves one pixel at the left, top and right, and more below, where the frame must clear the
// title. An area of 100 x 60 at the origin becomes 98 x 51 at (1, 1), and one of 100 x 40 becomes
// 98 x 35. Tiny areas end at zero size, not a negative one.
juce::Rectangle<int> DoraviriLookAndFeel::framedInset (juce::Rectangle<int> area)
{
    const int height = area.getHeight();
    return { area.getX() + 1, area.getY() + 1, juce::jmax (0, area.getWidth() - 2),
             juce::jmax (0, height >= 44 ? height - 9 : height - 5) };
}

// The area is both input and output: the title takes a strip from its bottom and the caller goes
// on with what is left. A normal title on a 60 pixel high area leaves 44. An area shorter than the
// strip is used up completely and comes back with height zero. An empty title means the
// component's own name is drawn.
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
    // A button whose text is exactly "6" becomes a filled, outlined ellipse and its text is not
    // drawn; other texts go to the base class.
    if (button.getButtonText() != "6")
    {
        juce::LookAndFeel_V2::drawButtonText (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }
    const auto bounds = button.getLocalBounds().toFloat();
    // This asks the look and feel, not the button, so a colour set on the button itself has no
    // effect on the ellipse.
    g.setColour (findColour (juce::TextButton::buttonColourId));
    g.fillEllipse (bounds);
    g.setColour (juce::Colours::black);
    g.drawEllipse (bounds, 2.0f);
}

void DoraviriLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                            bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The first match wins, so the order is a priority: a button with a default icon is drawn as
    // an icon even if it also carries one of the flags below. A button with none of the marks gets
    // the normal look.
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

    // The disabled icon is optional. Without one the pointer stays null and a disabled button goes
    // through the same choice as an enabled one.
    juce::Drawable* drawable = button.isEnabled() ? nullptr : icon (sDrawableDisabledIdentifier);
    if (drawable == nullptr)
    {
        // A pressed button previews the state it is about to take.
        const bool hoverOnly = highlighted && !down;
        // The comparison works as an exclusive or: on and pressed shows off, off and pressed shows
        // on, and an unpressed button shows its real state.
        const bool shownOn = button.getToggleState() != down;
        // Returns the first icon in the list that can be found, so a button may define only some
        // of its variants and still draw something sensible in every state.
        const auto firstOf = [&] (std::initializer_list<const juce::Identifier*> choices)
        {
            for (const auto* choice : choices)
                if (auto* found = icon (*choice))
                    return found;
            return static_cast<juce::Drawable*> (nullptr);
        };
        // The lists run from the most specific icon to the default. A hovered button that is on
        // tries the plain hover icon before the on icon, so with no on-hover icon it looks the
        // same hovered whether on or off.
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
    // Both sizes must be set; if either is missing the icon is fitted to the whole button. The
    // given size is centred on the button and may be larger than it.
    const auto width = (float)number (button, afw::gui::sFloatWidthIdentifier);
    const auto height = (float)number (button, afw::gui::sFloatHeightIdentifier);
    if (width != -1.0f && height != -1.0f)
        box = juce::Rectangle<float> (width, height).withCentre (bounds.getCentre());

    // Scales the box around the button's centre, so the icon grows or shrinks in place. An unset
    // factor reads as -1 and fails the test.
    const auto scale = (float)number (button, afw::gui::sScaleFactorIdentifier);
    if (scale > 0.0f)
        box = box.transformedBy (juce::AffineTransform::scale (scale, scale, bounds.getCentreX(), bounds.getCentreY()));

    const int placement = (int)number (button, afw::gui::sPlacementIdentifier);
    drawable->drawWithin (g, box, juce::RectanglePlacement (placement == -1 ? defaultPlacement : placement), 1.0f);
}

// Reserves 14 pixels for the ring and 4 for the gap, so a title in a 100 pixel wide button starts
// at 18 and has 82 left. Both amounts shrink with a narrow button: at 10 pixels wide the text area
// is empty, not negative.
juce::Rectangle<int> DoraviriLookAndFeel::titleButtonTextArea (juce::Rectangle<int> bounds)
{
    const int box = juce::jmin (bounds.getWidth(), 14);
    const int gap = juce::jmin (bounds.getWidth() - box, 4);
    return bounds.withTrimmedLeft (box + gap);
}

// Starts from the requested height, or from the heading font's own if none is set, and shrinks the
// font only when the title is too wide. A title that needs 120 pixels in a width of 100 is scaled
// by 99.5 / 120, so a height of 24 becomes about 19.9.
juce::Font DoraviriLookAndFeel::titleButtonFont (const juce::String& title, int width, float height)
{
    auto font = height > 0.0f ? getH1Font().withHeight (height) : getH1Font();
    const auto needed = font.getStringWidthFloat (title);
    // The second test also keeps a zero width from becoming the divisor below.
    if (needed <= (float)width || needed <= 0.0f)
        return font;

    // Width follows height (the kerning is a fraction of it); the margin absorbs rounding in the layout.
    const auto fitted = juce::jmax (0.0f, (float)width - 0.5f) / needed;
    return font.withHeight (font.getHeight() * fitted);
}

void DoraviriLookAndFeel::drawTitleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto bounds = button.getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const int box = juce::jmin (w, 14);
    const bool on = button.getToggleState();
    const auto textArea = titleButtonTextArea (bounds);

    g.setFont (
        titleButtonFont (button.getButtonText(), textArea.getWidth(), (float)number (button, sTitleHeightIdentifier)));
    // Opacity shows the state and the base colour shows hovering, so the two can be read
    // independently.
    g.setColour ((highlighted ? colors::sidebarAccent : colors::mainControl).withAlpha (on ? 1.0f : 0.3f));
    g.drawText (button.getButtonText(), textArea, juce::Justification::centredLeft, false);
    // The ring appears only on hover, but its room is reserved in every state, so the title does
    // not shift when the pointer arrives.
    if (!highlighted)
        return;

    // The ring is centred in a 14 pixel square at the left, and that square is centred vertically.
    // In a 34 pixel high button at the origin the ring starts at (1.5, 10). The dot below is 6
    // wide with 2.5 on each side, which fills the ring's 11.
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
    // The trims before and after the title set where the ring sits. At a height of 72 the area
    // goes to 68, then to 52 after the title and to 40 after the last trim, so the 20 pixel ring
    // stands on y = 40 and is then moved down by one.
    area.setHeight (juce::jmax (0, area.getHeight() - 4));
    drawComponentTitleExternal (g, &button, area, {}, false);
    area.setHeight (juce::jmax (0, area.getHeight() - 12));

    // doNotResize keeps the ring at 20 pixels even when the remaining area is smaller; it then
    // reaches above the area instead of shrinking.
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
    // A disabled toggle shows only its faded ring, whatever its state.
    if (!button.isEnabled())
        return;

    const bool hoverOnly = highlighted && !down;
    // As with the icon toggles, a press shows the opposite of the current state.
    const bool shownOn = button.getToggleState() != down;
    const juce::Rectangle<float> inner (ring.getX() + 4.0f, ring.getY() + 4.0f, 12.0f, 12.0f);
    if (hoverOnly && !shownOn)
    {
        // A 10 pixel ellipse with a 2 pixel stroke has an outer diameter of 12, so the hover
        // preview has the same outer edge as the filled dot.
        const juce::Rectangle<float> preview (inner.getX() + 1.0f, inner.getY() + 1.0f, 10.0f, 10.0f);
        g.setColour (colors::sidebarOrange.withAlpha (0.5f));
        g.drawEllipse (preview, 2.0f);
        g.setColour (colors::sidebarOrange.withAlpha (0.05f));
        g.drawEllipse (preview, 2.0f);
    }
    else if (shownOn)
    {
        // Hovering over a lit toggle fades its dot to half strength, a hint that a click will
        // switch it off.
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
    // The half is rounded down and taken from each side, so an odd width leaves a one pixel column
    // between the segments: 101 gives 50, 1 and 50.
    const int half = (int)((float)area.getWidth() * 0.5f);
    const auto left = area.removeFromLeft (juce::jmin (half, area.getWidth()));
    const auto right = area.removeFromRight (juce::jmin (half, area.getWidth()));

    const bool on = button.getToggleState();
    // A disabled toggle shows its left segment as selected even when its stored state is on.
    const bool rightSelected = button.isEnabled() && on;
    auto* leftDefault = getDrawableLeftDefault (button, *holder);

    const auto drawSegment = [&] (juce::Rectangle<int> segment, bool isLeft)
    {
        // When the right side is selected this is false for the left segment and true for the
        // right one; otherwise it is the other way round. Exactly one segment is selected.
        const bool selected = isLeft != rightSelected;
        juce::Path outline;
        // The four flags choose the corners to round. Only the outer ones are, so the two segments
        // read as one pill with straight edges in the middle.
        outline.addRoundedRectangle ((float)segment.getX(), (float)segment.getY(), (float)segment.getWidth(),
                                     (float)segment.getHeight(), 20.0f, 20.0f, isLeft, !isLeft, isLeft, !isLeft);
        g.setColour (selected ? colors::sidebarOrange : colors::greyLinesButtons);
        g.strokePath (outline, juce::PathStrokeType (1.0f));

        // The left default icon decides the mode: if it exists both segments show icons, and if
        // not both show text. The names "Default" and "On" follow the toggle's state, not the
        // segment's, so the left segment uses its default icon when it is selected and its "On"
        // icon when the right side is selected.
        if (leftDefault != nullptr)
        {
            juce::Drawable* icon = nullptr;
            if (isLeft)
                icon = selected ? leftDefault : getDrawableLeftOn (button, *holder);
            else
                icon = selected ? getDrawableRightOn (button, *holder) : getDrawableRightDefault (button, *holder);
            // Any variant that is not found falls back to the left default, which is known to
            // exist here, so the draw call below has a valid icon.
            if (icon == nullptr)
                icon = leftDefault;
            const juce::Rectangle<int> box (segment.getX() + (segment.getWidth() - 20) / 2,
                                            segment.getY() + (segment.getHeight() - 20) / 2, 20, 20);
            icon->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
            return;
        }
        g.setFont (getLabelsMButtonsFont());
        g.setColour (selected ? colors::sidebarOrange : colors::mainControl.withAlpha (enabledAlpha (button)));
        // The left segment stands for the off state and the right one for the on state, so each
        // shows the text of its own state.
        g.drawText (isLeft ? afw::gui::getButtonTextOff (&button) : afw::gui::getButtonTextOn (&button), segment,
                    juce::Justification::centred, false);
    };

    // For an enabled toggle the selected segment is drawn second, so that its orange outline lies
    // over the grey one where the two meet.
    drawSegment (on ? left : right, on);
    drawSegment (on ? right : left, !on);
}

void DoraviriLookAndFeel::drawPresetWindowToggle (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const int box = juce::jmin (w, 20);
    // Keeps the 20 pixel circle centred on a box that had to shrink: with a width of 12 the circle
    // starts 4 pixels left of the bounds. At 20 or wider the shift is zero.
    const int cx = x - (20 - box) / 2;
    const int cy = y + (h - 20) / 2;
    const bool on = button.getToggleState();

    g.setColour (on ? colors::sidebarOrange : colors::mainControl);
    g.drawEllipse ((float)cx + 1.0f, (float)cy + 1.0f, 18.0f, 18.0f, 1.0f);
    // The dot reuses the orange set for the ring. It is 12 wide at an inset of 4, which centres it
    // in the 20 pixel square.
    if (on)
        g.fillEllipse ((float)cx + 4.0f, (float)cy + 4.0f, 12.0f, 12.0f);

    // In a wide enough button the text starts 26 pixels in, after the circle and the gap. The gap
    // is limited to the room left, so the text width cannot become negative.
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
        // Runs on what the title left over, so the border and the text stay above the name. A
        // toggle without a displayed name uses its full bounds.
        area = { area.getX() + 2, area.getY() + 2, juce::jmax (0, area.getWidth() - 4),
                 juce::jmax (0, area.getHeight() - 4) };
    }

    const bool on = button.getToggleState();
    const bool textOnOff = flag (button, afw::gui::sTextOnOffIdentifier);
    const bool action = flag (button, afw::gui::sActionButtonIdentifier);

    auto text = button.getButtonText();
    if (textOnOff)
    {
        // The state's own text replaces the button text, and "On" or "Off" stands in when that
        // text is empty.
        text = on ? afw::gui::getButtonTextOn (&button) : afw::gui::getButtonTextOff (&button);
        if (text.isEmpty())
            text = on ? "On" : "Off";
    }

    // A plain toggle that is off gets no border, only its text. The border is grey for a state and
    // orange for an action button.
    if (on || textOnOff || action || flag (button, afw::gui::sBordersIdentifier))
    {
        g.setColour (action ? colors::sidebarOrange : colors::greyLinesButtons);
        // Heights below 30 use the smaller corner radius.
        g.drawRoundedRectangle ((float)area.getX() + 1.0f, (float)area.getY() + 1.0f,
                                (float)juce::jmax (0, area.getWidth() - 2), (float)juce::jmax (0, area.getHeight() - 2),
                                area.getHeight() < 30 ? 14.0f : 20.0f, 1.0f);
    }

    // A toggle that spells out its state is orange in both states, because its text already tells
    // them apart. A disabled toggle is not orange, whatever its state.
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
    // Written as a negated test so that a scale that is not a number is replaced too.
    if (!(scale > 0.0f))
        scale = 1.0f;
    const auto bounds = button.getLocalBounds();
    const auto imageBounds = image->getBounds();
    const auto transform = juce::AffineTransform::scale (scale).translated (
        (float)(bounds.getX() + bounds.getWidth() / 2 - imageBounds.getX() - imageBounds.getWidth() / 2),
        (float)(bounds.getY() + bounds.getHeight() / 2 - imageBounds.getY() - imageBounds.getHeight() / 2));

    // An opaque overlay would cover every pixel of the image, so the image itself is skipped.
    if (!overlayColour.isOpaque())
    {
        g.setOpacity (imageOpacity);
        g.drawImageTransformed (*image, transform, false);
    }
    // The last argument makes JUCE use the image only as an alpha mask filled with the overlay
    // colour. A half-transparent overlay therefore tints the image drawn above, and a transparent
    // one needs no second pass.
    if (!overlayColour.isTransparent())
    {
        g.setColour (overlayColour);
        g.drawImageTransformed (*image, transform, true);
    }
}

void DoraviriLookAndFeel::drawMeterComponent (MeterComponent& meter, juce::Graphics& g, float value)
{
    auto area = meter.getLocalBounds();
    // The meter's value of 0 to 1 maps linearly to -72 to 0 dB, so 0.5 reads -36. The value 0
    // lands exactly on -72, which the label shows as "-inf".
    const float dB = juce::NormalisableRange<float> (-72.0f, 0.0f).convertFrom0to1 (value);
    // The title needs both flags. The other branch takes off the same 11 pixels, so the bar keeps
    // its length when the label appears or disappears.
    if (flag (meter, afw::gui::sTitleIdentifier) && flag (meter, afw::gui::sHoveredIdentifier))
        drawComponentTitleExternal (g, &meter, area, dB == -72.0f ? juce::String ("-inf") : juce::String (dB) + "dB",
                                    true);
    else
        area.setHeight (area.getHeight() - juce::jmin (11, area.getHeight()));

    const juce::Rectangle<int> bar (area.getX() + (area.getWidth() - 2) / 2, area.getY(), 2,
                                    juce::jmax (0, area.getHeight() - 2));
    g.setColour (colors::mainControl.withAlpha (0.2f));
    g.fillRoundedRectangle (bar.toFloat(), 4.0f);

    // The fill grows upwards: withTop moves only the upper edge and keeps the bottom. With a bar
    // 60 high and a value of 0.25 the fill starts 45 below the bar's top. The value must lie
    // within 0 to 1, or the fill leaves the bar.
    const int top = bar.getY() + (int)((1.0f - value) * (float)bar.getHeight());
    g.setColour (colors::mainControl);
    g.fillRoundedRectangle (bar.withTop (top).toFloat(), 4.0f);
}

//======================================================================================================================
// Sliders and meters

namespace
{
// A modulation meter stores its value as (x + 1) / 2, so the modulated proportion is 2 (value - 1/2).
float modulatedProportion (const juce::Component& component)
{
    // A stored 0.5 gives 0, 0.75 gives 0.5 and 1 gives 1. A value that is missing or still 0 gives
    // -1, so the result can lie below the range and a caller that cannot take that has to clamp
    // it.
    return 2.0f *
           ((float)(double)component.getProperties().getWithDefault (afw::gui::sMeterValueIdentifier, 0.0) - 0.5f);
}

bool isActive (const juce::Component& component)
{
    // Unlike the other marks this one defaults to true, so a slider looks active until its owner
    // says otherwise.
    return component.getProperties().getWithDefault (afw::gui::sActiveIdentifier, true);
}

bool isTwoValue (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical;
}

juce::Colour thumbShadowColour()
{
    static const juce::Colour colour (0x338a0836);
    return colour;
}

void strokeLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness,
                 juce::PathStrokeType::JointStyle joints, juce::PathStrokeType::EndCapStyle caps)
{
    juce::Path line;
    line.startNewSubPath (from);
    line.lineTo (to);
    g.strokePath (line, juce::PathStrokeType (thickness, joints, caps));
}

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float thickness)
{
    juce::Path arc;
    // JUCE measures these angles in radians clockwise from twelve o'clock. The last argument
    // starts a new sub-path, without which the arc would be joined to an earlier point.
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The track of a linear slider runs along its middle, from its start (left or bottom) to its end.
std::pair<juce::Point<float>, juce::Point<float>> trackEnds (juce::Rectangle<float> area, bool horizontal)
{
    if (horizontal)
        return { { area.getX(), area.getCentreY() }, { area.getRight(), area.getCentreY() } };
    return { { area.getCentreX(), area.getBottom() }, { area.getCentreX(), area.getY() } };
}

// The range line and the two thumbs of a two-value slider. The cross-axis position is half the size counted from
// 0, which lines the thumbs up with the trim slider's frame after its title and inset.
void drawRangeThumbs (juce::Graphics& g, float lower, float upper, float width, float height, bool horizontal)
{
    const auto a = horizontal ? juce::Point<float> (lower, height / 2.0f) : juce::Point<float> (width / 2.0f, lower);
    const auto b = horizontal ? juce::Point<float> (upper, height / 2.0f) : juce::Point<float> (width / 2.0f, upper);
    g.setColour (colors::otherOrange);
    strokeLine (g, a, b, 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    // The thumbs come after the range line, so their white fill hides its ends. The upper thumb is
    // drawn last and lies on top when the two values meet.
    for (const auto centre : { a, b })
    {
        const auto thumb = juce::Rectangle<float> (12.0f, 12.0f).withCentre (centre);
        g.setColour (colors::white);
        g.fillEllipse (thumb);
        g.setColour (colors::mainControl);
        g.drawEllipse (thumb, 2.0f);
    }
}

// A drawable of the icon table, centred into a box that is centred in a column at the right of area.
void drawRightIcon (juce::Graphics& g, const juce::Drawable* icon, juce::Rectangle<float> area, float iconWidth,
                    float iconHeight)
{
    if (icon == nullptr)
        return;
    // The area is taken by value, so cutting the column off does not change the caller's
    // rectangle.
    const auto column = area.removeFromRight (juce::jmin (iconWidth, area.getWidth()));
    icon->drawWithin (g, juce::Rectangle<float> (iconWidth, iconHeight).withCentre (column.getCentre()),
                      juce::RectanglePlacement::centred, 1.0f);
}
} // namespace

// Insets the track so that a thumb at either end stays inside the component. A range thumb reaches
// 7 pixels from its centre, stroke included, and gets 8; a macro thumb reaches 11 and gets 12. A
// two-value slider 100 wide gets a track from 8 to 92, and one narrower than 16 gets a width of
// zero.
juce::Slider::SliderLayout DoraviriLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    auto bounds = slider.getLocalBounds();
    if (isTwoValue (slider.getSliderStyle()))
        bounds = bounds.withX (bounds.getX() + 8).withWidth (juce::jmax (bounds.getWidth(), 16) - 16);
    else if (flag (slider, sHexagonSliderIdentifier))
        bounds = bounds.withX (bounds.getX() + 12).withWidth (juce::jmax (bounds.getWidth(), 24) - 24);
    layout.sliderBounds = bounds;
    return layout;
}

void DoraviriLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                            juce::Slider& slider)
{
    if (isTwoValue (style))
    {
        juce::Rectangle<int> area (x, y, width, height);
        if (flag (slider, afw::gui::sDisplayNameIdentifier))
        {
            drawComponentTitleExternal (g, &slider, area, {}, false);
            area = framedInset (area);
        }
        // The title and the inset are handled before the choice, so both variants receive the same
        // reduced area and must keep the same signature for the member pointer.
        const auto draw = flag (slider, sCrossoverIdentifier) ? &DoraviriLookAndFeel::drawCrossoverSlider
                                                              : &DoraviriLookAndFeel::drawTrimSlider;
        (this->*draw) (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), sliderPos, minSliderPos,
                       maxSliderPos, style, slider);
        return;
    }
    if (flag (slider, afw::gui::sDisplayNameIdentifier))
    {
        juce::Rectangle<int> area (x, y, width, height);
        drawComponentTitleExternal (g, &slider, area, {}, false);
    }
    drawLinearSliderInternal (g, x, y, width, height, sliderPos, slider);
}

void DoraviriLookAndFeel::drawLinearSliderInternal (juce::Graphics& g, int x, int y, int width, int height,
                                                    float sliderPos, juce::Slider& slider)
{
    const bool horizontal = slider.isHorizontal();
    const bool macro = flag (slider, sHexagonSliderIdentifier);
    const bool active = isActive (slider);
    const juce::Rectangle<float> area ((float)x, (float)y, (float)width, (float)height);

    // Only macro sliders have a track here, and their owner can switch it off. The result is kept
    // because the shadow's opacity below depends on it too.
    const bool track = macro && !flag (slider, afw::gui::sShouldNotDisplayTrackIdentifier);
    if (track)
    {
        const auto [start, end] = trackEnds (area, horizontal);
        g.setColour (colors::greyLinesColor.withAlpha (0.15f));
        strokeLine (g, start, end, 1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square);
    }

    // The slider position is already a pixel coordinate along the track, so only the cross-axis
    // coordinate has to be worked out.
    const auto centre = horizontal ? juce::Point<float> (sliderPos, area.getCentreY())
                                   : juce::Point<float> (area.getCentreX(), sliderPos);
    const auto thumb = juce::Rectangle<float> (20.0f, 20.0f).withCentre (centre);

    // An inactive slider gets no shadow, and its ring below is a faint black instead of orange.
    if (active)
    {
        // The hexagon turns macro slider i by (i - 2) pi / 3; the opposite turn here keeps its shadow falling down
        // on screen.
        const auto index = slider.getComponentID().getIntValue();
        // The image has to start out cleared. Its 20 pixel circle leaves 20 on each side, enough
        // for the blur radius of 14 plus the offset of 4.
        juce::Image shadow (juce::Image::ARGB, 60, 60, true);
        {
            // This context draws into the image and ends with the inner scope, before the image is
            // used.
            juce::Graphics sg (shadow);
            // Slider 2 gets no turn, slider 0 gets 120 degrees and slider 5 gets -180, around the
            // middle of the image.
            sg.addTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::twoPi / 3.0f -
                                                                  (float)index * juce::MathConstants<float>::pi / 3.0f,
                                                              30.0f, 30.0f));
            juce::Path circle;
            circle.addEllipse (20.0f, 20.0f, 20.0f, 20.0f);
            renderDropShadow (sg, circle, thumbShadowColour(), 14, { 0, 4 });
        }
        // The shadow's opacity follows what was drawn before it: the track's alpha, else the title's enabled alpha,
        // else the slider's own (full for a macro slider, 0.4 for any other that is disabled).
        const auto enabled = slider.isEnabled();
        const auto opacity = track                                             ? 0.15f
                             : flag (slider, afw::gui::sDisplayNameIdentifier) ? (enabled ? 1.0f : 0.3f)
                             : macro || enabled                                ? 1.0f
                                                                               : 0.4f;
        g.setOpacity (opacity);
        // The image's middle, (30, 30), is placed on the thumb's centre, rounded to whole pixels.
        g.drawImageAt (shadow, juce::roundToInt (centre.x) - 30, juce::roundToInt (centre.y) - 30);
    }

    // The fill comes from the slider itself, so an axis's channel thumb is opaque while its idle
    // thumb, at 0.8 alpha, lets some of what lies beneath show through.
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillEllipse (thumb);
    g.setColour (active ? colors::sidebarOrange : juce::Colours::black.withAlpha (0.1f));
    g.drawEllipse (thumb, 2.0f);
}

void DoraviriLookAndFeel::drawCrossoverSlider (juce::Graphics& g, int x, int y, int width, int height, float,
                                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                               juce::Slider& slider)
{
    const bool horizontal = slider.isHorizontal();
    const juce::Rectangle<float> area ((float)x, (float)y, (float)width, (float)height);
    const auto [start, end] = trackEnds (area, horizontal);
    g.setColour (colors::mainControl.withAlpha (0.2f));
    strokeLine (g, start, end, 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // A modulated band edge shows where modulation puts it rather than where it is set.
    float positions[] = { minSliderPos, maxSliderPos };
    // The child order carries meaning: the first child overrides the lower position and the second
    // the upper one, and only if it is marked as a modulation meter. Other children, or none,
    // leave the set position. With an area from 8 and 200 wide, a stored 0.75 is proportion 0.5
    // and lands at 108.
    for (int i = 0; i < 2; ++i)
        if (auto* child = slider.getChildComponent (i);
            child != nullptr && flag (*child, afw::gui::sModMeterIdentifier))
            positions[i] = area.getX() + area.getWidth() * modulatedProportion (*child);

    drawRangeThumbs (g, positions[0], positions[1], area.getWidth(), area.getHeight(), horizontal);
}

void DoraviriLookAndFeel::drawTrimSlider (juce::Graphics& g, int x, int y, int width, int height, float,
                                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                          juce::Slider& slider)
{
    const bool horizontal = slider.isHorizontal();
    const juce::Rectangle<float> area ((float)x, (float)y, (float)width, (float)height);
    const auto [start, end] = trackEnds (area, horizontal);
    g.setColour (colors::greyLinesButtons);
    // On a horizontal slider the two shifted ends span a frame 8 pixels high, from 5 above the
    // middle line to 3 below it.
    g.drawRoundedRectangle (
        juce::Rectangle<float> (start + juce::Point<float> (0.0f, -5.0f), end + juce::Point<float> (0.0f, 3.0f)), 4.0f,
        1.0f);
    drawRangeThumbs (g, minSliderPos, maxSliderPos, area.getWidth(), area.getHeight(), horizontal);
}

void DoraviriLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                            juce::Slider& slider)
{
    // Either text flag selects the text look; that variant then checks which of the two it was.
    // All remaining rotary sliders are drawn as knobs.
    const auto draw =
        flag (slider, afw::gui::sTextRotarySliderIdentifier) || flag (slider, sModulationTextRotarySliderIdentifier)
            ? &DoraviriLookAndFeel::drawTextRotarySlider
            : &DoraviriLookAndFeel::drawHMainRotarySlider;
    (this->*draw) (g, x, y, width, height, sliderPosProportional, rotaryStartAngle, rotaryEndAngle, slider);
}

void DoraviriLookAndFeel::drawHMainRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                 float sliderPosProportional, float rotaryStartAngle,
                                                 float rotaryEndAngle, juce::Slider& slider)
{
    const bool modulated = flag (slider, afw::gui::sModMeterIdentifier);
    // Clamped: before its first reading a meter holds 0, which would turn the arc backwards past the start.
    const auto position = juce::jlimit (0.0f, 1.0f, modulated ? modulatedProportion (slider) : sliderPosProportional);

    juce::Rectangle<int> area (x, y, width, juce::jmax (0, height - 4));
    const bool large = flag (slider, sLargeIdentifier);
    // A small knob always has its title, while a large one shows it only when marked as hovered.
    if (!large || flag (slider, afw::gui::sHoveredIdentifier))
    {
        // While the pointer is over the knob or dragging it, the value takes the place of the
        // name. The empty string at other times makes the title helper fall back to the
        // component's name.
        const auto title =
            slider.isMouseOverOrDragging (true) ? slider.getTextFromValue (slider.getValue()) : juce::String();
        drawComponentTitleExternal (g, &slider, area, title, false);
    }

    const auto size = large ? 56.0f : 36.0f;
    // Centres the knob horizontally at the top of the area without resizing it, so its size does
    // not depend on the slider's bounds.
    const auto knob = juce::RectanglePlacement (juce::RectanglePlacement::xMid | juce::RectanglePlacement::yTop |
                                                juce::RectanglePlacement::doNotResize)
                          .appliedTo (juce::Rectangle<float> (size, size), area.toFloat());
    const auto centre = knob.getCentre();
    // Pulls the arc in by half of its 2 pixel stroke, so the stroke's outer edge touches the
    // knob's box: 56 gives a radius of 27, and 36 gives 17.
    const auto radius = size / 2.0f - juce::jmin (size / 4.0f, 2.0f) / 2.0f;

    const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto fill = slider.isEnabled() ? slider.findColour (juce::Slider::rotarySliderFillColourId)
                                         : colors::mainControl.withAlpha (0.5f);
    const auto span = rotaryEndAngle - rotaryStartAngle;

    if (modulated)
    {
        // The thin inner arc marks the range that modulation covers, 4 pixels inside the value
        // arc. Its ends are proportions of the knob's sweep. A slider marked as a modulation meter
        // must have both set, because a missing one reads as -1 and would start a whole sweep
        // before the knob's start.
        g.setColour (colors::mainControl.withAlpha (0.4f));
        strokeArc (g, centre, (float)(int)(radius - 4.0f),
                   rotaryStartAngle + (float)number (slider, afw::gui::sMinIdentifier) * span,
                   rotaryStartAngle + (float)number (slider, afw::gui::sMaxIdentifier) * span, 2.0f);
    }

    g.setColour (outline);
    strokeArc (g, centre, radius, rotaryStartAngle, rotaryEndAngle, 1.0f);

    // With a start of 1.25 pi and an end of 2.75 pi, a position of 0.5 gives 2 pi, which points
    // straight up.
    const auto valueAngle = rotaryStartAngle + span * position;
    // withAlpha replaces the alpha, so this offset shadow is equally faint for enabled and
    // disabled knobs. It is drawn first so that the value arc lies over it.
    g.setColour (fill.withAlpha (0.1f));
    strokeArc (g, centre + juce::Point<float> (-1.5f, 2.0f), radius, rotaryStartAngle, valueAngle, 2.0f);
    g.setColour (fill);
    strokeArc (g, centre, radius, rotaryStartAngle, valueAngle, 2.0f);
}

void DoraviriLookAndFeel::drawTextRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float, float,
                                                float, juce::Slider& slider)
{
    const auto valueText = slider.getTextFromValue (slider.getValue());
    juce::Rectangle<int> area (x, y, width, height);

    // Without this flag the slider came here through the modulation flag. That look is bare text,
    // and the arrows and the thin box appear only while the pointer is over it or dragging.
    if (!flag (slider, afw::gui::sTextRotarySliderIdentifier))
    {
        g.setColour (colors::sidebarAccent);
        g.setFont (getLabelsFont());
        g.drawText (valueText, area, juce::Justification::centred, false);
        if (slider.isMouseOverOrDragging (false))
        {
            drawRightIcon (g, holder->get (Icon::modulationFieldArrows), area.toFloat().reduced (3.0f), 7.0f, 11.0f);
            g.setColour (juce::Colours::black.withAlpha (0.1f));
            g.drawRect (area, 1);
        }
        return;
    }

    if (flag (slider, afw::gui::sDisplayNameIdentifier))
        drawComponentTitleExternal (g, &slider, area, {}, false);
    // The inset applies with or without a title, so the pill has the same margins in both cases.
    area = framedInset (area);
    g.setColour (colors::greyLinesButtons);
    g.drawRoundedRectangle (area.toFloat(), 20.0f, 1.0f);
    g.setColour (slider.isEnabled() ? colors::sidebarOrange : colors::mainControl.withAlpha (0.3f));
    g.setFont (getLabelsMButtonsFont());
    g.drawText (valueText, area, juce::Justification::centred, false);
    if (slider.isMouseOverOrDragging (false))
        drawRightIcon (g, holder->get (Icon::numericFieldArrows), area.toFloat().reduced (11.5f), 8.0f, 11.47f);
}

//======================================================================================================================
// Menus, combo boxes, text editors, tooltips and frames

namespace
{
juce::Colour tooltipFill()
{
    static const juce::Colour colour (0xe5fffaf9);
    return colour;
}

juce::Font tooltipTitleFont()
{
    static const juce::Font font = getInterBoldItalic().withPointHeight (14.0f);
    return font;
}

juce::Font tooltipBodyFont (float height)
{
    return getInterMedium().withPointHeight (height).withExtraKerningFactor (0.02f);
}

// A tip is a title line, "\r\n", then the body; a tip without the separator is all title.
juce::String tipTitle (const juce::String& tip)
{
    // When the separator is missing this returns the whole tip, while the matching call in tipBody
    // returns an empty string.
    return tip.upToFirstOccurrenceOf ("\r\n", false, false);
}

juce::String tipBody (const juce::String& tip)
{
    // Only the first separator is removed; later ones stay in the body as line breaks.
    return tip.fromFirstOccurrenceOf ("\r\n", false, false);
}

// Shared by measuring and drawing, which pass different font heights, so that alignment, spacing
// and colour stay the same in both.
juce::AttributedString tipBodyText (const juce::String& tip, float height)
{
    juce::AttributedString text;
    text.append (tipBody (tip), tooltipBodyFont (height), colors::mainControl);
    text.setJustification (juce::Justification::centredLeft);
    text.setLineSpacing (0.0f);
    return text;
}
} // namespace

// Left empty on purpose of appearance: whatever lies behind the editor shows through, and only the
// outline below frames it.
void DoraviriLookAndFeel::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor&) {}

void DoraviriLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (colors::greyLinesButtons);
    g.drawRoundedRectangle (0.0f, 0.0f, (float)width, (float)height, 2.0f, 1.0f);
}

void DoraviriLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (juce::Colours::white);
    // Nothing is painted outside the rounded corners, which goes with the transparent menu
    // background in the colour table.
    g.fillRoundedRectangle (0.0f, 0.0f, (float)width, (float)height, 12.0f);
}

void DoraviriLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                              const juce::PopupMenu::Options&)
{
    drawPopupMenuBackground (g, width, height);
}

void DoraviriLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                             bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                             const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    g.setFont (getLabelsMButtonsFont());
    // Highlighted and ticked items look the same: orange text, with no tick mark or filled row.
    // The text starts 22 pixels in, or at the right edge of a narrower item.
    g.setColour (isHighlighted || isTicked ? colors::sidebarOrange : colors::mainControl);
    g.drawText (text, area.withTrimmedLeft (juce::jmin (22, area.getWidth())), juce::Justification::centredLeft, false);
}

void DoraviriLookAndFeel::getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator,
                                                                int standardMenuItemHeight, int& idealWidth,
                                                                int& idealHeight,
                                                                const juce::PopupMenu::Options& options)
{
    // The drawing surface's segment menu has two fixed-size items.
    if (text == "Mouse On" || text == "Mouse Off")
    {
        idealWidth = 160;
        idealHeight = 40;
        return;
    }
    juce::LookAndFeel_V2::getIdealPopupMenuItemSizeWithOptions (text, isSeparator, standardMenuItemHeight, idealWidth,
                                                                idealHeight, options);
}

int DoraviriLookAndFeel::getPopupMenuBorderSize()
{
    // Without a border the items reach the edges of the rounded background.
    return 0;
}

void DoraviriLookAndFeel::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    // A combo box without a displayed name gets no frame or arrow from here; only its label shows.
    if (!flag (box, afw::gui::sDisplayNameIdentifier))
        return;
    auto area = box.getLocalBounds();
    drawComponentTitleExternal (g, &box, area, {}, false);
    area = framedInset (area);
    g.setColour (colors::greyLinesButtons);
    g.drawRoundedRectangle (area.toFloat(), 20.0f, 1.0f);

    const auto right = (float)area.getRight(), top = (float)area.getY();
    juce::Path chevron;
    // A chevron pointing down, 12 wide and 6 high, placed from the frame's top right corner. In a
    // 120 x 60 box the frame ends at x = 119 and starts at y = 1, so the points are (103, 17),
    // (97, 23) and (91, 17).
    chevron.startNewSubPath (right - 16.0f, top + 16.0f);
    chevron.lineTo (right - 22.0f, top + 22.0f);
    chevron.lineTo (right - 28.0f, top + 16.0f);
    g.setColour (colors::mainControl);
    g.strokePath (chevron, juce::PathStrokeType (2.0f));
}

void DoraviriLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setName (box.getName());
    if (!flag (box, afw::gui::sDisplayNameIdentifier))
    {
        // With no frame or title to avoid, the label can take the whole box and keeps its own font
        // and colour.
        label.setBounds (box.getLocalBounds());
        return;
    }
    label.setColour (juce::Label::textColourId, colors::sidebarOrange);
    label.setFont (getLabelsMButtonsFont());
    label.setJustificationType (juce::Justification::centred);
    // The 31 pixels at the right keep the text clear of the chevron, whose left tip is 29 from the
    // box's edge. The 22 at the bottom cover the title strip and the frame's lower margin; a box
    // shorter than that gets a label of zero height.
    label.setBounds (0, 0, juce::jmax (0, box.getWidth() - 31), box.getHeight() < 22 ? 0 : box.getHeight() - 22);
}

juce::Rectangle<int> DoraviriLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                            juce::Rectangle<int> parentArea)
{
    // The height counts the body's lines at the size of a roomier layout than the one it is drawn in.
    juce::TextLayout layout;
    layout.createLayout (tipBodyText (tipText, 16.0f), 320.0f);
    // A body of two lines gives 138 + 36 = 174.
    const auto height = juce::jmax (0, 138 + 18 * layout.getNumLines());

    // In order of preference: right of the point and centred on it, left of it, then above and to
    // the right. The first one that lies wholly inside the parent is taken.
    const juce::Rectangle<int> candidates[] = {
        { screenPos.x, screenPos.y - height / 2, tooltipWidth, height },
        { screenPos.x - tooltipWidth, screenPos.y - height / 2, tooltipWidth, height },
        { screenPos.x, screenPos.y - height, tooltipWidth, height },
    };
    for (const auto& candidate : candidates)
        if (parentArea.contains (candidate))
            return candidate;

    // No candidate fits, so the tip is put left of the point and pushed back inside. The inner
    // jmax keeps the upper limit from dropping below the lower one, which jlimit requires, when
    // the parent is narrower than the tip.
    const auto x =
        juce::jlimit (parentArea.getX(), juce::jmax (parentArea.getX(), parentArea.getRight() - tooltipWidth),
                      screenPos.x - tooltipWidth);
    const auto y =
        juce::jlimit (parentArea.getY(), juce::jmax (parentArea.getY(), parentArea.getBottom() - height), screenPos.y);
    // A tip larger than its parent is cut down to the parent's size.
    return { x, y, juce::jmin (tooltipWidth, parentArea.getWidth()), juce::jmin (height, parentArea.getHeight()) };
}

void DoraviriLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto margin = (float)tooltipShadowMargin;
    // The bubble is smaller than the window by the shadow margin on each side, because a shadow
    // that reached past the window would be clipped.
    const juce::Rectangle<float> bubble (margin, margin, (float)juce::jmax (0, width - 2 * tooltipShadowMargin),
                                         (float)juce::jmax (0, height - 2 * tooltipShadowMargin));
    juce::Path shape;
    shape.addRoundedRectangle (bubble, 4.0f);
    const juce::Colour shadow (142, 33, 0);
    // Both shadows go down before the bubble: a wide, soft one and a tight one close to the edge.
    renderDropShadow (g, shape, shadow.withAlpha (0.08f), 25, { 0, 9 });
    renderDropShadow (g, shape, shadow.withAlpha (0.04f), 4, { 0, 4 });

    g.setColour (juce::Colours::white);
    g.drawRoundedRectangle (bubble, 4.0f, 1.0f);
    g.setColour (tooltipFill());
    g.fillRoundedRectangle (bubble, 4.0f);
    // A radial gradient over the same shape, clear in the middle and 80 % white at the distance of
    // the corners, which lightens the bubble towards its edges.
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, bubble.getCentre(),
                                             juce::Colours::white.withAlpha (0.8f), bubble.getTopLeft(), true));
    g.fillRoundedRectangle (bubble, 4.0f);

    const auto inset = tooltipShadowMargin + tooltipTextInset;
    const auto innerWidth = juce::jmax (0, width - 2 * inset), innerHeight = juce::jmax (0, height - 2 * inset);
    // Title, gap and body each take at most what is left, so no height turns negative. An inner
    // height of 20 gives a title of 16, a gap of 4 and no body.
    const auto titleHeight = juce::jmin (innerHeight, 16);
    g.setColour (colors::mainControl);
    g.setFont (tooltipTitleFont());
    // A title that is too long is squeezed or shortened to stay on its single line.
    g.drawFittedText (tipTitle (text), { inset, inset, innerWidth, titleHeight }, juce::Justification::centredLeft, 1);

    const auto gap = juce::jmin (innerHeight - titleHeight, 12);
    const auto bodyHeight = innerHeight - titleHeight - gap;
    juce::TextLayout body;
    body.createLayout (tipBodyText (text, 14.0f), (float)innerWidth, (float)bodyHeight);
    body.draw (g, juce::Rectangle<int> (inset, inset + titleHeight + gap, innerWidth, bodyHeight).toFloat());
}

void DoraviriLookAndFeel::drawResizableFrame (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border)
{
    // With no border there is nothing to drag, so neither the frame nor the handles are drawn.
    if (border.getTop() == 0 && border.getLeft() == 0 && border.getBottom() == 0 && border.getRight() == 0)
        return;
    // The frame below is inset by 10 on each side, so anything under 20 would give it a negative
    // size.
    w = juce::jmax (w, 20);
    h = juce::jmax (h, 20);

    juce::Path frame, dashed;
    frame.addRectangle (10.0f, 10.0f, (float)(w - 20), (float)(h - 20));
    const float dashes[] = { 5.0f, 5.0f };
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, frame, dashes, 2);
    g.setColour (juce::Colours::black);
    g.strokePath (dashed, juce::PathStrokeType (1.0f));

    // Each 8 pixel handle is centred on a corner of the dashed frame: 6 + 4 is 10, and w - 14 + 4
    // is w - 10. The white fill covers the dashes beneath it.
    for (const auto corner : { juce::Point<int> (6, 6), juce::Point<int> (w - 14, 6), juce::Point<int> (6, h - 14),
                               juce::Point<int> (w - 14, h - 14) })
    {
        const juce::Rectangle<int> handle (corner.x, corner.y, 8, 8);
        g.setColour (colors::white);
        g.fillRect (handle);
        g.setColour (juce::Colours::black);
        g.drawRect (handle, 1);
    }
}
