#pragma once

#include "afw_gui/PolledParameterAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace afw::gui
{
// A slider bound to a host parameter: the parameter's range (with its own conversions), texts and default; a drag
// is one gesture, any other edit (typed text, code) a complete gesture of its own; host changes move the slider
// without writing back. The slider must outlive the attachment.
class SliderAttachment : private juce::Slider::Listener
{
public:
    SliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::Slider& slider);
    ~SliderAttachment() override;

private:
    void show (float plainValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider& slider;
    PolledParameterAttachment attachment;
    bool showing = false;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE (SliderAttachment)
};
} // namespace afw::gui
