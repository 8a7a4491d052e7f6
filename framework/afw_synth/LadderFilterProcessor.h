#pragma once

#include "afw_dsp/LadderFilter.h"
#include "afw_dsp/SeqLock.h"
#include "afw_dsp/SimpleDryWet.h"
#include "afw_parameters/AfwPluginProcessor.h"
#include "afw_parameters/FrequencyRange.h"
#include "afw_parameters/ProcessorParametersLite.h"
#include "afw_synth/LadderFilterDescriptor.h"

#include <type_traits>

namespace afw::synth
{
// One ladder filter run from the host parameters of a LadderFilterDescriptor. Cutoff, resonance and drive are read
// through a cached mirror so the modulation manager can move them per sample; a parameter that neither ramps nor is
// modulated costs one value per block. The on switch cross-fades the filtered block against the dry one. A filter
// switched off, or resting fully open and unmodulated, is faded out over 0.02 s and then not run at all: the block
// passes untouched.
//
// The editor reads the unit only through getFilterInfo and computeMagnitudeForLaplaceArray, which see the record
// published at the end of every block.
template<typename SampleType>
class LadderFilterProcessor
{
    static_assert (std::is_same_v<SampleType, float>, "the parameter mirrors hold float values");

public:
    using Filter = afw::dsp::LadderFilter<SampleType>;
    using FilterInfo = typename Filter::FilterInfo;
    using Mode = afw::dsp::LadderFilterMode;
    using Parameters = afw::parameters::ProcessorParametersLite<LadderFilterDescriptor>;
    using Sliders = ladder_filter::Sliders;

    // Message thread. The state must belong to an afw::AfwPluginProcessor for the unit to be modulated; the
    // descriptor and the state outlive the unit. The suffix is the instance suffix the layout gave the IDs.
    LadderFilterProcessor (juce::AudioProcessorValueTreeState& state, const LadderFilterDescriptor& descriptor,
                           const juce::String& suffix)
        : trackEnabled (descriptor.sliders.size() >= 4)
        , driveEnabled (descriptor.sliders.size() >= 3)
        , switchEnabled (!descriptor.booleans.empty())
        , parameters (descriptor, state, nullptr, suffix, modulationManagerOf (state))
        , useFixedMode (descriptor.configuration.slopeChoice && descriptor.configuration.fixedMode)
        , useSlopeChoice (descriptor.configuration.slopeChoice && !descriptor.configuration.fixedMode)
        , configuration (descriptor.configuration)
    {
        // Without this the caches would read 0 until the owner refreshes them, and a high cut would start at 20 Hz.
        parameters.forceUpdate();
        publishRestingInfo();
    }

    virtual ~LadderFilterProcessor() = default;

    // Never while a block is processed.
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        const juce::dsp::ProcessSpec oneChannel{ spec.sampleRate, spec.maximumBlockSize, 1 };
        filter.prepare (spec);
        parameters.prepare (oneChannel);
        dryWet.prepare (spec);
        openFade.prepare (oneChannel);
        openFade.smoothedValue.setCurrentAndTargetValue (restsAtOpenEnd (getMode()) ? 0.0f : 1.0f);
    }

    // Audio thread. The block holds at most the prepared maximum of samples; startSample is its position in the
    // block the modulation manager generated.
    void process (const juce::dsp::ProcessContextReplacing<SampleType>& context, int startSample)
    {
        juce::ScopedNoDenormals noDenormals;
        run (plan (context.getOutputBlock().getNumSamples(), startSample), context);
    }

    // Audio thread: first, then second on its output, as process on each in turn gives them. Two filters heard in
    // full on a stereo pair share one loop, which costs little more than one of them alone.
    static void processChained (LadderFilterProcessor& first, LadderFilterProcessor& second,
                                const juce::dsp::ProcessContextReplacing<SampleType>& context, int startSample)
    {
        juce::ScopedNoDenormals noDenormals;
        auto& block = context.getOutputBlock();
        const auto n = block.getNumSamples();
        const auto firstPlan = first.plan (n, startSample);
        const auto secondPlan = second.plan (n, startSample);
        const auto inFull = [] (const Plan& p) { return p.filtered && !p.mixed; };

        if (inFull (firstPlan) && inFull (secondPlan) &&
            Filter::processChained (first.filter, second.filter, block, first.filter.getCoefficients (n),
                                    second.filter.getCoefficients (n)))
        {
            first.publishedInfo.store (first.makeInfo());
            second.publishedInfo.store (second.makeInfo());
            return;
        }

        first.run (firstPlan, context);
        second.run (secondPlan, context);
    }

    // Audio thread: picks the mode, decides whether the block is skipped and fills every coefficient lane.
    virtual void update (int numSamples, int startSample)
    {
        mode = getMode();
        filter.setMode (mode);

        // At the open end the filter is not run, but it is faded out before it stops and faded in when it starts
        // again: its level differs a little from the dry signal, and it starts from the state it was left in.
        const auto restsOpen = restsAtOpenEnd (mode) && !isChanging (ladder_filter::cutoff);
        openFade.setTarget (restsOpen ? 0.0f : 1.0f);
        skipFilter = restsOpen && !openFade.isSmoothing();

        if (switchEnabled && !parameters.getParameter (ladder_filter::onSwitch))
        {
            parameters.updateSmoothParameterBuffer (ladder_filter::onSwitch);
            skipFilter = skipFilter || !parameters.isSmoothing (ladder_filter::onSwitch);
        }

        generateCutoffCoefficients (numSamples, startSample);
        generateResCoefficients (numSamples, startSample);

        if (driveEnabled)
            generateDriveCoefficients (numSamples, startSample);
        else
            filter.generateDriveCoefficients (SampleType (1), numSamples);
    }

    virtual void generateCutoffCoefficients (int numSamples, int startSample)
    {
        const auto& range = cutoffRange();
        const auto changing = isChanging (ladder_filter::cutoff) || (trackEnabled && isChanging (ladder_filter::track));

        if (!changing)
        {
            filter.generateCutoffCoefficients (range.convertFrom0to1 (computeCutoff()), numSamples);
            return;
        }

        // The frequency mapping and its coefficient are worked out once per span and glide in between.
        const auto block = computeCutoffBlock (numSamples, startSample);
        const auto* values = block.getChannelPointer (0);
        filter.generateCutoffCoefficients (block.getNumSamples(), cutoffInterval,
                                           [&range, values] (size_t i)
                                           { return range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, values[i])); });
    }

    virtual void generateResCoefficients (int numSamples, int startSample)
    {
        if (isChanging (ladder_filter::resonance))
            filter.generateResCoefficients (modulated (ladder_filter::resonance, numSamples, startSample));
        else
            filter.generateResCoefficients (parameters.getParameter (ladder_filter::resonance), numSamples);
    }

    // The drive slider's 0 ... 1 meets the filter's drive domain 1 ... 16 linearly: passed on as it stands, a drive
    // of 0 would give the filter an infinite make-up gain.
    virtual void generateDriveCoefficients (int numSamples, int startSample)
    {
        if (!isChanging (ladder_filter::drive))
        {
            filter.generateDriveCoefficients (toFilterDrive (parameters.getParameter (ladder_filter::drive)),
                                              numSamples);
            return;
        }

        auto block = modulated (ladder_filter::drive, numSamples, startSample);
        block.multiplyBy (maximumDrive - 1.0f).add (1.0f);
        filter.generateDriveCoefficients (block.getSingleChannelBlock (0));
    }

    // Any thread: the normalised cutoff of a block in which cutoff and tracking rest.
    float computeCutoff() const
    {
        auto cutoff = parameters.getParameter (ladder_filter::cutoff);

        if (trackEnabled)
            cutoff = juce::jlimit (0.0f, 1.0f,
                                   cutoff + 0.5f * parameters.getParameter (ladder_filter::track) * trackFactor());

        return cutoff;
    }

    // Audio thread: the normalised cutoff per sample (unclamped), in the mirror's cutoff buffer.
    juce::dsp::AudioBlock<float> computeCutoffBlock (int numSamples, int startSample)
    {
        auto cutoff = modulated (ladder_filter::cutoff, numSamples, startSample);

        if (trackEnabled)
        {
            const auto track = modulated (ladder_filter::track, numSamples, startSample);
            const auto n = std::min (cutoff.getNumSamples(), track.getNumSamples());
            juce::FloatVectorOperations::addWithMultiply (cutoff.getChannelPointer (0), track.getChannelPointer (0),
                                                          0.5f * trackFactor(), static_cast<int> (n));
        }

        return cutoff;
    }

    // Any thread: the mode update would pick now. Without a slope choice the base mode is used.
    Mode getMode() const
    {
        if (!useSlopeChoice)
            return configuration.mode;

        const auto slope = juce::jlimit (0, 3, parameters.getParameter (ladder_filter::type));
        return static_cast<Mode> (static_cast<int> (configuration.mode) < 4 ? slope : 4 + slope);
    }

    void reset() noexcept { filter.reset(); }
    void setMidiNoteNumber (int note) noexcept { midiNoteNumber = note; }
    Parameters& getParameters() noexcept { return parameters; }

    // Any thread: the record published by the last block (before any block, the resting parameters').
    FilterInfo getFilterInfo() const noexcept { return publishedInfo.load(); }

    // Any thread: the response in dB at the given Laplace points; writes nothing while the filter is skipped.
    void computeMagnitudeForLaplaceArray (SampleType* magnitudesDb, const std::complex<SampleType>* points,
                                          size_t count) const noexcept
    {
        auto info = getFilterInfo();

        if (info.bypassed)
            return;

        Filter::computeMagnitudeForLaplaceArray (magnitudesDb, points, count, info);
    }

    // The cutoff's frequency mapping, shared with the cutoff's text.
    static const juce::NormalisableRange<float>& cutoffRange()
    {
        return afw::parameters::sharedFrequencyRange<LadderFilterDescriptor::lowestCutoffHz,
                                                     LadderFilterDescriptor::highestCutoffHz>();
    }

    bool trackEnabled;
    bool driveEnabled;
    bool switchEnabled; // without the switch the filter is always heard
    bool skipFilter = false;
    Filter filter;
    Parameters parameters;
    int midiNoteNumber = -1;
    Mode mode = Mode::LPF24;
    bool useFixedMode;
    bool useSlopeChoice;
    afw::dsp::SimpleDryWet<SampleType> dryWet;
    LadderFilterConfiguration configuration;

private:
    static constexpr float maximumDrive = 16.0f;
    // Samples per exact cutoff coefficient while the cutoff moves: a third of a millisecond at 48 kHz.
    static constexpr size_t cutoffInterval = 16;

    static bool isLowPass (Mode m) noexcept { return m >= Mode::LPF6 && m <= Mode::LPF24; }
    static bool isHighPass (Mode m) noexcept { return m >= Mode::HPF6 && m <= Mode::HPF24; }
    static float toFilterDrive (float amount) noexcept { return 1.0f + amount * (maximumDrive - 1.0f); }

    // The cached cutoff sits where the mode lets everything through (band-pass modes have no such end).
    // What a block does: whether the filter runs, and whether its output is cross-faded with the dry block by amount.
    struct Plan
    {
        bool filtered, mixed;
        juce::dsp::AudioBlock<float> amount;
    };

    Plan plan (size_t numSamples, int startSample)
    {
        update (static_cast<int> (numSamples), startSample);

        // Both ramps move on in every block, skipped or not.
        const auto steady =
            !openFade.isSmoothing() && !(switchEnabled && parameters.isSmoothing (ladder_filter::onSwitch));

        // Standing still at full level, the ramps have nothing to write and nothing is mixed.
        if (steady && openFade.smoothedValue.getTargetValue() * switchLevel() == 1.0f)
            return { !skipFilter, false, {} };

        auto amount = openFade.fillBlock (numSamples);

        if (switchEnabled)
            amount.multiplyBy (parameters.getSmoothParameterBuffer (ladder_filter::onSwitch).fillBlock (numSamples));

        // Heard in full, the filtered block is the output as it stands.
        return { !skipFilter, !(steady && amount.getSample (0, 0) == 1.0f), amount };
    }

    // The switch's level once its ramp has ended (1 without a switch).
    float switchLevel()
    {
        return switchEnabled
                   ? parameters.getSmoothParameterBuffer (ladder_filter::onSwitch).smoothedValue.getTargetValue()
                   : 1.0f;
    }

    void run (const Plan& p, const juce::dsp::ProcessContextReplacing<SampleType>& context)
    {
        auto& block = context.getOutputBlock();

        if (p.filtered)
        {
            if (p.mixed)
                dryWet.pushDrySamples (block);

            filter.process (context, filter.getCoefficients (block.getNumSamples()));

            if (p.mixed)
                dryWet.mixWetSamples (block, p.amount);
        }

        publishedInfo.store (makeInfo());
    }

    bool restsAtOpenEnd (Mode m) const
    {
        const auto cutoff = parameters.getParameter (ladder_filter::cutoff);
        return (isLowPass (m) && cutoff == 1.0f) || (isHighPass (m) && cutoff == 0.0f);
    }

    static afw::parameters::ModulationManagerInterface* modulationManagerOf (juce::AudioProcessorValueTreeState& state)
    {
        auto* owner = dynamic_cast<afw::AfwPluginProcessor*> (&state.processor);
        return owner != nullptr ? &owner->modulationManager : nullptr;
    }

    // The note's distance from C1 over six octaves.
    float trackFactor() const noexcept { return static_cast<float> (midiNoteNumber - 36) / 72.0f; }

    // Ramping after a host change, or modulated in this block.
    bool isChanging (Sliders slider)
    {
        if (parameters.isSmoothing (slider))
            return true;

        const auto index = static_cast<size_t> (slider);
        const auto* row = parameters.destinationRow;
        return parameters.modulationManager != nullptr && row != nullptr && index < row->size() && (*row)[index] >= 0 &&
               parameters.modulationManager->isModulated ((*row)[index]);
    }

    juce::dsp::AudioBlock<float> modulated (Sliders slider, int numSamples, int startSample)
    {
        return parameters.getModulated (slider, static_cast<size_t> (numSamples), startSample);
    }

    FilterInfo makeInfo() const noexcept
    {
        auto info = filter.getFilterInfo();
        info.bypassed = skipFilter;
        return info;
    }

    // What the first block will run, from the cached values: the editor has a true drawing before audio starts.
    void publishRestingInfo()
    {
        mode = getMode();
        filter.setMode (mode);
        filter.setCutoffFrequencyHz (cutoffRange().convertFrom0to1 (computeCutoff()));
        filter.generateResCoefficients (parameters.getParameter (ladder_filter::resonance), 0);
        filter.setDrive (driveEnabled ? toFilterDrive (parameters.getParameter (ladder_filter::drive)) : 1.0f);

        skipFilter = restsAtOpenEnd (mode) || (switchEnabled && !parameters.getParameter (ladder_filter::onSwitch));
        publishedInfo.store (makeInfo());
    }

    // 1 while the filter is heard apart from the switch, 0 while it rests at the open end; ramps like the switch.
    afw::dsp::LinearSmoothedBuffer<float> openFade;
    afw::dsp::SeqLock<FilterInfo> publishedInfo;

    JUCE_DECLARE_NON_COPYABLE (LadderFilterProcessor)
};
} // namespace afw::synth
