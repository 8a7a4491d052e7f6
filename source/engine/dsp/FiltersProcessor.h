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
        // Every channel takes the same settings, read from the first channel of the modulated values: the mirror
        // writes that one alone.
        mirror.prepare ({ spec.sampleRate, spec.maximumBlockSize, 1 });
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
        void run (const juce::dsp::AudioBlock<SampleType>& block, size_t firstChannel, size_t start,
                  size_t length) noexcept
        {
            const auto& c = coefficients;
            std::array<std::array<SampleType, channels>, numFilters> z1, z2;
            std::array<SampleType*, channels> x;

            for (size_t k = 0; k < count; ++k)
            {
                for (size_t ch = 0; ch < channels; ++ch)
                {
                    z1[k][ch] = filters[k]->state1 ((int)(firstChannel + ch));
                    z2[k][ch] = filters[k]->state2 ((int)(firstChannel + ch));
                }
            }

            for (size_t ch = 0; ch < channels; ++ch)
                x[ch] = block.getChannelPointer (firstChannel + ch) + start;

#if JUCE_USE_SSE_INTRINSICS
            // A stereo pair runs through the filters two at a time, all four lanes of a register busy.
            if constexpr (channels == 2 && std::is_same_v<SampleType, float>)
            {
                alignas (16) float pairs[2 * controlInterval];
                afw::dsp::interleavePairs (x[0], x[1], pairs, length);

                // Two stages at once, the second a few samples behind the first on its output: each stage waits
                // on its own states, so the two overlap.
                size_t k = 0;
                for (; k + 3 < count; k += 4)
                {
                    PairStage first (c[k], c[k + 1], z1[k], z1[k + 1], z2[k], z2[k + 1]);
                    PairStage second (c[k + 2], c[k + 3], z1[k + 2], z1[k + 3], z2[k + 2], z2[k + 3]);
                    runChained (first, second, pairs, length);
                    first.giveBack (z1[k], z1[k + 1], z2[k], z2[k + 1]);
                    second.giveBack (z1[k + 2], z1[k + 3], z2[k + 2], z2[k + 3]);
                }
                if (count - k == 3)
                {
                    PairStage first (c[k], c[k + 1], z1[k], z1[k + 1], z2[k], z2[k + 1]);
                    SingleStage second (c[k + 2], z1[k + 2], z2[k + 2]);
                    runChained (first, second, pairs, length);
                    first.giveBack (z1[k], z1[k + 1], z2[k], z2[k + 1]);
                    second.giveBack (z1[k + 2], z2[k + 2]);
                }
                else if (count - k == 2)
                {
                    PairStage stage (c[k], c[k + 1], z1[k], z1[k + 1], z2[k], z2[k + 1]);
                    runAlone (stage, pairs, length);
                    stage.giveBack (z1[k], z1[k + 1], z2[k], z2[k + 1]);
                }
                else if (count - k == 1)
                {
                    SingleStage stage (c[k], z1[k], z2[k]);
                    runAlone (stage, pairs, length);
                    stage.giveBack (z1[k], z2[k]);
                }

                afw::dsp::deinterleavePairs (pairs, x[0], x[1], length);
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
                    filters[k]->state1 ((int)(firstChannel + ch)) = z1[k][ch];
                    filters[k]->state2 ((int)(firstChannel + ch)) = z2[k][ch];
                }
        }
    };

#if JUCE_USE_SSE_INTRINSICS
    using Pair = std::array<float, 2>;
    using Register = afw::dsp::FloatPair; // four lanes: two channels of one or two filters

    static __m128 loadPair (const float* pairs, size_t i) noexcept
    {
        return _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (pairs + 2 * i)));
    }

    // Lanes 0 and 1 of the first register, 2 and 3 of the second.
    static Register lowOfHighOf (Register low, Register high) noexcept
    {
        return Register (_mm_shuffle_ps (low.v, high.v, _MM_SHUFFLE (3, 2, 1, 0)));
    }

    // Two filters in series over a span of left/right pairs, in place: the second one sample behind the first, on
    // the first's output, so that the two share every instruction. The first sample reaches only the first filter
    // and the last only the second; the other filter's states are kept through those steps. Sample i's output is
    // written by step i + 1, the last one's by finish.
    struct PairStage
    {
        PairStage (const typename Filter::BellCoefficients& a, const typename Filter::BellCoefficients& b,
                   const Pair& z1a, const Pair& z1b, const Pair& z2a, const Pair& z2b) noexcept
            : g (both (a.g, b.g))
            , kPlusG (both (a.kPlusG, b.kPlusG))
            , h (both (a.h, b.h))
            , m1 (both (a.m1, b.m1))
            , z1 (_mm_setr_ps (z1a[0], z1a[1], z1b[0], z1b[1]))
            , z2 (_mm_setr_ps (z2a[0], z2a[1], z2b[0], z2b[1]))
        {
        }

        static Register both (float first, float second) noexcept
        {
            return Register (_mm_setr_ps (first, first, second, second));
        }

        void start (const float* pairs) noexcept
        {
            const auto keptZ1 = z1, keptZ2 = z2;
            out = Filter::processBell (g, kPlusG, h, m1, z1, z2,
                                       Register (_mm_movelh_ps (loadPair (pairs, 0), _mm_setzero_ps())));
            z1 = lowOfHighOf (z1, keptZ1);
            z2 = lowOfHighOf (z2, keptZ2);
        }

        void step (float* pairs, size_t i) noexcept
        {
            out = Filter::processBell (g, kPlusG, h, m1, z1, z2, Register (_mm_movelh_ps (loadPair (pairs, i), out.v)));
            _mm_storeh_pi (reinterpret_cast<__m64*> (pairs + 2 * (i - 1)), out.v);
        }

        void finish (float* pairs, size_t length) noexcept
        {
            const auto keptZ1 = z1, keptZ2 = z2;
            out = Filter::processBell (g, kPlusG, h, m1, z1, z2, Register (_mm_movelh_ps (_mm_setzero_ps(), out.v)));
            z1 = lowOfHighOf (keptZ1, z1);
            z2 = lowOfHighOf (keptZ2, z2);
            _mm_storeh_pi (reinterpret_cast<__m64*> (pairs + 2 * (length - 1)), out.v);
        }

        void giveBack (Pair& z1a, Pair& z1b, Pair& z2a, Pair& z2b) const noexcept
        {
            alignas (16) float states[8];
            _mm_store_ps (states, z1.v);
            _mm_store_ps (states + 4, z2.v);
            z1a = { states[0], states[1] };
            z1b = { states[2], states[3] };
            z2a = { states[4], states[5] };
            z2b = { states[6], states[7] };
        }

        Register g, kPlusG, h, m1, z1, z2, out{ 0.0f };
    };

    // One filter over a span of left/right pairs, in place: sample i's output is written by step i.
    struct SingleStage
    {
        SingleStage (const typename Filter::BellCoefficients& c, const Pair& z1, const Pair& z2) noexcept
            : g (c.g)
            , kPlusG (c.kPlusG)
            , h (c.h)
            , m1 (c.m1)
            , pz1 (z1[0], z1[1])
            , pz2 (z2[0], z2[1])
        {
        }

        void start (float* pairs) noexcept { step (pairs, 0); }

        void step (float* pairs, size_t i) noexcept
        {
            const auto y = Filter::processBell (g, kPlusG, h, m1, pz1, pz2, Register (loadPair (pairs, i)));
            _mm_storel_pi (reinterpret_cast<__m64*> (pairs + 2 * i), y.v);
        }

        void finish (float*, size_t) noexcept {}

        void giveBack (Pair& z1, Pair& z2) const noexcept
        {
            z1 = { pz1.left(), pz1.right() };
            z2 = { pz2.left(), pz2.right() };
        }

        Register g, kPlusG, h, m1, pz1, pz2;
    };

    template<typename Stage>
    static void runAlone (Stage& stage, float* pairs, size_t length) noexcept
    {
        stage.start (pairs);
        for (size_t i = 1; i < length; ++i)
            stage.step (pairs, i);
        stage.finish (pairs, length);
    }

    // A pair stage and, on its output, a second stage that runs one sample behind it in the same loop: each step of
    // the second reads what the first wrote in the step before.
    template<typename Second>
    static void runChained (PairStage& first, Second& second, float* pairs, size_t length) noexcept
    {
        if (length < 2)
        {
            runAlone (first, pairs, length);
            runAlone (second, pairs, length);
            return;
        }

        first.start (pairs);
        first.step (pairs, 1);
        second.start (pairs);
        for (size_t i = 2; i < length; ++i)
        {
            first.step (pairs, i);
            second.step (pairs, i - 1);
        }
        first.finish (pairs, length);
        second.step (pairs, length - 1);
        second.finish (pairs, length);
    }

#endif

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
