/*
 * Builds one generator per descriptor instance and, once per block, lets each write its signal
 * into its own buffer, which then passes in place through the sample-and-hold stages switched on
 * for it. Buffers, modulators and the entries of each stage share one index, counted through the
 * descriptors in order and through the instances of each. prepare has to come before generate,
 * because it sizes the buffers; getModulationBlock then hands out views of what generate left
 * there.
 */
#include "afw_synth/ModulationProcessor.h"

#include "afw_synth/AdsrCurveProcessor.h"
#include "afw_synth/AdsrProcessor.h"
#include "afw_synth/AfwModulatorWrapper.h"
#include "afw_synth/LfoProcessor.h"
#include "afw_synth/LoopeyProcessor.h"

namespace afw::synth
{
namespace
{
template<typename Processor, typename Descriptor>
ModulatorBase* wrapIf (const parameters::ProcessorDescriptor* descriptor, juce::AudioProcessorValueTreeState& state,
                       const juce::String& suffix)
{
    // The cast also matches a class derived from Descriptor, which is why the order of the
    // attempts in createModulator matters. A null descriptor fails every cast and ends as a null
    // modulator.
    if (const auto* typed = dynamic_cast<const Descriptor*> (descriptor))
        return new AfwModulatorWrapper<Processor, Descriptor> (state, *typed, suffix);

    return nullptr;
}

// The modulator for one descriptor instance, or null for a kind without a generator. The curved ADSR is asked
// for before the plain one it derives from.
ModulatorBase* createModulator (const parameters::ProcessorDescriptor* descriptor,
                                juce::AudioProcessorValueTreeState& state, const juce::String& suffix)
{
    if (auto* loopey = wrapIf<LoopeyProcessor<float>, LoopeyDescriptor> (descriptor, state, suffix))
        return loopey;
    if (auto* curved = wrapIf<AdsrCurveProcessor<float>, AdsrCurveDescriptor> (descriptor, state, suffix))
        return curved;
    if (auto* adsr = wrapIf<AdsrProcessor<float>, AdsrDescriptor> (descriptor, state, suffix))
        return adsr;
    return wrapIf<LfoProcessor<float>, LfoDescriptor> (descriptor, state, suffix);
}
} // namespace

ModulationProcessor::ModulationProcessor (juce::AudioProcessorValueTreeState& state,
                                          const ModulationsConfiguration& configuration)
    : buffers ((size_t)juce::jmax (0, configuration.numModulators))
    , matrixParameters (*configuration.modMatrixDescriptor, state, nullptr, "0", nullptr)
{
    for (int j = 0; j < configuration.modulatorDescriptors.size(); ++j)
    {
        const auto count =
            (size_t)j < configuration.modulatorCounts.size() ? configuration.modulatorCounts[(size_t)j] : 0;

        // A null result is added as well, holding its place so that later modulators still line up
        // with their buffers. With counts 2 and 1, the second descriptor's instance gets index 2.
        for (int instance = 0; instance < count; ++instance)
            modulators.add (createModulator (configuration.modulatorDescriptors[j], state, juce::String (instance)));
    }

    jassert (modulators.size() == (int)buffers.size());

    sampleAndHolds.resize ((size_t)juce::jmax (0, configuration.sampleAndHoldPerModulator));

    // Each modulator has its own processor in every stage, so no two signals share one. The suffix
    // is the stage number alone, the same for all modulators of that stage.
    for (size_t stage = 0; stage < sampleAndHolds.size(); ++stage)
        for (size_t m = 0; m < buffers.size(); ++m)
            sampleAndHolds[stage].add (
                new SampleAndHoldProcessor<float> (state, configuration.sampleAndHoldDescriptor, juce::String (stage)));
}

// The matrix mirror goes first, then the stages, then the modulators (last index first), then the buffers.
ModulationProcessor::~ModulationProcessor() = default;

// Returns a view, not a copy: the next generate overwrites it. Nothing is checked here, so the
// caller keeps the modulator index valid and the span inside the prepared block size.
juce::dsp::AudioBlock<float> ModulationProcessor::getModulationBlock (int modulator, int numSamples, int startSample)
{
    return juce::dsp::AudioBlock<float> (buffers[(size_t)modulator])
        .getSubBlock ((size_t)startSample, (size_t)numSamples);
}

void ModulationProcessor::generate (int numSamples)
{
    for (size_t m = 0; m < buffers.size(); ++m)
    {
        auto* modulator = (int)m < modulators.size() ? modulators[(int)m] : nullptr;
        if (modulator == nullptr)
            continue;

        // A generate before the first prepare has nothing to write into.
        auto& buffer = buffers[m];
        // Limits the block to what prepare allocated: 600 samples asked of a 512-sample buffer
        // give 512, and a negative count gives 0.
        const auto n = juce::jlimit (0, buffer.getNumSamples(), numSamples);
        juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t)buffer.getNumChannels(),
                                            (size_t)n);
        const juce::dsp::ProcessContextReplacing<float> context (block);

        modulator->process (context);

        // The stages run in order on the same block, so stage 1 samples what stage 0 left. A stage
        // switched off is skipped whole, without even an update.
        for (size_t stage = 0; stage < sampleAndHolds.size(); ++stage)
        {
            if (!isRoutedThroughStage ((int)stage, (int)m))
                continue;

            auto* sampleAndHold = sampleAndHolds[stage][(int)m];
            sampleAndHold->update();
            sampleAndHold->process (context);
        }
    }
}

void ModulationProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Cleared, so that the buffer of a modulator without a generator reads as 0.
    for (auto& buffer : buffers)
    {
        // Resizing may reallocate, so a block obtained from getModulationBlock earlier must not be
        // used after this.
        buffer.setSize ((int)spec.numChannels, (int)spec.maximumBlockSize);
        buffer.clear();
    }

    for (auto& stage : sampleAndHolds)
        for (auto* sampleAndHold : stage)
            sampleAndHold->prepare (spec);

    for (auto* modulator : modulators)
        if (modulator != nullptr)
            modulator->prepare (spec);
}

void ModulationProcessor::trigger()
{
    for (auto* modulator : modulators)
        if (modulator != nullptr)
            modulator->trigger();
}

void ModulationProcessor::stop()
{
    for (auto* modulator : modulators)
        if (modulator != nullptr)
            modulator->stop();
}

void ModulationProcessor::reset()
{
    for (auto* modulator : modulators)
        if (modulator != nullptr)
            modulator->reset();

    // The holds restart only here; trigger and stop leave them as they are.
    for (auto& stage : sampleAndHolds)
        for (auto* sampleAndHold : stage)
            sampleAndHold->hold.restart();
}

bool ModulationProcessor::isRoutedThroughStage (int stage, int modulator) const
{
    // Switches are laid out stage by stage: with 3 modulators, stage 1 and modulator 2 read switch
    // 3 x 1 + 2 = 5.
    const auto index = (size_t)((int)buffers.size() * stage + modulator);
    const auto& switches = matrixParameters.booleanParameters;

    // A switch missing from the state leaves the stage out.
    return index < switches.size() && switches[index] != nullptr && switches[index]->get();
}
} // namespace afw::synth
