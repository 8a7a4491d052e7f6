#pragma once

#include "engine/BlobParameters.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <memory>
#include <string>

// No OpenGL header here: the blob component includes this beside JUCE's OpenGL module.
namespace Plugin
{
class Blob;
class OrbitCamera;
class Program;
class RenderTarget;
class RenderingObject;

// Draws the blob: a wobbling, lit sphere rendered off-screen, blurred inside the blur rectangle and composited over
// whatever the frame holds. Lives on the OpenGL thread with its context current, from creation to destruction.
// Drawing the blob and putting it over the background in the frame are separate steps: the blob component runs
// both before JUCE takes the message thread's lock for the frame, and the second again in a frame that only repaints
// components.
class BlobRenderer
{
public:
    // How OpenGL entry points are found (the context's own lookup), and the GLSL to build from.
    struct Setup
    {
        using Procedure = void (*)();
        using LoadFunction = Procedure (*) (const char* name);

        LoadFunction load = nullptr;
        std::string blobVertex, blobFragment, blurVertex, blurFragment, defaultVertex, defaultFragment;

        // The renderer's own shaders.
        explicit Setup (LoadFunction loadFunction);
    };

    // Reads `parameters` once per frame while holding `parametersLock`. Throws Plugin::Exception when the entry
    // points cannot be loaded ("Failed to initialize GLAD.") or a shader does not compile or link (with its log).
    BlobRenderer (const BlobParameters& parameters, juce::CriticalSection& parametersLock, const Setup& setup);
    ~BlobRenderer();

    // The blob of a frame of width x height pixels, drawn off-screen: the sphere, then the blur inside the blur
    // rectangle. The animation clock advances by the real time since the previous frame.
    void renderBlob (int width, int height);
    // The same at a given animation time, the clock left as it is (tests compare frames at one time).
    void renderBlobAt (int width, int height, double animationSeconds);
    // Blends the last blob over the bound framebuffer, from its bottom-left corner; nothing before the first blob.
    void composite();

    // The background lives in a target of its own, painted by the caller when it changed. Makes the target width x
    // height pixels, clears it to transparent black and returns its framebuffer, for the caller to paint into.
    std::uint32_t clearBackground (int width, int height);
    // The scene: the background with the last blob composited over it, drawn into framebuffer 0 from its bottom-left
    // corner (nothing before the first blob). The rest of a frame of width x height pixels is cleared to transparent
    // black by the second (all of it before the first blob).
    void drawScene();
    void clearAroundScene (int width, int height) const;

    // An empty vertex array for JUCE's 2D renderer, which needs one bound under a core profile.
    void bindVAO();
    void unbindVAO();

    float getRotation() const noexcept { return rotation; }
    void setRotation (float newRotation) noexcept { rotation = newRotation; }
    float getDistance() const noexcept { return distance; }
    void setDistance (float newDistance) noexcept { distance = newDistance; }

    // The off-screen blob pass of the last frame (tests read it back); where a blur ran, the pixels around the blur
    // rectangle hold a blur pass of the same values, the rectangle itself a blurred one.
    const RenderTarget* getBlobTarget() const noexcept { return targetA.get(); }

private:
    // A rectangle of framebuffer pixels, from its bottom-left corner to its top-right one (exclusive).
    struct Area
    {
        int left = 0, bottom = 0, right = 0, top = 0;

        bool isEmpty() const noexcept { return right <= left || top <= bottom; }
        Area expanded (int x, int y, int width, int height) const noexcept;
        Area intersected (const Area& other) const noexcept;
        // The smallest area holding both.
        Area enclosing (const Area& other) const noexcept;
        void scissor() const noexcept;
    };

    void drawBlob (const glm::mat4& viewProjection, float animationSeconds);
    void blur (int width, int height);
    Area blurArea (int width, int height) const noexcept;
    Area sphereArea (int width, int height) const noexcept;
    // Where the scene is drawn: the last blob's frame, or the background where it is larger.
    Area sceneArea() const noexcept;

    double time = 0.0;
    float rotation = 0.0f;
    float distance = 2.0f;
    std::chrono::steady_clock::time_point lastFrameTime;
    const BlobParameters& parameters;
    juce::CriticalSection& parametersLock;
    BlobParameters frame; // this frame's copy of `parameters`
    std::unique_ptr<Program> blobProgram, blurProgram, defaultProgram;
    std::unique_ptr<Blob> blob;
    std::unique_ptr<OrbitCamera> camera;
    std::unique_ptr<RenderTarget> targetA, targetB, backgroundTarget;
    // The last blob: its size, the pixels the sphere may cover, and where its blur left the blurred pixels (none when
    // no pass ran).
    int frameWidth = 0, frameHeight = 0;
    Area sphere;
    const RenderTarget* blurred = nullptr;
    Area blurredArea;
    std::unique_ptr<RenderingObject> rectangle;
    std::uint32_t vao = 0xFFFFFFFF;
};
} // namespace Plugin
