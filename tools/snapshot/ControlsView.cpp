// The look-and-feel's sliders, fields, combo box, popup menu, tooltip, frame and multi-button, as the editor draws
// them.
#include "SnapshotView.h"

#include "afw_gui/ComponentProperties.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DoraviriLookAndFeel.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "editor/lookandfeel/MultiButton.h"

namespace
{
// Puts the look-and-feel on for one picture and takes it off again. The component falls back to
// the default afterwards, whatever it had before.
juce::Image paintWith (juce::Component& component, DoraviriLookAndFeel& lookAndFeel, float scale)
{
    component.setLookAndFeel (&lookAndFeel);
    auto image = SnapshotView::paintComponent (component, scale, colors::white);
    component.setLookAndFeel (nullptr);
    return image;
}

// Anything drawn straight through the look-and-feel into a picture of the given design size.
template<typename Draw>
juce::Image drawn (int width, int height, float scale, Draw&& draw)
{
    // The image has the scaled pixel size, while the transform below lets the callback work in
    // design units: 180 by 130 at scale 2 gives 360 by 260 pixels.
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float)width * scale),
                       juce::roundToInt ((float)height * scale), true);
    juce::Graphics g (image);
    g.fillAll (colors::white);
    g.addTransform (juce::AffineTransform::scale (scale));
    // Called once, before this function returns, so the callback may safely capture the caller's
    // locals by reference.
    draw (g);
    return image;
}

juce::Image renderControls (const SnapshotOptions& options)
{
    const auto scale = options.scale;
    // Declared before the look-and-feel that points to it, and so destroyed after it.
    DrawableHolder holder;
    DoraviriLookAndFeel lookAndFeel (&holder);
    juce::Array<std::pair<juce::String, juce::Image>> cells;

    // Draws one rotary slider and adds it to the cells. The slider lives just for this call; what
    // stays is the picture.
    const auto knob = [&] (const juce::String& label, bool large, bool modulated, int width, int height)
    {
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider.setName (label);
        slider.setRange (0.0, 1.0);
        // The value is set after the range, because a slider limits its value to the range it has
        // at that moment.
        slider.setValue (0.65, juce::dontSendNotification);
        slider.getProperties().set (sLargeIdentifier, large);
        // The large knob is shown as hovered as well, so this one picture covers both properties.
        slider.getProperties().set (afw::gui::sHoveredIdentifier, large);
        // The modulation runs from 0.25 to 0.75 with the meter at 0.8, so the knob's value of 0.65
        // lies within it and all four positions can be told apart.
        if (modulated)
        {
            slider.getProperties().set (afw::gui::sModMeterIdentifier, true);
            slider.getProperties().set (afw::gui::sMeterValueIdentifier, 0.8);
            slider.getProperties().set (afw::gui::sMinIdentifier, 0.25);
            slider.getProperties().set (afw::gui::sMaxIdentifier, 0.75);
        }
        slider.setSize (width, height);
        cells.add ({ label, paintWith (slider, lookAndFeel, scale) });
    };
    knob ("Knob", false, false, 60, 60);
    knob ("Mod knob", false, true, 60, 60);
    knob ("Large", true, false, 80, 80);

    // Draws a slider as a text field. The property passed as kind selects the field style, and a
    // named field is 50 high instead of 24 to make room for its name.
    const auto field = [&] (const juce::String& label, const juce::Identifier& kind, bool named)
    {
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider.setName (label);
        // The step of 0.1 makes 42.5 a legal value and gives the slider's text one decimal.
        slider.setRange (0.0, 100.0, 0.1);
        slider.setValue (42.5, juce::dontSendNotification);
        slider.getProperties().set (kind, true);
        slider.getProperties().set (afw::gui::sDisplayNameIdentifier, named);
        slider.setSize (90, named ? 50 : 24);
        cells.add ({ label, paintWith (slider, lookAndFeel, scale) });
    };
    field ("Field", afw::gui::sTextRotarySliderIdentifier, true);
    field ("Mod field", sModulationTextRotarySliderIdentifier, false);

    // Draws a horizontal slider with one or two thumbs, as its style says. The index becomes the
    // component ID, and an empty kind leaves the slider unmarked.
    const auto linear =
        [&] (const juce::String& label, juce::Slider::SliderStyle style, const juce::Identifier& kind, int index)
    {
        juce::Slider slider (style, juce::Slider::NoTextBox);
        slider.setName (label);
        slider.setComponentID (juce::String (index));
        slider.setRange (0.0, 1.0);
        // A two-value slider keeps a minimum and a maximum, here 0.25 and 0.7, where the others
        // have the single value 0.6.
        if (slider.isTwoValue())
        {
            slider.setMinAndMaxValues (0.25, 0.7, juce::dontSendNotification);
            // True for "Trim", whose kind is empty, and false for "Crossover", so of the two only
            // the trim slider is asked to show its name.
            slider.getProperties().set (afw::gui::sDisplayNameIdentifier, kind != sCrossoverIdentifier);
        }
        else
        {
            slider.setValue (0.6, juce::dontSendNotification);
        }
        // An empty Identifier is not a usable property name, so the plain styles skip this.
        if (kind.isValid())
            slider.getProperties().set (kind, true);
        slider.setSize (160, 44);
        cells.add ({ label, paintWith (slider, lookAndFeel, scale) });
    };
    linear ("Macro slider", juce::Slider::LinearHorizontal, sHexagonSliderIdentifier, 2);
    linear ("Linear slider", juce::Slider::LinearHorizontal, {}, 0);
    linear ("Crossover", juce::Slider::TwoValueHorizontal, sCrossoverIdentifier, 0);
    linear ("Trim", juce::Slider::TwoValueHorizontal, {}, 0);

    juce::ComboBox combo ("Rate");
    combo.getProperties().set (afw::gui::sDisplayNameIdentifier, true);
    // The item IDs count up from 1, as 0 means no selection in a combo box. ID 2 below is
    // therefore "1/8".
    combo.addItemList ({ "1/4", "1/8", "1/16" }, 1);
    combo.setSelectedId (2, juce::dontSendNotification);
    combo.setLookAndFeel (&lookAndFeel);
    combo.setSize (120, 60);
    cells.add ({ "Combo box", paintWith (combo, lookAndFeel, scale) });

    // A real popup menu opens its own window, so the background and the items are drawn here by
    // direct calls to the look-and-feel.
    cells.add ({ "Popup menu", drawn (180, 130, scale,
                                      [&] (juce::Graphics& g)
                                      {
                                          // Covers the white that drawn() has laid down, so the
                                          // menu is seen against grey.
                                          g.fillAll (colors::lightGrey);
                                          lookAndFeel.drawPopupMenuBackground (g, 180, 130);
                                          const char* items[] = { "Mouse On", "Mouse Off", "Straight" };
                                          // The items are 40 high and start at y = 5, 45 and 85.
                                          // The last ends at 125, leaving the same 5 units below
                                          // as above in the height of 130. The first is ticked,
                                          // the second highlighted, and all are active.
                                          for (int i = 0; i < 3; ++i)
                                              lookAndFeel.drawPopupMenuItem (g, { 0, 5 + 40 * i, 160, 40 }, false, true,
                                                                             i == 1, i == 0, false, items[i], {},
                                                                             nullptr, nullptr);
                                      }) });

    const juce::String tip = "Safety Limiter\r\nClick to turn on the safety limiter to heavily compress any peaks "
                             "above 0dB.";
    // The look-and-feel works out the size for this text, and the picture takes just that width
    // and height. The position in the result is not used.
    const auto tipBounds = lookAndFeel.getTooltipBounds (tip, { 0, 500 }, { 0, 0, 1000, 1000 });
    cells.add ({ "Tooltip", drawn (tipBounds.getWidth(), tipBounds.getHeight(), scale,
                                   [&] (juce::Graphics& g) {
                                       lookAndFeel.drawTooltip (g, tip, tipBounds.getWidth(), tipBounds.getHeight());
                                   }) });

    cells.add ({ "Resizable frame", drawn (120, 80, scale,
                                           [&] (juce::Graphics& g) {
                                               // The border is 1 unit wide on all four sides.
                                               lookAndFeel.drawResizableFrame (g, 120, 80, juce::BorderSize<int> (1));
                                           }) });

    // The path page's drawing tools: icon toggles in a radio group, the second one on.
    MultiButton modes;
    modes.setName ("Drawing tools");
    modes.setSize (202, 60);
    // This array owns the buttons. Being declared after the multi-button, it is destroyed first,
    // and each button then leaves its parent while that parent still exists.
    juce::OwnedArray<juce::ToggleButton> buttons;
    // Each tool has three icons, which setIcons assigns to its button as one set.
    const std::pair<const char*, IconStates> tools[] = {
        { "Magnet", { Icon::magnetConstant, Icon::magnetConstantOrange, Icon::magnetConstantFaintOrange } },
        { "Select", { Icon::moveTool, Icon::moveToolOrange, Icon::moveToolFaintOrange } },
        { "Add", { Icon::addPointTool, Icon::addPointToolOrange, Icon::addPointToolFaintOrange } },
        { "Delete", { Icon::removePointTool, Icon::removePointToolOrange, Icon::removePointToolFaintOrange } },
        { "Circle", { Icon::scaleTool, Icon::scaleToolOrange, Icon::scaleToolFaintOrange } },
    };
    for (const auto& [text, icons] : tools)
    {
        auto* button = buttons.add (new juce::ToggleButton (text));
        setIcons (*button, icons);
        // Buttons with the same non-zero group ID under one parent exclude each other, so at most
        // one tool is on.
        button->setRadioGroupId (1);
        modes.addButton (button);
    }
    // Index 1 is "Select". It is switched on after all the buttons have been added, when the group
    // is complete.
    buttons[1]->setToggleState (true, juce::dontSendNotification);
    cells.add ({ "Multi-button", paintWith (modes, lookAndFeel, scale) });

    return SnapshotView::makeSheet (cells, 4, scale);
}

// The function's address is stored at start-up; the drawing happens when the view is asked for,
// with the scale in its options.
const SnapshotView controlsView ("controls", renderControls);
} // namespace
