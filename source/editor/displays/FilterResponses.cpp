/*
 * Builds the callbacks that fill a response curve in decibels. Each fetches the current filter
 * settings on every call, so a change shows at the next refresh, and adds the filters' responses
 * point by point. They return true on every call, as there is no state in which they have nothing
 * to show.
 */
#include "editor/displays/FilterResponses.h"

#include "editor/shell/EngineLink.h"

FilterVisualiser::ResponseProvider FilterResponses::ladders (std::function<LadderInfo()> hiCut,
                                                             std::function<LadderInfo()> lowCut)
{
    // The scratch buffer lives in the closure, which is why the lambda is mutable; after the first
    // call, resizing to the same count allocates nothing.
    return [hiCut = std::move (hiCut), lowCut = std::move (lowCut),
            scratch = std::vector<float>()] (float* magnitudes, std::complex<float>* points, int count) mutable
    {
        const auto n = (size_t)juce::jmax (0, count);
        scratch.resize (n);
        afw::dsp::LadderFilter<float>::computeMagnitudeForLaplaceArray (magnitudes, points, n, hiCut());
        afw::dsp::LadderFilter<float>::computeMagnitudeForLaplaceArray (scratch.data(), points, n, lowCut());
        // Gains in series multiply, so decibels add: -3 dB and -1 dB give -4 dB.
        juce::FloatVectorOperations::add (magnitudes, scratch.data(), (int)n);
        return true;
    };
}

FilterVisualiser::ResponseProvider FilterResponses::ladders (const EngineLink& link)
{
    // The link is captured by reference and must outlive the provider.
    return ladders ([&link] { return link.getHiCutInfo(); }, [&link] { return link.getLowCutInfo(); });
}

FilterVisualiser::ResponseProvider FilterResponses::peaks (std::function<std::vector<PeakInfo>()> infos)
{
    return [infos = std::move (infos), scratch = std::vector<float>()] (float* magnitudes, std::complex<float>* points,
                                                                        int count) mutable
    {
        const auto n = (size_t)juce::jmax (0, count);
        scratch.resize (n);
        // The loop only adds, so the output has to start at 0 dB.
        std::fill (magnitudes, magnitudes + n, 0.0f);

        for (const auto& info : infos())
        {
            afw::dsp::SVF<float>::computeMagnitudeForLaplaceArray (scratch.data(), points, n, info);
            juce::FloatVectorOperations::add (magnitudes, scratch.data(), (int)n);
        }
        return true;
    };
}

FilterVisualiser::ResponseProvider FilterResponses::peaks (const EngineLink& link)
{
    return peaks ([&link] { return link.getPeakInfos(); });
}
