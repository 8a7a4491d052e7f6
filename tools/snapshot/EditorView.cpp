// The whole editor as a host window shows it, at the given scale (0.75 to 1.5) with the given page open: the frame
// OpenGL draws under the main area (background and blob, read back from the context), with every component painted
// over it. Needs a display: Xvfb will do.
#include "SnapshotView.h"

#include "afw_parameters/NonAudioParametersId.h"
#include "editor/shell/SolvaneAudioProcessorEditor.h"
#include "engine/PluginProcessor.h"

namespace
{
// Farther than any hover area reaches beyond its components.
constexpr int pointerClearance = 64;

juce::Image renderEditor (const SnapshotOptions& options)
{
    auto processor = createPluginAudioProcessor();
    SolvaneAudioProcessorEditor::installOn (*processor);

    // One processed block gives the blob its record.
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);

    // The editor opens on the scale and the pages the state holds.
    auto& root = processor->valueTreeState.state;
    root.setProperty (SolvaneAudioProcessorEditor::SCALE_ID, (double)options.scale, nullptr);
    auto pages = root.getOrCreateChildWithName (afw::parameters::sNonAudioParametersId, nullptr);
    pages.setProperty ("audioPanel", options.page == "effects", nullptr);
    pages.setProperty ("slvPanel", options.page == "path", nullptr);

    std::unique_ptr<juce::AudioProcessorEditor> window (processor->createEditor());
    auto& editor = dynamic_cast<SolvaneAudioProcessorEditor&> (*window);
    auto& blob = editor.getContent().blob;
    blob.timerCallback();
    // The editor shows more under the pointer (the Effects page's displays fade in over the half it hovers, a knob
    // shows its value): the window opens beside the pointer, never under it, so the picture is the same wherever the
    // pointer is and however small the screen. X keeps what lies off the screen drawn all the same.
    editor.setTopLeftPosition (juce::Desktop::getMousePosition() +
                               juce::Point<int> (pointerClearance, pointerClearance));
    editor.addToDesktop (0);
    editor.setVisible (true);
    blob.requestFrameCapture();
    const auto end = juce::Time::getMillisecondCounter() + 60000;
    while (!blob.getCapturedFrame().isValid() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    // While the context is attached the components paint through it, not into an image.
    blob.getOpenGLContext().detach();
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    {
        juce::Graphics g (image);
        const auto frame = blob.getCapturedFrame();
        if (frame.isValid())
            g.drawImage (frame, editor.getLocalArea (&blob, blob.getLocalBounds()).toFloat());
        editor.paintEntireComponent (g, true);
    }

    window.reset();
    processor->releaseResources();
    return image;
}

const SnapshotView editorView ("editor", renderEditor,
                               { SolvaneAudioProcessorEditor::minimumScale, SolvaneAudioProcessorEditor::maximumScale,
                                 true });
} // namespace
