#pragma once

#include "afw_gui/MeterComponent.h"
#include "editor/lookandfeel/DrawableHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's one look-and-feel. Widgets are stock JUCE widgets; what they look like is chosen by the properties
// their owners put on them (afw_gui/ComponentProperties.h, EditorProperties.h), never by subclasses per style.
// Stateless beyond the colour table: the editor's components are also painted from the OpenGL render thread (under
// the message-manager lock), so nothing here may cache without a lock.
class DoraviriLookAndFeel : public juce::LookAndFeel_V4, public MeterComponent::LookAndFeelMethods
{
public:
    // The holder must outlive the look-and-feel.
    explicit DoraviriLookAndFeel (DrawableHolder* drawableHolder);
    ~DoraviriLookAndFeel() override;

    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void drawImageButton (juce::Graphics& g, juce::Image* image, int imageX, int imageY, int imageW, int imageH,
                          const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton& button) override;

    void drawMeterComponent (MeterComponent& meter, juce::Graphics& g, float value) override;

    // Draws a title strip (the title, or the component's name when the title is empty) at the bottom of the area
    // and removes it from the area.
    static void drawComponentTitleExternal (juce::Graphics& g, juce::Component* component, juce::Rectangle<int>& area,
                                            const juce::String& title, bool small);

    void drawTitleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down);
    // Where a title button of these bounds writes its title: right of the box that holds its hover ring.
    static juce::Rectangle<int> titleButtonTextArea (juce::Rectangle<int> bounds);
    // The heading font (at the given height when it is above 0), made just small enough for the title to fit the
    // width when it would not: a title is never cut.
    static juce::Font titleButtonFont (const juce::String& title, int width, float height = 0.0f);
    void drawAudioPanelToggle (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down);
    void drawDualToggle (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down);
    void drawPresetWindowToggle (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down);
    void drawNormalToggle (juce::Graphics& g, juce::ToggleButton& button);

    //==================================================================================================================
    // Sliders and meters
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    void drawLinearSliderInternal (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                   juce::Slider& slider);
    void drawCrossoverSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                              float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                              juce::Slider& slider);
    void drawTrimSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                         float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider);
    void drawHMainRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                                float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider);
    void drawTextRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider);

    //==================================================================================================================
    // Menus, combo boxes, text editors, tooltips and frames
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                             const juce::PopupMenu::Options& options) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                               int& idealWidth, int& idealHeight,
                                               const juce::PopupMenu::Options& options) override;
    int getPopupMenuBorderSize() override;
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;
    void drawResizableFrame (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border) override;

    // The tooltip window's size around the bubble: the bubble's shadow margin and the text's inset within it.
    static constexpr int tooltipWidth = 390;
    static constexpr int tooltipShadowMargin = 35;
    static constexpr int tooltipTextInset = 20;

protected:
    // mainControl is drawn at this alpha: full while the component is enabled, faint while it is not.
    static float enabledAlpha (const juce::Component& component);
    // What a framed control draws in, from the area left below its title strip.
    static juce::Rectangle<int> framedInset (juce::Rectangle<int> area);

    DrawableHolder* holder;

private:
    void drawDrawableToggle (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoraviriLookAndFeel)
};
