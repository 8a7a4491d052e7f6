#include "support/TolerateXErrors.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

// The built VST3's editor, opened in a window the way a host opens it.
namespace
{
void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

// The plug-in's own state as the host saves it, as XML.
std::unique_ptr<juce::XmlElement> pluginState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    const auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int)hostState.getSize());
    if (host == nullptr || host->getChildByName ("IComponent") == nullptr)
        return {};
    juce::MemoryBlock bytes;
    bytes.fromBase64Encoding (host->getChildByName ("IComponent")->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int)bytes.getSize());
}
} // namespace

TEST (PluginEditor, HostShowsTheEditorInItsDesignSizeAndResizesIt)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, juce::File (TF_VST3_BUNDLE).getFullPathName());
    ASSERT_FALSE (types.isEmpty());

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    EXPECT_TRUE (instance->hasEditor());

    juce::Desktop::getInstance();
    tf::tolerateXErrors();

    {
        std::unique_ptr<juce::AudioProcessorEditor> window (instance->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        window->addToDesktop (0);
        window->setVisible (true);
        pump (200);
        EXPECT_EQ (window->getWidth(), 800);
        EXPECT_EQ (window->getHeight(), 800);

        // The host resizes the window: the plug-in takes the size and keeps the scale in its state.
        window->setSize (1000, 1000);
        pump (200);
        EXPECT_EQ (window->getWidth(), 1000);
        EXPECT_EQ (window->getHeight(), 1000);
        const auto state = pluginState (*instance);
        ASSERT_NE (state, nullptr);
        EXPECT_DOUBLE_EQ (state->getDoubleAttribute ("scale_fac_id"), 1.25);
    }

    // Reopened, it comes back at the kept scale.
    std::unique_ptr<juce::AudioProcessorEditor> window (instance->createEditorIfNeeded());
    ASSERT_NE (window, nullptr);
    window->addToDesktop (0);
    window->setVisible (true);
    pump (200);
    EXPECT_EQ (window->getWidth(), 1000);
    EXPECT_EQ (window->getHeight(), 1000);
}
