#pragma once

#include "presets/PresetManager.h"

class PluginAudioProcessor;

// Saves and loads the product's presets. A preset holds the parameter state reduced to the kinds of content chosen
// when it was saved: Path & Cursor (the hexagon and timeline sections and the three paths), Effect Mapping (the
// effect sections and the modulation assignments), or both; parameters of no kind (the General section, the channel
// outputs) travel in every preset. A load takes only the kinds the load filter lets through and keeps the rest.
class TorvelPresetManager final : public PresetManager
{
public:
    // A bit set: 2 Path & Cursor, 4 Effect Mapping, 6 both. 0 means no selection and behaves like 6.
    using PresetTypeFlags = int;
    static constexpr PresetTypeFlags pathAndCursor = 2;
    static constexpr PresetTypeFlags effectMapping = 4;
    static constexpr PresetTypeFlags allContent = pathAndCursor | effectMapping;

    // The processor is used for its paths and to refresh its mirrors after a load when it is the product's own.
    TorvelPresetManager (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& state,
                         const juce::File& presetRoot, juce::TimeSliceThread* thread);
    ~TorvelPresetManager() override;

    // The kinds the next save writes, and the kinds a load takes from a file.
    void setSaveType (PresetTypeFlags type) noexcept { saveType = type; }
    PresetTypeFlags getSaveType() const noexcept { return saveType; }
    void setLoadFilter (PresetTypeFlags type) noexcept { loadFilter = type; }
    PresetTypeFlags getLoadFilter() const noexcept { return loadFilter; }

    // Whether a typed name can become a preset file in the root folder; the error message says why not.
    static juce::Result checkPresetName (const juce::String& name);

    // Saves under the name, with the save type's extension, directly in the preset root. False when the name is
    // refused (checkPresetName) or the file could not be written.
    bool savePreset (const juce::String& name);

    // Writes the preset to a temporary file beside the target and only then replaces the target, removing the
    // same-named presets of the other kinds. On failure every existing file and the current preset stay as they
    // were.
    bool savePreset (const juce::File& target);

    // False, with nothing changed, when the file is missing, unreadable or holds no valid preset (damaged bytes,
    // a cut-off file, a root of another type, a value that is not a number).
    bool loadPreset (const Preset& preset) override;

    // The preset bytes of the current state, reduced to the save type.
    void getState (juce::MemoryBlock& destination);

    // The tree held by preset bytes; invalid when they are no valid preset, also when their root is of another
    // type than the parameter state's. Values out of a parameter's range are brought into it.
    void getValueTreeFromFile (const void* data, size_t sizeInBytes, juce::ValueTree& tree) const;

    // Merges the content of a loaded tree that the load filter lets through into the parameter state.
    void replaceState (juce::ValueTree loaded);

    juce::String getPresetExtension (bool forScan) override;

    // The kinds of content a preset file holds, told by the first four characters of its extension (".qval" is
    // read like ".qva"); 0 for a file of no known kind.
    static PresetTypeFlags getPresetTypeOfFile (const juce::File& file);

    // Removes from the tree what the type leaves out, and always the timeline's play switch.
    static void removeTargetParamsFromValueTree (juce::ValueTree& tree, PresetTypeFlags type);

    // Moves every child of the source into the destination, replacing the destination's children of the same type
    // and "id". The destination keeps its own type and root properties.
    static void partiallyReplaceTree (juce::ValueTree& source, juce::ValueTree& destination,
                                      juce::UndoManager* undoManager);

private:
    juce::ValueTree captureTree (PresetTypeFlags type) const;

    PresetTypeFlags saveType = 0;
    PresetTypeFlags loadFilter = 0;
    PluginAudioProcessor* torvelProcessor = nullptr;

    JUCE_DECLARE_NON_COPYABLE (TorvelPresetManager)
};
