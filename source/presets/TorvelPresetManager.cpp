#include "presets/TorvelPresetManager.h"

#include "afw_parameters/NonAudioParametersId.h"
#include "engine/PluginProcessor.h"

#include <filesystem>
#include <limits>
#include <map>

namespace
{
const juce::Identifier parameterType{ "PARAM" }, idProperty{ "id" }, valueProperty{ "value" };
const char* const pathChildren[] = { "magnetPath", "magnetDrawnPath", "timelinePath" };
const char* const pathAndCursorPrefixes[] = { "slv", "timeline" };
const char* const effectMappingPrefixes[] = { "follower", "bitcrush", "distortion", "peaks",
                                              "low-cut",  "hi-cut",   "assign" };
const char* const savedExtensions[] = { ".qva", ".qve", ".qvp" };

// Removes every child whose "id" begins with one of the prefixes; children without an "id" stay.
template<size_t N>
void removeChildrenWithPrefix (juce::ValueTree& tree, const char* const (&prefixes)[N])
{
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild (i);
        if (!child.hasProperty (idProperty))
            continue;

        const auto id = child[idProperty].toString();
        for (const auto* prefix : prefixes)
        {
            if (id.startsWith (prefix))
            {
                tree.removeChild (i, nullptr);
                break;
            }
        }
    }
}

// A parameter value as the parameter state writes it: a plain decimal number, possibly with an exponent. The
// texts "nan" and "inf" and anything else are refused.
bool isFiniteNumberText (const juce::String& text)
{
    const auto trimmed = text.trim();
    return trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789+-.eE") && trimmed.containsAnyOf ("0123456789") &&
           std::isfinite (trimmed.getDoubleValue());
}

// Writes the bytes to a hidden file beside the target, flushed to disk, then renames it over the target in one
// step, so the old file stays whole until the new one is complete. The temporary name holds no ".qv", so a scan
// running meanwhile never lists it.
bool writeReplacing (const juce::File& target, const juce::MemoryBlock& bytes)
{
    if (bytes.isEmpty())
        return false;

    const auto temporary = target.getParentDirectory().getNonexistentChildFile (".preset-being-saved", ".tmp", false);
    bool written = false;
    {
        juce::FileOutputStream out (temporary, 16384);
        if (out.openedOk())
        {
            written = out.write (bytes.getData(), bytes.getSize());
            out.flush();
            written = written && out.getStatus().wasOk();
        }
    }

    std::error_code error;
    if (written)
        std::filesystem::rename (temporary.getFullPathName().toStdString(), target.getFullPathName().toStdString(),
                                 error);

    if (!written || error)
    {
        temporary.deleteFile();
        return false;
    }

    return true;
}
} // namespace

TorvelPresetManager::TorvelPresetManager (juce::AudioProcessor& p, juce::AudioProcessorValueTreeState& s,
                                          const juce::File& root, juce::TimeSliceThread* watcher)
    : PresetManager (p, s, root, watcher)
    , torvelProcessor (dynamic_cast<PluginAudioProcessor*> (&p))
{
    search();
}

TorvelPresetManager::~TorvelPresetManager()
{
    stopWatching();
}

//==============================================================================
juce::Result TorvelPresetManager::checkPresetName (const juce::String& name)
{
    if (name.trim().isEmpty())
        return juce::Result::fail ("Please give the preset a name.");

    if (name.containsAnyOf ("/\\"))
        return juce::Result::fail ("A preset name cannot contain / or \\.");

    if (name.contains ("..") || name.containsOnly ("."))
        return juce::Result::fail ("A preset name cannot contain \"..\" or be only dots.");

    // "~" starts a home folder path.
    if (juce::File::isAbsolutePath (name) || name.startsWithChar ('~'))
        return juce::Result::fail ("A preset name cannot be a path.");

    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return juce::Result::fail ("A preset name cannot contain control characters.");

    return juce::Result::ok();
}

bool TorvelPresetManager::savePreset (const juce::String& name)
{
    if (checkPresetName (name).failed())
        return false;

    const auto target = getPresetRoot().getChildFile (name + getPresetExtension (false));

    // The checks above keep the file in the root; this guards whatever they might miss.
    if (target.getParentDirectory() != getPresetRoot())
        return false;

    return savePreset (target);
}

bool TorvelPresetManager::savePreset (const juce::File& target)
{
    if (target.getParentDirectory().createDirectory().failed())
        return false;

    const auto category = getCatFromLocation (target).toString();
    saving = true;

    // The file's own record names the file itself.
    auto tree = captureTree (saveType);
    auto record = tree.getOrCreateChildWithName (CurrPresetTreeId, nullptr);
    record.setProperty (CurrPresetFileId, target.getFullPathName(), nullptr);
    record.setProperty (CurrPresetCatId, category, nullptr);

    juce::MemoryBlock bytes;
    if (const auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, bytes);

    if (!writeReplacing (target, bytes))
    {
        saving = false;
        return false;
    }

    // Only now that the new file is whole do the other kinds of the same name go: a name exists in one kind.
    bool othersRemoved = true;
    for (const auto* extension : savedExtensions)
    {
        const auto other = target.withFileExtension (extension);
        if (other != target && other.existsAsFile())
            othersRemoved = other.deleteFile() && othersRemoved;
    }

    const auto wasExact = exactCurrent;
    exactCurrent = true;
    setCurrentPreset (target, category);
    exactCurrent = wasExact;
    saving = false;

    return othersRemoved;
}

//==============================================================================
bool TorvelPresetManager::loadPreset (const Preset& preset)
{
    juce::ValueTree tree;
    {
        const juce::MemoryMappedFile mapped (preset.getPresetFile(), juce::MemoryMappedFile::readOnly);
        if (mapped.getData() == nullptr || mapped.getSize() == 0)
            return false;

        getValueTreeFromFile (mapped.getData(), mapped.getSize(), tree);
    }

    if (!tree.isValid())
        return false;

    const auto wasLoading = loading.exchange (true);
    replaceState (tree);
    loading = wasLoading;

    setCurrentPreset (preset.getPresetFile(), preset.getPresetCategory().toString());

    if (torvelProcessor != nullptr)
        torvelProcessor->forceUpdate();

    return true;
}

void TorvelPresetManager::getValueTreeFromFile (const void* data, size_t sizeInBytes, juce::ValueTree& tree) const
{
    tree = {};

    // A file cut short is refused even when what is left parses.
    constexpr size_t headerSize = 8;
    if (data == nullptr || sizeInBytes <= headerSize || sizeInBytes > (size_t)std::numeric_limits<int>::max())
        return;

    const auto statedLength = (size_t)juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (statedLength > sizeInBytes - headerSize)
        return;

    const auto xml = juce::AudioProcessor::getXmlFromBinary (data, (int)sizeInBytes);
    if (xml == nullptr)
        return;

    // A file of another type is no preset of ours, whatever its children look like.
    auto loaded = juce::ValueTree::fromXml (*xml);
    if (!loaded.isValid() || !loaded.hasType (state.state.getType()))
        return;

    for (auto child : loaded)
    {
        if (!child.hasType (parameterType) || !child.hasProperty (valueProperty))
            continue;

        const auto text = child[valueProperty].toString();
        if (!isFiniteNumberText (text))
            return;

        if (auto* parameter = state.getParameter (child[idProperty].toString()))
        {
            const auto& range = parameter->getNormalisableRange();
            const auto value = text.getDoubleValue();
            const auto clamped = juce::jlimit ((double)range.start, (double)range.end, value);
            if (clamped != value)
                child.setProperty (valueProperty, clamped, nullptr);
        }
    }

    tree = loaded;
}

void TorvelPresetManager::replaceState (juce::ValueTree loaded)
{
    if (!loaded.isValid())
        return;

    auto merged = state.copyState();
    removeTargetParamsFromValueTree (loaded, loadFilter);

    // Paths the file lacks, or the filter took out, keep their current content.
    if (torvelProcessor != nullptr)
        torvelProcessor->setNewTorvelPathsFromValueTree (loaded);

    // The non-automatable values are the user's, not the preset's.
    loaded.removeChild (loaded.getChildWithName (afw::parameters::sNonAudioParametersId), nullptr);

    partiallyReplaceTree (loaded, merged, nullptr);
    state.replaceState (merged);
}

void TorvelPresetManager::getState (juce::MemoryBlock& destination)
{
    if (const auto xml = captureTree (saveType).createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

juce::ValueTree TorvelPresetManager::captureTree (PresetTypeFlags type) const
{
    // copyState flushes pending parameter values, so a save right after a change holds it.
    auto tree = state.copyState();

    if (torvelProcessor != nullptr)
        torvelProcessor->addTorvelPathsToTree (tree);

    removeTargetParamsFromValueTree (tree, type);
    tree.removeChild (tree.getChildWithName (afw::parameters::sNonAudioParametersId), nullptr);
    return tree;
}

//==============================================================================
juce::String TorvelPresetManager::getPresetExtension (bool forScan)
{
    if (forScan)
        return ".qv*";
    if (saveType == pathAndCursor)
        return ".qvp";
    if (saveType == effectMapping)
        return ".qve";
    return ".qva";
}

TorvelPresetManager::PresetTypeFlags TorvelPresetManager::getPresetTypeOfFile (const juce::File& file)
{
    const auto stem = file.getFileExtension().substring (0, 4);
    if (stem == ".qva")
        return allContent;
    if (stem == ".qvp")
        return pathAndCursor;
    if (stem == ".qve")
        return effectMapping;
    return 0;
}

void TorvelPresetManager::removeTargetParamsFromValueTree (juce::ValueTree& tree, PresetTypeFlags type)
{
    if (type != 0 && (type & pathAndCursor) == 0)
    {
        for (const auto* path : pathChildren)
            tree.removeChild (tree.getChildWithName (path), nullptr);

        removeChildrenWithPrefix (tree, pathAndCursorPrefixes);
    }

    if (type != 0 && (type & effectMapping) == 0)
        removeChildrenWithPrefix (tree, effectMappingPrefixes);

    // The play switch is the session's, never the preset's.
    const char* const playSwitch[] = { "timelineplay" };
    removeChildrenWithPrefix (tree, playSwitch);
}

void TorvelPresetManager::partiallyReplaceTree (juce::ValueTree& source, juce::ValueTree& destination,
                                                juce::UndoManager* undoManager)
{
    // In time proportional to the children (a damaged preset with many of them must not hang a host's scan): each
    // child that carries an "id" gives way to the last source child of the same type and id.
    using Key = std::pair<juce::String, juce::String>;
    const auto keyOf = [] (const juce::ValueTree& child)
    { return Key (child.getType().toString(), child[idProperty].toString()); };

    juce::Array<juce::ValueTree> children;
    std::map<Key, int> lastOfKey;
    for (const auto& child : source)
    {
        lastOfKey[keyOf (child)] = children.size();
        children.add (child);
    }
    source.removeAllChildren (undoManager);

    juce::Array<juce::ValueTree> kept;
    for (const auto& existing : destination)
        if (!existing.hasProperty (idProperty) || lastOfKey.count (keyOf (existing)) == 0)
            kept.add (existing);
    destination.removeAllChildren (undoManager);

    for (const auto& child : kept)
        destination.appendChild (child, undoManager);
    for (int i = 0; i < children.size(); ++i)
        if (!children[i].hasProperty (idProperty) || lastOfKey[keyOf (children[i])] == i)
            destination.appendChild (children[i], undoManager);

    // The destination's old record came first, so a record the source carried is now the only one.
    destination.removeChild (destination.getChildWithName (CurrPresetTreeId), undoManager);
}
