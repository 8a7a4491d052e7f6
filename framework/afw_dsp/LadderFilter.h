#pragma once

#include "afw_dsp/BoundedDecibels.h"
#include "afw_dsp/simd/FloatPair.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <complex>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <vector>

namespace afw::dsp
{
enum class LadderFilterMode : int
{
    LPF6,
    LPF12,
    LPF18,
    LPF24,
    HPF6,
    HPF12,
    HPF18,
    HPF24,
    BPF12,
    BPF24
};

// Four one-pole stages in a resonant feedback loop, with tanh saturation on the input and
// on the fed-back fourth stage. Every coefficient can move per sample: the owner fills six
// coefficient lanes for each block (one generator per parameter), then calls process with
// getCoefficients. The per-sample operations read the single values set by the setters.
//
// Lanes is the float lane type a float filter runs a channel pair (or two chained filters) on; the portable one may
// be chosen for tests.
template<typename SampleType, typename Lanes = FloatPair>
class LadderFilter
{
public:
    // What the editor needs to draw the response; copied out of the running filter.
    struct FilterInfo
    {
        SampleType cutoffHz = SampleType (200);
        SampleType resonance = SampleType (0);
        SampleType drive = SampleType (1.2);
        LadderFilterMode mode = LadderFilterMode::LPF12;
        bool bypassed = false;
    };

    // Channels of the coefficient block, one value per sample each.
    enum CoefficientLane
    {
        cutoffLane = 0,    // a1 = exp (cutoff Hz * cutoff scaler)
        resonanceLane,     // scaled resonance 0.1 ... 1
        inputGainLane,     // make-up gain after the input saturation
        driveLane,         // input drive
        feedbackGainLane,  // make-up gain after the feedback saturation
        feedbackDriveLane, // feedback drive
        numCoefficientLanes
    };

    using State = std::array<SampleType, 5>; // ladder input and the four stage outputs

    LadderFilter()
    {
        initialiseSaturation();
        gainTable.initialise ([] (SampleType x) { return std::pow (x, gainExponent); }, SampleType (1), SampleType (16),
                              128);
        setDrive (SampleType (1.2));
        loadMode (LadderFilterMode::LPF12);
        cutoffTransform = scaleCutoffFreq (cutoffHz, cutoffScaler);
        scaledResonance = scaleResonance (resonance);
    }

    //==============================================================================
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        const auto maxBlock = static_cast<int> (spec.maximumBlockSize);

        // The work lane holds a channel pair's saturated input, sample by sample left and right.
        for (auto [lanes, count, length] : { std::tuple{ &workLanes, 1, 2 * maxBlock },
                                             std::tuple{ &coefficientLanes, +numCoefficientLanes, maxBlock } })
            if (lanes->getNumChannels() != count || lanes->getNumSamples() != length)
                lanes->setSize (count, length);

        setSampleRate (spec.sampleRate);
        stageState.assign (spec.numChannels, State{});
        steadyDriveLength = 0;
    }

    void reset() noexcept { std::fill (stageState.begin(), stageState.end(), State{}); }

    // Rounding can keep a decay going at the bottom of the float range (a quiet limit cycle, far below hearing, that
    // never lets the output reach silence); states that small are set to zero once a block.
    void snapToZero() noexcept
    {
        constexpr auto threshold = SampleType (1.0e-20);
        for (auto& state : stageState)
            for (auto& s : state)
                s = std::abs (s) < threshold ? SampleType (0) : s;
    }

    void setNumChannels (int numChannels) { stageState.resize (static_cast<size_t> (numChannels), State{}); }
    int getNumChannels() const noexcept { return static_cast<int> (stageState.size()); }

    void setSampleRate (double sampleRate)
    {
        cutoffScaler = -juce::MathConstants<SampleType>::twoPi / static_cast<SampleType> (sampleRate);
        updateCutoffFreq();
    }

    void setCutoffFrequencyHz (SampleType hz)
    {
        cutoffHz = hz;
        updateCutoffFreq();
    }

    void updateCutoffFreq()
    {
        cutoffTransform = scaleCutoffFreq (cutoffHz, cutoffScaler);
        laneCutoffTransform = cutoffTransform;
    }

    void setResonance (SampleType newResonance)
    {
        resonance = newResonance;
        updateResonance();
    }

    void updateResonance() { scaledResonance = scaleResonance (resonance); }

    void setDrive (SampleType newDrive)
    {
        drive = newDrive;
        inputGain = gainForDrive (drive);
        feedbackDrive = feedbackDriveFor (drive);
        feedbackGain = gainForDrive (feedbackDrive);
    }

    // A new mode starts from a clean state; setting the current one again keeps it.
    void setMode (LadderFilterMode newMode)
    {
        if (newMode == mode)
            return;

        loadMode (newMode);
        reset();
    }

    LadderFilterMode getMode() const noexcept { return mode; }

    static SampleType scaleCutoffFreq (SampleType hz, SampleType scaler) { return std::exp (hz * scaler); }

    static SampleType scaleResonance (SampleType r) noexcept
    {
        constexpr auto lowest = static_cast<SampleType> (0.1f);
        return r * (SampleType (1) - lowest) + lowest;
    }

    // The current single values (not the lanes).
    SampleType getCutoffTransform() const noexcept { return cutoffTransform; }
    SampleType getScaledResonance() const noexcept { return scaledResonance; }
    SampleType getInputGain() const noexcept { return inputGain; }
    SampleType getFeedbackDrive() const noexcept { return feedbackDrive; }
    SampleType getFeedbackGain() const noexcept { return feedbackGain; }
    const State& getStageState (int channel) const noexcept { return stageState[static_cast<size_t> (channel)]; }

    //==============================================================================
    // Per-sample operations. These set no denormal guard of their own: an owner that runs
    // them in a loop wraps its block in juce::ScopedNoDenormals.
    SampleType processSample (SampleType input, int channel, SampleType newCutoffHz, SampleType newResonance) noexcept
    {
        cutoffTransform = scaleCutoffFreq (newCutoffHz, cutoffScaler);
        scaledResonance = scaleResonance (newResonance);
        return processSampleInternal (input, channel);
    }

    SampleType processSampleInternal (SampleType input, int channel) noexcept
    {
        jassert (juce::isPositiveAndBelow (channel, getNumChannels()));
        const auto dx = inputGain * saturate (drive * input);
        return step (stageState[static_cast<size_t> (channel)].data(), dx, cutoffTransform, scaledResonance,
                     feedbackGain, feedbackDrive, Mix<SampleType> (*this));
    }

    //==============================================================================
    // Lane generators. Each fills its lanes from sample 0 for the given length (at most the
    // prepared block size) and records the last value it wrote as the filter's current one.
    void generateCutoffCoefficients (SampleType hz, int numSamples) noexcept
    {
        cutoffHz = hz;
        laneCutoffTransform = scaleCutoffFreq (hz, cutoffScaler);
        fillLane (cutoffLane, laneCutoffTransform, numSamples);
    }

    // A moving cutoff at a control rate: hzAt (i) is the cutoff in Hz at sample i, asked for only at the last sample
    // of every span of spanLength samples. There the coefficient is exact; in between it moves in equal steps, from
    // where the lane stood at the end of the last generated block.
    template<typename HzAt>
    void generateCutoffCoefficients (size_t numSamples, size_t spanLength, HzAt hzAt) noexcept
    {
        const auto n = laneLength (numSamples);
        auto* lane = coefficientLanes.getWritePointer (cutoffLane);
        spanLength = std::max (spanLength, size_t (1));

        for (size_t start = 0; start < n; start += spanLength)
        {
            const auto length = std::min (spanLength, n - start);
            const auto from = laneCutoffTransform;
            cutoffHz = hzAt (start + length - 1);
            laneCutoffTransform = scaleCutoffFreq (cutoffHz, cutoffScaler);
            const auto increment = (laneCutoffTransform - from) / static_cast<SampleType> (length);

            // An int count converts in one instruction (and in a vector loop), a size_t not. The loop runs the whole
            // span (no scalar tail when it is a multiple of four); its last value then gives way to the exact one.
            auto* span = lane + start;
            for (int i = 1; i <= static_cast<int> (length); ++i)
                span[i - 1] = from + increment * static_cast<SampleType> (i);
            lane[start + length - 1] = laneCutoffTransform;
        }
    }

    void generateCutoffCoefficients (const juce::dsp::AudioBlock<const SampleType>& hzBlock) noexcept
    {
        if (hzBlock.getNumChannels() == 0)
            return;

        const auto n = laneLength (hzBlock.getNumSamples());
        const auto* hz = hzBlock.getChannelPointer (0);
        auto* lane = coefficientLanes.getWritePointer (cutoffLane);

        for (size_t i = 0; i < n; ++i)
            lane[i] = scaleCutoffFreq (hz[i], cutoffScaler);

        if (n > 0)
        {
            cutoffHz = hz[n - 1];
            laneCutoffTransform = lane[n - 1];
        }
    }

    // Unlike setResonance, the generators keep the mapped value as the current resonance.
    void generateResCoefficients (SampleType newResonance, int numSamples) noexcept
    {
        resonance = scaleResonance (newResonance);
        fillLane (resonanceLane, resonance, numSamples);
    }

    void generateResCoefficients (const juce::dsp::AudioBlock<const SampleType>& resonanceBlock) noexcept
    {
        if (resonanceBlock.getNumChannels() == 0)
            return;

        const auto n = laneLength (resonanceBlock.getNumSamples());
        const auto* values = resonanceBlock.getChannelPointer (0);
        auto* lane = coefficientLanes.getWritePointer (resonanceLane);

        for (size_t i = 0; i < n; ++i)
            lane[i] = scaleResonance (values[i]);

        if (n > 0)
            resonance = lane[n - 1];
    }

    // A drive that holds still leaves the lanes as the last call filled them.
    void generateDriveCoefficients (SampleType newDrive, int numSamples) noexcept
    {
        setDrive (newDrive);
        const auto n = laneLength (static_cast<size_t> (std::max (0, numSamples)));

        if (newDrive == steadyDrive && n <= steadyDriveLength)
            return;

        fillLane (inputGainLane, inputGain, numSamples);
        fillLane (feedbackGainLane, feedbackGain, numSamples);
        fillLane (driveLane, drive, numSamples);
        fillLane (feedbackDriveLane, feedbackDrive, numSamples);
        steadyDrive = newDrive;
        steadyDriveLength = n;
    }

    // Modulated drive: the power goes through the table, which holds the drive in 1 ... 16.
    // The single drive values of the filter are left as they were.
    void generateDriveCoefficients (const juce::dsp::AudioBlock<const SampleType>& driveBlock) noexcept
    {
        if (driveBlock.getNumChannels() == 0)
            return;

        const auto n = laneLength (driveBlock.getNumSamples());
        steadyDriveLength = 0;
        auto* driveValues = coefficientLanes.getWritePointer (driveLane);
        auto* feedbackDrives = coefficientLanes.getWritePointer (feedbackDriveLane);
        auto* inputGains = coefficientLanes.getWritePointer (inputGainLane);
        auto* feedbackGains = coefficientLanes.getWritePointer (feedbackGainLane);

        Vector::copy (driveValues, driveBlock.getChannelPointer (0), n);
        Vector::fill (feedbackDrives, feedbackDriveOffset, n);
        Vector::addWithMultiply (feedbackDrives, driveValues, feedbackDriveSlope, n);
        gainTable.process (driveValues, inputGains, n);
        gainTable.process (feedbackDrives, feedbackGains, n);

        for (auto* gains : { inputGains, feedbackGains })
        {
            Vector::multiply (gains, gainScale, n);
            Vector::add (gains, gainOffset, n);
        }
    }

    // The six lanes over the first numSamples samples, as process expects them.
    juce::dsp::AudioBlock<SampleType> getCoefficients (size_t numSamples) noexcept
    {
        coefficientLanes.setNotClear();
        return juce::dsp::AudioBlock<SampleType> (coefficientLanes)
            .getSubBlock (0, std::min (numSamples, static_cast<size_t> (coefficientLanes.getNumSamples())));
    }

    //==============================================================================
    // Filters the context's block with per-sample coefficients. Samples beyond the
    // coefficient block (or the prepared size) are left as they are.
    template<typename ProcessContext>
    void process (const ProcessContext& context, const juce::dsp::AudioBlock<const SampleType>& coefficients) noexcept
    {
        juce::ScopedNoDenormals noDenormals;

        const auto& input = context.getInputBlock();
        auto& output = context.getOutputBlock();
        const auto n = std::min ({ input.getNumSamples(), output.getNumSamples(), coefficients.getNumSamples(),
                                   static_cast<size_t> (coefficientLanes.getNumSamples()) });
        const auto numChannels = std::min ({ input.getNumChannels(), output.getNumChannels(), stageState.size() });
        jassert (n == output.getNumSamples() && numChannels == output.getNumChannels());

        if (n == 0 || coefficients.getNumChannels() < static_cast<size_t> (numCoefficientLanes))
            return;

        const auto* a1 = coefficients.getChannelPointer (cutoffLane);
        const auto* res = coefficients.getChannelPointer (resonanceLane);
        const auto* inGain = coefficients.getChannelPointer (inputGainLane);
        const auto* inDrive = coefficients.getChannelPointer (driveLane);
        const auto* fbGain = coefficients.getChannelPointer (feedbackGainLane);
        const auto* fbDrive = coefficients.getChannelPointer (feedbackDriveLane);

        auto* dx = workLanes.getWritePointer (0);
        const Mix<SampleType> mix (*this);

        // Channels go in pairs through one loop: each sample's five stages depend on one another, and two
        // independent chains side by side keep the processor busy.
        size_t channel = 0;
        for (; channel + 1 < numChannels; channel += 2)
        {
            // The saturated, gained inputs, left and right by turns.
            driveInput (dx, input.getChannelPointer (channel), input.getChannelPointer (channel + 1), inDrive, inGain,
                        n);
            auto& stateL = stageState[channel];
            auto& stateR = stageState[channel + 1];
            auto* outL = output.getChannelPointer (channel);
            auto* outR = output.getChannelPointer (channel + 1);

            // A float pair also shares each instruction; the steepest low-pass loop reads its last stage alone.
            if constexpr (std::is_same_v<SampleType, float>)
            {
                const Pair pair{ stateL, stateR, dx, outL, outR };
                const CoefficientPointers lanes{ a1, res, fbGain, fbDrive };

                if (soleStage == 4)
                    runPair<4> (pair, lanes, n);
                else
                    runPair<-1> (pair, lanes, n);

                continue;
            }
            for (size_t i = 0; i < n; ++i)
            {
                outL[i] = step (stateL.data(), dx[2 * i], a1[i], res[i], fbGain[i], fbDrive[i], mix);
                outR[i] = step (stateR.data(), dx[2 * i + 1], a1[i], res[i], fbGain[i], fbDrive[i], mix);
            }
        }

        for (; channel < numChannels; ++channel)
        {
            driveInput (dx, input.getChannelPointer (channel), nullptr, inDrive, inGain, n);
            auto& state = stageState[channel];
            auto* out = output.getChannelPointer (channel);

            for (size_t i = 0; i < n; ++i)
                out[i] = step (state.data(), dx[i], a1[i], res[i], fbGain[i], fbDrive[i], mix);
        }

        snapToZero();
    }

    // Two filters in series over one stereo block (first, then second on its output), each with its own
    // coefficients, as process run on each in turn renders them bit for bit. Both go through one loop: the second
    // filter runs a sample behind the first, on the first's output of that sample, in the upper half of the
    // lanes, so the two chains of dependent stages overlap. Returns false, having changed nothing, where that
    // can't be done (not a float stereo pair, a coefficient block shorter than the audio); the owner then calls
    // process on each.
    static bool processChained (LadderFilter& first, LadderFilter& second,
                                const juce::dsp::AudioBlock<SampleType>& block,
                                const juce::dsp::AudioBlock<const SampleType>& firstCoefficients,
                                const juce::dsp::AudioBlock<const SampleType>& secondCoefficients) noexcept
    {
        if constexpr (std::is_same_v<SampleType, float>)
        {
            const auto n = block.getNumSamples();
            const auto fits = [n] (const LadderFilter& f, const juce::dsp::AudioBlock<const SampleType>& c)
            {
                return f.stageState.size() == 2 && c.getNumSamples() >= n &&
                       c.getNumChannels() >= static_cast<size_t> (numCoefficientLanes) &&
                       static_cast<size_t> (f.coefficientLanes.getNumSamples()) >= n;
            };

            if (n == 0 || block.getNumChannels() != 2 || !fits (first, firstCoefficients) ||
                !fits (second, secondCoefficients))
                return false;

            juce::ScopedNoDenormals noDenormals;
            auto* left = block.getChannelPointer (0);
            auto* right = block.getChannelPointer (1);
            auto* dx = first.workLanes.getWritePointer (0);
            first.driveInput (dx, left, right, firstCoefficients.getChannelPointer (driveLane),
                              firstCoefficients.getChannelPointer (inputGainLane), n);
            const ChainedBlock chained{ left, right, dx, n };

            if (first.steadyDriveLength >= n && second.steadyDriveLength >= n)
                first.runChained<true> (second, chained, firstCoefficients, secondCoefficients);
            else
                first.runChained<false> (second, chained, firstCoefficients, secondCoefficients);
            first.snapToZero();
            second.snapToZero();
            return true;
        }
        juce::ignoreUnused (first, second, block, firstCoefficients, secondCoefficients);
        return false;
    }

    //==============================================================================
    FilterInfo getFilterInfo() const noexcept { return { cutoffHz, resonance, drive, mode, false }; }

    void computeMagnitudeForLaplaceArray (SampleType* magnitudesDb, const std::complex<SampleType>* points,
                                          size_t count) const noexcept
    {
        computeMagnitudeForLaplaceArray (magnitudesDb, points, count, getFilterInfo());
    }

    // Response for drawing, in dB, at the given points of the Laplace plane (j * 2 pi * f for
    // frequencies): the mode's stage mix over four analog one-pole stages w / (s + w) with
    // feedback 3.8 * resonance, plus 2.5 dB. Every mode and every input gives a finite value.
    static void computeMagnitudeForLaplaceArray (SampleType* magnitudesDb, const std::complex<SampleType>* points,
                                                 size_t count, const FilterInfo& info) noexcept
    {
        if (info.bypassed)
        {
            std::fill (magnitudesDb, magnitudesDb + count, SampleType (0));
            return;
        }

        const auto& weights = modeTable[modeIndex (info.mode)].weights;
        const auto omega = static_cast<double> (juce::MathConstants<SampleType>::twoPi * info.cutoffHz);
        const auto feedback = 3.8 * static_cast<double> (info.resonance);
        const auto offsetGain = std::pow (10.0, 2.5 / 20.0); // the drawing sits 2.5 dB up

        for (size_t i = 0; i < count; ++i)
        {
            const auto s = std::complex<double> (points[i]);
            const auto v = omega / (s + omega);
            const auto v2 = v * v;
            const auto numerator = weights[0] + v * (weights[1] + v * (weights[2] + v * (weights[3] + v * weights[4])));
            const auto denominator = 1.0 + feedback * v2 * v2;
            magnitudesDb[i] =
                static_cast<SampleType> (toBoundedDecibels (offsetGain * std::abs (numerator / denominator)));
        }
    }

private:
    struct ModeEntry
    {
        std::array<double, 5> weights; // ladder input, stages 1 to 4
        double compensation;
    };

    // Low-pass modes tap one stage; high-pass modes are (1 - stage)^n expanded; the band-pass
    // modes are differences of neighbouring stages.
    static constexpr std::array<ModeEntry, 10> modeTable{ {
        { { 0, 1, 0, 0, 0 }, 0.5 },
        { { 0, 0, 1, 0, 0 }, 0.5 },
        { { 0, 0, 0, 1, 0 }, 0.5 },
        { { 0, 0, 0, 0, 1 }, 0.5 },
        { { 1, -1, 0, 0, 0 }, 0.0 },
        { { 1, -2, 1, 0, 0 }, 0.0 },
        { { 1, -3, 3, -1, 0 }, 0.0 },
        { { 1, -4, 6, -4, 1 }, 0.0 },
        { { 0, 0, -1, 1, 0 }, 0.5 },
        { { 0, 0, 1, -2, 1 }, 0.5 },
    } };

    using Vector = juce::FloatVectorOperationsBase<SampleType, size_t>;

    static constexpr auto outputGain = SampleType (1.2);
    static constexpr auto centreSegment = SampleType (5.0 / 127.0);      // half a step of the 128-point table
    static constexpr auto newInputWeight = SampleType (0.7692308);       // 1 / 1.3
    static constexpr auto previousInputWeight = SampleType (0.23076923); // 0.3 / 1.3
    static constexpr auto gainExponent = SampleType (-2.642);
    static constexpr auto gainScale = SampleType (0.6103);
    static constexpr auto gainOffset = SampleType (0.3903);
    static constexpr auto feedbackDriveSlope = SampleType (0.04);
    static constexpr auto feedbackDriveOffset = SampleType (0.96);

    static size_t modeIndex (LadderFilterMode m) noexcept
    {
        return static_cast<size_t> (juce::jlimit (0, static_cast<int> (modeTable.size()) - 1, static_cast<int> (m)));
    }

    static SampleType gainForDrive (SampleType d) noexcept
    {
        return gainScale * std::pow (d, gainExponent) + gainOffset;
    }
    static SampleType feedbackDriveFor (SampleType d) noexcept { return feedbackDriveSlope * d + feedbackDriveOffset; }

    void loadMode (LadderFilterMode newMode) noexcept
    {
        const auto& entry = modeTable[modeIndex (newMode)];

        for (size_t i = 0; i < mixWeights.size(); ++i)
            mixWeights[i] = static_cast<SampleType> (entry.weights[i]) * outputGain;

        compensation = static_cast<SampleType> (entry.compensation);
        mode = newMode;

        const auto heard =
            std::count_if (entry.weights.begin(), entry.weights.end(), [] (double w) { return w != 0.0; });
        const auto first =
            std::find_if (entry.weights.begin(), entry.weights.end(), [] (double w) { return w != 0.0; });
        soleStage = heard == 1 ? static_cast<int> (first - entry.weights.begin()) : -1;
    }

    size_t laneLength (size_t requested) const noexcept
    {
        return std::min (requested, static_cast<size_t> (coefficientLanes.getNumSamples()));
    }

    void fillLane (int lane, SampleType value, int numSamples) noexcept
    {
        // Before prepare the lanes do not exist yet, and their pointers must not be taken.
        if (const auto n = laneLength (static_cast<size_t> (std::max (0, numSamples))); n > 0)
            Vector::fill (coefficientLanes.getWritePointer (lane), value, n);
    }

    // tanh through a 128-point table on -5 ... 5, read with linear interpolation: the arithmetic of
    // juce::dsp::LookupTableTransform, value for value, with each point stored beside the step to the next so a
    // register of arguments reads its segments in one load each. The table's index is formed as argument * scale +
    // offset, which rounds a tiny argument to a coarse grid; in a resonant loop that quantiser keeps a quiet limit
    // cycle going instead of letting the filter ring out. The table's middle segment is a straight line through 0,
    // so there the same line is evaluated from the argument itself. A NaN argument reads the top of the table.
    struct Segment
    {
        SampleType value, step;
    };

    static constexpr size_t tableIntervals = 127;
    static constexpr auto tableEnd = SampleType (5);
    static constexpr auto tableScaler = SampleType (tableIntervals) / (tableEnd - -tableEnd);
    static constexpr auto tableOffset = tableEnd * tableScaler;

    void initialiseSaturation() noexcept
    {
        std::array<SampleType, tableIntervals + 2> points{};

        for (size_t i = 0; i <= tableIntervals; ++i)
            points[i] = std::tanh (juce::jlimit (-tableEnd, tableEnd,
                                                 juce::jmap (static_cast<SampleType> (i), SampleType (0),
                                                             SampleType (tableIntervals), -tableEnd, tableEnd)));

        points[tableIntervals + 1] = points[tableIntervals]; // the guard point

        for (size_t i = 0; i < saturationSegments.size(); ++i)
            saturationSegments[i] = { points[i], i + 1 < points.size() ? points[i + 1] - points[i] : SampleType (0) };

        centreSlope = readTable (centreSegment) / centreSegment;
    }

    SampleType readTable (SampleType x) const noexcept
    {
        x = x < tableEnd ? x : tableEnd;
        x = x > -tableEnd ? x : -tableEnd;
        const auto index = tableScaler * x + tableOffset;
        const auto i = static_cast<unsigned int> (index);
        const auto& segment = saturationSegments[i];
        return segment.value + (index - static_cast<SampleType> (i)) * segment.step;
    }

    SampleType saturate (SampleType x) const noexcept
    {
        return std::abs (x) < centreSegment ? x * centreSlope : readTable (x);
    }

    // The same saturation for float lanes (the table and the line both computed, then selected): all four lanes, or
    // only the two low ones (a channel pair), the others then holding copies of those. A NaN reads the top as before
    // (clamping the index clamps x to the table's ends).
    template<int lanes, typename V>
    V saturate (V x, V slope) const noexcept
    {
        static_assert (std::is_same_v<SampleType, float> && sizeof (Segment) == 8 && (lanes == 2 || lanes == 4));
        auto index = V (tableScaler) * x + V (tableOffset);
        index = laneMax (laneMin (index, V (float (tableIntervals))), V (0.0f));
        std::uint64_t wholes[2];
        const auto fraction = index - index.truncated (wholes);

        // The indices (0 ... 127), two to a word, each address their segment straight from the word's half (no
        // doubling and sign extension on the way from the feedback stage to the table).
        const auto segment = [this, &wholes] (int lane)
        { return &saturationSegments[static_cast<std::uint32_t> (wholes[lane / 2] >> (32 * (lane % 2)))].value; };
        const auto low = V::loadTwoHalves (segment (0), segment (1));
        const auto high = lanes == 4 ? V::loadTwoHalves (segment (2), segment (3)) : low;
        const auto table = V::evenLanes (low, high) + fraction * V::oddLanes (low, high);
        return select (abs (x) < V (centreSegment), x * slope, table);
    }

    // dx = inGain * saturate (inDrive * in), sample by sample: one channel, or (with a right channel) a pair, left
    // and right by turns.
    void driveInput (SampleType* dx, const SampleType* left, const SampleType* right, const SampleType* inDrive,
                     const SampleType* inGain, size_t n) const noexcept
    {
        const auto stride = right != nullptr ? 2u : 1u;
        size_t i = 0;
        if constexpr (std::is_same_v<SampleType, float>)
        {
            const Lanes slope (centreSlope);
            const auto driven = [&] (const float* in) {
                return saturate<4> (Lanes::load (in + i) * Lanes::load (inDrive + i), slope) * Lanes::load (inGain + i);
            };

            for (; i + 4 <= n; i += 4)
            {
                const auto l = driven (left);

                if (right == nullptr)
                {
                    l.store (dx + i);
                    continue;
                }

                const auto r = driven (right);
                Lanes::interleaveLow (l, r).store (dx + 2 * i);
                Lanes::interleaveHigh (l, r).store (dx + 2 * i + 4);
            }
        }
        for (; i < n; ++i)
        {
            dx[stride * i] = saturate (left[i] * inDrive[i]) * inGain[i];
            if (right != nullptr)
                dx[stride * i + 1] = saturate (right[i] * inDrive[i]) * inGain[i];
        }
    }

    // The mode's output weights and input compensation, held in registers of the step's type through a loop.
    template<typename V>
    struct Mix
    {
        explicit Mix (const LadderFilter& f) noexcept
            : weights{ V (f.mixWeights[0]), V (f.mixWeights[1]), V (f.mixWeights[2]), V (f.mixWeights[3]),
                       V (f.mixWeights[4]) }
            , compensation (f.compensation)
            , centreSlope (f.centreSlope)
        {
        }

        // Two filters side by side: the first's in lanes 0 and 1, the second's in lanes 2 and 3.
        Mix (const LadderFilter& f, const LadderFilter& g) noexcept
            : weights{ pairOf (f.mixWeights[0], g.mixWeights[0]), pairOf (f.mixWeights[1], g.mixWeights[1]),
                       pairOf (f.mixWeights[2], g.mixWeights[2]), pairOf (f.mixWeights[3], g.mixWeights[3]),
                       pairOf (f.mixWeights[4], g.mixWeights[4]) }
            , compensation (pairOf (f.compensation, g.compensation))
            , centreSlope (f.centreSlope)
        {
        }

        static V pairOf (SampleType low, SampleType high) noexcept { return V (low, low, high, high); }

        V weights[5];
        V compensation;
        V centreSlope;
    };

    // A channel pair's states, saturated inputs and outputs, and the per-sample lanes the loop reads.
    struct Pair
    {
        State& stateL;
        State& stateR;
        const float* dx; // left and right by turns
        float* outL;
        float* outR;
    };

    struct CoefficientPointers
    {
        const float *a1, *res, *fbGain, *fbDrive;
    };

    struct ChainedBlock
    {
        float *left, *right;
        const float* dx; // the first filter's saturated input, left and right by turns
        size_t n;
    };

    // Lanes 0 and 1 hold this filter at step t (sample t), lanes 2 and 3 the second filter (sample t - 2), on the
    // first's output of that sample, saturated as driveInput does; the first two steps leave the second filter's
    // lanes as they were, the last two this filter's. Every lane takes step, so each sample is the one process gives.
    // Two samples apart, the saturation of the second filter's input runs beside the step before rather than in the
    // chain from one step to the next.
    template<bool steadyDrive>
    void runChained (LadderFilter& second, const ChainedBlock& block, const juce::dsp::AudioBlock<const float>& own,
                     const juce::dsp::AudioBlock<const float>& next) noexcept
    {
        const auto join = [] (float low, float high) { return Mix<Lanes>::pairOf (low, high); };
        const Mix<Lanes> mix (*this, second);

        Lanes s[5];
        for (size_t k = 0; k < 5; ++k)
            s[k] = Lanes (stageState[0][k], stageState[1][k], second.stageState[0][k], second.stageState[1][k]);

        const float* a1Lanes[] = { own.getChannelPointer (cutoffLane), next.getChannelPointer (cutoffLane) };
        const float* resLanes[] = { own.getChannelPointer (resonanceLane), next.getChannelPointer (resonanceLane) };
        const float* fbGainLanes[] = { own.getChannelPointer (feedbackGainLane),
                                       next.getChannelPointer (feedbackGainLane) };
        const float* fbDriveLanes[] = { own.getChannelPointer (feedbackDriveLane),
                                        next.getChannelPointer (feedbackDriveLane) };
        const auto* nextDrive = next.getChannelPointer (driveLane);
        const auto* nextGain = next.getChannelPointer (inputGainLane);
        const Lanes slope (centreSlope);
        auto *left = block.left, *right = block.right;
        const auto* dx = block.dx;
        const auto n = block.n;

        const auto steadyFeedbackDrives = join (fbDriveLanes[0][0], fbDriveLanes[1][0]);
        const auto steadyFeedbackGains = join (fbGainLanes[0][0], fbGainLanes[1][0]);
        const auto steadyInputDrive = Lanes (nextDrive[0]), steadyInputGain = Lanes (nextGain[0]);

        // This filter's outputs of the two steps before, in lanes 0 and 1.
        auto out = Lanes (0.0f), previousOut = Lanes (0.0f);

        // edge: a step among the first or last two, where one filter's lanes stand still; the steps between run
        // without the masking.
        const auto runStep = [&] (size_t t, auto edge)
        {
            const auto ownMoves = t < n, nextMoves = t >= 2;
            const auto i = decltype (edge)::value ? std::min (t, n - 1) : t;
            const auto j = decltype (edge)::value ? (nextMoves ? t - 2 : 0) : t - 2;
            const auto nextInput =
                saturate<2> (previousOut * (steadyDrive ? steadyInputDrive : Lanes (nextDrive[j])), slope) *
                (steadyDrive ? steadyInputGain : Lanes (nextGain[j]));
            const auto input = Lanes::joinLowHalves (Lanes::loadLowHalf (dx + 2 * i), nextInput);
            [[maybe_unused]] const Lanes before[] = { s[0], s[1], s[2], s[3], s[4] };

            const auto y = step<Lanes, -1, 4, Lanes> (
                s, input, join (a1Lanes[0][i], a1Lanes[1][j]), join (resLanes[0][i], resLanes[1][j]),
                steadyDrive ? steadyFeedbackGains : join (fbGainLanes[0][i], fbGainLanes[1][j]),
                steadyDrive ? steadyFeedbackDrives : join (fbDriveLanes[0][i], fbDriveLanes[1][j]), mix);

            // The lanes not yet (or no longer) in the block keep their states.
            if constexpr (decltype (edge)::value)
                for (size_t k = 0; k < 5; ++k)
                    s[k] = select (typename Lanes::Mask (ownMoves, ownMoves, nextMoves, nextMoves), s[k], before[k]);

            if (nextMoves)
            {
                left[t - 2] = y.template lane<2>();
                right[t - 2] = y.template lane<3>();
            }
            previousOut = out;
            out = y;
        };

        for (size_t t = 0; t < 2; ++t)
            runStep (t, std::true_type{});
        for (size_t t = 2; t < n; ++t)
            runStep (t, std::false_type{});
        for (size_t t = std::max (n, size_t (2)); t < n + 2; ++t)
            runStep (t, std::true_type{});

        float lanes[4];
        for (size_t k = 0; k < 5; ++k)
        {
            s[k].store (lanes);
            stageState[0][k] = lanes[0];
            stageState[1][k] = lanes[1];
            second.stageState[0][k] = lanes[2];
            second.stageState[1][k] = lanes[3];
        }
    }

    template<int tap>
    void runPair (const Pair& p, const CoefficientPointers& l, size_t n) noexcept
    {
        const Mix<Lanes> mix (*this);
        Lanes s[] = { { p.stateL[0], p.stateR[0] },
                      { p.stateL[1], p.stateR[1] },
                      { p.stateL[2], p.stateR[2] },
                      { p.stateL[3], p.stateR[3] },
                      { p.stateL[4], p.stateR[4] } };

        // Locals, which the output stores cannot be taken to change.
        const auto *dx = p.dx, *a1 = l.a1, *res = l.res, *fbGain = l.fbGain, *fbDrive = l.fbDrive;
        auto *outL = p.outL, *outR = p.outR;

        for (size_t i = 0; i < n; ++i)
        {
            const auto y =
                step<Lanes, tap> (s, Lanes::loadLowHalf (dx + 2 * i), a1[i], res[i], fbGain[i], fbDrive[i], mix);
            outL[i] = y.left();
            outR[i] = y.right();
        }

        for (size_t k = 0; k < p.stateL.size(); ++k)
        {
            p.stateL[k] = s[k].left();
            p.stateR[k] = s[k].right();
        }
    }

    // One sample of one channel (V is SampleType) or of a channel pair in one register: the feedback subtracts the
    // saturated fourth stage (less a share of the input), then four one-pole stages each with a zero at Nyquist.
    // With a tap the output is that stage alone, as the mix gives it when every other weight is 0.
    // The coefficients C are single values, or (two filters chained) registers of them; lanes says how many lanes of
    // a register the feedback saturation reads.
    //
    // The stages are worked out side by side from the ladder input: stage k is b0^k a plus what the old states give,
    // computed off the chain that runs from one sample's fourth stage through the saturation to the next ladder
    // input, and the input and feedback terms meet in one multiply-add. Worked stage after stage, that chain is twice
    // as long; the values are the same, rounded differently.
    template<typename V, int tap = -1, int lanes = 2, typename C = SampleType>
    V step (V* s, V dx, C a1, C res, C fbGain, C fbDrive, const Mix<V>& mix) const noexcept
    {
        const auto g = C (SampleType (1)) - a1;
        const auto b0 = V (g * C (newInputWeight)), b1 = V (g * C (previousInputWeight)), pole = V (a1);
        const auto k = V (C (SampleType (-4)) * res);
        const auto b0Squared = b0 * b0;
        const auto b0Cubed = b0Squared * b0, b0Fourth = b0Squared * b0Squared;
        const auto q1 = pole * s[1] + b1 * s[0];
        const auto q2 = b0 * q1 + (pole * s[2] + b1 * s[1]);
        const auto q3 = b0 * q2 + (pole * s[3] + b1 * s[2]);
        const auto q4 = b0 * q3 + (pole * s[4] + b1 * s[3]);

        // a = dx + k (fbGain sat - compensation dx), k = -4 res
        const auto a = dx * (V (SampleType (1)) - k * mix.compensation) +
                       (k * V (fbGain)) * saturateValue<lanes> (V (fbDrive) * s[4], mix);
        const auto b = b0 * a + q1;
        const auto c = b0Squared * a + q2;
        const auto d = b0Cubed * a + q3;
        const auto e = b0Fourth * a + q4;
        s[0] = a;
        s[1] = b;
        s[2] = c;
        s[3] = d;
        s[4] = e;

        if constexpr (tap >= 0)
        {
            const V stages[] = { a, b, c, d, e };
            return mix.weights[tap] * stages[tap];
        }

        return mix.weights[0] * a + mix.weights[1] * b + mix.weights[2] * c + mix.weights[3] * d + mix.weights[4] * e;
    }

    template<int>
    SampleType saturateValue (SampleType x, const Mix<SampleType>&) const noexcept
    {
        return saturate (x);
    }

    template<int lanes>
    Lanes saturateValue (Lanes x, const Mix<Lanes>& mix) const noexcept
    {
        return saturate<lanes> (x, mix.centreSlope);
    }

    SampleType drive{};
    SampleType feedbackDrive{};
    SampleType inputGain{};
    SampleType feedbackGain{};
    SampleType compensation{};
    std::vector<State> stageState = std::vector<State> (2);
    std::array<SampleType, 5> mixWeights{};
    SampleType cutoffTransform{};
    SampleType laneCutoffTransform{}; // the cutoff lane's last value
    SampleType scaledResonance{};
    std::array<Segment, tableIntervals + 2> saturationSegments{};
    juce::dsp::LookupTableTransform<SampleType> gainTable;
    SampleType centreSlope{};
    SampleType cutoffHz = SampleType (200);
    SampleType resonance = SampleType (0);
    SampleType cutoffScaler = -juce::MathConstants<SampleType>::twoPi / SampleType (1000);
    juce::AudioBuffer<SampleType> workLanes;
    juce::AudioBuffer<SampleType> coefficientLanes;
    SampleType steadyDrive{};     // the drive the drive lanes hold from sample 0 ...
    size_t steadyDriveLength = 0; // ... up to here (0: they hold a modulated drive, or nothing yet)
    LadderFilterMode mode = LadderFilterMode::LPF12;
    int soleStage = -1; // the one stage the mode hears, or -1 for a weighted mix
};
} // namespace afw::dsp
