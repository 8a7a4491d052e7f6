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
    void drawAudioPanelToggle (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down);
    void drawDualToggle (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down);
    void drawPresetWindowToggle (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down);
    void drawNormalToggle (juce::Graphics& g, juce::ToggleButton& button);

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
