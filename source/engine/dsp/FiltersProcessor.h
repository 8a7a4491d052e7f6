#pragma once

#include "afw_dsp/FloatPair.h"
#include "afw_dsp/SVF.h"
#include "afw_dsp/SeqLock.h"
#include "afw_dsp/SimpleDryWet.h"
#include "afw_parameters/AfwPluginProcessor.h"
#include "afw_parameters/ProcessorParametersLite.h"
#include "engine/Config.h"

#include <array>
#include <cmath>
#include <type_traits>
#include <vector>

// A bank of seven bell filters in series whose centres fan out symmetrically around one
// frequency: resonant peaks (or notches) whose number, spread, gain and resonance move with
// their parameters, the outer (or inner) ones weakened by a contrast.
template<typename SampleType>
class FiltersProcessor
{
public:
    using Mirror = afw::parameters::ProcessorParametersLite<TorvelConfiguration::Peaks>;
    using Filter = afw::dsp::SVF<SampleType>;
    using FilterInfo = typename Filter::FilterInfo;

    static constexpr int numFilters = 7;

    // The state must belong to an afw::AfwPluginProcessor whose configuration is a
    // TorvelConfiguration.
    explicit FiltersProcessor (juce::AudioProcessorValueTreeState& state)
        : mirror (dynamic_cast<TorvelConfiguration&> (*processorOf (state).configuration).peaks, state, nullptr, {},
                  &processorOf (state).modulationManager)
    {
        for (size_t span = 1; span < contrastShapes.size(); ++span)
            for (size_t distance = 0; distance <= span; ++distance)
                contrastShapes[span][distance] = std::pow ((SampleType)distance / (SampleType)span, SampleType (0.7));
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        mirror.prepare (spec);
        sampleRate = spec.sampleRate;
        preparedChannels = spec.numChannels;

        while (filters.size() < numFilters)
            filters.add (new Filter());

        for (auto* filter : filters)
        {
            filter->prepare (spec);
            filter->setType (afw::dsp::SVFType::bell);
            filter->update();
        }

        cleared.fill (true);
        mixer.setRampTime (0.05f);
        mixer.prepare (spec);
        publish();
    }

    // Audio thread: filters the block in place.
    void process (const juce::dsp::ProcessContextReplacing<SampleType>& context)
    {
        using S = peaks::Sliders;
        const auto& block = context.getOutputBlock();
        const auto n = block.getNumSamples();
        const auto numChannels = juce::jmin (block.getNumChannels(), preparedChannels);

        if (n == 0 || numChannels == 0)
            return;

        auto& onSwitch = mirror.getSmoothParameterBuffer (peaks::peakOn);
        if (!onSwitch.isSmoothing() && onSwitch.smoothedValue.getTargetValue() == 0.0f)
            return;

        // A gain of exactly 0 dB that holds still makes every filter flat.
        auto& gainBuffer = mirror.getSmoothParameterBuffer (S::gain);
        auto* manager = mirror.modulationManager;
        const auto gainModulated = manager != nullptr && mirror.destinationRow != nullptr &&
                                   manager->isModulated ((*mirror.destinationRow)[S::gain]);
        if (!gainBuffer.isSmoothing() && !gainModulated && gainBuffer.smoothedValue.getTargetValue() == 0.0f)
            return;

        const auto frequency = mirror.getModulated (S::peakFreq, n, 0);
        const auto gain = mirror.getModulated (S::gain, n, 0);
        const auto q = mirror.getModulated (S::q, n, 0);
        const auto number = mirror.getModulated (S::number, n, 0);
        const auto spread = mirror.getModulated (S::spread, n, 0);
        const auto contrast = mirror.getModulated (S::contrast, n, 0);
        const auto fading = onSwitch.isSmoothing();
        const auto onRamp = onSwitch.fillBlock (n);

        // Fully on, the filtered block is the output as it is.
        if (fading)
            mixer.pushDrySamples (block);

        const auto adaptiveQ = mirror.booleanParameters[peaks::adaptiveQ]->get();
        const auto invertContrast = mirror.booleanParameters[peaks::invertContrast]->get();
        const auto nyquistLimit = (SampleType)(0.49 * sampleRate);

        juce::ScopedNoDenormals noDenormals;

        Tunings tunings;

        for (size_t start = 0; start < n; start += controlInterval)
        {
            const auto length = juce::jmin ((size_t)controlInterval, n - start);
            tunings =
                tune (frequency.getSample (0, (int)start), gain.getSample (0, (int)start),
                      spread.getSample (0, (int)start), q.getSample (0, (int)start), number.getSample (0, (int)start),
                      contrast.getSample (0, (int)start), adaptiveQ, invertContrast, nyquistLimit);
            std::array<typename Filter::BellCoefficients, numLanes> coefficients;
            makeCoefficients (tunings, coefficients);

            Span span;

            for (size_t k = 0; k < (size_t)numFilters; ++k)
            {
                // A filter at 0 dB passes its input exactly; it restarts from rest when it
                // comes back.
                if (tunings.gainDb[k] == SampleType (0))
                {
                    if (!cleared[k])
                        filters.getUnchecked ((int)k)->reset();
                    cleared[k] = true;
                    continue;
                }

                cleared[k] = false;
                span.filters[span.count] = filters.getUnchecked ((int)k);
                span.coefficients[span.count++] = coefficients[k];
            }

            // Channels in pairs: every sample runs through all filters of both channels at once.
            size_t channel = 0;
            for (; channel + 1 < numChannels; channel += 2)
                span.template run<2> (block, channel, start, length);
            for (; channel < numChannels; ++channel)
                span.template run<1> (block, channel, start, length);
        }

        // The filters' own records (for the display) take the last span's settings.
        for (int k = 0; k < numFilters; ++k)
            applyTuning (*filters.getUnchecked (k), tunings, (size_t)k);

        // A non-finite input would otherwise silence the bank for good.
        for (auto* filter : filters)
        {
            filter->snapToZero();
            for (size_t channel = 0; channel < numChannels; ++channel)
                if (const auto state = filter->getState ((int)channel); !std::isfinite (state[0] + state[1]))
                    filter->reset();
        }

        if (fading)
            mixer.mixWetSamples (block, onRamp);

        publish();
    }

    // Message thread: the filters' current settings, in filter order.
    std::vector<FilterInfo> getFilterInfos() const
    {
        const auto infos = published.load();
        return { infos.begin(), infos.end() };
    }

    // Any thread: the mirror re-reads every parameter (after a state or preset load).
    void forceUpdate() { mirror.forceUpdate(); }

private:
    static constexpr size_t controlInterval = 16;

    // The filters that are heard in one control span, run sample by sample through all of them and through up to two
    // channels at once: a filter's next sample waits only on its own states, so the filters and channels of one
    // sample overlap instead of each filter waiting on itself sample after sample.
    struct Span
    {
        std::array<Filter*, numFilters> filters{};
        std::array<typename Filter::BellCoefficients, numFilters> coefficients;
        size_t count = 0;

        template<size_t channels>
        void run (const juce::dsp::AudioBlock<SampleType>& block, size_t first, size_t start, size_t length) noexcept
        {
            const auto& c = coefficients;
            std::array<std::array<SampleType, channels>, numFilters> z1, z2;
            std::array<SampleType*, channels> x;

            for (size_t k = 0; k < count; ++k)
            {
                for (size_t ch = 0; ch < channels; ++ch)
                {
                    z1[k][ch] = filters[k]->state1 ((int)(first + ch));
                    z2[k][ch] = filters[k]->state2 ((int)(first + ch));
                }
            }

            for (size_t ch = 0; ch < channels; ++ch)
                x[ch] = block.getChannelPointer (first + ch) + start;

#if JUCE_USE_SSE_INTRINSICS
            // A stereo pair shares each instruction.
            if constexpr (channels == 2 && std::is_same_v<SampleType, float>)
            {
                std::array<afw::dsp::FloatPair, numFilters> pz1, pz2;
                for (size_t k = 0; k < count; ++k)
                {
                    pz1[k] = { z1[k][0], z1[k][1] };
                    pz2[k] = { z2[k][0], z2[k][1] };
                }

                for (size_t i = 0; i < length; ++i)
                {
                    afw::dsp::FloatPair y (x[0][i], x[1][i]);
                    for (size_t k = 0; k < count; ++k)
                        y = Filter::processBell (c[k], pz1[k], pz2[k], y);
                    x[0][i] = y.left();
                    x[1][i] = y.right();
                }

                for (size_t k = 0; k < count; ++k)
                {
                    z1[k] = { pz1[k].left(), pz1[k].right() };
                    z2[k] = { pz2[k].left(), pz2[k].right() };
                }
            }
            else
#endif
                for (size_t i = 0; i < length; ++i)
                    for (size_t k = 0; k < count; ++k)
                        for (size_t ch = 0; ch < channels; ++ch)
                            x[ch][i] = Filter::processBell (c[k], z1[k][ch], z2[k][ch], x[ch][i]);

            for (size_t k = 0; k < count; ++k)
                for (size_t ch = 0; ch < channels; ++ch)
                {
                    filters[k]->state1 ((int)(first + ch)) = z1[k][ch];
                    filters[k]->state2 ((int)(first + ch)) = z2[k][ch];
                }
        }
    };

    // The filters' settings for one span, one lane per filter: two registers of four, the last lane idle.
    static constexpr size_t numLanes = 8;

    struct Tunings
    {
        alignas (16) std::array<SampleType, numLanes> cutoff{};
        alignas (16) std::array<SampleType, numLanes> resonance{};
        alignas (16) std::array<SampleType, numLanes> gainDb{};
    };

    // The seven filters' settings for one set of parameter values: f in Hz, g in dB, the
    // others 0 to 1. Filter k sits on pair ceil (k / 2), below the centre for odd k.
    Tunings tune (SampleType f, SampleType g, SampleType s, SampleType q, SampleType n, SampleType c, bool adaptiveQ,
                  bool invertContrast, SampleType nyquistLimit) const noexcept
    {
        // (v / 3)^0.7 / 12 for pair v, below the centre for odd k: octaves per semitone of spread.
        static constexpr SampleType spreadOctaves[numLanes] = { SampleType (0),           SampleType (-0.038621922),
                                                                SampleType (0.038621922), SampleType (-0.062741497),
                                                                SampleType (0.062741497), SampleType (-1.0 / 12.0),
                                                                SampleType (1.0 / 12.0),  SampleType (0) };

        // Kept inside 0..1 so that no cast below sees a NaN or a huge value.
        n = n > SampleType (0) ? juce::jmin (n, SampleType (1)) : SampleType (0);

        const auto semitones = SampleType (36) * s + SampleType (5);
        const auto baseResonance = SampleType (15) * q + SampleType (2.5);
        const auto topPair = juce::jmax ((int)std::ceil (SampleType (3) * n), 1);
        const auto fraction = SampleType (3) * n - std::trunc (SampleType (3) * n);
        const auto span = (int)std::ceil (SampleType (2) * n) + 1;
        const auto contrastAmount = SampleType (0.8) * c;

        Tunings tunings;
        alignas (16) std::array<SampleType, numLanes> ratios;
        for (size_t k = 0; k < numLanes; ++k)
            ratios[k] = spreadOctaves[k] * semitones;
        exp2 (ratios);

        for (int k = 0; k < numFilters; ++k)
        {
            const auto v = (k + 1) / 2;
            const auto weight = n == SampleType (1) ? SampleType (1)
                                : v == topPair      ? fraction
                                : v > topPair       ? SampleType (0)
                                                    : SampleType (1);
            auto gainDb = weight * g;

            // (distance / span)^0.7 from the table: the heard filters sit within the span.
            if (gainDb != SampleType (0))
                gainDb *= SampleType (1) -
                          contrastShapes[(size_t)span][(size_t)juce::jlimit (0, span, invertContrast ? span - v : v)] *
                              contrastAmount;

            auto resonance = baseResonance;
            if (adaptiveQ)
            {
                const auto d = gainDb - SampleType (6);
                resonance += SampleType (0.021) * d * d + SampleType (0.24) * d;
            }

            const auto cutoff = juce::jlimit (SampleType (20), SampleType (22000), ratios[(size_t)k] * f);
            tunings.cutoff[(size_t)k] = juce::jmin (cutoff, nyquistLimit);
            tunings.resonance[(size_t)k] = resonance;
            tunings.gainDb[(size_t)k] = gainDb;
        }

        tunings.cutoff[numLanes - 1] = SampleType (1000);
        tunings.resonance[numLanes - 1] = SampleType (1);
        return tunings;
    }

    static void exp2 (std::array<SampleType, numLanes>& values) noexcept
    {
#if JUCE_USE_SSE_INTRINSICS
        if constexpr (std::is_same_v<SampleType, float>)
        {
            for (size_t i = 0; i < numLanes; i += 4)
                _mm_store_ps (values.data() + i, afw::dsp::sse::exp2 (_mm_load_ps (values.data() + i)));
            return;
        }
#endif
        for (auto& value : values)
            value = std::exp2 (value);
    }

    static void applyTuning (Filter& filter, const Tunings& tunings, size_t k) noexcept
    {
        filter.setResonance (tunings.resonance[k]);
        filter.setCutoffFrequency (tunings.cutoff[k]);
        filter.setGain (tunings.gainDb[k]);
        filter.update();
    }

    // Every lane's bell coefficients: four at a time where SSE allows, else through the filters' own update.
    void makeCoefficients (const Tunings& tunings,
                           std::array<typename Filter::BellCoefficients, numLanes>& coefficients) noexcept
    {
#if JUCE_USE_SSE_INTRINSICS
        if constexpr (std::is_same_v<SampleType, float>)
        {
            const auto inverseRate = (float)(1.0 / sampleRate);
            for (size_t i = 0; i < numLanes; i += 4)
                Filter::makeBellCoefficients (
                    _mm_load_ps (tunings.cutoff.data() + i), _mm_load_ps (tunings.resonance.data() + i),
                    _mm_load_ps (tunings.gainDb.data() + i), inverseRate, coefficients.data() + i);
            return;
        }
#endif
        for (int k = 0; k < numFilters; ++k)
        {
            auto& filter = *filters.getUnchecked (k);
            applyTuning (filter, tunings, (size_t)k);
            coefficients[(size_t)k] = filter.getBellCoefficients();
        }
    }

    static afw::AfwPluginProcessor& processorOf (juce::AudioProcessorValueTreeState& state)
    {
        return dynamic_cast<afw::AfwPluginProcessor&> (state.processor);
    }

    void publish() noexcept
    {
        std::array<FilterInfo, numFilters> infos;
        for (int k = 0; k < juce::jmin (numFilters, filters.size()); ++k)
            infos[(size_t)k] = filters.getUnchecked (k)->getFilterInfo();
        published.store (infos);
    }

    juce::OwnedArray<Filter> filters;
    Mirror mirror;
    afw::dsp::SimpleDryWet<SampleType> mixer;
    double sampleRate = 44100.0;
    size_t preparedChannels = 0;
    // Filters whose state is at rest while they stand at 0 dB and are skipped.
    std::array<bool, numFilters> cleared{};
    // (d / span)^0.7 for the contrast's spans 1 to 3 and distances d up to the span.
    std::array<std::array<SampleType, 4>, 4> contrastShapes{};
    afw::dsp::SeqLock<std::array<FilterInfo, numFilters>> published;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltersProcessor)
};
