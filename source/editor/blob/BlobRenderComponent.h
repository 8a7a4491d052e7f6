#pragma once

#include "afw_gui/QueuedWindowEvents.h"
#include "editor/blob/BackgroundComponent.h"
#include "editor/blob/BlobRenderer.h"
#include "editor/blob/FramePacer.h"
#include "engine/BlobParameterPublisher.h"
#include "engine/BlobParameters.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <chrono>

namespace Plugin
{
// The editor's main area: an opaque component that owns the editor's OpenGL context and draws, in every frame, the
// background, then the animated blob following the engine's blob record; the context then paints the editor's
// components over it. The content component attaches the context (to itself) and adds the hexagon as a child.
//
// Frames are paced rather than drawn as fast as the context can swap, at most one per display refresh and within a
// CPU budget (FramePacer). While this is the process's only editor, each frame starts with work queued on the OpenGL
// thread, which waits for the frame's time, draws the blob over the background in the frame and has the next frame's
// queued. JUCE runs that work before it takes the message manager's lock for the frame, so the lock is held only
// while the changed components are painted, and component repaints between two frames wait for the next one.
//
// JUCE 7.0.5 shares one OpenGL thread among the editors of a process, and when it stops a context it waits for the
// work queued on it without answering any other context's request for the lock: with a second editor open, closing
// one could wait forever. So while several editors are open, none queues work: their contexts repaint continuously,
// and a frame without changed components (JUCE takes no lock for it) waits for its time and draws the blob there. A
// frame with changed components draws the last blob again under them (or, when components change so often that no
// frame is without them, an overdue new one).
//
// While the editor cannot be seen (hidden, minimised, its window unmapped by the host) the context is detached and
// nothing is drawn; it is attached again as soon as it can be.
class BlobRenderComponent : public juce::Component, public juce::OpenGLRenderer, public juce::Timer
{
public:
    // The two images belong to the content component, which re-renders them under getImagesLock().
    BlobRenderComponent (BlobParameterPublisher& record, const juce::Image& backgroundImage,
                         const juce::Image& overBlobImage);
    // As above, building the renderer with other shaders (tests force a failing one).
    BlobRenderComponent (BlobParameterPublisher& record, const juce::Image& backgroundImage,
                         const juce::Image& overBlobImage, BlobRenderer::Setup rendererSetup);
    ~BlobRenderComponent() override;

    juce::OpenGLContext& getOpenGLContext() noexcept { return openGLContext; }
    // Message thread: stops the frames, then detaches the context from whatever it was attached to.
    void detachContext();

    // OpenGL entry points as the current context gives them (the renderer's loader).
    static BlobRenderer::Setup::Procedure loadEntryPoint (const char* name);

    // Held by the message thread while it re-renders the two images; the OpenGL thread keeps the background it has
    // for a frame rather than wait for it.
    juce::CriticalSection& getImagesLock() noexcept { return imagesLock; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    // Whether a renderer exists (OpenGL thread state, read anywhere), and why the last one could not be built.
    bool hasRenderer() const noexcept { return rendererPresent.load(); }
    juce::String getRendererFailure() const;

    // The blob record the next frames render from.
    BlobParameters getParameters() const;

    // Reads the background and blob of the next frame back, before the components are painted over them: tests and
    // the snapshot tool look at the frame this way. The image stays null until that frame has been rendered.
    void requestFrameCapture();
    juce::Image getCapturedFrame() const;

    // How many blobs have been drawn (read anywhere).
    int getBlobFrameCount() const noexcept { return blobFrames.load(); }

private:
    // Calls back into the component on its own schedule (the component's timer copies the record).
    struct CheckTimer : juce::Timer
    {
        explicit CheckTimer (BlobRenderComponent& c)
            : owner (c)
        {
        }
        void timerCallback() override { owner.checkFrames(); }
        BlobRenderComponent& owner;
    };

    void checkFrames();
    bool canBeSeenNow() const;
    void measureDrawing();
    // Message thread: the frames that queue each other stop, and their last one has run (the only editor's: nothing
    // else waits for the OpenGL thread then).
    void stopFrames();
    // Message thread: whether frames are paced by queued work (the process's only editor) or within frames.
    void pacePerFrame();
    void paceByQueuedWork();
    // OpenGL thread, in a frame paced within itself and without the lock: waits for its time; whether it came.
    bool waitForFrameTime();
    // OpenGL thread, in a frame paced within itself and under the lock: whether the blob is long past its time.
    bool isBlobOverdue();
    void queueFrame();
    void queueFrameFromMessageThread();
    void beginFrame();
    void paintBackground (int backgroundWidth, int backgroundHeight, float scale);
    float physicalScale() const;
    void captureFrame (int width, int height);

    juce::OpenGLContext openGLContext;
    BlobParameters parameters;
    juce::CriticalSection parametersLock;
    juce::Colour clearColour{ 0x00000000 };
    BlobParameterPublisher& publisher;
    std::unique_ptr<BlobRenderer> renderer;
    BackgroundComponent background;
    const juce::Image& overBlobImage;
    juce::CriticalSection imagesLock;
    BlobRenderer::Setup setup;

    // Read by the OpenGL thread, kept by the message thread.
    std::atomic<int> width{ 0 }, height{ 0 };
    std::atomic<float> componentScale{ 1.0f };
    std::atomic<float> renderingScale{ 1.0f }; // the context's, as of the last frame
    std::atomic<bool> rendererPresent{ false }, contextCreated{ false };

    juce::CriticalSection reportLock;
    juce::String rendererFailure;
    std::atomic<bool> captureRequested{ false };
    bool captureDue = false; // OpenGL thread: the frame after the next blob is read back
    // OpenGL thread: what the renderer's background target was painted from.
    juce::Image paintedImage;
    int paintedWidth = 0, paintedHeight = 0;
    float paintedScale = 0.0f;
    juce::Image capturedFrame;
    // Window events the OpenGL thread's X calls took from the socket, handed to the message thread.
    afw::gui::QueuedWindowEvents queuedWindowEvents;

    // The pace: kept by the message thread, read by the frames on the OpenGL thread.
    FramePacer pacer;
    CheckTimer checkTimer{ *this };
    std::atomic<double> frameInterval{ pacer.getIntervalSeconds() };
    std::atomic<int> blobFrames{ 0 };
    // Whether a frame is queued or on its way (each queues the next), and whether they are to stop.
    std::atomic<bool> framesRunning{ false }, framesStopped{ false };
    // A frame's work waits in JUCE's queue (from the message thread's queuing until the OpenGL thread takes it).
    std::atomic<bool> frameQueued{ false };
    // Frames paced by queued work, or within each frame (several editors open).
    std::atomic<bool> pacedByQueue{ false };
    juce::WaitableEvent frameWake;                     // cuts a frame's wait short when the frames stop
    std::chrono::steady_clock::time_point nextFrameAt; // OpenGL thread
    bool queueNextFrame = false;                       // OpenGL thread
    bool sceneDrawn = false;                           // OpenGL thread: this frame's blob is in the frame's buffer
    juce::Component::SafePointer<juce::Component> detachedWhileHidden;
    // Made on the message thread: JUCE creates a component's weak reference lazily, unsynchronised, and the OpenGL
    // thread's frames hand this one on.
    const juce::Component::SafePointer<BlobRenderComponent> self{ this };
    double measuredSince = 0.0, drawingCpuAtStart = 0.0;
};
} // namespace Plugin
