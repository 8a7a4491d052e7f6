// The editor's main area as OpenGL draws it, read back from the frame: the background with the blob's shadow and the
// hexagon's spokes, and the blob as the engine describes it after one processed block (needs a display: Xvfb will do).
#include "SnapshotView.h"

#include "editor/blob/BlobRenderComponent.h"
#include "editor/lookandfeel/Colors.h"
#include "engine/PluginProcessor.h"
#include "engine/Utils.h"

namespace
{
juce::Image renderBlob (const SnapshotOptions& options)
{
    std::unique_ptr<juce::AudioProcessor> owner (createPluginAudioProcessor());
    auto& processor = *getSolvaneAudioProcessor (owner.get());
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // The content component's images come with the editor window; until then a plain background stands in.
    juce::Image background (juce::Image::ARGB, 800, 800, true), overBlob;
    juce::Graphics (background).fillAll (colors::white);

    // The editor scales its content component; the blob inherits the scale.
    juce::Component window, content;
    window.setSize (juce::roundToInt (800.0f * options.scale), juce::roundToInt (800.0f * options.scale));
    content.setBounds (0, 0, 800, 800);
    content.setTransform (juce::AffineTransform::scale (options.scale));
    window.addAndMakeVisible (content);
    Plugin::BlobRenderComponent blob (processor.getBlobPublisher(), background, overBlob);
    content.addAndMakeVisible (blob);
    blob.setBounds (content.getLocalBounds());
    blob.timerCallback();

    window.addToDesktop (0);
    window.setVisible (true);
    blob.getOpenGLContext().attachTo (window);
    blob.requestFrameCapture();
    const auto end = juce::Time::getMillisecondCounter() + 60000;
    while (!blob.getCapturedFrame().isValid() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    auto frame = blob.getCapturedFrame();
    blob.getOpenGLContext().detach();
    processor.releaseResources();
    return frame;
}

const SnapshotView blobView ("blob", renderBlob);
} // namespace
