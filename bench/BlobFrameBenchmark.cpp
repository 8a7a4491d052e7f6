// The time of one blob frame (the sphere pass, the engine's ten blur passes and the composite) on the machine's
// OpenGL, Mesa's software renderer under Xvfb in CI, at the editor's scale 1 and 1.5 (800 and 1200 pixels), with no
// panel open and with a modulation panel open (its rectangle blurred); and the CPU time a frame takes on the render
// thread and the rasteriser threads, which a busy machine does not stretch as it does the wall time:
//     xvfb-run -a build/bench/torvel_blob_bench
#include "blob/GLTestContext.h"
#include "support/HostDisplay.h"
#include "support/ProcessThreads.h"

#include <benchmark/benchmark.h>
#include <juce_opengl/juce_opengl.h>

#include <chrono>

namespace
{
void blobFrame (benchmark::State& state)
{
    const auto size = (int)state.range (0);
    const auto panelOpen = state.range (1) != 0;
    GLTestContext context (size, size);

    auto record = Plugin::BlobParameters::getDefaultBlob();
    // As the engine sets them for every processed block: ten passes, over the open panel's rectangle or none.
    record.blurIntensity = 10.0f;
    record.blurOrigin = record.blurSize = {};
    if (panelOpen)
    {
        // A modulation panel's rectangle in the 800-pixel design, from the bottom left, scaled with the frame.
        const auto f = (float)size / 800.0f;
        record.blurOrigin = { 346.0f * f, 136.0f * f };
        record.blurSize = { 384.0f * f, 236.0f * f };
    }
    juce::CriticalSection lock;
    std::unique_ptr<Plugin::BlobRenderer> renderer;
    if (!context.run ([&]
                      { renderer = std::make_unique<Plugin::BlobRenderer> (record, lock, GLTestContext::setup()); }))
    {
        state.SkipWithError ("no OpenGL context");
        return;
    }

    // The first frames also compile the shaders' variants.
    for (int frame = 0; frame < 2; ++frame)
        context.run (
            [&]
            {
                renderer->renderBlob (size, size);
                renderer->composite();
                juce::gl::glFinish();
            });

    const tf::ProcessThreads before;
    for (auto _ : state)
    {
        double seconds = 0.0;
        context.run (
            [&]
            {
                const auto start = std::chrono::steady_clock::now();
                renderer->renderBlob (size, size);
                renderer->composite();
                juce::gl::glFinish();
                seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            });
        state.SetIterationTime (seconds);
    }
    const tf::ProcessThreads after;
    const auto frames = (double)state.iterations();
    // The test context's thread is JUCE's render thread, with its name.
    state.counters["render_cpu_ms"] = 1000.0 * after.cpuSecondsSince (before, "OpenGL Renderer") / frames;
    state.counters["rasteriser_cpu_ms"] = 1000.0 * after.cpuSecondsSince (before, "llvmpipe") / frames;
    context.run ([&] { renderer.reset(); });
}
} // namespace

BENCHMARK (blobFrame)
    ->ArgNames ({ "size", "panel" })
    ->ArgsProduct ({ { 800, 1200 }, { 0, 1 } })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (8);

int main (int argc, char** argv)
{
    tf::prepareDisplayAsAHostWould();
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
