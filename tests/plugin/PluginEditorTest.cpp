#include "support/BackgroundAudio.h"
#include "support/MessageLoop.h"
#include "support/ProcessMemory.h"
#include "support/ProcessThreads.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

// The built VST3's editor, opened in a window the way a host opens it.
namespace
{
using tf::pumpPostedMessages;
using tf::pumpUntil;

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

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::VST3PluginFormat& format)
{
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, juce::File (TF_VST3_BUNDLE).getFullPathName());
    if (types.isEmpty())
        return {};
    juce::String error;
    return format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
}

void show (juce::Component& window)
{
    window.addToDesktop (0);
    window.setVisible (true);
}

// An X server of its own, which no window manager ever ran on, nor any other test: nothing has made an atom on it
// yet. It ends when its last client leaves.
struct BareXServer
{
    BareXServer()
    {
        server.start (juce::StringArray{ "Xvfb", "-displayfd", "1", "-terminate", "-screen", "0", "1280x1024x24",
                                         "-nolisten", "tcp" },
                      juce::ChildProcess::wantStdOut);
        // The number it took, written once it accepts clients.
        char c = 0;
        while (server.readProcessOutput (&c, 1) == 1 && c != '\n')
            number << c;
    }

    ~BareXServer()
    {
        if (!server.waitForProcessToFinish (10000))
            server.kill();
    }

    juce::ChildProcess server;
    juce::String number;
};
} // namespace

TEST (PluginEditor, HostShowsTheEditorInItsDesignSizeAndResizesIt)
{
    juce::VST3PluginFormat format;
    auto instance = loadPlugin (format);
    ASSERT_NE (instance, nullptr);
    EXPECT_TRUE (instance->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> window (instance->createEditorIfNeeded());
    ASSERT_NE (window, nullptr);
    show (*window);
    EXPECT_TRUE (pumpUntil ([&] { return window->getWidth() == 800 && window->getHeight() == 800; }))
        << window->getBounds().toString();

    // The host resizes the window: the plug-in takes the size and keeps the scale in its state.
    window->setSize (1000, 1000);
    EXPECT_TRUE (pumpUntil ([&] { return window->getWidth() == 1000 && window->getHeight() == 1000; }))
        << window->getBounds().toString();
    const auto state = pluginState (*instance);
    ASSERT_NE (state, nullptr);
    EXPECT_DOUBLE_EQ (state->getDoubleAttribute ("scale_fac_id"), 1.25);

    // JUCE's host window posts work that refers to itself after a resize: it runs before the window goes.
    EXPECT_TRUE (pumpPostedMessages());
    window.reset();
}

// A host's audio thread keeps processing while the editor is opened, drawn and closed twenty times: nothing a cycle
// starts (windows, OpenGL contexts, their threads) outlives it, and the plug-in still processes clean audio and saves
// its state.
TEST (PluginEditor, OpensAndClosesTwentyTimesWhileAudioRuns)
{
    juce::VST3PluginFormat format;
    auto instance = loadPlugin (format);
    ASSERT_NE (instance, nullptr);
    instance->setPlayConfigDetails (2, 2, 48000.0, 512);
    instance->prepareToPlay (48000.0, 512);
    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
    auto audio = std::make_unique<tf::BackgroundAudio> (*instance, 512);

    // The OpenGL driver starts its own threads with the first context and keeps them.
    int threadsAfterFirstCycle = 0;
    tf::ProcessMemory afterFirstCycle;
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (instance->createEditorIfNeeded());
        ASSERT_NE (window, nullptr) << cycle;
        show (*window);
        // The editor's OpenGL context is attached once JUCE's render thread runs.
        EXPECT_TRUE (pumpUntil ([] { return tf::ProcessThreads().countNamed ("OpenGL Renderer") > 0; })) << cycle;
        window.reset();
        EXPECT_TRUE (pumpPostedMessages());
        if (cycle == 0)
        {
            threadsAfterFirstCycle = tf::ProcessThreads().count();
            afterFirstCycle = tf::ProcessMemory::now();
        }
    }

    EXPECT_LE (tf::ProcessThreads().count(), threadsAfterFirstCycle);
    // The resident set swings by tens of MiB as the heap is returned; one editor left behind per cycle is far more.
    EXPECT_LT (tf::ProcessMemory::now().residentMiB, afterFirstCycle.residentMiB + 200.0);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
    EXPECT_TRUE (audio->isClean());
    EXPECT_GT (audio->getBlocks(), 20);
    audio.reset();
    EXPECT_NE (pluginState (*instance), nullptr);
}

// A host with no window manager, as Steinberg's editorhost runs on a bare X server: it loads the built VST3 and opens
// its editor in a process of its own on the server above. The plug-in's windows need atoms that only a window manager
// makes; without them its first window would be refused and Xlib would end the host.
TEST (PluginEditor, OpensOnAnXServerThatNoWindowManagerPrepared)
{
    BareXServer display;
    ASSERT_TRUE (display.number.isNotEmpty() && display.number.containsOnly ("0123456789"));

    juce::ChildProcess host;
    ASSERT_TRUE (host.start (juce::StringArray{ "env", "DISPLAY=:" + display.number, TF_BARE_DISPLAY_HOST,
                                                juce::File (TF_VST3_BUNDLE).getFullPathName() }));
    // The deadline only bounds a failure.
    const auto finished = host.waitForProcessToFinish (120000);
    if (!finished)
        host.kill();
    const auto report = host.readAllProcessOutput();
    ASSERT_TRUE (finished) << report;
    EXPECT_EQ (host.getExitCode(), 0u) << report;
    EXPECT_TRUE (report.contains ("the editor shows")) << report;
    EXPECT_TRUE (report.contains ("window-manager atoms now exist: yes")) << report;
}
