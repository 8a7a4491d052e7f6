#pragma once

#include "editor/blob/BlobRenderer.h"

#include <functional>
#include <memory>

// An OpenGL context (4.3 core requested, as the editor asks) on a small window, for running code on its thread.
// Kept free of OpenGL headers, so test files may use glad's or JUCE's.
class GLTestContext
{
public:
    explicit GLTestContext (int width = 64, int height = 64);
    ~GLTestContext();

    // Runs the work on the OpenGL thread with the context current, pumping the message loop until it is done.
    // False when it did not run within the time out.
    bool run (std::function<void()> work);

    // The renderer's setup with the context's entry points.
    static Plugin::BlobRenderer::Setup setup();

private:
    struct Window;
    std::unique_ptr<Window> window;
};
