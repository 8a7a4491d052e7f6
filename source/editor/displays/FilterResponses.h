#pragma once

#include "afw_dsp/LadderFilter.h"
#include "afw_dsp/SVF.h"
#include "editor/displays/FilterVisualiser.h"

#include <functional>
#include <vector>

class EngineLink;

// The response providers of the two filter displays. Each reads the filters' published settings (consistent copies,
// never a record the audio thread is writing) and keeps a scratch of its own for the sum.
class FilterResponses
{
public:
    using LadderInfo = afw::dsp::LadderFilter<float>::FilterInfo;
    using PeakInfo = afw::dsp::SVF<float>::FilterInfo;

    // "LP/HP Filters": the hi-cut and the low-cut ladder in cascade (their decibels added); a ladder that is off
    // adds 0 dB.
    static FilterVisualiser::ResponseProvider ladders (std::function<LadderInfo()> hiCut,
                                                       std::function<LadderInfo()> lowCut);
    static FilterVisualiser::ResponseProvider ladders (const EngineLink& link);

    // "Peak Filter": the sum of every peak filter's response; flat at 0 dB with none.
    static FilterVisualiser::ResponseProvider peaks (std::function<std::vector<PeakInfo>()> infos);
    static FilterVisualiser::ResponseProvider peaks (const EngineLink& link);
};
