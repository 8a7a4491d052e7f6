// The time of one blob frame (the sphere pass, the engine's ten blur passes and the composite) on the machine's
// OpenGL, Mesa's software renderer under Xvfb in CI:
//     xvfb-run -a build/bench/torvel_blob_bench
#include "blob/GLTestContext.h"
#include "support/HostDisplay.h"

#include <benchmark/benchmark.h>
#include <juce_opengl/juce_opengl.h>

#include <chrono>

namespace
{
void blobFrame (benchmark::State& state)
{
    const auto size = (int)state.range (0);
    GLTestContext context (size, size);

    auto record = Plugin::BlobParameters::getDefaultBlob();
    record.blurIntensity = 10.0f; // as the engine sets it for every processed block
    record.blurOrigin = { 0.0f, 0.0f };
    record.blurSize = { (float)size / 2.0f, (float)size / 2.0f };
    juce::CriticalSection lock;
    std::unique_ptr<Plugin::BlobRenderer> renderer;
    if (!context.run ([&] { renderer = std::make_unique<Plugin::BlobRenderer> (record, lock, GLTestContext::setup()); }))
    {
        state.SkipWithError ("no OpenGL context");
        return;
    }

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
    context.run ([&] { renderer.reset(); });
}
} // namespace

BENCHMARK (blobFrame)->Arg (800)->Arg (400)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (8);

int main (int argc, char** argv)
{
    tf::prepareDisplayAsAHostWould();
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
