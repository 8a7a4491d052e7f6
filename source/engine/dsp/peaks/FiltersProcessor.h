#pragma once

#include "afw_dsp/BellCascade.h"
#include "afw_dsp/SVF.h"
#include "afw_dsp/SeqLock.h"
#include "afw_dsp/SimpleDryWet.h"
#include "afw_dsp/simd/FloatPair.h"
#include "afw_dsp/simd/LaneMaths.h"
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
        : mirror (dynamic_cast<TorvelConfiguration&> (*afw::AfwPluginProcessor::owning (state).configuration).peaks,
                  state, nullptr, {}, &afw::AfwPluginProcessor::owning (state).modulationManager)
    {
        for (int span = 1; span < (int)contrastShapes.size(); ++span)
            for (const auto invert : { false, true })
                for (int k = 0; k < numFilters; ++k)
                {
                    const auto v = (k + 1) / 2;
                    const auto distance = juce::jlimit (0, span, invert ? span - v : v);
                    contrastShapes[(size_t)span][invert ? 1 : 0][(size_t)k] =
                        std::pow ((SampleType)distance / (SampleType)span, SampleType (0.7));
                }
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        // Every channel takes the same settings, read from the first channel of the modulated values: the mirror
        // writes that one alone.
        mirror.prepare ({ spec.sampleRate, spec.maximumBlockSize, 1 });
        sampleRate = spec.sampleRate;
        preparedChannels = spec.numChannels;
        states.assign ((preparedChannels + 1) / 2, Cascade{});
        heard = 0;
        spanSettings.values.fill (std::numeric_limits<SampleType>::quiet_NaN());

        scratch.prepare ({ spec.sampleRate, spec.maximumBlockSize, 1 });
        scratch.setType (afw::dsp::SVFType::bell);
        scratch.update();
        records.fill (scratch.getFilterInfo());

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

        // Read once per span.
        const auto frequency = mirror.getControlModulated (S::peakFreq, n, 0, controlInterval);
        const auto gain = mirror.getControlModulated (S::gain, n, 0, controlInterval);
        const auto q = mirror.getControlModulated (S::q, n, 0, controlInterval);
        const auto number = mirror.getControlModulated (S::number, n, 0, controlInterval);
        const auto spread = mirror.getControlModulated (S::spread, n, 0, controlInterval);
        const auto contrast = mirror.getControlModulated (S::contrast, n, 0, controlInterval);
        const auto fading = onSwitch.isSmoothing();
        const auto onRamp = onSwitch.fillBlock (n);

        // Fully on, the filtered block is the output as it is.
        if (fading)
            mixer.pushDrySamples (block);

        const auto adaptiveQ = mirror.booleanParameters[peaks::adaptiveQ]->get();
        const auto invertContrast = mirror.booleanParameters[peaks::invertContrast]->get();
        const auto nyquistLimit = (SampleType)(0.49 * sampleRate);

        juce::ScopedNoDenormals noDenormals;

        for (size_t start = 0; start < n; start += controlInterval)
        {
            const auto length = juce::jmin ((size_t)controlInterval, n - start);
            const auto at = (int)start;
            const Settings settings{ { frequency.getSample (0, at), gain.getSample (0, at), spread.getSample (0, at),
                                       q.getSample (0, at), number.getSample (0, at), contrast.getSample (0, at) },
                                     adaptiveQ,
                                     invertContrast };

            // Settings that hold still keep the last span's tuning and coefficients.
            if (!(settings == spanSettings))
            {
                spanSettings = settings;
                const auto& v = settings.values;
                spanTunings = tune (v[0], v[1], v[2], v[3], v[4], v[5], adaptiveQ, invertContrast, nyquistLimit);

                // A filter at 0 dB passes its input exactly: a lane at 0 dB runs, if it runs at all, on the plain
                // input (no band mixed in).
                unsigned heardNow = 0;
                for (size_t k = 0; k < (size_t)numFilters; ++k)
                    if (spanTunings.gainDb[k] != SampleType (0))
                        heardNow |= 1u << k;

                current.heard = heardNow;
                current.stages = (size_t)(juce::findHighestSetBit (heardNow) / 2 + 1);
                if (heardNow != 0)
                    makeCoefficients (spanTunings, current);
            }

            // A filter that is heard again restarts from rest, as does the idle eighth lane; lanes that do not carry
            // on start from rest when they next run.
            current.kept = heard & current.heard;
            heard = current.heard;
            if (heard == 0)
                continue;

            // Channels in pairs: every sample runs through all filters of both channels at once.
            size_t channel = 0;
            for (; channel + 1 < numChannels; channel += 2)
                current.runPair (states[channel / 2], block.getChannelPointer (channel) + start,
                                 block.getChannelPointer (channel + 1) + start, length);
            if (channel < numChannels)
                current.runSingle (states[channel / 2], block.getChannelPointer (channel) + start, length);
        }

        // The display's records take the last span's settings.
        makeRecords (spanTunings);

        // A non-finite input would otherwise silence the bank for good.
        settleStates (numChannels);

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

    // The filters' settings for one span, one lane per filter: two registers of four, the last lane idle.
    static constexpr size_t numLanes = 8;
    static constexpr unsigned allLanes = (1u << numLanes) - 1;

    // The span's filters, two to a stage, run for a pair of channels, and their states (a lone channel takes the
    // left lanes). The idle eighth lane fills the last stage.
    using Cascade = afw::dsp::BellCascade<afw::dsp::FloatPair, numLanes / 2>;
    static_assert (std::is_same_v<SampleType, float>, "the cascade runs float lanes");

    // What a span's tuning is made of: the six modulated values at its start and the two switches.
    struct Settings
    {
        std::array<SampleType, 6> values;
        bool adaptiveQ, invertContrast;

        bool operator== (const Settings& other) const noexcept
        {
            return values == other.values && adaptiveQ == other.adaptiveQ && invertContrast == other.invertContrast;
        }
    };

    // One control span's coefficients and the filters that run in it: stages of two filters each (the last may hold
    // a filter at 0 dB or the idle lane, which pass their input exactly).
    struct Span
    {
        std::array<typename Filter::BellCoefficients, numLanes> coefficients;
        std::array<typename Cascade::Stage, numLanes / 2> stageCoefficients;
        size_t stages = 0;
        // The lanes heard in this span, and those whose states carry on from the last one (the others start from
        // rest).
        unsigned heard = 0, kept = allLanes;

        void runSingle (Cascade& pair, SampleType* x, size_t length) const noexcept
        {
            std::array<SampleType, numLanes> z1, z2;
            const auto filters = 2 * stages;
            for (size_t k = 0; k < filters; ++k)
            {
                const auto keep = (kept >> k) & 1u;
                z1[k] = keep != 0 ? pair.z1[2 * k] : SampleType (0);
                z2[k] = keep != 0 ? pair.z2[2 * k] : SampleType (0);
            }

            for (size_t i = 0; i < length; ++i)
                for (size_t k = 0; k < filters; ++k)
                    x[i] = Filter::processBell (coefficients[k], z1[k], z2[k], x[i]);

            for (size_t k = 0; k < filters; ++k)
            {
                pair.z1[2 * k] = z1[k];
                pair.z2[2 * k] = z2[k];
            }
        }

        void runPair (Cascade& pair, SampleType* left, SampleType* right, size_t length) const noexcept
        {
            alignas (16) float pairs[2 * controlInterval];
            afw::dsp::interleavePairs (left, right, pairs, length);
            pair.process (stageCoefficients.data(), stages, kept, pairs, length);
            afw::dsp::deinterleavePairs (pairs, left, right, length);
        }
    };

    // Left uninitialised by default: tune sets every lane.
    struct Tunings
    {
        alignas (16) std::array<SampleType, numLanes> cutoff;
        alignas (16) std::array<SampleType, numLanes> resonance;
        alignas (16) std::array<SampleType, numLanes> gainDb;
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
        const auto& shapes = contrastShapes[(size_t)span][invertContrast ? 1 : 0];

        // The centres' ratios to the frequency: the one costly step, four lanes at a time.
        using Lanes = afw::dsp::FloatPair;
        std::array<SampleType, numLanes> ratios;
        for (size_t i = 0; i < numLanes; i += 4)
            afw::dsp::exp2 (Lanes::load (spreadOctaves + i) * Lanes (semitones)).store (ratios.data() + i);

        for (size_t k = 0; k < (size_t)numFilters; ++k)
        {
            const auto v = (int)(k + 1) / 2;
            const auto weight = n == SampleType (1) ? SampleType (1)
                                : v == topPair      ? fraction
                                : v > topPair       ? SampleType (0)
                                                    : SampleType (1);
            const auto gainDb = weight * g * (SampleType (1) - shapes[k] * contrastAmount);

            auto resonance = baseResonance;
            if (adaptiveQ)
            {
                const auto d = gainDb - SampleType (6);
                resonance += SampleType (0.021) * d * d + SampleType (0.24) * d;
            }

            const auto cutoff = juce::jlimit (SampleType (20), SampleType (22000), ratios[k] * f);
            tunings.cutoff[k] = juce::jmin (cutoff, nyquistLimit);
            tunings.resonance[k] = resonance;
            tunings.gainDb[k] = gainDb;
        }

        tunings.cutoff[numLanes - 1] = SampleType (1000);
        tunings.resonance[numLanes - 1] = SampleType (1);
        tunings.gainDb[numLanes - 1] = SampleType (0);
        return tunings;
    }

    // The span's coefficients for its stages, one record per filter and the stages' registers.
    void makeCoefficients (const Tunings& tunings, Span& span) noexcept
    {
        const auto filters = 2 * span.stages;
        using Lanes = afw::dsp::FloatPair;
        const auto inverseRate = (float)(1.0 / sampleRate);
        for (size_t i = 0; i < filters; i += 4)
            Filter::makeBellCoefficients (Lanes::load (tunings.cutoff.data() + i),
                                          Lanes::load (tunings.resonance.data() + i),
                                          Lanes::load (tunings.gainDb.data() + i), inverseRate,
                                          span.coefficients.data() + i);
        for (size_t j = 0; j < span.stages; ++j)
            span.stageCoefficients[j] = Cascade::makeStage (span.coefficients[2 * j], span.coefficients[2 * j + 1]);
    }

    // The filters' records for the display, as a bell's own update would give them (its 10^(dB / 40) from the
    // polynomial exp2, within a few float steps).
    void makeRecords (const Tunings& tunings) noexcept
    {
        constexpr auto log2OfTenOver40 = SampleType (0.083048202);
        for (size_t k = 0; k < (size_t)numFilters; ++k)
        {
            const auto a = afw::dsp::exp2 (tunings.gainDb[k] * log2OfTenOver40);
            const auto bandwidth = SampleType (1) / (tunings.resonance[k] * a);
            records[k] =
                FilterInfo (tunings.cutoff[k], tunings.resonance[k], a, SampleType (-1),
                            (a * a - SampleType (1)) * bandwidth, SampleType (-1), afw::dsp::SVFType::bell, sampleRate);
        }
    }

    // After each block: states too small to matter settle at exact zero (a NaN too), and a filter with an infinite
    // state starts again from rest in every channel.
    void settleStates (size_t numChannels) noexcept
    {
        const auto pairs = (numChannels + 1) / 2;
        unsigned broken = 0;

        for (size_t p = 0; p < pairs; ++p)
            for (auto* lanes : { &states[p].z1, &states[p].z2 })
            {
                for (size_t i = 0; i < lanes->size(); ++i)
                {
                    auto& value = (*lanes)[i];
                    constexpr auto threshold = static_cast<SampleType> (1.0e-8f);
                    if (!(value < -threshold || value > threshold))
                        value = SampleType (0);
                    if (!std::isfinite (value))
                        broken |= 1u << (i / 2);
                }
            }

        if (broken == 0)
            return;

        for (size_t p = 0; p < pairs; ++p)
            for (size_t k = 0; k < numLanes; ++k)
                if (((broken >> k) & 1u) != 0)
                    for (auto* lanes : { &states[p].z1, &states[p].z2 })
                        (*lanes)[2 * k] = (*lanes)[2 * k + 1] = SampleType (0);
    }

    void publish() noexcept
    {
        published.store (records);
    }

    Mirror mirror;
    afw::dsp::SimpleDryWet<SampleType> mixer;
    double sampleRate = 44100.0;
    size_t preparedChannels = 0;
    // Per pair of channels, every filter's states.
    std::vector<Cascade> states;
    // The lanes heard in the last span run (bit k for filter k).
    unsigned heard = 0;
    // The last tuning worked out, what it was made of (NaN values before the first) and its coefficients.
    Settings spanSettings{};
    Tunings spanTunings{};
    Span current;
    // Works out coefficients and records where SSE does not, and the records' form at rest.
    Filter scratch;
    std::array<FilterInfo, numFilters> records;
    // (d / span)^0.7 for the contrast's spans 1 to 3, straight and inverted, at each filter's distance d from the
    // centre (or from the span's edge when inverted), within the span.
    alignas (16) std::array<std::array<std::array<SampleType, numLanes>, 2>, 4> contrastShapes{};
    afw::dsp::SeqLock<std::array<FilterInfo, numFilters>> published;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltersProcessor)
};
