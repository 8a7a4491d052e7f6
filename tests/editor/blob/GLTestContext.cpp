/*
 * Runs test code on the OpenGL thread of a small window: run queues the work on the context, then
 * dispatches messages until a flag reports it done or 60 seconds pass.
 */
#include "GLTestContext.h"

#include "editor/blob/BlobRenderComponent.h"

#include <juce_opengl/juce_opengl.h>

struct GLTestContext::Window : juce::Component
{
    juce::OpenGLContext context;
};

GLTestContext::GLTestContext (int width, int height) : window (std::make_unique<Window>())
{
    window->setSize (width, height);
    window->context.setOpenGLVersionRequired (juce::OpenGLContext::openGL4_3);
    window->context.setComponentPaintingEnabled (false);
    window->context.attachTo (*window);
    window->addToDesktop (0);
    window->setVisible (true);
}

GLTestContext::~GLTestContext()
{
    window->context.detach();
}

bool GLTestContext::run (std::function<void()> work)
{
    // Shared with the queued job, so the flag still exists if the job finishes after the time out.
    auto done = std::make_shared<std::atomic<bool>> (false);
    // Queued without blocking, since this thread has to go on dispatching messages meanwhile.
    window->context.executeOnGLThread (
        [work = std::move (work), done] (juce::OpenGLContext&)
        {
            work();
            *done = true;
        },
        false);
    const auto end = juce::Time::getMillisecondCounter() + 60000;
    while (!*done && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return *done;
}

Plugin::BlobRenderer::Setup GLTestContext::setup()
{
    return Plugin::BlobRenderer::Setup (Plugin::BlobRenderComponent::loadEntryPoint);
}
