#include "support/SupportedLayouts.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

// The built VST3 loaded and driven the way a host drives it: layouts, state, and audio at every common format.
namespace
{
struct HostedPlugin
{
    HostedPlugin (double rate = 48000.0, int block = 512)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, juce::File (TF_VST3_BUNDLE).getFullPathName());
        if (types.isEmpty())
            return;

        juce::String error;
        instance = format.createInstanceFromDescription (*types[0], rate, block, error);
        if (instance != nullptr)
            prepare (rate, block);
    }

    void prepare (double rate, int block)
    {
        // As hosts do: deactivate before a new format.
        instance->releaseResources();
        instance->setPlayConfigDetails (2, 2, rate, block);
        instance->prepareToPlay (rate, block);
    }

    // Processes a few blocks of noise; false when any output sample is NaN, infinite or subnormal.
    bool runNoise (int blockSize, int blocks, juce::int64 seed = 1)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (seed);
        for (int b = 0; b < blocks; ++b)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, (random.nextFloat() * 2.0f - 1.0f) * 0.5f);

            instance->processBlock (buffer, midi);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (const auto x = buffer.getSample (channel, i);
                        !std::isfinite (x) || (x != 0.0f && std::abs (x) < std::numeric_limits<float>::min()))
                        return false;
        }
        return true;
    }

    // Every parameter to a random value on its own scale, the way a host's automation sets it.
    void randomise (juce::Random& random)
    {
        for (auto* parameter : instance->getParameters())
        {
            const auto steps = parameter->getNumSteps();
            auto value = random.nextFloat();
            if (parameter->isDiscrete() && steps > 1)
                value = std::round (value * (float)(steps - 1)) / (float)(steps - 1);
            parameter->setValueNotifyingHost (value);
        }
    }

    // The host's bypass off and the product's global switch on, so every block runs the hexagon engine (which
    // takes loaded paths over at the start of a block).
    void setProcessing()
    {
        for (auto* parameter : instance->getParameters())
        {
            if (parameter->getName (64) == "Bypass")
                parameter->setValueNotifyingHost (0.0f);
            if (parameter->getName (64) == "General - Global - On")
                parameter->setValueNotifyingHost (1.0f);
        }
    }

    juce::MemoryBlock state()
    {
        juce::MemoryBlock block;
        instance->getStateInformation (block);
        return block;
    }

    // The six channel values are the hexagon engine's outputs, rewritten every block from its cursor, which no
    // state holds: they are left out of every comparison.
    static bool isEngineOutput (const juce::String& nameOrId) { return nameOrId.contains ("Channel "); }

    std::vector<float> values() const
    {
        std::vector<float> result;
        for (auto* parameter : instance->getParameters())
            if (!isEngineOutput (parameter->getName (64)))
                result.push_back (parameter->getValue());
        return result;
    }

    // The host's state with the plug-in's own bytes replaced.
    juce::MemoryBlock withComponentState (const juce::MemoryBlock& pluginBytes)
    {
        const auto hostState = state();
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int)hostState.getSize());
        auto* component = xml->getChildByName ("IComponent");
        component->deleteAllTextElements();
        component->addTextElement (pluginBytes.toBase64Encoding());
        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*xml, result);
        return result;
    }

    juce::MemoryBlock componentState()
    {
        const auto hostState = state();
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int)hostState.getSize());
        juce::MemoryBlock result;
        result.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
        return result;
    }

    // The plug-in's own state as text, without the engine's outputs.
    juce::String componentStateText()
    {
        const auto bytes = componentState();
        auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int)bytes.getSize());
        if (xml == nullptr)
            return {};
        for (auto* child = xml->getFirstChildElement(); child != nullptr;)
        {
            auto* next = child->getNextElement();
            if (child->hasTagName ("PARAM") && isEngineOutput (child->getStringAttribute ("id")))
                xml->removeChildElement (child, true);
            child = next;
        }
        return xml->toString();
    }

    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

TEST (PluginHost, AcceptsMonoAndStereoLayoutsOnly)
{
    HostedPlugin plugin;
    ASSERT_NE (plugin.instance, nullptr);
    // Only an inactive plug-in is asked; an active one is taken at its word.
    plugin.instance->releaseResources();
    tf::expectMonoAndStereoLayoutsOnly (*plugin.instance);
}

TEST (PluginHost, StateRoundTripRestoresEveryParameter)
{
    HostedPlugin plugin;
    ASSERT_NE (plugin.instance, nullptr);
    ASSERT_TRUE (plugin.runNoise (512, 20));

    const auto saved = plugin.state();
    const auto savedComponent = plugin.componentStateText();
    const auto savedValues = plugin.values();

    juce::Random random (42);
    plugin.randomise (random);
    ASSERT_TRUE (plugin.runNoise (512, 20, 2));
    ASSERT_NE (plugin.values(), savedValues);

    plugin.instance->setStateInformation (saved.getData(), (int)saved.getSize());
    ASSERT_TRUE (plugin.runNoise (512, 20, 3));

    const auto restored = plugin.values();
    ASSERT_EQ (restored.size(), savedValues.size());
    for (size_t i = 0; i < restored.size(); ++i)
        EXPECT_NEAR (restored[i], savedValues[i], 1.0e-6f) << i;
    EXPECT_EQ (plugin.componentStateText(), savedComponent);
}

TEST (PluginHost, UnreadableStatesChangeNothing)
{
    HostedPlugin plugin;
    ASSERT_NE (plugin.instance, nullptr);

    juce::Random random (9);
    plugin.randomise (random);
    ASSERT_TRUE (plugin.runNoise (512, 4));

    // A valid restore first, so the host's cache holds the values as the plug-in keeps them (on their steps).
    const auto valid = plugin.state();
    plugin.instance->setStateInformation (valid.getData(), (int)valid.getSize());
    ASSERT_TRUE (plugin.runNoise (512, 2));

    const auto before = plugin.componentState();
    const auto beforeText = plugin.componentStateText();
    const auto valuesBefore = plugin.values();

    juce::MemoryBlock garbage (300);
    for (size_t i = 0; i < garbage.getSize(); ++i)
        garbage[i] = (char)random.nextInt (256);
    const juce::MemoryBlock truncated (before.getData(), before.getSize() / 2);
    juce::MemoryBlock wrongMagic (before);
    wrongMagic[0] = 'X';

    for (const auto& bytes : { garbage, truncated, wrongMagic, juce::MemoryBlock() })
    {
        const auto hostState = plugin.withComponentState (bytes);
        plugin.instance->setStateInformation (hostState.getData(), (int)hostState.getSize());
        ASSERT_TRUE (plugin.runNoise (512, 2));
        EXPECT_EQ (plugin.values(), valuesBefore) << bytes.getSize();
        EXPECT_EQ (plugin.componentStateText(), beforeText) << bytes.getSize();
    }
}

namespace
{
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& bytes)
{
    return juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int)bytes.getSize());
}

juce::MemoryBlock bytesOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (xml, bytes);
    return bytes;
}

// The state's three paths replaced by a recording, a drawn path and a timeline curve whose shapes follow the scale.
void setPaths (juce::XmlElement& state, double scale)
{
    for (const auto* name : { "magnetPath", "magnetDrawnPath", "timelinePath" })
        state.removeChildElement (state.getChildByName (name), true);

    auto* recorded = state.createNewChildElement ("magnetPath");
    recorded->setAttribute ("sampleRate", 48000.0);
    for (int k = 0; k < 5; ++k)
    {
        auto* point = recorded->createNewChildElement ("point");
        point->setAttribute ("x", 0.1 * k * scale);
        point->setAttribute ("y", -0.1 * k);
        point->setAttribute ("samplePosition", k * 4800);
        point->setAttribute ("mouseClicked", k % 2);
    }

    auto* drawn = state.createNewChildElement ("magnetDrawnPath");
    for (int k = 0; k < 3; ++k)
    {
        auto* point = drawn->createNewChildElement ("point");
        point->setAttribute ("pointx", (k - 1) * 0.5 * scale);
        point->setAttribute ("pointy", k == 1 ? 0.5 * scale : 0.0);
        point->setAttribute ("controlx", (k - 1) * 0.4 * scale);
        point->setAttribute ("controly", 0.45);
        point->setAttribute ("mouseClicked", k == 2 ? 1 : 0);
    }

    auto* curve = state.createNewChildElement ("timelinePath");
    for (int k = 0; k < 3; ++k)
    {
        auto* point = curve->createNewChildElement ("point");
        point->setAttribute ("pointx", k * 0.5);
        point->setAttribute ("pointy", k * 0.4 * scale);
    }
}
} // namespace

// Another product's state (readable binary XML of another root type, as a host sends after mixing up its plug-in
// slots) changes nothing: the parameters, the non-automatable values and the paths stay, and the next saved state
// is the same, byte for byte.
TEST (PluginHost, AStateOfAnotherTypeChangesNothing)
{
    HostedPlugin plugin;
    ASSERT_NE (plugin.instance, nullptr);
    const auto defaults = xmlOf (plugin.componentState());
    ASSERT_NE (defaults, nullptr);
    const auto defaultValues = plugin.values();

    juce::Random random (23);
    plugin.randomise (random);
    plugin.setProcessing();
    ASSERT_TRUE (plugin.runNoise (512, 4));
    auto ours = xmlOf (plugin.componentState());
    setPaths (*ours, 1.0);
    const auto withPaths = plugin.withComponentState (bytesOf (*ours));
    plugin.instance->setStateInformation (withPaths.getData(), (int)withPaths.getSize());
    ASSERT_TRUE (plugin.runNoise (512, 2));

    const auto beforeText = plugin.componentStateText();
    const auto valuesBefore = plugin.values();
    ASSERT_TRUE (beforeText.contains ("<magnetDrawnPath path="));
    ASSERT_NE (valuesBefore, defaultValues);

    // The defaults, other paths and other non-automatable values, under other roots.
    for (const auto* type : { "OtherProduct", "VST3PluginState", "torvelferranes", "PARAM", "NonAudioParameters" })
    {
        juce::XmlElement foreign (*defaults);
        foreign.setTagName (type);
        setPaths (foreign, 0.5);
        if (auto* nonAutomatable = foreign.getChildByName ("NonAudioParameters"))
            for (int i = 0; i < nonAutomatable->getNumAttributes(); ++i)
                nonAutomatable->setAttribute (nonAutomatable->getAttributeName (i),
                                              nonAutomatable->getAttributeValue (i) == "0" ? "1" : "0");

        const auto hostState = plugin.withComponentState (bytesOf (foreign));
        const auto justBefore = plugin.componentState();
        plugin.instance->setStateInformation (hostState.getData(), (int)hostState.getSize());
        EXPECT_TRUE (plugin.componentState() == justBefore) << type;
        ASSERT_TRUE (plugin.runNoise (512, 2));
        EXPECT_EQ (plugin.values(), valuesBefore) << type;
        EXPECT_EQ (plugin.componentStateText(), beforeText) << type;
    }
}

TEST (PluginHost, CleanOutputAtEveryRateAndBlockSize)
{
    HostedPlugin plugin;
    ASSERT_NE (plugin.instance, nullptr);
    // Some colour on, so the effect units really run.
    for (auto* parameter : plugin.instance->getParameters())
        if (parameter->getName (64).containsIgnoreCase ("drive"))
            parameter->setValueNotifyingHost (0.7f);

    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (int block = 32; block <= 1024; block *= 2)
        {
            plugin.prepare (rate, block);
            EXPECT_TRUE (plugin.runNoise (block, 8)) << rate << " Hz, " << block;
        }

    // A block longer than announced is not sent here: JUCE's VST3 client copies the host's channels into scratch
    // space sized at preparation and overruns it before the plug-in is called (VST3 forbids such blocks). The
    // processor's own handling of long blocks is shown in the engine tests.
}
