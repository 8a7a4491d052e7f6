/*
 * Runs the audio chain and ties it to parameters, presets and saved state. A host block is cut
 * into pieces of the prepared size. Unless the wet mix rests at zero, a piece passes through input
 * gain, modulation, the filters placed before the crusher, crusher, drive, the remaining filters,
 * output gain and limiter, and is then mixed with its dry copy. Along the way it feeds the meters,
 * analysers, taps and blob record. Nothing is processed until prepare has run once. Loading a
 * state replaces the parameter tree and then refreshes the mirrors through forceUpdate.
 */
#include "engine/PluginProcessor.h"

#include "engine/DataFolders.h"

namespace
{
constexpr float fadeSeconds = 0.05f;
// A value at or below this floor becomes a gain of exactly 0.
constexpr float gainFloorDb = -200.0f;

TorvelConfiguration& torvelConfigurationOf (afw::AfwPluginProcessor& processor)
{
    // The cast to a reference throws std::bad_cast if the processor holds another configuration
    // type, so no null can come back.
    return dynamic_cast<TorvelConfiguration&> (*processor.configuration);
}

// A block's gain: one value when it holds still over the block, else a ramp, the same for every channel.
struct BlockGain
{
    // Points into the decibel block given to toLinearGain and owns nothing; null means that
    // constant applies.
    const float* ramp = nullptr;
    float constant = 1.0f;
};

// dB to linear. A linear ramp that ends where it starts holds one value: converted once. Otherwise channel 0 is
// converted in place; every channel of a smoothed buffer holds the same ramp.
BlockGain toLinearGain (juce::dsp::AudioBlock<float> decibels)
{
    const auto n = decibels.getNumSamples();
    if (decibels.getNumChannels() == 0 || n == 0)
        return {};

    auto* first = decibels.getChannelPointer (0);
    // With -6 dB at both ends the result is the constant 0.501; from -6 to 0 dB each sample is
    // converted.
    if (first[0] == first[n - 1])
        return { nullptr, juce::Decibels::decibelsToGain (first[0], gainFloorDb) };

    for (size_t i = 0; i < n; ++i)
        first[i] = juce::Decibels::decibelsToGain (first[i], gainFloorDb);
    return { first };
}

// Unity gain leaves the block as it is.
void applyGain (const juce::dsp::AudioBlock<float>& block, BlockGain gain)
{
    const auto n = (int)block.getNumSamples();
    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        if (gain.ramp != nullptr)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (channel), gain.ramp, n);
        else if (gain.constant != 1.0f)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (channel), gain.constant, n);
    }
}
} // namespace

PluginAudioProcessor::PluginAudioProcessor (const juce::Identifier& identifier,
                                            std::unique_ptr<TorvelConfiguration> configurationToUse)
    : afw::AfwPluginProcessor (identifier, std::move (configurationToUse))
    , torvelConfiguration (&torvelConfigurationOf (*this))
    , bitcrusher (valueTreeState)
    , drive (valueTreeState)
    , bitcrusherMirror (torvelConfiguration->bitcrusher, valueTreeState, nullptr, {}, &modulationManager)
    , distortionMirror (torvelConfiguration->distortion, valueTreeState, nullptr, {}, &modulationManager)
    , peakBank (valueTreeState)
    , hiCut (valueTreeState, torvelConfiguration->hiCut, {})
    , lowCut (valueTreeState, torvelConfiguration->lowCut, {})
    , generalMirror (torvelConfiguration->general, valueTreeState, nullptr, {}, nullptr)
    , preferences (DataFolders::getDataDirectory().getChildFile ("settings.pref").getFullPathName(), &fileWatcher)
    , peaksMirror (torvelConfiguration->peaks, valueTreeState, nullptr, {}, &modulationManager)
    , hiCutMirror (torvelConfiguration->hiCut, valueTreeState, nullptr, {}, &modulationManager)
    , lowCutMirror (torvelConfiguration->lowCut, valueTreeState, nullptr, {}, &modulationManager)
{
    globalFade.setRampTime (0.02f);

    // solvane has to exist before forceUpdate runs below, which uses it without a null check.
    solvane = std::make_unique<SolvaneProcessor> (valueTreeState);

    auto torvelModulator =
        std::make_unique<TorvelProcessor> (valueTreeState, *torvelConfiguration->modulationsConfiguration);
    // The raw pointer is taken before the move; modulationManager then owns the object, and
    // modulator stays a non-owning view of it.
    modulator = torvelModulator.get();
    modulationManager.replaceModulationProcessor (std::move (torvelModulator));
    // Null when the manager is of another type; forceUpdate checks for that.
    assignations =
        dynamic_cast<afw::synth::MappingMatrixAssignationManager*> (modulationManager.assignationManager.get());

    // The favourites manager is built on this preset manager, so the order counts: it is created
    // after it and, by member order, destroyed before it. Both are gone before fileWatcher, which
    // is declared ahead of them.
    presetManager = std::make_unique<TorvelPresetManager> (*this, valueTreeState, DataFolders::getPresetRootDirectory(),
                                                           &fileWatcher);
    favoritesManager = std::make_unique<FavoritesManager> (preferences, *presetManager);
    fileWatcher.startThread();

    // Every instance starts on the default preset; without one the configuration's defaults stay.
    presetManager->loadPreset (getDefaultPreset());
    forceUpdate();
}

PluginAudioProcessor::~PluginAudioProcessor() = default;

PresetManager::Preset PluginAudioProcessor::getDefaultPreset() const
{
    return presetManager->createPresetFromFile (presetManager->getPresetRoot().getChildFile ("./All/-Default-.qval"));
}

const juce::String PluginAudioProcessor::getName() const
{
    return "Torvel Ferrane";
}

bool PluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    return (in == mono && out == mono) || (in == stereo && out == stereo) || (in == mono && out == stereo);
}

void PluginAudioProcessor::setSpecRequirements (juce::dsp::ProcessSpec&) {}

void PluginAudioProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    solvane->setup (!isNonRealtime());
    // processPiece takes a sub-block of this buffer, so it needs the channels and length of the
    // largest piece.
    transientBuffer.setSize ((int)spec.numChannels, (int)spec.maximumBlockSize);
    transientDetector.prepare (spec);
    modulator->prepare (spec);
    bitcrusher.prepare (spec);
    modulationManager.prepare (spec);
    modulationManager.setModulationReplaceParameter (true);
    drive.prepare (spec);
    hiCut.prepare (spec);
    lowCut.prepare (spec);
    peakBank.prepare (spec);

    for (auto* meter : { &followerMeter, &inputMeter, &outputMeter })
        meter->prepare (spec.sampleRate);

    limiter.prepare (spec);
    generalMirror.prepare (spec);
    distortionMirror.prepare (spec);
    bitcrusherMirror.prepare (spec);
    peaksMirror.prepare (spec);
    hiCutMirror.prepare (spec);
    lowCutMirror.prepare (spec);
    solvane->setSampleRate (spec.sampleRate);

    filterAnalyser.prepare (spec.sampleRate);
    peakAnalyser.prepare (spec.sampleRate);

    // Every preparation fades the processed signal in from the dry one.
    globalFade.setRampTime (fadeSeconds);
    globalFade.prepare (spec);
    globalFade.setCurrentAndTargetMix (0.0f);

    const auto capacity = Tap::capacityFor ((int)spec.maximumBlockSize);
    crusherInputTap.prepare (spec, capacity);
    crusherOutputTap.prepare (spec, capacity);
    crusherOutputTap.setDisplayFunction (Tap::createCrushDisplayFunction (crushValue));
    driveInputTap.prepare (spec, capacity);
    driveOutputTap.prepare (spec, capacity);
    for (auto* tap : { &crusherInputTap, &crusherOutputTap, &driveInputTap, &driveOutputTap })
        tap->setDisplayRange (Tap::createDecibelDisplayRange());

    // Set last, so that processBlock starts work only after the units above are sized; until the
    // first preparation it returns with the buffer as it came.
    prepared.store (true);
}

void PluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (!prepared.load())
        return;

    const auto numSamples = buffer.getNumSamples();
    storePlayheadInformation (numSamples);
    juce::ScopedNoDenormals noDenormals;

    // Outputs without an input may hold leftover data, so they are cleared before a mono input is
    // copied to the second channel; the other order would wipe that copy.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    if (getChannelCountOfBus (true, 0) == 1 && getChannelCountOfBus (false, 0) == 2 && buffer.getNumChannels() >= 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);

    const auto channels = (size_t)juce::jmin (buffer.getNumChannels(), (int)processSpec.numChannels);
    const juce::dsp::AudioBlock<float> whole (buffer.getArrayOfWritePointers(), channels, (size_t)numSamples);

    // Every unit is sized for the prepared maximum: a longer host block goes through in pieces.
    const auto piece = (size_t)juce::jmax (1u, processSpec.maximumBlockSize);
    // A host block of 1200 samples with a prepared size of 512 goes through as 512, 512 and 176.
    // The lower bound of 1 on the piece keeps this loop advancing.
    for (size_t start = 0; start < whole.getNumSamples(); start += piece)
        processPiece (whole.getSubBlock (start, juce::jmin (piece, whole.getNumSamples() - start)));
}

void PluginAudioProcessor::processPiece (juce::dsp::AudioBlock<float> block)
{
    const auto n = block.getNumSamples();
    // Both gains are read before the early return below, so their smoothing moves on even while
    // the chain is skipped.
    const auto inputGain = toLinearGain (generalMirror.getSmoothParameterBuffer (general::inputGain).fillBlock (n));
    const auto outputGain = toLinearGain (generalMirror.getSmoothParameterBuffer (general::outputGain).fillBlock (n));

    // The dry copy is taken before the input gain, so the mix at the end blends with the signal
    // exactly as it arrived.
    globalFade.pushDrySamples (block);
    // A true parameter value targets the fully wet signal, a false one the dry signal. The chain
    // keeps running until a fade to 0 has ended; after that the piece leaves untouched, and the
    // meters, display feeds and lastProcessTimeMs are no longer updated.
    globalFade.setTargetMix (generalMirror.getParameter (general::bypass) ? 1.0f : 0.0f);
    if (!globalFade.isMixRamping() && globalFade.getTargetMix() == 0.0f)
        return;

    const juce::dsp::ProcessContextReplacing<float> context (block);

    applyGain (block, inputGain);
    feedMeter (inputMeter, block);

    // The input is copied over before generateModulations runs, so that the follower measures this
    // very piece, after the input gain and before any filter.
    auto& sidechain = modulator->getSidechainInput();
    const auto sidechainChannels = juce::jmin (block.getNumChannels(), (size_t)sidechain.getNumChannels());
    juce::dsp::AudioBlock<float> (sidechain)
        .getSubsetChannelBlock (0, sidechainChannels)
        .getSubBlock (0, n)
        .copyFrom (block.getSubsetChannelBlock (0, sidechainChannels));
    modulator->blockLength = (juce::int64)n;
    modulationManager.generateModulations ((int)n);

    // The follower's level, -72..0 dB shown as 0..1.
    const auto& followerLevel = modulator->getFollowerLevel();
    const auto followerChannels = juce::jmin ((int)block.getNumChannels(), followerLevel.getNumChannels());
    // Starting at the bottom of the meter's range also covers a level buffer with no channels.
    auto followerPeak = -72.0f;
    for (int channel = 0; channel < followerChannels; ++channel)
        followerPeak = juce::jmax (
            followerPeak, juce::FloatVectorOperations::findMaximum (followerLevel.getReadPointer (channel), (int)n));
    // A peak of -18 dB gives 54 / 72 = 0.75, and anything outside the range lands on 0 or 1.
    followerMeter.feed ((juce::jlimit (-72.0f, 0.0f, followerPeak) + 72.0f) / 72.0f, n);

    auto transient = juce::dsp::AudioBlock<float> (transientBuffer)
                         .getSubsetChannelBlock (0, block.getNumChannels())
                         .getSubBlock (0, n);
    // Detection reads the block before any filter or effect changes it; crusher and drive share
    // the result.
    transientDetector.process (
        juce::dsp::ProcessContextNonReplacing<float> (juce::dsp::AudioBlock<const float> (block), transient));

    // The three positions are read once per piece, so both runFilters calls agree. A change
    // between them would apply a filter twice or not at all.
    lowCutPre = generalMirror.getParameter (general::hppre);
    hiCutPre = generalMirror.getParameter (general::lppre);
    peakPre = generalMirror.getParameter (general::peakPre);

    runFilters (context, true);
    pushToAnalysers (block, true);
    crusherInputTap.pushSamples (block);
    bitcrusher.process (context, transient);
    crusherOutputTap.pushSamples (block);

    // Every modulated read advances its slider's ramp, so the section mirrors are read once per block and the
    // crush value and the blob record share what they give.
    const auto blobSettings = Plugin::BlobParameterPublisher::readSettings (
        { bitcrusherMirror, distortionMirror, peaksMirror, hiCutMirror, lowCutMirror }, n);
    updateCrushValue (blobSettings, n, transient);

    driveInputTap.pushSamples (block);
    drive.process (context, transient);
    driveOutputTap.pushSamples (block);
    runFilters (context, false);
    pushToAnalysers (block, false);

    applyGain (block, outputGain);
    limiter.setEnabled (generalMirror.getParameter (general::limiter));
    limiter.process (context);
    // The limiter has already run, so the dry part of the mix is not limited.
    globalFade.mixWetSamples (block);
    feedMeter (outputMeter, block);

    solvane->update ((int)n);
    blobPublisher.update (blobSettings);
    lastProcessTimeMs.store (juce::Time::currentTimeMillis());
}

// processPiece calls this once with before true and once with false, so each filter runs in
// exactly one of the two calls. When both cuts sit on the same side they are processed as one
// chain; the peak bank follows them on its own side.
void PluginAudioProcessor::runFilters (const juce::dsp::ProcessContextReplacing<float>& context, bool before)
{
    if (lowCutPre == before && hiCutPre == before)
        afw::synth::LadderFilterProcessor<float>::processChained (lowCut, hiCut, context, 0);
    else if (lowCutPre == before)
        lowCut.process (context, 0);
    else if (hiCutPre == before)
        hiCut.process (context, 0);
    if (peakPre == before)
        peakBank.process (context);
}

// Each analyser sees the block once, right after the last of its filters.
void PluginAudioProcessor::pushToAnalysers (const juce::dsp::AudioBlock<float>& block, bool before)
{
    const juce::dsp::AudioBlock<const float> view (block);
    // The cuts are both done after the first pass only if both sit there. With one on each side
    // the second pass holds the last of them, so the push waits for it.
    if ((lowCutPre && hiCutPre) == before)
        filterAnalyser.pushData (view);
    if (peakPre == before)
        peakAnalyser.pushData (view);
}

// How coarse the crushed signal is: the larger of depth and rate, scaled by the mix and by how much the transients
// open the crusher.
void PluginAudioProcessor::updateCrushValue (const Plugin::BlobParameterPublisher::Settings& settings,
                                             size_t numSamples, const juce::dsp::AudioBlock<float>& transient)
{
    const auto dynamic = bitcrusherMirror.getFirstModulated (bitcrusher::bitDynamic, numSamples);
    const auto envelope =
        transient.getNumChannels() > 0 && transient.getNumSamples() > 0 ? transient.getSample (0, 0) : 0.0f;
    // With a rate of 0.3, a depth of 0.6, a mix of 0.5, a dynamic of 0.5 and an envelope of 0.2,
    // this stores 0.6 * 0.5 * (0.1 + 0.5) = 0.18. At a dynamic of 0 the envelope has no effect.
    crushValue.store (juce::jmax (settings.bitRate, juce::jmin (settings.bitDepth, 1.0f)) * settings.bitMix *
                      (dynamic * envelope + 1.0f - dynamic));
}

void PluginAudioProcessor::feedMeter (MeterManager::DataSource& meter, const juce::dsp::AudioBlock<float>& block)
{
    meter.feed (MeterManager::DataSource::peakOf (block), block.getNumSamples());
}

void PluginAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState flushes pending parameter values first, so a save right after a change holds it.
    auto tree = valueTreeState.copyState();
    // The paths go onto the copy, so saving leaves the live state tree without them.
    addTorvelPathsToTree (tree);

    if (const auto xml = tree.createXml())
        copyXmlToBinary (*xml, destData);
}

bool PluginAudioProcessor::takeState (const void* data, int sizeInBytes)
{
    // Readable data of another type (another product's state, after a host mixed up its slots) is refused like
    // unreadable bytes: taking it in would reset every parameter and save the foreign type from then on.
    auto tree = readStateTree (data, sizeInBytes);
    if (!tree.isValid() || !tree.hasType (valueTreeState.state.getType()))
        return false;

    configuration->addNonAudioParameters (tree);
    // This strips the path children from the tree before it becomes the live state. Left in, they
    // would be copied by the next save, which appends a fresh set as well.
    setNewTorvelPathsFromValueTree (tree);
    valueTreeState.replaceState (tree);
    forceUpdate();
    return true;
}

void PluginAudioProcessor::addTorvelPathsToTree (juce::ValueTree& tree) const
{
    tree.appendChild (solvane->serializeRecordedPath(), nullptr);
    tree.appendChild (solvane->serializeDrawnPath(), nullptr);
    tree.appendChild (solvane->serializeTimelinePath(), nullptr);
}

void PluginAudioProcessor::setNewTorvelPathsFromValueTree (juce::ValueTree& tree)
{
    // Detaches the child and returns it. ValueTree is reference counted, so the child outlives its
    // removal; when none is found the result is invalid and the path is skipped.
    const auto takeChild = [&tree] (const char* type)
    {
        auto child = tree.getChildWithName (type);
        if (child.isValid())
            tree.removeChild (child, nullptr);
        return child;
    };

    if (const auto recorded = takeChild ("magnetPath"); recorded.isValid())
        solvane->setNewRecordedPath (recorded);
    if (const auto drawn = takeChild ("magnetDrawnPath"); drawn.isValid())
        solvane->setNewDrawnPath (drawn);
    if (const auto timeline = takeChild ("timelinePath"); timeline.isValid())
        solvane->setNewTimelinePath (timeline);
}

void PluginAudioProcessor::forceUpdate()
{
    generalMirror.forceUpdate();
    bitcrusherMirror.forceUpdate();
    distortionMirror.forceUpdate();
    peaksMirror.forceUpdate();
    hiCutMirror.forceUpdate();
    lowCutMirror.forceUpdate();
    bitcrusher.forceUpdate();
    drive.mirror.forceUpdate();
    peakBank.forceUpdate();
    hiCut.getParameters().forceUpdate();
    lowCut.getParameters().forceUpdate();
    solvane->forceUpdate();

    if (modulator != nullptr)
        modulator->forceUpdate();

    if (assignations != nullptr)
        for (auto* mirror : assignations->assignmentMirrors)
            mirror->forceUpdate();
}

std::unique_ptr<PluginAudioProcessor> createPluginAudioProcessor()
{
    auto configuration = std::make_unique<TorvelConfiguration> (TorvelConfiguration::stateType,
                                                                TorvelConfiguration::createModulationsConfiguration());
    return std::make_unique<PluginAudioProcessor> (TorvelConfiguration::stateType, std::move (configuration));
}
