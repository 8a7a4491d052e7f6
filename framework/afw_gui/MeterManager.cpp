/*
 * Each timer tick loads the source's level, converts it and calls refresh().
 */
#include "afw_gui/MeterManager.h"

namespace
{
bool isUnit (const juce::NormalisableRange<float>& range)
{
    return range.start == 0.0f && range.end == 1.0f && range.skew == 1.0f;
}
} // namespace

MeterManager::MeterManager (const DataSource& sourceToUse, juce::NormalisableRange<float> rangeToUse, bool decibels)
    : inDecibels (decibels)
    , rangeIsUnit (isUnit (rangeToUse))
    , source (sourceToUse)
    , range (rangeToUse)
{
    startTimerHz (pollingHz);
}

MeterManager::~MeterManager() = default;

void MeterManager::timerCallback()
{
    const auto level = source.level.load();
    auto v = level;
    // A level of 0.5 gives about -6.02 dB; zero has no finite logarithm, so it takes the floor of
    // -100.
    if (inDecibels)
        v = level > 0.0f ? juce::jmax (20.0f * std::log10 (level), -100.0f) : -100.0f;

    // Snapping first brings the value inside the range, as convertTo0to1 expects.
    value = rangeIsUnit ? v : range.convertTo0to1 (range.snapToLegalValue (v));
    refresh();
}
