// Every button and toggle style of the look-and-feel in each of its states.
#include "SnapshotView.h"

#include "afw_gui/ButtonText.h"
#include "afw_gui/ComponentProperties.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DoraviriLookAndFeel.h"
#include "editor/lookandfeel/EditorProperties.h"

namespace
{
// Plain icons for the drawable styles, so the view shows which icon each state picks whatever the icon table holds.
enum DemoIcon
{
    // The values are positions in the holder's drawables, from 0 for ringIcon to 6 for rightIcon.
    // The styles below store them as properties, so addDemoIcons must add its drawables in exactly
    // this order.
    ringIcon,
    dotIcon,
    hoverIcon,
    onHoverIcon,
    disabledIcon,
    leftIcon,
    rightIcon
};

// Replaces whatever the holder was built with, so that an icon's number and its place in the list
// agree.
void addDemoIcons (DrawableHolder& holder)
{
    // The circle spans 1 to 15 and its 1.5 wide stroke adds 0.75 on either side, so it covers 0.25
    // to 15.75 and fits a 16 by 16 box. A transparent fill leaves just the ring.
    const auto circle = [] (juce::Colour stroke, juce::Colour fill)
    {
        auto drawable = std::make_unique<juce::DrawablePath>();
        juce::Path path;
        path.addEllipse (1.0f, 1.0f, 14.0f, 14.0f);
        drawable->setPath (path);
        drawable->setFill (fill);
        drawable->setStrokeFill (stroke);
        drawable->setStrokeType (juce::PathStrokeType (1.5f));
        // The lambda gives up ownership here, and the drawable's lifetime passes to the holder's
        // list.
        return drawable.release();
    };
    // The two triangles mirror each other about x = 8, with the tip at 3 or at 13. No stroke is
    // set, so the fill alone shows.
    const auto triangle = [] (bool pointsLeft)
    {
        auto drawable = std::make_unique<juce::DrawablePath>();
        juce::Path path;
        if (pointsLeft)
            path.addTriangle (13.0f, 2.0f, 13.0f, 14.0f, 3.0f, 8.0f);
        else
            path.addTriangle (3.0f, 2.0f, 3.0f, 14.0f, 13.0f, 8.0f);
        drawable->setPath (path);
        drawable->setFill (colors::mainControl);
        return drawable.release();
    };
    // Without this, the demo icons would land behind existing entries and their enum values would
    // point at the wrong drawables.
    holder.drawables.clear();
    holder.drawables.add (circle (colors::mainControl, juce::Colours::transparentBlack));
    holder.drawables.add (circle (colors::sidebarOrange, colors::sidebarOrange));
    holder.drawables.add (circle (colors::sidebarOrange, juce::Colours::transparentBlack));
    holder.drawables.add (circle (colors::sidebarOrange, colors::sidebarOrange.withAlpha (0.5f)));
    holder.drawables.add (circle (colors::mainControl.withAlpha (0.3f), juce::Colours::transparentBlack));
    holder.drawables.add (triangle (true));
    holder.drawables.add (triangle (false));
}

// One column of the matrix of styles and states. The toggle and enabled flags are set on the
// button itself, while highlighted and down go straight to the drawing call, because no mouse is
// there to cause them.
struct State
{
    const char* name;
    bool on, enabled, highlighted, down;
};

// The flags stand in the order on, enabled, highlighted, down. A pressed button is highlighted
// too, since the mouse is over it while it is held; the disabled states have neither flag.
const State rest{ "off", false, true, false, false };
const State hovered{ "off, hover", false, true, true, false };
const State pressed{ "off, pressed", false, true, true, true };
const State on{ "on", true, true, false, false };
const State onHovered{ "on, hover", true, true, true, false };
const State disabledOff{ "disabled, off", false, false, false, false };
const State disabledOn{ "disabled, on", true, false, false, false };

// Calls the look-and-feel's drawing method directly instead of painting the component, which is
// what lets hover and press be chosen freely.
juce::Image drawToggle (DoraviriLookAndFeel& lookAndFeel, juce::ToggleButton& button, const State& state, float scale)
{
    // Both properties are set on every call, so a button drawn in several states in a row carries
    // nothing over from the previous one.
    button.setToggleState (state.on, juce::dontSendNotification);
    button.setEnabled (state.enabled);
    // The image is measured in pixels: a button 81 wide at scale 1.25 gives 101.25, rounded to
    // 101.
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float)button.getWidth() * scale),
                       juce::roundToInt ((float)button.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (colors::white);
    // From here on the look-and-feel draws in the button's own unscaled coordinates.
    g.addTransform (juce::AffineTransform::scale (scale));
    lookAndFeel.drawToggleButton (g, button, state.highlighted, state.down);
    return image;
}

juce::Image renderButtons (const SnapshotOptions& options)
{
    // The look-and-feel keeps to this holder by pointer, so the holder is declared first and
    // destroyed last.
    DrawableHolder holder;
    addDemoIcons (holder);
    DoraviriLookAndFeel lookAndFeel (&holder);
    juce::Array<std::pair<juce::String, juce::Image>> cells;

    // One row of the matrix: the button's text and size, the properties that select the drawing
    // style, and the states worth showing for it.
    struct Style
    {
        juce::String name, text;
        int width, height;
        std::vector<std::pair<juce::Identifier, juce::var>> properties;
        std::vector<State> states;
    };
    const std::vector<State> allStates{ rest, hovered, pressed, on, onHovered, disabledOff, disabledOn };
    const std::vector<State> onOff{ rest, on, disabledOff, disabledOn };
    // The name is more than a caption: the part before the comma becomes the button's name, and
    // the starts "dual, texts" and "dual, named" select the on and off texts below. Renaming a row
    // can therefore change its picture.
    const Style styles[] = {
        { "drawable",
          "",
          30,
          30,
          { { sDrawableDefaultIdentifier, ringIcon },
            { sDrawableOnIdentifier, dotIcon },
            { sDrawableHoverIdentifier, hoverIcon },
            { sDrawableOnHoverIdentifier, onHoverIcon },
            { sDrawableDisabledIdentifier, disabledIcon } },
          allStates },
        { "drawable 10x10 box",
          "",
          30,
          30,
          { { sDrawableDefaultIdentifier, ringIcon },
            { sDrawableOnIdentifier, dotIcon },
            { afw::gui::sFloatWidthIdentifier, 10 },
            { afw::gui::sFloatHeightIdentifier, 10 } },
          { rest, on } },
        { "title",
          "Distortion",
          140,
          24,
          { { afw::gui::sTitleIdentifier, true } },
          { rest, hovered, on, onHovered, disabledOn } },
        { "sliding", "Panel", 60, 64, { { afw::gui::sSlidingToggleIdentifier, true } }, allStates },
        { "dual, texts", "", 81, 28, { { afw::gui::sDualToggleIdentifier, true } }, onOff },
        { "dual, named",
          "",
          81,
          48,
          { { afw::gui::sDualToggleIdentifier, true }, { afw::gui::sDisplayNameIdentifier, true } },
          onOff },
        { "dual, icons",
          "",
          61,
          28,
          { { afw::gui::sDualToggleIdentifier, true },
            { sDrawableLeftDefaultIdentifier, leftIcon },
            { sDrawableRightDefaultIdentifier, rightIcon } },
          onOff },
        { "preset window", "Save as default", 140, 24, { { sPresetWindowToggleIdentifier, true } }, onOff },
        { "plain", "Filter", 90, 29, {}, onOff },
        { "plain, borders", "Filter", 90, 29, { { afw::gui::sBordersIdentifier, true } }, onOff },
        { "plain, action", "Filter", 90, 29, { { afw::gui::sActionButtonIdentifier, true } }, onOff },
        { "plain, on/off", "", 90, 29, { { afw::gui::sTextOnOffIdentifier, true } }, onOff },
        { "plain, 40 high", "Filter", 90, 40, { { afw::gui::sBordersIdentifier, true } }, { rest, on } },
        { "plain, named", "Filter", 90, 50, { { afw::gui::sDisplayNameIdentifier, true } }, { rest, on } },
    };
    for (const auto& style : styles)
    {
        // A new button for each style, so that no property of one style reaches the next.
        juce::ToggleButton button (style.text);
        // The constructor has used the text as the name as well. This replaces the name alone, so
        // "plain, named" is called "plain" and still reads "Filter".
        button.setName (style.name.upToFirstOccurrenceOf (",", false, false));
        button.setSize (style.width, style.height);
        if (style.name.startsWith ("dual, texts") || style.name.startsWith ("dual, named"))
            afw::gui::setButtonTextOnAndOff (&button, "Post", "Pre");
        // The properties must be in place before the first draw, as they decide what the
        // look-and-feel paints.
        for (const auto& [property, value] : style.properties)
            button.getProperties().set (property, value);
        // The caption joins both names, as in "drawable: off, hover".
        for (const auto& state : style.states)
            cells.add ({ style.name + ": " + state.name, drawToggle (lookAndFeel, button, state, options.scale) });
    }

    for (const auto* text : { "6", "Reset" })
    {
        juce::TextButton button (text);
        // Compared as a juce::String because two char pointers would compare by address. "6" gets
        // a 20 by 20 button and "Reset" one 70 wide.
        button.setSize (juce::String (text) == "6" ? 20 : 70, 20);
        button.setLookAndFeel (&lookAndFeel);
        cells.add ({ juce::String ("text button \"") + text + "\"",
                     SnapshotView::paintComponent (button, options.scale, colors::white) });
        // Detached while both objects are alive, so the look-and-feel has no user left when it is
        // destroyed.
        button.setLookAndFeel (nullptr);
    }
    return SnapshotView::makeSheet (cells, 7, options.scale);
}

// Built during static initialisation, which passes the view's name and drawing function to
// SnapshotView without a call from elsewhere in this code.
const SnapshotView buttonsView ("buttons", renderButtons);
} // namespace
