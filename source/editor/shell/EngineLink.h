#pragma once

#include "afw_gui/MeterManager.h"
#include "engine/Config.h"
#include "engine/PluginProcessor.h"

// Everything the editor reaches of the engine, taken once from the processor when the editor is built: the
// parameter state, the meters, taps, analysers and filter records it draws, the blob record, the hexagon engine's
// commands and the product's preset managers. Components take this (or the part they need) and never look for the
// processor behind a parameter state. It holds references only: the processor outlives every editor.
class EngineLink
{
public:
    explicit EngineLink (PluginAudioProcessor& processor);

    juce::AudioProcessorValueTreeState& getState() const noexcept { return processor.valueTreeState; }
    TorvelConfiguration& getConfiguration() const noexcept { return configuration; }

    // Levels written once per processed block.
    MeterManager::DataSource& getInputMeter() const noexcept { return processor.inputMeter; }
    MeterManager::DataSource& getOutputMeter() const noexcept { return processor.outputMeter; }
    MeterManager::DataSource& getFollowerMeter() const noexcept { return processor.followerMeter; }
    // When the last processed block ended (milliseconds, juce::Time::currentTimeMillis()).
    juce::int64 getLastProcessTimeMs() const noexcept { return processor.lastProcessTimeMs.load(); }

    // The effect page's waveforms, spectra and filter responses.
    PluginAudioProcessor::Tap& getCrusherInputTap() const noexcept { return processor.getCrusherInputTap(); }
    PluginAudioProcessor::Tap& getCrusherOutputTap() const noexcept { return processor.getCrusherOutputTap(); }
    PluginAudioProcessor::Tap& getDriveInputTap() const noexcept { return processor.getDriveInputTap(); }
    PluginAudioProcessor::Tap& getDriveOutputTap() const noexcept { return processor.getDriveOutputTap(); }
    Analyser<float>& getPeakAnalyser() const noexcept { return processor.getPeakAnalyser(); }
    Analyser<float>& getFilterAnalyser() const noexcept { return processor.getFilterAnalyser(); }
    afw::dsp::LadderFilter<float>::FilterInfo getHiCutInfo() const noexcept { return processor.getHiCutInfo(); }
    afw::dsp::LadderFilter<float>::FilterInfo getLowCutInfo() const noexcept { return processor.getLowCutInfo(); }
    std::vector<afw::dsp::SVF<float>::FilterInfo> getPeakInfos() const { return processor.getPeakInfos(); }

    // What the modulation matrix shows of its sources.
    const afw::synth::DataSourceInterface& getModulationSources() const noexcept { return processor.modulationManager; }

    // The blob's record, and the area the blob blurs behind an open panel.
    Plugin::BlobParameterPublisher& getBlobPublisher() const noexcept { return processor.getBlobPublisher(); }

    // The hexagon engine: its paths, modes and the views it keeps past the editor.
    SolvaneProcessor& getHexagonEngine() const noexcept { return processor.getSolvaneProcessor(); }
    // The next block cuts the recording to its trimmed section.
    void consolidateRecording() const { processor.consolidateRecordingRequest(); }

    TorvelPresetManager& getPresetManager() const noexcept { return processor.getTorvelPresetManager(); }
    FavoritesManager& getFavoritesManager() const noexcept { return *processor.getFavoritesManager(); }
    Preferences& getPreferences() const noexcept { return processor.getPreferences(); }
    // The preference that switches tooltips on.
    bool areTooltipsEnabled() const;

private:
    PluginAudioProcessor& processor;
    TorvelConfiguration& configuration;

    JUCE_DECLARE_NON_COPYABLE (EngineLink)
};
