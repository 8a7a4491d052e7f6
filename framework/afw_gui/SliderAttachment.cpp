/*
 * Ties a slider to a host parameter in both directions. The constructor gives the slider the
 * parameter's texts, range and default, brings in the current value, and only then starts
 * listening. Values from the attachment arrive in show, which moves the slider with the showing
 * flag raised; slider edits arrive in the listener callbacks, which write to the attachment and
 * use the dragging flag to tell a step of an open gesture from a complete one.
 */
#include "afw_gui/SliderAttachment.h"

namespace afw::gui
{
namespace
{
juce::RangedAudioParameter& parameterOf (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* parameter = state.getParameter (id);
    jassert (parameter != nullptr); // owners check the ID first
    return *parameter;
}

// The slider moves along the parameter's own mapping (skew, steps, custom conversions) over its current ends.
juce::NormalisableRange<double> sliderRangeFor (const juce::NormalisableRange<float>& parameterRange)
{
    // Captures a copy of the range, so the conversions stay valid after parameterRange is gone;
    // the ends are arguments because the range passes its current ones at each call.
    const auto withEnds = [parameterRange] (double start, double end)
    {
        auto r = parameterRange;
        r.start = (float)start;
        r.end = (float)end;
        return r;
    };

    juce::NormalisableRange<double> range (
        parameterRange.start, parameterRange.end,
        [withEnds] (double start, double end, double proportion)
        { return (double)withEnds (start, end).convertFrom0to1 ((float)proportion); },
        [withEnds] (double start, double end, double value)
        { return (double)withEnds (start, end).convertTo0to1 ((float)value); },
        [withEnds] (double start, double end, double value)
        { return (double)withEnds (start, end).snapToLegalValue ((float)value); });
    range.interval = parameterRange.interval;
    range.skew = parameterRange.skew;
    range.symmetricSkew = parameterRange.symmetricSkew;
    return range;
}
} // namespace

SliderAttachment::SliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                                    juce::Slider& sliderToUse)
    : slider (sliderToUse)
    , attachment (parameterOf (state, parameterID), [this] (float v) { show (v); })
{
    auto& parameter = attachment.parameter;
    slider.textFromValueFunction = [&parameter] (double value)
    { return parameter.getText (parameter.convertTo0to1 ((float)value), 0); };
    slider.valueFromTextFunction = [&parameter] (const juce::String& text)
    { return (double)parameter.convertFrom0to1 (parameter.getValueForText (text)); };
    slider.setNormalisableRange (sliderRangeFor (parameter.getNormalisableRange()));
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));

    attachment.sendInitialUpdate();
    // setValue leaves the text alone when the value does not change, so the text is rebuilt here
    // with the function set above.
    slider.updateText();
    slider.addListener (this);
}

SliderAttachment::~SliderAttachment()
{
    slider.removeListener (this);
    // An attachment destroyed in mid-drag closes its gesture, so the host is not left with a begin
    // that has no end.
    if (dragging)
        attachment.endGesture();
}

void SliderAttachment::show (float plainValue)
{
    // The synchronous notification runs sliderValueChanged before setValue returns, while showing
    // is still true. An asynchronous one would arrive after the flag had dropped and be written
    // back as an edit.
    const juce::ScopedValueSetter<bool> scope (showing, true);
    slider.setValue (plainValue, juce::sendNotificationSync);
}

void SliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (showing)
        return;

    const auto value = (float)slider.getValue();
    if (dragging)
        attachment.setValueAsPartOfGesture (value);
    else
        attachment.setValueAsCompleteGesture (value);
}

void SliderAttachment::sliderDragStarted (juce::Slider*)
{
    dragging = true;
    attachment.beginGesture();
}

void SliderAttachment::sliderDragEnded (juce::Slider*)
{
    dragging = false;
    attachment.endGesture();
}
} // namespace afw::gui
