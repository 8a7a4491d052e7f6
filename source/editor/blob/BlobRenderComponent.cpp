#include "editor/blob/BlobRenderComponent.h"

#include "editor/blob/Exception.h"
#include "editor/blob/WindowVisibility.h"

#include "afw_gui/ThreadCpuTimes.h"

namespace Plugin
{
namespace
{
// Left, top, no resizing.
constexpr int topLeftUnscaled = 0x309;

// The CPU the editor's drawing may take, in cores: the rest of one core is left to its message thread and to the few
// stretches the pace needs to follow a change in what frames cost.
constexpr double drawingBudgetCores = 0.8;
// How often the message thread looks whether the editor can be seen (X's map state costs a round trip to the
// server), restarts the frames if they stopped, and reads the drawing threads' CPU time.
constexpr int checkMs = 100;
constexpr double measureMs = 500.0;
// A frame paced within itself waits at most this long at a time, so that JUCE, which waits for a frame under way when
// it stops a context itself (a parent hidden), never waits longer.
constexpr double maximumFrameWaitMs = 100.0;
// How long a blob waits past its time for a frame without the lock before it is drawn under the lock.
constexpr int overdueMs = 250;

// The threads that draw: JUCE's render thread (one per process, with the driver threads it starts, which take its
// name) and the rasteriser threads of Mesa's software renderer. Neither can be told apart by context, so the budget
// covers all OpenGL drawing in the process, other editors' with this one's.
const std::vector<std::string> drawingThreadNames{ "OpenGL Renderer", "llvmpipe" };

// The editors of the process (message thread only): JUCE's OpenGL thread is theirs in common.
juce::Array<BlobRenderComponent*>& liveEditors()
{
    static juce::Array<BlobRenderComponent*> editors;
    return editors;
}

// How long the message thread waits for the frame under way to see it is to stop.
constexpr double stopWaitLimitMs = 1000.0;

double displayRefreshHz()
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->verticalFrequencyHz.value_or (0.0);
    return 0.0;
}

} // namespace

BlobRenderer::Setup::Procedure BlobRenderComponent::loadEntryPoint (const char* name)
{
    return reinterpret_cast<BlobRenderer::Setup::Procedure> (juce::OpenGLHelpers::getExtensionFunction (name));
}

BlobRenderComponent::BlobRenderComponent (BlobParameterPublisher& record, const juce::Image& backgroundImage,
                                          const juce::Image& overBlob)
    : BlobRenderComponent (record, backgroundImage, overBlob, BlobRenderer::Setup (loadEntryPoint))
{
}

BlobRenderComponent::BlobRenderComponent (BlobParameterPublisher& record, const juce::Image& backgroundImage,
                                          const juce::Image& overBlob, BlobRenderer::Setup rendererSetup)
    : publisher (record)
    , background (backgroundImage)
    , overBlobImage (overBlob)
    , setup (std::move (rendererSetup))
    , pacer (drawingBudgetCores, displayRefreshHz())
{
    // The first frames render the engine's current record, never an empty one.
    timerCallback();

    // No other editor's context may have queued work once this one shares the OpenGL thread: they pace within frames
    // from now on, and so does this one. Until its context is attached nothing else runs on that thread, so waiting
    // for their last queued frame cannot meet another context's wait for the lock.
    for (auto* other : liveEditors())
        other->pacePerFrame();
    liveEditors().add (this);

    setOpaque (true);
    openGLContext.setRenderer (this);
    openGLContext.setContinuousRepainting (liveEditors().size() > 1);
    pacedByQueue = liveEditors().size() == 1;
    openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL4_3);
    openGLContext.setComponentPaintingEnabled (true);
    startTimerHz (20);
    measuredSince = juce::Time::getMillisecondCounterHiRes();
    drawingCpuAtStart = afw::ThreadCpuTimes::sumOfThreadsNamed (drawingThreadNames);
    checkTimer.startTimer (checkMs);
}

BlobRenderComponent::~BlobRenderComponent()
{
    checkTimer.stopTimer();
    detachContext();
    stopTimer();
    liveEditors().removeFirstMatchingValue (this);
}

void BlobRenderComponent::detachContext()
{
    stopFrames();
    // Runs openGLContextClosing on the OpenGL thread, which deletes the renderer's objects with their context.
    openGLContext.detach();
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

    auto copy = publisher.read();
    // The open panel's rectangle, in framebuffer pixels from the bottom left, as the blur shader compares it.
    const auto f = renderingScale.load() * componentScale.load();
    const auto blur = publisher.getBlurRectangle();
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

void BlobRenderComponent::checkFrames()
{
    const auto seen = canBeSeenNow();
    // Round trips to the X server on the message thread (that question, the pointer queries of timers) may take
    // window events off the socket as the OpenGL thread's calls do: handed on here at the latest, frames or none.
    queuedWindowEvents.check();
    if (!seen)
    {
        // Detaching stops the context's frames altogether, those of the components' repaints too.
        if (auto* target = openGLContext.getTargetComponent())
        {
            detachedWhileHidden = target;
            detachContext();
        }
        return;
    }
    if (auto* target = detachedWhileHidden.getComponent())
    {
        detachedWhileHidden = nullptr;
        openGLContext.attachTo (*target);
    }

    measureDrawing();

    // The only editor left paces by queued work again.
    if (!pacedByQueue.load() && liveEditors().size() == 1)
        paceByQueuedWork();

    // The frames queue each other; they are started here once the context exists (JUCE waits for queued work when
    // it detaches a context, so none is queued before). Without a renderer there is nothing to animate, but a
    // requested capture still gets its frame.
    if (pacedByQueue.load() && openGLContext.isAttached() && contextCreated.load() &&
        (hasRenderer() || captureRequested.load()) && !framesRunning.exchange (true))
    {
        framesStopped = false;
        queueFrame();
    }
}

void BlobRenderComponent::stopFrames()
{
    framesStopped = true;
    frameWake.signal();
    // JUCE reads its queue of work unlocked while it stops a context: the frame still queued is taken off it (and
    // returns at once) first. Queued work exists only while this is the only editor, so nothing else holds the OpenGL
    // thread up. (The next frame is queued by the message thread, which is here: none follows.)
    const auto start = juce::Time::getMillisecondCounterHiRes();
    while (frameQueued.load() && openGLContext.isAttached() &&
           juce::Time::getMillisecondCounterHiRes() - start < stopWaitLimitMs)
        juce::Thread::sleep (1);
}

void BlobRenderComponent::pacePerFrame()
{
    if (!pacedByQueue.exchange (false))
        return;
    stopFrames();
    openGLContext.setContinuousRepainting (true);
}

void BlobRenderComponent::paceByQueuedWork()
{
    openGLContext.setContinuousRepainting (false);
    pacedByQueue = true;
}

void BlobRenderComponent::queueFrameFromMessageThread()
{
    // JUCE reads its queue of work unlocked while it detaches a context on the message thread: work is only ever
    // queued there.
    juce::MessageManager::callAsync (
        [safe = self]
        {
            if (safe == nullptr)
                return;
            if (safe->framesStopped.load() || !safe->openGLContext.isAttached())
                safe->framesRunning = false;
            else
                safe->queueFrame();
        });
}

void BlobRenderComponent::queueFrame()
{
    // A context being detached drops new work: the frames have then stopped.
    struct Ticket
    {
        BlobRenderComponent& owner;
        bool ran = false;
        ~Ticket()
        {
            if (!ran)
            {
                owner.frameQueued = false;
                owner.framesRunning = false;
            }
        }
    };
    auto ticket = std::make_shared<Ticket> (Ticket{ *this });
    frameQueued = true;
    openGLContext.executeOnGLThread (
        [this, ticket] (juce::OpenGLContext&)
        {
            ticket->ran = true;
            beginFrame();
        },
        false);
}

bool BlobRenderComponent::canBeSeenNow() const
{
    return WindowVisibility::canBeSeen (*this);
}

void BlobRenderComponent::measureDrawing()
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    if (now - measuredSince < measureMs)
        return;
    // Threads that ended in the stretch (a context closed) take their time with them: the difference is then low.
    const auto cpu = afw::ThreadCpuTimes::sumOfThreadsNamed (drawingThreadNames);
    pacer.update (juce::jmax (0.0, cpu - drawingCpuAtStart), (now - measuredSince) / 1000.0);
    frameInterval = pacer.getIntervalSeconds();
    drawingCpuAtStart = cpu;
    measuredSince = now;
}

float BlobRenderComponent::physicalScale() const
{
    return (float)openGLContext.getRenderingScale() * componentScale.load();
}

bool BlobRenderComponent::isBlobOverdue()
{
    // Components that change all the time make every frame one under the lock: the blob is then drawn there rather
    // than never.
    const auto now = std::chrono::steady_clock::now();
    if (now < nextFrameAt + std::chrono::milliseconds (overdueMs))
        return false;
    nextFrameAt = now + std::chrono::duration_cast<std::chrono::steady_clock::duration> (
                            std::chrono::duration<double> (frameInterval.load()));
    return true;
}

bool BlobRenderComponent::waitForFrameTime()
{
    const auto wait = std::chrono::duration<double, std::milli> (nextFrameAt - std::chrono::steady_clock::now()).count();
    if (wait > 0.0 && !captureRequested.load())
        frameWake.wait ((int)std::ceil (juce::jmin (wait, maximumFrameWaitMs)));
    const auto now = std::chrono::steady_clock::now();
    // A wait cut short (at its longest, or by the context going) draws nothing: the next frame waits again.
    if (now < nextFrameAt && !captureRequested.load())
        return false;
    nextFrameAt = now + std::chrono::duration_cast<std::chrono::steady_clock::duration> (
                            std::chrono::duration<double> (frameInterval.load()));
    return true;
}

void BlobRenderComponent::beginFrame()
{
    // JUCE has taken this work off its queue.
    frameQueued = false;

    // The last frame's swap may have read window events off the socket: they go to the message thread before the wait.
    queuedWindowEvents.check();

    // JUCE runs queued work as a frame starts, before it takes the message manager's lock: waiting here paces every
    // frame of this context, those that only repaint components too, and the components wait for nothing drawn here.
    using Clock = std::chrono::steady_clock;
    const auto wait = std::chrono::duration<double, std::milli> (nextFrameAt - Clock::now()).count();
    if (wait > 0.0)
        frameWake.wait (wait);
    if (framesStopped.load())
    {
        framesRunning = false;
        return;
    }
    nextFrameAt = Clock::now() +
                  std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (frameInterval.load()));

    // Decided before the blob is drawn, so a captured frame renders what was set before the request.
    captureDue = captureRequested.exchange (false) || captureDue;
    if (renderer != nullptr)
    {
        const auto s = physicalScale();
        const auto w = (float)width.load(), h = (float)height.load();
        paintBackground (juce::roundToInt (w * s), juce::roundToInt (h * s), s);
        renderer->renderBlob ((int)(w * s), (int)(h * s));
        renderer->drawScene();
        sceneDrawn = true;
        // A renderer may still be drawing when the calls return (a software one, on threads of its own): the
        // components painted under the lock would wait there for it.
        juce::gl::glFinish();
        ++blobFrames;
    }
    // The next frame waits here in its turn: it is queued once this one holds the lock (queuing work aborts a wait
    // for the lock, and this frame would give up), by the message thread. Until it is, a component's repaint is drawn
    // without waiting. Without a renderer nothing moves: the context then draws only when components change.
    queueNextFrame = renderer != nullptr;
    framesRunning = queueNextFrame;
}

void BlobRenderComponent::newOpenGLContextCreated()
{
    renderer.reset();
    paintedImage = {};
    paintedWidth = paintedHeight = 0;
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
    contextCreated = true;
    nextFrameAt = {};
    // The first frame follows at once (the message thread would start them at its next check).
    if (pacedByQueue.load() && renderer != nullptr && !framesRunning.exchange (true))
    {
        framesStopped = false;
        queueFrameFromMessageThread();
    }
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

void BlobRenderComponent::paintBackground (int backgroundWidth, int backgroundHeight, float s)
{
    // Painted into the renderer's background target only when it changed; without a renderer, into every frame.
    const juce::ScopedTryLock lock (imagesLock);
    if (!lock.isLocked())
        return;
    const auto& image = background.getImage();
    const auto changed = renderer == nullptr || backgroundWidth != paintedWidth || backgroundHeight != paintedHeight ||
                         s != paintedScale || image.getPixelData() != paintedImage.getPixelData();
    if (!changed)
        return;

    if (renderer != nullptr)
        renderer->bindVAO();
    const auto target = renderer != nullptr ? renderer->clearBackground (backgroundWidth, backgroundHeight)
                                            : (std::uint32_t)openGLContext.getFrameBufferID();
    if (auto context = juce::createOpenGLGraphicsContext (openGLContext, target, backgroundWidth, backgroundHeight))
    {
        juce::Graphics g (*context);
        g.addTransform (juce::AffineTransform::scale (s));
        background.paintEntireComponent (g, false);
    }
    if (renderer != nullptr)
        renderer->unbindVAO();
    // Holding the image keeps its pixels, so a new image never reuses their address.
    paintedImage = image;
    paintedWidth = backgroundWidth;
    paintedHeight = backgroundHeight;
    paintedScale = s;
}

void BlobRenderComponent::renderOpenGL()
{
    // A frame that only repaints components follows a swap too.
    queuedWindowEvents.check();

    renderingScale = (float)openGLContext.getRenderingScale();
    const auto s = physicalScale();
    const auto w = (float)width.load(), h = (float)height.load();
    GLint viewport[4] = {};
    juce::gl::glGetIntegerv (juce::gl::GL_VIEWPORT, viewport); // JUCE's: the whole frame

    // Paced within frames (several editors open): a frame for which JUCE holds the message thread's lock (components
    // changed) shows the last blob under them at once; the others wait for their time and draw a new one.
    auto capture = std::exchange (captureDue, false);
    if (!pacedByQueue.load() && (juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager()
                                     ? isBlobOverdue()
                                     : waitForFrameTime()))
    {
        capture = captureRequested.exchange (false) || capture;
        if (renderer != nullptr)
        {
            paintBackground (juce::roundToInt (w * s), juce::roundToInt (h * s), s);
            renderer->renderBlob ((int)(w * s), (int)(h * s));
            renderer->drawScene();
            sceneDrawn = true;
            ++blobFrames;
        }
    }

    // The frame's blob came over the background already (before the lock, or just above); a frame that only repaints
    // components has the buffer as the last swap left it, and draws them again. The rest of the frame is cleared.
    // Without a renderer the background is painted into a cleared frame.
    if (renderer != nullptr)
    {
        if (!std::exchange (sceneDrawn, false))
            renderer->drawScene();
        renderer->clearAroundScene (viewport[2], viewport[3]);
    }
    else
    {
        juce::OpenGLHelpers::clear (clearColour);
        paintBackground (juce::roundToInt (w * s), juce::roundToInt (h * s), s);
    }

    if (capture)
        captureFrame ((int)(w * s), (int)(h * s));
    if (std::exchange (queueNextFrame, false))
        queueFrameFromMessageThread();
}

void BlobRenderComponent::openGLContextClosing()
{
    renderer.reset();
    paintedImage = {};
    paintedWidth = paintedHeight = 0;
    rendererPresent = false;
    contextCreated = false;
    // A frame drawn but not yet shown is not shown: the next context starts the frames again, in buffers of its own.
    queueNextFrame = false;
    sceneDrawn = false;
    framesRunning = false;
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
    frameWake.signal();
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
