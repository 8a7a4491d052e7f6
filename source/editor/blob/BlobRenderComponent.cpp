#include "editor/blob/BlobRenderComponent.h"

#include "editor/blob/Exception.h"
#include "engine/PluginProcessor.h"

namespace Plugin
{
namespace
{
// Left, top, no resizing.
constexpr int topLeftUnscaled = 0x309;
} // namespace

BlobRenderer::Setup::Procedure BlobRenderComponent::loadEntryPoint (const char* name)
{
    return reinterpret_cast<BlobRenderer::Setup::Procedure> (juce::OpenGLHelpers::getExtensionFunction (name));
}

BlobRenderComponent::BlobRenderComponent (PluginAudioProcessor& owner, const juce::Image& backgroundImage,
                                          const juce::Image& overBlob)
    : BlobRenderComponent (owner, backgroundImage, overBlob, BlobRenderer::Setup (loadEntryPoint))
{
}

BlobRenderComponent::BlobRenderComponent (PluginAudioProcessor& owner, const juce::Image& backgroundImage,
                                          const juce::Image& overBlob, BlobRenderer::Setup rendererSetup)
    : processor (owner), background (backgroundImage), overBlobImage (overBlob), setup (std::move (rendererSetup))
{
    // The first frames render the engine's current record, never an empty one.
    timerCallback();

    setOpaque (true);
    openGLContext.setRenderer (this);
    openGLContext.setContinuousRepainting (true);
    openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL4_3);
    openGLContext.setComponentPaintingEnabled (true);
    startTimerHz (20);
}

BlobRenderComponent::~BlobRenderComponent()
{
    // Runs openGLContextClosing on the OpenGL thread, which deletes the renderer's objects with their context.
    openGLContext.detach();
    stopTimer();
}

void BlobRenderComponent::paint (juce::Graphics& g)
{
    if (overBlobImage.isValid())
        g.drawImageWithin (overBlobImage, 0, 0, overBlobImage.getWidth(), overBlobImage.getHeight(),
                           juce::RectanglePlacement (topLeftUnscaled));
}

void BlobRenderComponent::resized()
{
    const auto bounds = getLocalBounds();
    {
        const juce::ScopedLock lock (imagesLock);
        background.setBounds (bounds);
    }
    width = bounds.getWidth();
    height = bounds.getHeight();
    componentScale = juce::Component::getApproximateScaleFactorForComponent (this);
    for (auto* child : getChildren())
        child->setBounds (bounds);
}

void BlobRenderComponent::timerCallback()
{
    componentScale = juce::Component::getApproximateScaleFactorForComponent (this);

    auto copy = processor.getBlobPublisher().read();
    // The open panel's rectangle, in framebuffer pixels from the bottom left, as the blur shader compares it.
    const auto f = renderingScale.load() * componentScale.load();
    const auto blur = processor.getBlobPublisher().getBlurRectangle();
    copy.blurOrigin = { blur.getX() * f, blur.getY() * f };
    copy.blurSize = { blur.getWidth() * f, blur.getHeight() * f };

    const juce::ScopedLock lock (parametersLock);
    parameters = std::move (copy);
}

BlobParameters BlobRenderComponent::getParameters() const
{
    const juce::ScopedLock lock (parametersLock);
    return parameters;
}

void BlobRenderComponent::newOpenGLContextCreated()
{
    renderer.reset();
    juce::String failure;
    try
    {
        renderer = std::make_unique<BlobRenderer> (parameters, parametersLock, setup);
    }
    catch (const Exception& exception)
    {
        failure = exception.getMessage();
    }
    catch (const std::exception& exception)
    {
        // Building the mesh allocates tens of megabytes: a failure there costs the blob, not the host.
        failure = exception.what();
    }
    rendererPresent = renderer != nullptr;
    if (failure.isNotEmpty())
        juce::Logger::writeToLog ("The blob is not drawn: " + failure);
    {
        const juce::ScopedLock lock (reportLock);
        rendererFailure = failure;
    }

    // JUCE makes a new context current on its render thread and, when the frame that created it is cut short (the
    // message thread closing a context), leaves it current there. Were this context then closed, it would be
    // destroyed while still current on that thread, and the thread's next switch to another editor's context
    // would go through the destroyed one: Mesa crashes there. Each frame makes its context current again before it
    // draws, so the context is released here.
    juce::OpenGLContext::deactivateCurrentContext();
}

void BlobRenderComponent::renderOpenGL()
{
    // The last frame's swap and this frame's context switch may have read window events off the socket.
    queuedWindowEvents.check();

    // Decided as the frame starts, so a captured frame renders what was set before the request.
    const auto capture = captureRequested.exchange (false);
    const auto contextScale = (float)openGLContext.getRenderingScale();
    renderingScale = contextScale;
    juce::OpenGLHelpers::clear (clearColour);

    const auto s = contextScale * componentScale.load();
    const auto w = (float)width.load(), h = (float)height.load();

    if (renderer != nullptr)
        renderer->bindVAO();
    {
        const juce::ScopedTryLock lock (imagesLock);
        if (lock.isLocked())
        {
            if (auto context = juce::createOpenGLGraphicsContext (openGLContext, juce::roundToInt (w * s),
                                                                  juce::roundToInt (h * s)))
            {
                juce::Graphics g (*context);
                g.addTransform (juce::AffineTransform::scale (s));
                background.paintEntireComponent (g, false);
            }
        }
    }
    if (renderer != nullptr)
    {
        renderer->unbindVAO();
        renderer->render ((int)(w * s), (int)(h * s));
    }

    if (capture)
        captureFrame ((int)(w * s), (int)(h * s));
}

void BlobRenderComponent::openGLContextClosing()
{
    renderer.reset();
    rendererPresent = false;
}

juce::String BlobRenderComponent::getRendererFailure() const
{
    const juce::ScopedLock lock (reportLock);
    return rendererFailure;
}

void BlobRenderComponent::requestFrameCapture()
{
    {
        const juce::ScopedLock lock (reportLock);
        capturedFrame = {};
    }
    captureRequested = true;
}

juce::Image BlobRenderComponent::getCapturedFrame() const
{
    const juce::ScopedLock lock (reportLock);
    return capturedFrame;
}

void BlobRenderComponent::captureFrame (int frameWidth, int frameHeight)
{
    using namespace juce::gl;
    if (frameWidth <= 0 || frameHeight <= 0)
        return;
    juce::HeapBlock<juce::uint8> pixels ((size_t)frameWidth * (size_t)frameHeight * 4);
    glBindFramebuffer (GL_FRAMEBUFFER, 0);
    glPixelStorei (GL_PACK_ALIGNMENT, 1);
    glReadPixels (0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());

    // OpenGL's rows run from the bottom up.
    juce::Image image (juce::Image::RGB, frameWidth, frameHeight, false);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < frameHeight; ++y)
    {
        const auto* row = pixels.get() + (size_t)(frameHeight - 1 - y) * (size_t)frameWidth * 4;
        for (int x = 0; x < frameWidth; ++x)
            data.setPixelColour (x, y, juce::Colour (row[4 * x], row[4 * x + 1], row[4 * x + 2]));
    }
    const juce::ScopedLock lock (reportLock);
    capturedFrame = image;
}
} // namespace Plugin
