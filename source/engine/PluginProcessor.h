#pragma once

#include "afw_dsp/Limiter.h"
#include "afw_dsp/ProcessorWithBypass.h"
#include "afw_dsp/SimpleDryWet.h"
#include "afw_dsp/TransientDetector.h"
#include "afw_gui/MeterManager.h"
#include "afw_parameters/AfwPluginProcessor.h"
#include "afw_parameters/ProcessorParametersLite.h"
#include "afw_synth/LadderFilterProcessor.h"
#include "afw_synth/MappingMatrixAssignationManager.h"
#include "engine/BlobParameterPublisher.h"
#include "engine/Config.h"
#include "engine/TorvelProcessor.h"
#include "engine/dsp/crusher/BitcrusherProcessor.h"
#include "engine/dsp/drive/DriveProcessor.h"
#include "engine/dsp/peaks/FiltersProcessor.h"
#include "engine/hexagon/SolvaneProcessor.h"
#include "engine/visual/Analyser.h"
#include "engine/visual/GenericVisualiser.h"
#include "presets/FavoritesManager.h"
#include "presets/Preferences.h"
#include "presets/TorvelPresetManager.h"

#include <atomic>
#include <functional>
#include <memory>

// The product's processor: owns the effect chain, the hexagon engine, the preferences and the preset managers, and
// runs the chain once per host block. Hosts longer than the prepared block size are served in prepared-size pieces.
class PluginAudioProcessor : public afw::AfwPluginProcessor
{
public:
    PluginAudioProcessor (const juce::Identifier& identifier, std::unique_ptr<TorvelConfiguration> configuration);
    ~PluginAudioProcessor() override;

    const juce::String getName() const override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    // The engine knows no editor: the plug-in installs the factory that builds one, before a host can ask. Without a
    // factory (tests, tools) there is none.
    using EditorFactory = std::function<juce::AudioProcessorEditor*(PluginAudioProcessor&)>;
    void setEditorFactory (EditorFactory factory) { editorFactory = std::move (factory); }
    juce::AudioProcessorEditor* createEditor() override { return editorFactory ? editorFactory (*this) : nullptr; }
    bool hasEditor() const override { return editorFactory != nullptr; }
    // Bytes that are no readable state, or a state of another type, change nothing; takeState says whether it took.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override { takeState (data, sizeInBytes); }
    bool takeState (const void* data, int sizeInBytes);

    // The hexagon engine's recorded, drawn and timeline paths, appended to a state or preset tree in that order, and
    // taken back out of one (a missing child leaves that path as it is).
    void addTorvelPathsToTree (juce::ValueTree& tree) const;
    void setNewTorvelPathsFromValueTree (juce::ValueTree& tree);
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void setSpecRequirements (juce::dsp::ProcessSpec& spec) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    // Message thread: every parameter mirror re-reads the parameter state.
    void forceUpdate();

    Preferences& getPreferences() noexcept { return preferences; }
    // Never null once constructed. The preset manager is the product's TorvelPresetManager.
    PresetManager* getPresetManager() noexcept { return presetManager.get(); }
    TorvelPresetManager& getTorvelPresetManager() noexcept { return *presetManager; }
    FavoritesManager* getFavoritesManager() noexcept { return favoritesManager.get(); }
    // "All/-Default-.qval" under the preset root, loaded at start-up when it exists.
    PresetManager::Preset getDefaultPreset() const;
    SolvaneProcessor& getSolvaneProcessor() noexcept { return *solvane; }
    // Message thread: the next block cuts the recording to its trimmed section.
    void consolidateRecordingRequest() { solvane->consolidateRecordingRequest(); }
    bool isPrepared() const noexcept { return prepared.load(); }

    using Tap = GenericVisualiser<float>::DataSource;
    // Editor feeds: the spectra after the peak bank and after the cut filters, the levels around the bitcrusher and
    // the drive, the blob record, and how coarsely the crusher output is shown.
    Analyser<float>& getPeakAnalyser() noexcept { return peakAnalyser; }
    Analyser<float>& getFilterAnalyser() noexcept { return filterAnalyser; }
    Tap& getCrusherInputTap() noexcept { return crusherInputTap; }
    Tap& getCrusherOutputTap() noexcept { return crusherOutputTap; }
    Tap& getDriveInputTap() noexcept { return driveInputTap; }
    Tap& getDriveOutputTap() noexcept { return driveOutputTap; }
    // Any thread: the settings the cut filters and the peak bank last published, for drawing their responses.
    afw::dsp::LadderFilter<float>::FilterInfo getHiCutInfo() const noexcept { return hiCut.getFilterInfo(); }
    afw::dsp::LadderFilter<float>::FilterInfo getLowCutInfo() const noexcept { return lowCut.getFilterInfo(); }
    std::vector<afw::dsp::SVF<float>::FilterInfo> getPeakInfos() const { return peakBank.getFilterInfos(); }
    Plugin::BlobParameterPublisher& getBlobPublisher() noexcept { return blobPublisher; }
    float getCrushValue() const noexcept { return crushValue.load(); }

    // Levels for the editor's meters, written once per processed block.
    MeterManager::DataSource followerMeter, inputMeter, outputMeter;
    // When the last processed block ended: the editor shows the plug-in as bypassed once it is old.
    std::atomic<juce::int64> lastProcessTimeMs{ 0 };

private:
    void processPiece (juce::dsp::AudioBlock<float> block);
    static void feedMeter (MeterManager::DataSource& meter, const juce::dsp::AudioBlock<float>& block);
    void runFilters (const juce::dsp::ProcessContextReplacing<float>& context, bool before);
    void pushToAnalysers (const juce::dsp::AudioBlock<float>& block, bool before);
    void updateCrushValue (const Plugin::BlobParameterPublisher::Settings& settings, size_t numSamples,
                           const juce::dsp::AudioBlock<float>& transient);

    TorvelConfiguration* torvelConfiguration = nullptr;
    std::unique_ptr<SolvaneProcessor> solvane;
    TorvelProcessor* modulator = nullptr;
    BitcrusherProcessor bitcrusher;
    DriveProcessor drive;
    afw::parameters::ProcessorParametersLite<TorvelConfiguration::Bitcrusher> bitcrusherMirror;
    afw::parameters::ProcessorParametersLite<TorvelConfiguration::Distortion> distortionMirror;
    FiltersProcessor<float> peakBank;
    afw::synth::LadderFilterProcessor<float> hiCut, lowCut;
    afw::parameters::ProcessorParametersLite<TorvelConfiguration::General> generalMirror;
    afw::dsp::ProcessorWithBypass<afw::dsp::Limiter<float>> limiter;
    afw::dsp::SimpleDryWet<float> globalFade;
    Tap crusherInputTap, crusherOutputTap, driveInputTap, driveOutputTap;
    Analyser<float> peakAnalyser, filterAnalyser;
    bool lowCutPre = false, hiCutPre = false, peakPre = false;
    juce::TimeSliceThread fileWatcher{ "File Watcher Thread" };
    Preferences preferences;
    std::unique_ptr<TorvelPresetManager> presetManager;
    std::unique_ptr<FavoritesManager> favoritesManager;
    afw::synth::MappingMatrixAssignationManager* assignations = nullptr;
    juce::AudioBuffer<float> transientBuffer;
    afw::dsp::TransientDetector<float> transientDetector;
    // Built off the audio thread: its first record may parse the default description.
    Plugin::BlobParameterPublisher blobPublisher;
    afw::parameters::ProcessorParametersLite<TorvelConfiguration::Peaks> peaksMirror;
    afw::parameters::ProcessorParametersLite<afw::synth::LadderFilterDescriptor> hiCutMirror, lowCutMirror;
    std::atomic<float> crushValue{ 0.0f };
    std::atomic<bool> prepared{ false };
    EditorFactory editorFactory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginAudioProcessor)
};

// A new processor on the product's configuration, without an editor factory.
std::unique_ptr<PluginAudioProcessor> createPluginAudioProcessor();
