#pragma once

#include "afw_gui/MeterManager.h"
#include "afw_parameters/ModulationManagerInterface.h"
#include "afw_synth/AssignationManagerInterface.h"
#include "afw_synth/DataSourceInterface.h"
#include "afw_synth/ModulationMatrix.h"
#include "afw_synth/ModulationsConfiguration.h"
#include "afw_synth/ModulatorInterface.h"

#include <atomic>
#include <memory>

namespace afw::synth
{
// Runs the installed modulator once per block, turns its sources into each destination's modulation and writes
// that into the destinations' smoothed parameter buffers, feeding one meter level per destination.
//
// Regular mode: a destination's modulation is the weighted sum of all sources, added to the parameter's own value
// on its normalised scale. Replace mode: a destination follows its one assigned source, swept between the
// assignment's minimum and maximum, and the parameter's own value is ignored.
class ModulationManager : public parameters::ModulationManagerInterface, public DataSourceInterface
{
public:
    // Build once the parameter layout has registered every destination: each gets one meter.
    ModulationManager (juce::AudioProcessorValueTreeState& state, const ModulationsConfiguration& configuration);
    // Takes the configuration of the state's processor, which must be an afw::AfwPluginProcessor.
    explicit ModulationManager (juce::AudioProcessorValueTreeState& state);
    ~ModulationManager() override;

    // Audio thread.
    bool isModulated (int destination) override;
    bool modulateSmoothParameter (juce::dsp::AudioBlock<float>& block, int startSample, int destination,
                                  const juce::NormalisableRange<float>& range) override;
    // Replace mode: writes an assigned destination's values into every channel of the block, whatever it holds.
    bool replaceSmoothParameter (juce::dsp::AudioBlock<float>& block, int startSample, int destination,
                                 const juce::NormalisableRange<float>& range) override;
    // The same for a control-rate reader: converts only the first and the last sample of each span of interval.
    bool replaceSmoothParameterSpans (juce::dsp::AudioBlock<float>& block, int startSample, int destination,
                                      const juce::NormalisableRange<float>& range, size_t interval) override;

    // Never while a block is processed: prepares the modulator, the matrix, the work buffers and the meters.
    virtual void prepare (const juce::dsp::ProcessSpec& spec);

    // Message thread; the record stays the same for the manager's life. Null outside the destinations.
    const MeterManager::DataSource* getDataSource (int destination) const override;

    // Takes over a modulator and destroys the previous one; an empty pointer changes nothing. Install one before
    // the first prepare: this call does not prepare it.
    void replaceModulationProcessor (std::unique_ptr<ModulatorInterface> newModulator);
    // Never while a block is processed.
    void setModulationReplaceParameter (bool shouldReplace);

    // Audio thread, once per block before any destination is read; numSamples at most the prepared block size.
    void generateModulations (int numSamples);

    // Audio thread: a destination's modulation for numSamples samples from startSample, by the current mode. The
    // block views a work buffer and is valid until the next generation.
    juce::dsp::AudioBlock<float> generateModulation (int destination, unsigned long numSamples, int startSample);
    juce::dsp::AudioBlock<float> generateModulationReplace (int destination, unsigned long numSamples, int startSample);
    juce::dsp::AudioBlock<float> generateModulationRegular (int destination, unsigned long numSamples, int startSample);

    // The parameter's normalised value plus the modulation, per sample while smoothing, else from its first value.
    static void modulateParameter (juce::dsp::AudioBlock<float> parameter, juce::dsp::AudioBlock<float> modulation,
                                   const juce::NormalisableRange<float>& range, bool smoothing);

    // How a range converts from 0 .. 1: along a straight line, as start x 2^(proportion x octaves) (the frequency
    // ranges), or by some other rule.
    enum class Shape
    {
        linear,
        exponential,
        other
    };

    const ModulationsConfiguration& modulationsConfiguration;
    // Empty when the matrix weights are host parameters. Owners may refresh a mapping manager's mirrors through it.
    std::unique_ptr<AssignationManagerInterface> assignationManager;

private:
    // The replace-mode modulation of a destination from the given source (none when negative).
    juce::dsp::AudioBlock<float> generateFromSource (int destination, int source, unsigned long numSamples,
                                                     int startSample);
    // Replace mode: the source now assigned to a destination the block's routes let it replace, else -1.
    int replacingSource (int destination);
    // Replace mode in one pass: the parameter's values become the destination's modulation from the given source,
    // clamped to 0 .. 1 and converted to the parameter's units, on every channel of the block. With an interval
    // above 1 only the first and the last sample of each span of that many are written.
    void replaceFromSource (juce::dsp::AudioBlock<float>& parameter, int destination, int source, int startSample,
                            const juce::NormalisableRange<float>& range, size_t interval);
    // Reads every destination's assignment once per block, right after the matrix update.
    void updateRoutes();
    // A source's modulation over numSamples from startSample: a view of the block generated last when that covers
    // the span, else the modulator's answer.
    juce::dsp::AudioBlock<float> sourceSpan (int source, size_t numSamples, int startSample)
    {
        const auto& whole = sourceBlocks[(size_t)source];
        if (startSample >= 0 && numSamples > 0 && (size_t)startSample + numSamples <= whole.getNumSamples())
            return whole.getSubBlock ((size_t)startSample, numSamples);

        return modulator->getModulationBlock (source, (int)numSamples, startSample);
    }
    // Both replace entries: the whole block with an interval of 1.
    bool replaceSpans (juce::dsp::AudioBlock<float>& block, int startSample, int destination,
                       const juce::NormalisableRange<float>& range, size_t interval);
    // Clears the samples and returns the block over every channel of the modulation buffer.
    juce::dsp::AudioBlock<float> clearedModulationBlock (unsigned long numSamples, int startSample);
    void feedMeter (int destination, juce::dsp::AudioBlock<float> modulation);
    // Replace mode: every destination's meter from the extremes of its source over the block.
    void feedReplaceMeters (unsigned long numSamples);
    // The lowest and highest value a source gives the modulation buffer's channels over the block.
    juce::Range<float> scanSource (int source, unsigned long length);

    std::atomic<bool> modulationReplace{ false };
    juce::OwnedArray<MeterManager::DataSource> dataSources;
    std::unique_ptr<ModulatorInterface> modulator;
    std::unique_ptr<ModulationMatrix> matrix;
    juce::AudioBuffer<float> modulationBuffer;
    juce::AudioBuffer<float> unipolarBuffer;
    // Destinations already fed in the current regular-mode block.
    std::vector<bool> fedThisBlock;
    // Per destination, as the last matrix update that rewrote anything found it: the assigned source (-1 for none),
    // whether the matrix modulates it, and the sweep from min to min + width.
    struct Route
    {
        int source = -1;
        bool modulated = false;
        float min = 0.0f, width = 0.0f;
    };
    std::vector<Route> routes;
    // Per source, the whole block the modulator generated last; emptied by prepare and by a new modulator.
    std::vector<juce::dsp::AudioBlock<float>> sourceBlocks;

    // Per destination: the range it was last replaced with, and its shape.
    struct RangeShape
    {
        const juce::NormalisableRange<float>* range = nullptr;
        Shape shape = Shape::other;
        float octaves = 0.0f;
    };
    std::vector<RangeShape> rangeShapes;
    // Per source, within one block's meter feed: whether it was scanned yet, and its extremes.
    std::vector<bool> sourceScanned;
    std::vector<juce::Range<float>> sourceRanges;

    JUCE_DECLARE_NON_COPYABLE (ModulationManager)
};
} // namespace afw::synth
