/*
 * Stacks an axis's channel slider and idle-value slider in the same bounds and swaps which one is
 * visible. The component lets mouse clicks pass through, so its handlers run on events handed in
 * from outside. In select mode a press inside the wedge brings the idle slider forward and is
 * passed on in that slider's coordinates; drags follow the same way, and the release brings the
 * channel slider back.
 */
#include "SolvaneSlider.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/EditorProperties.h"

SolvaneSlider::SolvaneSlider (IdleValueSlider& idle, juce::Slider& channel, int axisIndex)
    : idleValueSlider (idle)
    , index (axisIndex)
    , channelSlider (channel)
{
    const auto id = juce::String (axisIndex);

    idleValueSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    idleValueSlider.setAlwaysOnTop (true);
    // The look and feel tests this mark to inset the slider by 12 pixels at each end and to draw
    // the axis track.
    idleValueSlider.getProperties().set (sHexagonSliderIdentifier, true);
    // The look and feel reads the axis number back from this ID to turn the thumb's shadow.
    idleValueSlider.setComponentID (id);
    idleValueSlider.setColour (juce::Slider::backgroundColourId, colors::lightGrey.withAlpha (0.8f));
    // While the user sets the idle value the axis shows it too.
    idleValueSlider.onValueChange = [this]
    {
        // Async notification tells the channel slider's listeners later, not from inside this
        // callback.
        if (selectMode)
            channelSlider.setValue (idleValueSlider.getValue(), juce::sendNotificationAsync);
    };

    channelSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    channelSlider.setRange (0.0, 1.0);
    channelSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    channelSlider.getProperties().set (sHexagonSliderIdentifier, true);
    channelSlider.setComponentID (id);
    channelSlider.setColour (juce::Slider::backgroundColourId, colors::white);

    addAndMakeVisible (channelSlider);
    addAndMakeVisible (idleValueSlider);
    // Must follow addAndMakeVisible, which would show the slider again.
    idleValueSlider.setVisible (false);
    setInterceptsMouseClicks (false, false);
}

SolvaneSlider::~SolvaneSlider()
{
    // The callback captures this, and the slider outlives this object.
    idleValueSlider.onValueChange = nullptr;
}

void SolvaneSlider::updateMode (bool isSelectMode)
{
    selectMode = isSelectMode;
    idleValueSlider.setVisible (false);
}

bool SolvaneSlider::comesFromOwnSliders (const juce::MouseEvent& event) const
{
    return event.eventComponent == &idleValueSlider || event.eventComponent == &channelSlider;
}

void SolvaneSlider::showIdleValueSlider (bool shouldShow)
{
    idleValueSlider.setVisible (shouldShow);
    channelSlider.setVisible (!shouldShow);
}

void SolvaneSlider::mouseDown (const juce::MouseEvent& event)
{
    if (!selectMode)
    {
        idleValueSlider.setVisible (false);
        return;
    }
    if (comesFromOwnSliders (event))
        return;

    const auto converted = event.getEventRelativeTo (&idleValueSlider);
    if (idleValueSliderHitTest (converted.getPosition().toFloat()))
    {
        showIdleValueSlider (true);
        idleValueSliderPressed = true;
        idleValueSlider.mouseDown (converted);
    }
    else
    {
        idleValueSlider.setVisible (false);
    }
}

void SolvaneSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (!selectMode || comesFromOwnSliders (event))
        return;

    const auto converted = event.getEventRelativeTo (&idleValueSlider);
    // Tests where the press began, so a drag that leaves the wedge keeps moving the value.
    if (idleValueSliderHitTest (converted.getMouseDownPosition().toFloat()))
    {
        showIdleValueSlider (true);
        idleValueSlider.mouseDrag (converted);
    }
}

void SolvaneSlider::mouseUp (const juce::MouseEvent& event)
{
    if (comesFromOwnSliders (event))
        return;

    const auto converted = event.getEventRelativeTo (&idleValueSlider);
    if (idleValueSliderPressed || (selectMode && idleValueSliderHitTest (converted.getPosition().toFloat())))
        idleValueSlider.mouseUp (converted);
    idleValueSliderPressed = false;
    showIdleValueSlider (false);
}

void SolvaneSlider::resized()
{
    const auto bounds = getLocalBounds();
    idleValueSlider.setBounds (bounds);
    channelSlider.setBounds (bounds);

    const auto h = (float)bounds.getHeight();
    lowerTriangle.clear();
    // At height 40 the two triangles leave only y = 20 free at x = 0, y from 10 to 30 at x = 100,
    // and the full height from x = 200.
    lowerTriangle.addTriangle (0.0f, h, triangleLength, h, 0.0f, h / 2.0f);
    upperTriangle.clear();
    upperTriangle.addTriangle (0.0f, 0.0f, triangleLength, 0.0f, 0.0f, h / 2.0f);
}

bool SolvaneSlider::idleValueSliderHitTest (juce::Point<float> point) const
{
    return getLocalBounds().toFloat().contains (point) && !lowerTriangle.contains (point) &&
           !upperTriangle.contains (point);
}
