#pragma once

#include "editor/blob/BlobRenderComponent.h"
#include "engine/PluginProcessor.h"
#include "support/MessageLoop.h"

#include <functional>
#include <optional>
#include <memory>

// A processor and a window holding the blob component as the editor does: a content component attaches the
// component's OpenGL context to itself and lays the blob over its whole area.
class BlobWindow
{
public:
    explicit BlobWindow (int size, std::optional<Plugin::BlobRenderer::Setup> setup = {});
    ~BlobWindow();

    Plugin::BlobRenderComponent& getBlob() noexcept { return *blob; }
    PluginAudioProcessor& getProcessor() noexcept { return processor; }
    juce::Image& getBackgroundImage() noexcept { return backgroundImage; }

    // The next frame's background and blob, or a null image when none came within the time out.
    juce::Image captureFrame();

    void attach();
    void detach();

    // Processes a few blocks of noise, as a host would, so the engine publishes its blob record.
    void processBlocks (int count);

    // How long a test waits for the software renderer: it is slow, more so on a loaded machine.
    static constexpr int glTimeoutMs = 60000;

private:
    std::unique_ptr<juce::AudioProcessor> owner;
    PluginAudioProcessor& processor;
    juce::Image backgroundImage, overBlobImage;
    juce::Component content;
    std::unique_ptr<Plugin::BlobRenderComponent> blob;
};
