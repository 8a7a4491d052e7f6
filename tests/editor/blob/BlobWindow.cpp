/*
 * Puts a blob component into a desktop window with a prepared processor behind it, so that tests
 * can drive both from the message thread. processBlocks feeds noise to the processor, while
 * captureFrame asks the blob for a frame and pumps the message loop until it arrives or the time
 * out passes. The context can be detached and attached again while the blob lives on.
 */
#include "BlobWindow.h"

#include "engine/Utils.h"

BlobWindow::BlobWindow (int size, std::optional<Plugin::BlobRenderer::Setup> setup)
    : owner (createPluginAudioProcessor())
    , processor (*getSolvaneAudioProcessor (owner.get()))
{
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    backgroundImage = juce::Image (juce::Image::ARGB, size, size, true);
    juce::Graphics (backgroundImage).fillAll (juce::Colour (0xff3060a0));

    blob = setup ? std::make_unique<Plugin::BlobRenderComponent> (processor.getBlobPublisher(), backgroundImage,
                                                                  overBlobImage, *setup)
                 : std::make_unique<Plugin::BlobRenderComponent> (processor.getBlobPublisher(), backgroundImage,
                                                                  overBlobImage);
    content.setSize (size, size);
    content.addAndMakeVisible (*blob);
    blob->setBounds (content.getLocalBounds());
    content.addToDesktop (0);
    content.setVisible (true);
    attach();
}

BlobWindow::~BlobWindow()
{
    // The blob was built on the processor's publisher, so it goes before the processor releases
    // its resources.
    blob.reset();
    processor.releaseResources();
}

void BlobWindow::attach()
{
    blob->getOpenGLContext().attachTo (content);
}

void BlobWindow::detach()
{
    blob->getOpenGLContext().detach();
}

juce::Image BlobWindow::captureFrame()
{
    blob->requestFrameCapture();
    tf::pumpUntil ([this] { return blob->getCapturedFrame().isValid(); }, glTimeoutMs);
    return blob->getCapturedFrame();
}

void BlobWindow::processBlocks (int count)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // The fixed seed gives each call the same noise, from -0.5 up to 0.5.
    juce::Random random (7);
    for (int block = 0; block < count; ++block)
    {
        // Refilled for each block, as processBlock works in place.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, random.nextFloat() - 0.5f);
        processor.processBlock (buffer, midi);
    }
}
