#include "PresetTestSupport.h"

#include "presets/TorvelPresetManager.h"

using namespace tf::presets;

namespace
{
// Hears the loads that found nothing to load.
struct FailureLog : PresetManager::PresetManagerListener
{
    void presetChanged (const PresetManager::Preset&) override {}
    void presetListChanged() override {}
    void presetLoadFailed (const PresetManager::Preset& preset) override { failed.add (preset); }

    juce::Array<PresetManager::Preset> failed;
};

// Good presets A and F in the folder Bank with files that no load accepts between them (B to E) and after them (Z),
// on the product's manager with a real folder. A holds the gain 0.2, F the gain 0.7.
struct BrokenBank : ::testing::Test
{
    TempFolder folder;
    juce::File root = folder.get().getChildFile ("Presets");
    TestProcessor processor;
    TorvelPresetManager manager{ processor, processor.state, root, nullptr };
    FailureLog log;

    BrokenBank()
    {
        manager.addListener (&log);
        saveWithGain ("Bank/A.qva", 0.2f);
        saveWithGain ("Bank/F.qva", 0.7f);

        juce::MemoryBlock random (3000);
        juce::Random (52).fillBitsRandomly (random.getData(), random.getSize());
        juce::MemoryBlock foreign;
        juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("preferences"), foreign);

        struct Broken
        {
            const char* path;
            juce::MemoryBlock bytes;
        };
        const Broken broken[] = {
            { "Bank/B random.qva", random },
            { "Bank/C short.qve", juce::MemoryBlock ("\x56\x43\x32\x21\x10\x00\x00", 7) },
            { "Bank/D empty.qva", {} },
            { "Bank/E foreign.qva", foreign },
            { "Bank/Z random.qvp", random },
        };
        // Writing no bytes would delete the file, so the empty one is created.
        for (const auto& b : broken)
        {
            const auto file = root.getChildFile (b.path);
            EXPECT_TRUE (b.bytes.isEmpty() ? file.create().wasOk()
                                           : file.replaceWithData (b.bytes.getData(), b.bytes.getSize()))
                << b.path;
        }
        manager.rescanAndUpdate();
        EXPECT_TRUE (pumpPostedMessages());
    }

    ~BrokenBank() override { manager.removeListener (&log); }

    void saveWithGain (const char* path, float gain)
    {
        gainParameter().setValueNotifyingHost (gain);
        const auto file = root.getChildFile (path);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (manager.savePreset (file));
    }

    juce::RangedAudioParameter& gainParameter() { return *processor.state.getParameter ("gain"); }
    juce::String current() const { return manager.getCurrentPreset().getPresetName().toString(); }

    juce::MemoryBlock stateBytes()
    {
        juce::MemoryBlock bytes;
        if (const auto xml = processor.state.copyState().createXml())
            juce::AudioProcessor::copyXmlToBinary (*xml, bytes);
        return bytes;
    }
};
} // namespace

TEST_F (BrokenBank, PreviousAndNextStepOverFilesThatCannotBeLoaded)
{
    ASSERT_EQ (manager.getNumPresetsInCategory ("Bank"), 7);
    ASSERT_TRUE (manager.loadPreset (manager.createPresetFromFile (root.getChildFile ("Bank/A.qva"))));

    // Forward past four broken files, on past the broken last one round to the first, and back the same ways.
    struct Step
    {
        bool next;
        const char* expected;
        float gain;
    };
    const Step steps[] = {
        { true, "F", 0.7f }, { true, "A", 0.2f }, { false, "F", 0.7f }, { false, "A", 0.2f }, { true, "F", 0.7f }
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.next ? "next to " : "previous to ") + step.expected);
        gainParameter().setValueNotifyingHost (0.5f);
        manager.incrementPreset (step.next);
        EXPECT_EQ (current(), step.expected);
        EXPECT_NEAR (gainParameter().getValue(), step.gain, 1e-4f);
    }
    EXPECT_TRUE (log.failed.isEmpty());
}

// With nothing else loadable the current preset stays, the state is untouched, and the listeners hear which preset
// was asked for: each click again, never a loop.
TEST_F (BrokenBank, WhenNothingElseLoadsTheCurrentPresetStaysAndTheFailureIsHeard)
{
    ASSERT_TRUE (manager.loadPreset (manager.createPresetFromFile (root.getChildFile ("Bank/A.qva"))));
    ASSERT_TRUE (root.getChildFile ("Bank/F.qva").deleteFile());
    ASSERT_TRUE (manager.pruneDeleted());
    gainParameter().setValueNotifyingHost (0.5f);
    const auto before = stateBytes();

    const std::pair<bool, const char*> steps[] = { { true, "B random" }, { true, "B random" }, { false, "Z random" } };
    for (const auto& [next, asked] : steps)
    {
        log.failed.clear();
        manager.incrementPreset (next);
        EXPECT_EQ (current(), "A");
        EXPECT_TRUE (stateBytes() == before);
        ASSERT_EQ (log.failed.size(), 1);
        EXPECT_EQ (log.failed[0].getPresetName().toString(), asked);
    }

    // The current preset's own file gone too: every file of the category is tried once, from its first.
    ASSERT_TRUE (root.getChildFile ("Bank/A.qva").deleteFile());
    ASSERT_TRUE (manager.pruneDeleted());
    log.failed.clear();
    manager.incrementPreset (false);
    EXPECT_TRUE (stateBytes() == before);
    ASSERT_EQ (log.failed.size(), 1);
    EXPECT_EQ (log.failed[0].getPresetName().toString(), "B random");
}

// A single preset asked for is tried alone: a broken one is reported, a good one loads even when it is current.
TEST_F (BrokenBank, ASinglePresetIsTriedAlone)
{
    ASSERT_TRUE (manager.loadPreset (manager.createPresetFromFile (root.getChildFile ("Bank/A.qva"))));
    const juce::Array<PresetManager::Preset> broken{ manager.createPresetFromFile (
        root.getChildFile ("Bank/D empty.qva")) };
    EXPECT_FALSE (manager.loadFirstLoadable (broken, 0, true));
    EXPECT_EQ (current(), "A");
    EXPECT_EQ (log.failed.size(), 1);

    gainParameter().setValueNotifyingHost (0.5f);
    const juce::Array<PresetManager::Preset> itself{ manager.getCurrentPreset() };
    EXPECT_TRUE (manager.loadFirstLoadable (itself, 0, true));
    EXPECT_NEAR (gainParameter().getValue(), 0.2f, 1e-4f);
    EXPECT_EQ (log.failed.size(), 1);
}
