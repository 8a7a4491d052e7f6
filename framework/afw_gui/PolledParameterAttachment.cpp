/*
 * Carries parameter changes to a control through one stored value and a pending flag, which both
 * the listener callback and the timer drain in showPending(). Writes go the other way, through the
 * gesture methods, and raise a per-thread counter while the host is notified.
 */
#include "afw_gui/PolledParameterAttachment.h"

namespace afw::gui
{
namespace
{
thread_local int controlWrites = 0;
}

PolledParameterAttachment::PolledParameterAttachment (juce::RangedAudioParameter& parameterToUse,
                                                      std::function<void (float)> showToUse)
    : parameter (parameterToUse)
    , show (std::move (showToUse))
{
    parameter.addListener (this);
    startTimerHz (pollingHz);
}

PolledParameterAttachment::~PolledParameterAttachment()
{
    // Both sources of callbacks are cut off before the members they use are destroyed.
    stopTimer();
    parameter.removeListener (this);
}

void PolledParameterAttachment::sendInitialUpdate()
{
    parameterValueChanged (parameter.getParameterIndex(), parameter.getValue());
}

void PolledParameterAttachment::parameterValueChanged (int, float normalisedValue)
{
    // The value goes in before the flag, so whoever sees the flag reads this value or a newer one.
    lastNormalised.store (normalisedValue);
    pending.store (true);

    if (juce::MessageManager::existsAndIsCurrentThread())
        showPending();
}

void PolledParameterAttachment::timerCallback()
{
    showPending();
}

void PolledParameterAttachment::showPending()
{
    // The exchange claims the update once. Changes to 0.2, 0.5 and 0.7 between two polls give a
    // single show, of 0.7.
    if (pending.exchange (false) && show)
        show (parameter.convertFrom0to1 (lastNormalised.load()));
}

void PolledParameterAttachment::beginGesture()
{
    parameter.beginChangeGesture();
}

void PolledParameterAttachment::setValueAsPartOfGesture (float plainValue)
{
    const auto normalised = parameter.convertTo0to1 (plainValue);
    if (parameter.getValue() == normalised)
        return;
    // A count instead of a flag keeps nested writes marked until the outermost one returns.
    const juce::ScopedValueSetter<int> writing (controlWrites, controlWrites + 1);
    parameter.setValueNotifyingHost (normalised);
}

bool PolledParameterAttachment::isControlWriting() noexcept
{
    return controlWrites > 0;
}

void PolledParameterAttachment::endGesture()
{
    parameter.endChangeGesture();
}

void PolledParameterAttachment::setValueAsCompleteGesture (float plainValue)
{
    beginGesture();
    setValueAsPartOfGesture (plainValue);
    endGesture();
}
} // namespace afw::gui
