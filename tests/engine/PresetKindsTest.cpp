#include "support/ProductPresets.h"
#include "support/ThreadCpuMilliseconds.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

using namespace tf::product;
using Manager = TorvelPresetManager;

namespace
{
// A processor on a machine with no presets, its preset root emptied around it.
class PresetKinds : public testing::Test
{
protected:
    CleanPresetRoot root;
    Instance instance;
    PluginAudioProcessor& processor = instance.processor;
    Manager& manager = instance.manager;

    juce::File rootFile (const juce::String& name) const { return CleanPresetRoot::get().getChildFile (name); }

    // Every parameter, the paths and one non-automatable value in a state of their own.
    void setEverything (float normalised, float pathScale, bool nonAutomatable)
    {
        setEveryParameter (processor, normalised);
        setPaths (processor, pathScale);
        nonAutomatableValues (processor).setProperty ("audioPanel", nonAutomatable, nullptr);
    }

    juce::MemoryBlock pluginState()
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    // The names of every file below the preset root and beside it.
    static juce::StringArray filesAroundRoot()
    {
        juce::StringArray names;
        const auto around = CleanPresetRoot::get().getParentDirectory();
        for (const auto& entry : juce::RangedDirectoryIterator (around, true, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getRelativePathFrom (around));
        names.sort (false);
        return names;
    }
};

int effective (int type)
{
    return type == 0 ? Manager::allContent : type;
}

std::unique_ptr<juce::XmlElement> presetXml (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int)bytes.getSize());
}
} // namespace

// Saves with each save type, changes everything, loads with each load filter: exactly the content that both let
// through comes back (and the parameters of no kind always); everything else, the timeline's play switch and the
// non-automatable values keep their changed values.
TEST_F (PresetKinds, RoundTripsBringBackExactlyTheChosenKinds)
{
    struct Case
    {
        int saveType, loadFilter;
        const char* extension;
    };
    const Case cases[] = { { 6, 0, ".qva" }, { 0, 0, ".qva" }, { 2, 0, ".qvp" }, { 4, 0, ".qve" },
                           { 6, 2, ".qva" }, { 6, 4, ".qva" }, { 2, 4, ".qvp" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.saveType) + " loaded with " + juce::String (c.loadFilter));

        // Paths first: the block that lets the engine take them over also settles what it publishes.
        setEverything (0.3f, 1.0f, false);
        const auto savedPaths = pathsOf (processor);
        const auto saved = parameterValues (processor);

        manager.setSaveType (c.saveType);
        ASSERT_TRUE (manager.savePreset ("Kind"));
        const auto file = rootFile (juce::String ("Kind") + c.extension);
        ASSERT_TRUE (file.existsAsFile());

        setEverything (0.8f, 0.5f, true);
        const auto changedPaths = pathsOf (processor);
        const auto changed = parameterValues (processor);
        ASSERT_NE (savedPaths, changedPaths);

        manager.setLoadFilter (c.loadFilter);
        ASSERT_TRUE (manager.loadPreset (manager.createPresetFromFile (file)));

        const auto taken = effective (c.saveType) & effective (c.loadFilter);
        const auto loadedPaths = pathsOf (processor);
        const auto loaded = parameterValues (processor);
        int restored = 0;
        for (const auto& [id, value] : loaded)
        {
            const auto kind = kindOf (id);
            const auto fromPreset = kind == 0 || (kind > 0 && (kind & taken) != 0);
            if (saved.at (id) == changed.at (id))
                continue;
            restored += fromPreset ? 1 : 0;
            EXPECT_EQ (value, fromPreset ? saved.at (id) : changed.at (id)) << id;
        }
        EXPECT_GT (restored, 0);
        EXPECT_EQ (loadedPaths, (taken & Manager::pathAndCursor) != 0 ? savedPaths : changedPaths);
        EXPECT_TRUE ((bool)nonAutomatableValues (processor)["audioPanel"]);

        // The loaded file is current, and the record names it.
        EXPECT_EQ (manager.getCurrentPreset().getPresetFile(), file);
        const auto record = processor.valueTreeState.state.getChildWithName (PresetManager::CurrPresetTreeId);
        EXPECT_EQ (record[PresetManager::CurrPresetFileId].toString(), file.getFullPathName());
        EXPECT_EQ (record[PresetManager::CurrPresetCatId].toString(), "User");
        file.deleteFile();
    }
}

// The file is JUCE's binary XML wrapper around one line of XML; its record names the file itself; it holds no
// non-automatable value and no play switch; a reduced save leaves out the other kind.
TEST_F (PresetKinds, FileFormatAndContentPerKind)
{
    manager.setSaveType (6);
    ASSERT_TRUE (manager.savePreset ("Format"));
    const auto file = rootFile ("Format.qva");

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    ASSERT_GT (bytes.getSize(), 9u);
    const auto* data = static_cast<const char*> (bytes.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (data), 0x21324356u);
    const auto length = juce::ByteOrder::littleEndianInt (data + 4);
    ASSERT_EQ (bytes.getSize(), 8u + length + 1u);
    EXPECT_EQ (data[8 + length], 0);
    const auto text = juce::String::fromUTF8 (data + 8, (int)length);
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = presetXml (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TorvelFerranes"));
    const auto* record = xml->getChildByName ("Curr_Preset");
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->getStringAttribute ("Curr_File"), file.getFullPathName());
    EXPECT_EQ (record->getStringAttribute ("Curr_Cat"), "User");
    EXPECT_EQ (xml->getChildByName ("NonAudioParameters"), nullptr);
    for (const auto* path : { "magnetPath", "magnetDrawnPath", "timelinePath" })
        EXPECT_NE (xml->getChildByName (path), nullptr) << path;

    const auto idsOf = [] (const juce::XmlElement& element)
    {
        juce::StringArray ids;
        for (const auto* child : element.getChildWithTagNameIterator ("PARAM"))
            ids.add (child->getStringAttribute ("id"));
        return ids;
    };
    const auto all = idsOf (*xml);
    EXPECT_EQ (all.size(), processor.getParameters().size() - 1); // all but the play switch
    EXPECT_FALSE (all.contains ("timelineplay"));

    for (const auto type : { Manager::pathAndCursor, Manager::effectMapping })
    {
        manager.setSaveType (type);
        ASSERT_TRUE (manager.savePreset ("Part"));
        const auto part = presetXml (rootFile (manager.getPresetExtension (false).replace (".", "Part.")));
        ASSERT_NE (part, nullptr);
        EXPECT_EQ (part->getChildByName ("magnetDrawnPath") != nullptr, type == Manager::pathAndCursor);
        for (const auto& id : idsOf (*part))
            EXPECT_TRUE (kindOf (id) == 0 || kindOf (id) == type) << type << " holds " << id;
        for (const auto& id : all)
            EXPECT_EQ (idsOf (*part).contains (id), kindOf (id) == 0 || kindOf (id) == type) << id;
    }
}

// Files with the longer read-only extensions are listed, told apart by their first four characters and loaded like
// the three written kinds.
TEST_F (PresetKinds, LongExtensionsAreReadLikeTheirStems)
{
    struct Case
    {
        const char* name;
        int type;
    };
    const Case cases[] = { { "a.qva", 6 }, { "a.qval", 6 }, { "a.qvp", 2 }, { "a.qvpl", 2 },
                           { "a.qve", 4 }, { "a.qvel", 4 }, { "a.txt", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (Manager::getPresetTypeOfFile (juce::File ("/p").getChildFile (c.name)), c.type) << c.name;

    setEverything (0.3f, 1.0f, false);
    const auto savedPaths = pathsOf (processor);
    const auto saved = parameterValues (processor);
    ASSERT_TRUE (manager.savePreset ("Both"));

    const auto longName = rootFile ("All/Both.qval");
    longName.getParentDirectory().createDirectory();
    ASSERT_TRUE (rootFile ("Both.qva").moveFileTo (longName));
    manager.rescanAndUpdate();
    EXPECT_TRUE (
        manager.getPresetsInCategory (PresetManager::AllCat).contains (manager.createPresetFromFile (longName)));

    setEverything (0.8f, 0.5f, true);
    ASSERT_TRUE (manager.loadPreset (manager.createPresetFromFile (longName)));
    EXPECT_EQ (pathsOf (processor), savedPaths);
    auto loaded = parameterValues (processor);
    loaded["timelineplay"] = saved.at ("timelineplay");
    EXPECT_EQ (loaded, saved);
    EXPECT_EQ (manager.getCurrentPreset().getPresetCategory().toString(), "All");

    // The file's own record still names Both.qva; the record written by the load names the file loaded.
    const auto record = processor.valueTreeState.state.getChildWithName (PresetManager::CurrPresetTreeId);
    EXPECT_EQ (record[PresetManager::CurrPresetFileId].toString(), longName.getFullPathName());
    EXPECT_EQ (record[PresetManager::CurrPresetCatId].toString(), "All");
}

// A name lives in one kind: saving Pad as Effect Mapping removes Pad.qva and Pad.qvp once Pad.qve is written, and
// leaves the read-only Pad.qval alone. Saving over a preset replaces its content.
TEST_F (PresetKinds, ASaveLeavesOneKindOfItsName)
{
    manager.setSaveType (6);
    ASSERT_TRUE (manager.savePreset ("Pad"));
    manager.setSaveType (2);
    ASSERT_TRUE (manager.savePreset ("Pad"));
    ASSERT_TRUE (rootFile ("Pad.qvp").existsAsFile());
    EXPECT_FALSE (rootFile ("Pad.qva").existsAsFile());
    ASSERT_TRUE (rootFile ("Pad.qvp").copyFileTo (rootFile ("Pad.qva")));
    ASSERT_TRUE (rootFile ("Pad.qvp").copyFileTo (rootFile ("Pad.qval")));

    setEveryParameter (processor, 0.9f);
    manager.setSaveType (4);
    ASSERT_TRUE (manager.savePreset ("Pad"));
    for (const auto* name : { "Pad.qva", "Pad.qvp" })
        EXPECT_FALSE (rootFile (name).exists()) << name;
    for (const auto* name : { "Pad.qve", "Pad.qval" })
        EXPECT_TRUE (rootFile (name).existsAsFile()) << name;

    setEveryParameter (processor, 0.1f);
    const auto before = parameterValues (processor);
    ASSERT_TRUE (manager.savePreset ("Pad"));
    setEveryParameter (processor, 0.9f);
    ASSERT_TRUE (manager.loadPreset (manager.createPresetFromFile (rootFile ("Pad.qve"))));
    EXPECT_EQ (parameterValues (processor).at ("distortiondistodrive"), before.at ("distortiondistodrive"));
}

// Names that would leave the preset folder, or that no file system should hold, are refused with a message and
// write nothing anywhere; ordinary names with spaces, dots and non-ASCII letters are saved.
TEST_F (PresetKinds, UnsafeNamesAreRefusedAndWriteNothing)
{
    const auto outside = CleanPresetRoot::get().getParentDirectory().getChildFile ("outside").getFullPathName();
    const juce::String refused[] = { "../x",
                                     "..",
                                     outside,
                                     "a/b",
                                     "a\\b",
                                     "bad\nname",
                                     juce::String ("tab\tname"),
                                     juce::String::charToString (0x7f) + "x",
                                     "",
                                     "   ",
                                     "~root",
                                     "." };
    const auto before = filesAroundRoot();

    for (const auto& name : refused)
    {
        const auto check = Manager::checkPresetName (name);
        EXPECT_TRUE (check.failed()) << name;
        EXPECT_TRUE (check.getErrorMessage().startsWith ("A preset name") ||
                     check.getErrorMessage().startsWith ("Please give"))
            << name;
        EXPECT_FALSE (manager.savePreset (name)) << name;
    }

    EXPECT_EQ (filesAroundRoot(), before);
    EXPECT_FALSE (juce::File (outside + ".qva").exists());
    EXPECT_EQ (manager.getCurrentPreset().getPresetName(), PresetManager::Invalid);

    for (const auto& name :
         { juce::String ("My Pad (2)"), juce::String ("v1.2 lead"), juce::String (juce::CharPointer_UTF8 ("Bäss")) })
    {
        EXPECT_TRUE (Manager::checkPresetName (name).wasOk()) << name;
        EXPECT_TRUE (manager.savePreset (name)) << name;
        EXPECT_TRUE (rootFile (name + ".qva").existsAsFile()) << name;
    }
}

namespace
{
// Makes writing into a folder fail: its permissions go to read-only, and where the process may write anyway (as
// root) the largest file it may write becomes empty, as on a full disk.
class UnwritableFolder
{
public:
    explicit UnwritableFolder (const juce::File& f)
        : folder (f.getFullPathName().toStdString())
    {
        namespace fs = std::filesystem;
        fs::permissions (folder, fs::perms::owner_read | fs::perms::owner_exec);

        const auto probe = f.getChildFile ("probe");
        if (probe.create().wasOk())
        {
            probe.deleteFile();
            getrlimit (RLIMIT_FSIZE, &saved);
            auto limit = saved;
            limit.rlim_cur = 0;
            setrlimit (RLIMIT_FSIZE, &limit);
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            limited = true;
        }
    }

    ~UnwritableFolder()
    {
        if (limited)
        {
            setrlimit (RLIMIT_FSIZE, &saved);
            std::signal (SIGXFSZ, previousHandler);
        }
        std::filesystem::permissions (folder, std::filesystem::perms::owner_all);
    }

private:
    std::filesystem::path folder;
    rlimit saved{};
    bool limited = false;
    void (*previousHandler) (int) = SIG_DFL;
};
} // namespace

// A save that cannot be written reports failure: the old file keeps its bytes, the other kinds stay, no temporary
// file is left behind and the current preset does not change.
TEST_F (PresetKinds, AFailedWriteKeepsTheOldPreset)
{
    manager.setSaveType (6);
    ASSERT_TRUE (manager.savePreset ("Pad"));
    ASSERT_TRUE (rootFile ("Pad.qva").copyFileTo (rootFile ("Pad.qvp")));
    juce::MemoryBlock oldBytes;
    ASSERT_TRUE (rootFile ("Pad.qva").loadFileAsData (oldBytes));
    const auto current = manager.getCurrentPreset();
    const auto files = filesAroundRoot();

    setEveryParameter (processor, 0.9f);
    {
        const UnwritableFolder locked (CleanPresetRoot::get());
        EXPECT_FALSE (manager.savePreset ("Pad"));
        EXPECT_FALSE (manager.savePreset ("Other"));
        manager.setSaveType (4);
        EXPECT_FALSE (manager.savePreset ("Pad"));
    }

    juce::MemoryBlock bytes;
    ASSERT_TRUE (rootFile ("Pad.qva").loadFileAsData (bytes));
    EXPECT_TRUE (bytes == oldBytes);
    EXPECT_EQ (filesAroundRoot(), files);
    EXPECT_EQ (manager.getCurrentPreset(), current);
    EXPECT_EQ (manager.getCurrentPreset().getPresetFile(), rootFile ("Pad.qva"));
}

// Bytes that are no valid preset, or a preset of another root type, are refused whole: the load returns false and
// the state, the paths and the current preset stay as they were. A value out of its parameter's range is brought
// into it.
TEST_F (PresetKinds, DamagedPresetsChangeNothing)
{
    setEverything (0.3f, 1.0f, false);
    manager.setSaveType (6);
    ASSERT_TRUE (manager.savePreset ("Good"));
    juce::MemoryBlock good;
    ASSERT_TRUE (rootFile ("Good.qva").loadFileAsData (good));
    const auto length = (size_t)juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (good.getData(), 4));

    const auto withValue = [] (const juce::MemoryBlock& bytes, const char* id, const juce::String& value)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int)bytes.getSize());
        for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            if (child->getStringAttribute ("id") == id)
                child->setAttribute ("value", value);
        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);
        return edited;
    };

    // The same preset under another root: another product's file, or one renamed by hand.
    const auto withRoot = [] (const juce::MemoryBlock& bytes, const char* type)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int)bytes.getSize());
        xml->setTagName (type);
        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);
        return edited;
    };

    juce::MemoryBlock randomBytes (4096);
    juce::Random (42).fillBitsRandomly (randomBytes.getData(), randomBytes.getSize());

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
    };
    const Case cases[] = {
        { "random bytes", randomBytes },
        { "empty", {} },
        { "header only", juce::MemoryBlock (good.getData(), 8) },
        { "cut in half", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "cut before the last character", juce::MemoryBlock (good.getData(), 8 + length - 1) },
        { "NaN", withValue (good, "distortiondistodrive", "nan") },
        { "infinity", withValue (good, "inputGain", "inf") },
        { "not a number", withValue (good, "peaksGain", "loud") },
        { "root preferences", withRoot (good, "preferences") },
        { "root PARAM", withRoot (good, "PARAM") },
        { "root torvelferranes", withRoot (good, "torvelferranes") },
        { "root VST3PluginState", withRoot (good, "VST3PluginState") },
    };

    setEverything (0.8f, 0.5f, true);
    const auto paths = pathsOf (processor);
    const auto state = pluginState();
    const auto values = parameterValues (processor);
    const auto current = manager.getCurrentPreset();

    for (const auto& c : cases)
    {
        const auto file = rootFile ("Bad.qva");
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize())) << c.what;
        EXPECT_FALSE (manager.loadPreset (manager.createPresetFromFile (file))) << c.what;
        EXPECT_EQ (parameterValues (processor), values) << c.what;
        EXPECT_EQ (pathsOf (processor), paths) << c.what;
        EXPECT_TRUE (pluginState() == state) << c.what;
        EXPECT_EQ (manager.getCurrentPreset(), current) << c.what;
    }
    EXPECT_FALSE (manager.loadPreset (manager.createPresetFromFile (rootFile ("Missing.qva"))));

    // A default preset of another root type is not loaded when an instance starts.
    const auto foreignDefault = withRoot (good, "torvelferranes");
    const auto defaultFile = processor.getDefaultPreset().getPresetFile();
    ASSERT_TRUE (defaultFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (defaultFile.replaceWithData (foreignDefault.getData(), foreignDefault.getSize()));
    {
        Instance fresh;
        EXPECT_EQ (parameterValues (fresh.processor), parameterValues (fresh.processor, true));
        EXPECT_EQ (fresh.manager.getCurrentPreset().getPresetName(), PresetManager::Invalid);
    }

    const auto outOfRange = withValue (withValue (good, "inputGain", "1e9"), "outputGain", "-1e9");
    const auto file = rootFile ("Loud.qva");
    ASSERT_TRUE (file.replaceWithData (outOfRange.getData(), outOfRange.getSize()));
    ASSERT_TRUE (manager.loadPreset (manager.createPresetFromFile (file)));
    for (const auto* id : { "inputGain", "outputGain" })
    {
        auto* parameter = processor.valueTreeState.getParameter (id);
        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ (parameterValues (processor).at (id), juce::String (id) == "inputGain" ? range.end : range.start);
        EXPECT_FLOAT_EQ ((float)processor.valueTreeState.copyState().getChildWithProperty ("id", id)["value"],
                         juce::String (id) == "inputGain" ? range.end : range.start);
    }
}

// The merge keeps the destination's type, its root properties and every child the source does not replace; a child
// with an "id" gives way to the last source child of its type and id; the source's current-preset record is the only
// one left. A damaged preset with a great many children loads in time proportional to them.
TEST_F (PresetKinds, MergeReplacesChildrenOfTheSameTypeAndIdInTimeProportionalToThem)
{
    using Tree = juce::ValueTree;
    const auto parameter = [] (const char* id, double value) {
        return Tree ("PARAM", { { "id", id }, { "value", value } });
    };
    Tree destination ("TorvelFerranes", { { "scale_fac_id", 1.5 } },
                      { parameter ("a", 1.0), parameter ("b", 2.0), Tree ("Other", { { "id", "a" }, { "value", 3.0 } }),
                        Tree ("Curr_Preset", { { "Curr_File", "old" } }), Tree ("Keep") });
    Tree source ("Elsewhere", { { "scale_fac_id", 3.0 } },
                 { parameter ("a", 10.0), Tree ("Other", { { "id", "a" }, { "value", 30.0 } }), parameter ("a", 11.0),
                   Tree ("Curr_Preset", { { "Curr_File", "new" } }), Tree ("Extra") });
    Manager::partiallyReplaceTree (source, destination, nullptr);

    const Tree expected ("TorvelFerranes", { { "scale_fac_id", 1.5 } },
                         { parameter ("b", 2.0), Tree ("Keep"), Tree ("Other", { { "id", "a" }, { "value", 30.0 } }),
                           parameter ("a", 11.0), Tree ("Curr_Preset", { { "Curr_File", "new" } }), Tree ("Extra") });
    EXPECT_TRUE (destination.isEquivalentTo (expected)) << destination.toXmlString();
    EXPECT_EQ (source.getNumChildren(), 0);

    manager.setSaveType (6);
    ASSERT_TRUE (manager.savePreset ("Crowded"));
    const auto file = rootFile ("Crowded.qva");
    const auto xml = presetXml (file);
    // Prepended from the last one on: appending walks the list of children each time.
    for (int k = 100000; --k >= 0;)
    {
        auto* child = new juce::XmlElement ("stray");
        child->setAttribute ("id", k);
        xml->prependChildElement (child);
    }
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (*xml, bytes);
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    EXPECT_LT (
        tf::threadCpuMilliseconds ([&] { EXPECT_TRUE (manager.loadPreset (manager.createPresetFromFile (file))); }),
        1000.0);
}

// A host's scan creates an instance, which loads the default preset: one whose drawn path has far more anchors than
// the editor can make starts the instance quickly, with the preset's values and without that path.
TEST_F (PresetKinds, ADefaultPresetWithAnOversizedDrawnPathStartsAnInstanceQuickly)
{
    setEveryParameter (processor, 0.3f);
    manager.setSaveType (6);
    ASSERT_TRUE (manager.savePreset ("Crowded"));
    const auto values = parameterValues (processor);

    const auto xml = presetXml (rootFile ("Crowded.qva"));
    auto* drawn = xml->getChildByName ("magnetDrawnPath");
    ASSERT_NE (drawn, nullptr);
    // Prepended from the last one on: appending walks the list of children each time.
    for (int k = 100000; --k >= 0;)
    {
        auto* point = new juce::XmlElement ("point");
        point->setAttribute ("pointx", 0.8 * std::sin (k * 0.37));
        point->setAttribute ("pointy", 0.8 * std::cos (k * 0.23));
        point->setAttribute ("controlx", 0.1 * std::sin (k * 1.3));
        point->setAttribute ("controly", 0.1 * std::cos (k * 1.7));
        drawn->prependChildElement (point);
    }
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (*xml, bytes);
    const auto defaultFile = processor.getDefaultPreset().getPresetFile();
    ASSERT_TRUE (defaultFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (defaultFile.replaceWithData (bytes.getData(), bytes.getSize()));

    // About 0.4 s of CPU on the build machine alone, and up to 1.1 s beside a full parallel test run (the thread's
    // CPU time grows with the memory traffic of the other processes); work that grows with the square of the anchors
    // takes minutes.
    std::unique_ptr<Instance> fresh;
    EXPECT_LT (tf::threadCpuMilliseconds ([&] { fresh = std::make_unique<Instance>(); }), 3000.0);
    EXPECT_EQ (parameterValues (fresh->processor), values);
    EXPECT_FALSE (fresh->processor.getSolvaneProcessor().hasDrawPath());
}

// A restored plug-in state makes the preset it recorded current, matched in this library by category and name even
// when the path came from another machine, without loading the file.
TEST_F (PresetKinds, RestoredStateMakesItsPresetCurrentWithoutLoadingIt)
{
    setEveryParameter (processor, 0.3f);
    manager.setSaveType (6);
    ASSERT_TRUE (manager.savePreset ("Lead"));
    const auto values = parameterValues (processor);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int)state.getSize());
    xml->getChildByName ("Curr_Preset")->setAttribute ("Curr_File", "/elsewhere/Presets/Lead.qva");
    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (*xml, foreign);

    // The file now holds other values than the state.
    setEveryParameter (processor, 0.8f);
    ASSERT_TRUE (manager.savePreset ("Lead"));

    for (const auto* bytes : { &state, &foreign })
    {
        Instance other;
        EXPECT_EQ (other.manager.getCurrentPreset().getPresetName(), PresetManager::Invalid);
        other.processor.setStateInformation (bytes->getData(), (int)bytes->getSize());
        EXPECT_EQ (other.manager.getCurrentPreset().getPresetFile(), rootFile ("Lead.qva"));
        EXPECT_EQ (parameterValues (other.processor), values);
    }
}

// Without a default preset every instance starts at the configuration's defaults, on no preset.
TEST_F (PresetKinds, WithoutADefaultPresetAnInstanceStartsAtTheDefaults)
{
    EXPECT_FALSE (processor.getDefaultPreset().getPresetFile().exists());
    EXPECT_EQ (processor.getDefaultPreset().getPresetFile(), rootFile ("All/-Default-.qval"));
    EXPECT_EQ (processor.getDefaultPreset().getPresetCategory().toString(), "All");
    EXPECT_EQ (parameterValues (processor), parameterValues (processor, true));
    EXPECT_EQ (manager.getCurrentPreset().getPresetName(), PresetManager::Invalid);
    EXPECT_NE (processor.getFavoritesManager(), nullptr);
}
