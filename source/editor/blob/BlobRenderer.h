#pragma once

#include "engine/BlobParameters.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <memory>
#include <string>

// No OpenGL header here: the blob component includes this beside JUCE's OpenGL module.
namespace Plugin
{
class OrbitCamera;
class Program;
class RenderTarget;
class RenderingObject;

// Draws the blob: a wobbling, lit sphere rendered off-screen, blurred inside the blur rectangle and composited over
// whatever the frame holds. Lives on the OpenGL thread with its context current, from creation to destruction.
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

    // One frame of width x height pixels into the bound framebuffer, from its bottom-left corner.
    void render (int width, int height);

    // An empty vertex array for JUCE's 2D renderer, which needs one bound under a core profile.
    void bindVAO();
    void unbindVAO();

    float getRotation() const noexcept { return rotation; }
    void setRotation (float newRotation) noexcept { rotation = newRotation; }
    float getDistance() const noexcept { return distance; }
    void setDistance (float newDistance) noexcept { distance = newDistance; }

    // The off-screen blob pass of the last frame (tests read it back).
    const RenderTarget* getBlobTarget() const noexcept { return targetA.get(); }

private:
    void drawBlob (const glm::mat4& viewProjection);
    const RenderTarget& blur (int width, int height);

    double time = 0.0;
    float rotation = 0.0f;
    float distance = 2.0f;
    std::chrono::steady_clock::time_point lastFrameTime;
    const BlobParameters& parameters;
    juce::CriticalSection& parametersLock;
    BlobParameters frame; // this frame's copy of `parameters`
    std::unique_ptr<Program> blobProgram, blurProgram, defaultProgram;
    std::unique_ptr<RenderingObject> blob;
    std::unique_ptr<OrbitCamera> camera;
    std::unique_ptr<RenderTarget> targetA, targetB;
    std::unique_ptr<RenderingObject> rectangle;
    std::uint32_t vao = 0xFFFFFFFF;
};
} // namespace Plugin
