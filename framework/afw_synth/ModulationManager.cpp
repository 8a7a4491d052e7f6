#include "afw_synth/ModulationManager.h"

#include "afw_parameters/AfwPluginProcessor.h"
#include "afw_synth/AssignationManager.h"
#include "afw_synth/MappingMatrixAssignationManager.h"
#include "afw_synth/ModulationMatrixWithParameters.h"

#include "afw_dsp/simd/FloatPair.h"

namespace afw::synth
{
namespace
{
// NaN goes to 0, so no modulator fault can reach the parameter conversions.
float clampTo0to1 (float value) noexcept
{
    return value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f;
}

using Shape = ModulationManager::Shape;

// Which form the range's conversion from 0 .. 1 takes, probed at several points exactly as the range converts them:
// a straight line from start to end (no skew, no conversion of its own that bends it), or start x 2^(proportion x
// log2 (end / start)), as the frequency ranges convert, with the octaves it spans.
std::pair<Shape, float> shapeOf (const juce::NormalisableRange<float>& range) noexcept
{
    const auto matches = [&range] (auto&& form)
    {
        for (const auto proportion : { 0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f })
            if (range.convertFrom0to1 (proportion) != form (proportion))
                return false;
        return true;
    };

    if (range.skew == 1.0f && matches ([&range] (float p) { return range.start + (range.end - range.start) * p; }))
        return { Shape::linear, 0.0f };

    if (range.start > 0.0f && range.end > range.start)
    {
        const auto octaves = std::log2 (range.end / range.start);
        if (matches ([&range, octaves] (float p) { return range.start * std::exp2 (p * octaves); }))
            return { Shape::exponential, octaves };
    }

    return { Shape::other, 0.0f };
}

// Replace mode's conversion of one destination: min + source x width, clamped to 0 .. 1 and converted to the
// parameter's units.
struct Sweep
{
    float min, width;
    const juce::NormalisableRange<float>& range;
    Shape shape;
    float octaves;

    // Writes length values into first, and into second unless it is null: count of them from the amounts, the rest
    // as an empty source gives them.
    void write (float* first, float* second, const float* amounts, size_t count, size_t length) const noexcept
    {
        if (second != nullptr)
            writeSwept<true> (first, second, amounts, count);
        else
            writeSwept<false> (first, first, amounts, count);

        if (count < length)
        {
            juce::FloatVectorOperations::fill (first + count, bottom(), length - count);
            if (second != nullptr)
                juce::FloatVectorOperations::fill (second + count, bottom(), length - count);
        }
    }

    // What an empty source gives.
    float bottom() const noexcept { return range.convertFrom0to1 (clampTo0to1 (min)); }

    template<bool both>
    void writeSwept (float* first, float* second, const float* amounts, size_t count) const noexcept
    {
        // A straight range converts as the range itself would, four samples at a time.
        if (shape == Shape::linear)
        {
            writeLinear<both> (first, second, amounts, count, range.start, range.end - range.start);
            return;
        }

        // An exponential one from the proportions, as its own conversion does, without calling through it.
        if (shape == Shape::exponential)
        {
            writeLinear<false> (first, first, amounts, count, 0.0f, 1.0f);
            for (size_t i = 0; i < count; ++i)
                first[i] = range.start * std::exp2 (first[i] * octaves);
        }
        else
        {
            for (size_t i = 0; i < count; ++i)
                first[i] = range.convertFrom0to1 (clampTo0to1 (amounts[i] * width + min));
        }

        if (both)
            juce::FloatVectorOperations::copy (second, first, count);
    }

    // start + span x the clamped sweep; with 0 and 1, the clamped sweep itself.
    template<bool both>
    void writeLinear (float* first, float* second, const float* amounts, size_t count, float start,
                      float span) const noexcept
    {
        size_t i = 0;
        using Lanes = afw::dsp::FloatPair;
        for (; i + 4 <= count; i += 4)
        {
            const auto value = linearValue (Lanes::load (amounts + i), Lanes (start), Lanes (span));
            value.store (first + i);
            if (both)
                value.store (second + i);
        }
        for (; i < count; ++i)
        {
            first[i] = linearValue (amounts[i], start, span);
            if (both)
                second[i] = first[i];
        }
    }

    // One sample's value, or a register's: a NaN sweep counts as 0, as clampTo0to1 has it.
    template<typename V>
    V linearValue (V amount, V start, V span) const noexcept
    {
        using afw::dsp::laneMax, afw::dsp::laneMin;
        const auto swept = amount * V (width) + V (min);
        return start + span * laneMin (laneMax (swept, V (0.0f)), V (1.0f));
    }
};

// The first and the last sample of each span of interval in every channel of the parameter, from the amounts (the
// bottom of the sweep past count): gathered, converted together exactly as the whole block's conversion gives them,
// and put in place.
void writeSpanEnds (const Sweep& sweep, const juce::dsp::AudioBlock<float>& parameter, const float* amounts,
                    size_t count, size_t length, size_t interval) noexcept
{
    constexpr size_t batch = 64;
    float picked[batch], values[batch];
    const auto lastOf = [length, interval] (size_t start) { return juce::jmin (start + interval, length) - 1; };

    for (size_t first = 0; first < length;)
    {
        // Both ends of each span in the batch (a span of one sample gives the same one twice). The ends only grow,
        // so those the amounts cover come first; write gives the rest the bottom.
        size_t numPicked = 0, covered = 0, start = first;
        for (; start < length && numPicked < batch; start += interval, numPicked += 2)
        {
            if (const auto last = lastOf (start); last < count)
            {
                picked[covered++] = amounts[start];
                picked[covered++] = amounts[last];
            }
            else if (start < count)
            {
                picked[covered++] = amounts[start];
            }
        }
        sweep.write (values, nullptr, picked, covered, numPicked);

        for (size_t channel = 0; channel < parameter.getNumChannels(); ++channel)
        {
            auto* destination = parameter.getChannelPointer (channel);
            for (size_t k = 0, at = first; k < numPicked; k += 2, at += interval)
            {
                destination[at] = values[k];
                destination[lastOf (at)] = values[k + 1];
            }
        }
        first = start;
    }
}

const ModulationsConfiguration& configurationOf (juce::AudioProcessorValueTreeState& state)
{
    return *AfwPluginProcessor::owning (state).configuration->modulationsConfiguration;
}
} // namespace

ModulationManager::ModulationManager (juce::AudioProcessorValueTreeState& state,
                                      const ModulationsConfiguration& configuration)
    : modulationsConfiguration (configuration)
{
    if (configuration.assignationMode >= 2)
    {
        assignationManager = std::make_unique<AssignationManager> (state, configuration);
        matrix = std::make_unique<ModulationMatrix> (configuration);
    }
    else if (configuration.assignationMode == 1)
    {
        assignationManager = std::make_unique<MappingMatrixAssignationManager> (state, configuration);
        matrix = std::make_unique<ModulationMatrix> (configuration);
    }
    else
    {
        matrix = std::make_unique<ModulationMatrixWithParameters> (configuration, state);
    }

    for (int d = 0; d < configuration.numDestinations; ++d)
        dataSources.add (new MeterManager::DataSource());

    fedThisBlock.assign (static_cast<size_t> (dataSources.size()), false);
    routes.resize (static_cast<size_t> (dataSources.size()));
    rangeShapes.resize (static_cast<size_t> (dataSources.size()));
    sourceScanned.resize (static_cast<size_t> (juce::jmax (0, configuration.numModulators)));
    sourceRanges.resize (sourceScanned.size());
    sourceBlocks.resize (sourceScanned.size());
}

ModulationManager::ModulationManager (juce::AudioProcessorValueTreeState& state)
    : ModulationManager (state, configurationOf (state))
{
}

ModulationManager::~ModulationManager() = default;

bool ModulationManager::isModulated (int destination)
{
    if (!juce::isPositiveAndBelow (destination, modulationsConfiguration.numDestinations))
        return false;

    if (modulationReplace.load())
        return assignationManager != nullptr && assignationManager->getAssignation (destination) >= 0;

    return matrix->isModulated (destination);
}

bool ModulationManager::modulateSmoothParameter (juce::dsp::AudioBlock<float>& block, int startSample, int destination,
                                                 const juce::NormalisableRange<float>& range)
{
    if (!juce::isPositiveAndBelow (destination, modulationsConfiguration.numDestinations) ||
        block.getNumChannels() == 0)
        return false;

    if (modulationReplace.load())
    {
        const auto source = replacingSource (destination);
        if (source < 0)
            return false;

        replaceFromSource (block, destination, source, startSample, range, 1);
        return true;
    }

    const auto* first = block.getChannelPointer (0);
    const auto smoothing = block.getNumSamples() >= 2 && !(first[0] == first[1]);

    // The matrix as the last block's update left it gates both modes.
    if (!matrix->isModulated (destination))
        return false;

    const auto multiChannel = modulationsConfiguration.multiChannel;
    auto modulated = multiChannel ? block : block.getSingleChannelBlock (0);
    modulateParameter (modulated, generateModulationRegular (destination, block.getNumSamples(), startSample), range,
                       smoothing);

    if (!multiChannel)
        for (size_t channel = 1; channel < block.getNumChannels(); ++channel)
            block.getSingleChannelBlock (channel).copyFrom (modulated);

    return true;
}

bool ModulationManager::replaceSmoothParameter (juce::dsp::AudioBlock<float>& block, int startSample, int destination,
                                                const juce::NormalisableRange<float>& range)
{
    return replaceSpans (block, startSample, destination, range, 1);
}

bool ModulationManager::replaceSmoothParameterSpans (juce::dsp::AudioBlock<float>& block, int startSample,
                                                     int destination, const juce::NormalisableRange<float>& range,
                                                     size_t interval)
{
    return replaceSpans (block, startSample, destination, range, interval);
}

inline bool ModulationManager::replaceSpans (juce::dsp::AudioBlock<float>& block, int startSample, int destination,
                                             const juce::NormalisableRange<float>& range, size_t interval)
{
    // Only a block the modulation covers sample for sample and channel for channel: anything else keeps the
    // parameter's own values where the modulation ends, so it must be filled first.
    const auto channels = block.getNumChannels();
    const auto modulationChannels = static_cast<size_t> (modulationBuffer.getNumChannels());
    if (!modulationReplace.load() || channels == 0 || modulationChannels == 0 ||
        (modulationsConfiguration.multiChannel && channels > modulationChannels) || startSample < 0 ||
        block.getNumSamples() > static_cast<size_t> (juce::jmax (0, modulationBuffer.getNumSamples() - startSample)))
        return false;

    const auto source = replacingSource (destination);
    if (source < 0)
        return false;

    replaceFromSource (block, destination, source, startSample, range, interval);
    return true;
}

int ModulationManager::replacingSource (int destination)
{
    // The matrix as the last block's update left it gates the destination.
    if (!juce::isPositiveAndBelow (destination, static_cast<int> (routes.size())) ||
        !routes[static_cast<size_t> (destination)].modulated)
        return -1;

    // The assignment itself is read again: one cleared while the block runs leaves the parameter its own values
    // rather than replacing them with an empty modulation (the bottom of the range).
    return assignationManager->getAssignation (destination);
}

void ModulationManager::prepare (const juce::dsp::ProcessSpec& spec)
{
    auto modulationSpec = spec;
    if (!modulationsConfiguration.multiChannel)
        modulationSpec.numChannels = 1;

    if (modulator != nullptr)
        modulator->prepare (modulationSpec);

    matrix->prepare (modulationSpec);

    const auto numChannels = static_cast<int> (modulationSpec.numChannels);
    const auto numSamples = static_cast<int> (modulationSpec.maximumBlockSize);
    modulationBuffer.setSize (numChannels, numSamples);
    unipolarBuffer.setSize (numChannels, numSamples);
    std::fill (sourceBlocks.begin(), sourceBlocks.end(), juce::dsp::AudioBlock<float>());

    for (auto* source : dataSources)
        source->prepare (modulationSpec.sampleRate);
}

const MeterManager::DataSource* ModulationManager::getDataSource (int destination) const
{
    return dataSources[destination];
}

void ModulationManager::replaceModulationProcessor (std::unique_ptr<ModulatorInterface> newModulator)
{
    if (newModulator != nullptr)
    {
        modulator = std::move (newModulator);
        std::fill (sourceBlocks.begin(), sourceBlocks.end(), juce::dsp::AudioBlock<float>());
    }
}

void ModulationManager::setModulationReplaceParameter (bool shouldReplace)
{
    modulationReplace.store (shouldReplace);
}

void ModulationManager::generateModulations (int numSamples)
{
    jassert (numSamples <= modulationBuffer.getNumSamples());

    if (assignationManager != nullptr)
    {
        if (assignationManager->updateMatrix (matrix.get()))
            updateRoutes();
    }
    else
    {
        matrix->update();
    }

    const auto length = static_cast<unsigned long> (juce::jmax (0, numSamples));

    if (modulator != nullptr)
    {
        modulator->generate (numSamples);

        // Each source is asked for its block once; the destinations' reads take views of it.
        for (size_t source = 0; source < sourceBlocks.size(); ++source)
            sourceBlocks[source] = length > 0 ? modulator->getModulationBlock ((int)source, (int)length, 0)
                                              : juce::dsp::AudioBlock<float>();
    }

    if (assignationManager == nullptr)
        return;

    if (modulationReplace.load())
    {
        feedReplaceMeters (length);
        return;
    }

    // Each destination once, however many sources list it; the others keep their level.
    std::fill (fedThisBlock.begin(), fedThisBlock.end(), false);

    for (int source = 0; source < modulationsConfiguration.numModulators; ++source)
        if (const auto* destinations = assignationManager->getModulatorAssignations (source))
            for (const auto d : *destinations)
            {
                if (!juce::isPositiveAndBelow (d, static_cast<int> (fedThisBlock.size())) ||
                    fedThisBlock[static_cast<size_t> (d)])
                    continue;

                fedThisBlock[static_cast<size_t> (d)] = true;
                feedMeter (d, generateModulationRegular (d, length, 0));
            }
}

juce::dsp::AudioBlock<float> ModulationManager::generateModulation (int destination, unsigned long numSamples,
                                                                    int startSample)
{
    return modulationReplace.load() ? generateModulationReplace (destination, numSamples, startSample)
                                    : generateModulationRegular (destination, numSamples, startSample);
}

juce::dsp::AudioBlock<float> ModulationManager::generateModulationReplace (int destination, unsigned long numSamples,
                                                                           int startSample)
{
    const auto source = assignationManager != nullptr ? assignationManager->getAssignation (destination) : -1;
    return generateFromSource (destination, source, numSamples, startSample);
}

juce::dsp::AudioBlock<float> ModulationManager::generateFromSource (int destination, int source,
                                                                    unsigned long numSamples, int startSample)
{
    auto result = clearedModulationBlock (numSamples, startSample);

    if (source < 0)
        return result;

    const auto min = assignationManager->getMin (destination);
    const auto max = assignationManager->getMax (destination);

    if (modulator != nullptr && source < modulationsConfiguration.numModulators && result.getNumSamples() > 0)
        result.copyFrom (
            modulator->getModulationBlock (source, static_cast<int> (result.getNumSamples()), startSample));

    // Channels the source did not fill hold min.
    result.multiplyBy (max - min).add (min);
    return result;
}

juce::dsp::AudioBlock<float> ModulationManager::generateModulationRegular (int destination, unsigned long numSamples,
                                                                           int startSample)
{
    auto result = clearedModulationBlock (numSamples, startSample);
    const auto length = result.getNumSamples();

    if (modulator == nullptr || length == 0 ||
        !juce::isPositiveAndBelow (destination, static_cast<int> (matrix->weights.size())))
        return result;

    const auto& weights = matrix->weights[static_cast<size_t> (destination)];
    const auto& bipolar = matrix->bipolar[static_cast<size_t> (destination)];
    const auto numSources = juce::jmin (modulationsConfiguration.numModulators, static_cast<int> (weights.size()));

    for (int m = 0; m < numSources; ++m)
    {
        const auto source = modulator->getModulationBlock (m, static_cast<int> (length), startSample);
        const auto weight = weights[static_cast<size_t> (m)];
        const auto channels = juce::jmin (result.getNumChannels(), source.getNumChannels());
        const auto count = static_cast<int> (juce::jmin (length, source.getNumSamples()));

        for (size_t channel = 0; channel < channels; ++channel)
        {
            const auto* input = source.getChannelPointer (channel);

            if (!bipolar[static_cast<size_t> (m)])
            {
                auto* unipolar = unipolarBuffer.getWritePointer (static_cast<int> (channel), startSample);
                juce::FloatVectorOperations::copyWithMultiply (unipolar, input, 0.5f, count);
                juce::FloatVectorOperations::add (unipolar, 0.5f, count);
                input = unipolar;
            }

            juce::FloatVectorOperations::addWithMultiply (result.getChannelPointer (channel), input, weight, count);
        }
    }

    return result;
}

void ModulationManager::modulateParameter (juce::dsp::AudioBlock<float> parameter,
                                           juce::dsp::AudioBlock<float> modulation,
                                           const juce::NormalisableRange<float>& range, bool smoothing)
{
    const auto channels = juce::jmin (parameter.getNumChannels(), modulation.getNumChannels());
    const auto length = juce::jmin (parameter.getNumSamples(), modulation.getNumSamples());

    if (smoothing)
    {
        for (size_t channel = 0; channel < channels; ++channel)
        {
            auto* values = parameter.getChannelPointer (channel);
            const auto* amounts = modulation.getChannelPointer (channel);

            for (size_t i = 0; i < length; ++i)
            {
                const auto base = clampTo0to1 (range.convertTo0to1 (values[i]));
                values[i] = range.convertFrom0to1 (clampTo0to1 (base + amounts[i]));
            }
        }

        return;
    }

    // A steady parameter: every sample starts from the first one.
    if (parameter.getNumChannels() == 0 || parameter.getNumSamples() == 0)
        return;

    const auto base = clampTo0to1 (range.convertTo0to1 (parameter.getSample (0, 0)));
    parameter.fill (base);

    for (size_t channel = 0; channel < channels; ++channel)
        juce::FloatVectorOperations::add (parameter.getChannelPointer (channel), modulation.getChannelPointer (channel),
                                          static_cast<int> (length));

    for (size_t channel = 0; channel < parameter.getNumChannels(); ++channel)
    {
        auto* values = parameter.getChannelPointer (channel);
        for (size_t i = 0; i < parameter.getNumSamples(); ++i)
            values[i] = range.convertFrom0to1 (clampTo0to1 (values[i]));
    }
}

void ModulationManager::replaceFromSource (juce::dsp::AudioBlock<float>& parameter, int destination, int source,
                                           int startSample, const juce::NormalisableRange<float>& range,
                                           size_t interval)
{
    const auto multiChannel = modulationsConfiguration.multiChannel;
    const auto modulationChannels = static_cast<size_t> (modulationBuffer.getNumChannels());
    const auto channels = multiChannel ? juce::jmin (parameter.getNumChannels(), modulationChannels)
                                       : (modulationChannels > 0 ? parameter.getNumChannels() : 0);
    const auto length =
        juce::jmin (parameter.getNumSamples(), (size_t)juce::jmax (0, modulationBuffer.getNumSamples() - startSample));
    if (channels == 0 || length == 0)
        return;

    const auto& route = routes[(size_t)destination];

    juce::dsp::AudioBlock<float> sourceBlock;
    if (modulator != nullptr && source < modulationsConfiguration.numModulators)
        sourceBlock = sourceSpan (source, length, startSample);

    // The range's shape is probed once per range a destination is read with.
    auto& known = rangeShapes[(size_t)destination];
    if (known.range != &range)
    {
        const auto [shape, octaves] = shapeOf (range);
        known = { &range, shape, octaves };
    }

    const Sweep sweep{ route.min, route.width, range, known.shape, known.octaves };

    // A single sample, as readers that show a block by its start ask for, is converted on its own.
    if (length == 1 && !multiChannel)
    {
        auto value = sweep.bottom();
        if (sourceBlock.getNumChannels() > 0 && sourceBlock.getNumSamples() > 0)
            sweep.write (&value, nullptr, sourceBlock.getChannelPointer (0), 1, 1);
        for (size_t channel = 0; channel < channels; ++channel)
            *parameter.getChannelPointer (channel) = value;
        return;
    }

    // A control-rate read: only the first and the last sample of each span.
    if (interval > 1)
    {
        const auto passes = multiChannel ? channels : (size_t)1;
        for (size_t pass = 0; pass < passes; ++pass)
        {
            const auto* amounts = pass < sourceBlock.getNumChannels() ? sourceBlock.getChannelPointer (pass) : nullptr;
            const auto count = amounts != nullptr ? juce::jmin (length, sourceBlock.getNumSamples()) : (size_t)0;
            writeSpanEnds (sweep, parameter.getSubsetChannelBlock (pass, (multiChannel ? pass + 1 : channels) - pass),
                           amounts, count, length, interval);
        }
        return;
    }

    // Without separate channels the first source channel drives every channel of the parameter.
    const auto outputsPerPass = multiChannel ? (size_t)1 : channels;
    for (size_t channel = 0; channel < channels; channel += outputsPerPass)
    {
        // Channels the source does not fill sweep from min, as an empty source would.
        const auto* amounts =
            channel < sourceBlock.getNumChannels() ? sourceBlock.getChannelPointer (channel) : nullptr;
        const auto count = amounts != nullptr ? juce::jmin (length, sourceBlock.getNumSamples()) : (size_t)0;
        sweep.write (parameter.getChannelPointer (channel),
                     outputsPerPass > 1 ? parameter.getChannelPointer (1) : nullptr, amounts, count, length);
        for (size_t extra = 2; extra < outputsPerPass; ++extra)
            juce::FloatVectorOperations::copy (parameter.getChannelPointer (extra), parameter.getChannelPointer (0),
                                               length);
    }
}

void ModulationManager::updateRoutes()
{
    for (size_t d = 0; d < routes.size(); ++d)
    {
        auto& route = routes[d];
        const auto destination = static_cast<int> (d);
        route.source = assignationManager->getAssignation (destination);
        route.modulated = route.source >= 0 && matrix->isModulated (destination);
        route.min = assignationManager->getMin (destination);
        route.width = assignationManager->getMax (destination) - route.min;
    }
}

juce::dsp::AudioBlock<float> ModulationManager::clearedModulationBlock (unsigned long numSamples, int startSample)
{
    const auto bufferLength = modulationBuffer.getNumSamples();
    const auto start = juce::jlimit (0, bufferLength, startSample);
    jassert (start == startSample && numSamples <= static_cast<unsigned long> (bufferLength - start));

    const auto length = juce::jmin (numSamples, static_cast<unsigned long> (bufferLength - start));
    juce::dsp::AudioBlock<float> block (modulationBuffer.getArrayOfWritePointers(),
                                        static_cast<size_t> (modulationBuffer.getNumChannels()),
                                        static_cast<size_t> (start), static_cast<size_t> (length));
    block.clear();
    return block;
}

void ModulationManager::feedReplaceMeters (unsigned long numSamples)
{
    const auto length = juce::jmin (numSamples, static_cast<unsigned long> (modulationBuffer.getNumSamples()));
    if (length == 0)
        return;

    std::fill (sourceScanned.begin(), sourceScanned.end(), false);

    for (int d = 0; d < dataSources.size(); ++d)
    {
        const auto& route = routes[(size_t)d];
        const auto source = route.source;

        // An unassigned destination has no modulation: its meter shows the middle.
        if (source < 0)
        {
            dataSources[d]->feed (0.5f, length);
            continue;
        }

        // A destination's modulation is min + source * (max - min), monotonic in the source, so its extremes are
        // those of the source's values, mapped. Each source is scanned once per block, however many it serves.
        auto raw = juce::Range<float>();
        if (modulator != nullptr && source < modulationsConfiguration.numModulators)
        {
            if (!sourceScanned[(size_t)source])
            {
                sourceRanges[(size_t)source] = scanSource (source, length);
                sourceScanned[(size_t)source] = true;
            }
            raw = sourceRanges[(size_t)source];
        }

        const auto first = raw.getStart() * route.width + route.min, second = raw.getEnd() * route.width + route.min;

        // The meters draw a bipolar modulation on a 0 .. 1 scale, (x + 1) / 2.
        dataSources[d]->feed (juce::jmax (std::abs (first + 1.0f), std::abs (second + 1.0f)) * 0.5f, length);
    }
}

juce::Range<float> ModulationManager::scanSource (int source, unsigned long length)
{
    const auto block = sourceSpan (source, length, 0);
    const auto channels = static_cast<size_t> (modulationBuffer.getNumChannels());
    const auto scanned = juce::jmin (channels, block.getNumChannels());
    const auto count = juce::jmin (static_cast<size_t> (length), block.getNumSamples());

    // Samples and channels the source does not fill count as 0, as in its modulation.
    auto lowest = 0.0f, highest = 0.0f;
    auto haveValue = scanned < channels || count < length || count == 0;

    for (size_t channel = 0; channel < scanned && count > 0; ++channel)
    {
        const auto range = juce::FloatVectorOperations::findMinAndMax (block.getChannelPointer (channel), (int)count);
        lowest = haveValue ? juce::jmin (lowest, range.getStart()) : range.getStart();
        highest = haveValue ? juce::jmax (highest, range.getEnd()) : range.getEnd();
        haveValue = true;
    }

    return { lowest, highest };
}

void ModulationManager::feedMeter (int destination, juce::dsp::AudioBlock<float> modulation)
{
    auto* source = dataSources[destination];
    if (source == nullptr || modulation.getNumSamples() == 0)
        return;

    // The meters draw a bipolar modulation on a 0 .. 1 scale, (x + 1) / 2; the block's extremes give its peak.
    auto peak = 0.0f;
    for (size_t channel = 0; channel < modulation.getNumChannels(); ++channel)
    {
        const auto range = juce::FloatVectorOperations::findMinAndMax (modulation.getChannelPointer (channel),
                                                                       (int)modulation.getNumSamples());
        peak = juce::jmax (peak, std::abs (range.getStart() + 1.0f) * 0.5f, std::abs (range.getEnd() + 1.0f) * 0.5f);
    }

    source->feed (peak, modulation.getNumSamples());
}
} // namespace afw::synth
