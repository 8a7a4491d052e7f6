/*
 * Carries a choice between a parameter and a combo box, with the showing flag telling the two
 * directions apart.
 */
#include "afw_gui/ComboBoxAttachment.h"

namespace afw::gui
{
ComboBoxAttachment::ComboBoxAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                                        juce::ComboBox& boxToUse)
    : box (boxToUse)
    , attachment (*state.getParameter (parameterID), [this] (float v) { show (v); })
{
    attachment.sendInitialUpdate();
    box.addListener (this);
}

ComboBoxAttachment::~ComboBoxAttachment()
{
    box.removeListener (this);
}

void ComboBoxAttachment::show (float plainValue)
{
    const juce::ScopedValueSetter<bool> scope (showing, true);
    // The notification must be synchronous: a later one would arrive after showing is reset and be
    // written back to the host.
    box.setSelectedId (juce::roundToInt (plainValue) + 1, juce::sendNotificationSync);
}

void ComboBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    const auto id = box.getSelectedId();
    // ID 0 means that nothing is selected, which has no choice index.
    if (!showing && id > 0)
        attachment.setValueAsCompleteGesture ((float)(id - 1));
}
} // namespace afw::gui
