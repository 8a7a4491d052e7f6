#include "afw_gui/MeterManager.h"

MeterManager::MeterManager (const DataSource& sourceToUse, juce::NormalisableRange<float> rangeToUse,
                            bool convertToDecibels)
    : inDecibels (convertToDecibels)
    , rangeIsUnit (rangeToUse.start == 0.0f && rangeToUse.end == 1.0f && rangeToUse.skew == 1.0f)
    , source (sourceToUse)
    , range (rangeToUse)
{
    startTimerHz (24);
}

MeterManager::~MeterManager() = default;

void MeterManager::timerCallback()
{
    const float level = source.level.load();
    float v = level;
    if (inDecibels)
        v = level > 0.0f ? juce::jmax (20.0f * std::log10 (level), -100.0f) : -100.0f;

    value = rangeIsUnit ? v : range.convertTo0to1 (range.snapToLegalValue (v));
    refresh();
}
