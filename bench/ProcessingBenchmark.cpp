#include "HostedProcessor.h"
#include "RatioReporter.h"
#include "ReferenceChain.h"
#include "editor/shell/SolvaneAudioProcessorEditor.h"
#include "support/HostDisplay.h"
#include "support/MessageLoop.h"
#include "support/ProcessMemory.h"
#include "support/ProcessThreads.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <unistd.h>
#include <vector>

// Seconds of audio per CPU second of the product's chain, in its default state and with everything on, and of a
// reference chain built from JUCE alone, at four host blocks sizes; then the chain with everything on run as a host
// runs it, on an audio thread paced in real time beside a message thread, with the editor closed and open. Each
// measurement feeds a fixed stretch of audio after an unmeasured warm-up second; the summary prints the cost ratios
// of this one run.
namespace
{
constexpr double rate = HostedProcessor::sampleRate;
constexpr int warmUpSamples = (int)rate;
constexpr double measuredSeconds = 10.0;
// Pre-generated input the measurement cycles through.
constexpr int noiseSamples = 4 * (int)rate;
// The render thread's name, as JUCE gives it (the driver threads it starts inherit it), and the prefix of the names of
// Mesa's software rasteriser's threads.
constexpr const char* renderThreadName = "OpenGL Renderer";
constexpr const char* rasteriserThreadPrefix = "llvmpipe";

enum class Chain
{
    reference,
    defaults,
    everythingOn,
    editorClosed,
    editorOpen
};

enum class Pace
{
    // As fast as the thread can go.
    free,
    // No block earlier than an audio device would ask for it.
    realTime
};

template<typename Process>
void measure (benchmark::State& state, int blockSize, Pace pace, Process&& process)
{
    const auto input = HostedProcessor::makeNoise (noiseSamples);
    juce::AudioBuffer<float> block (input.getNumChannels(), blockSize);
    int position = 0;

    const auto blockDuration = std::chrono::duration<double> (blockSize / rate);
    const auto start = std::chrono::steady_clock::now();
    long blocksDone = 0;

    const auto nextBlock = [&]
    {
        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            block.copyFrom (channel, 0, input, channel, position, blockSize);
        position = position + 2 * blockSize > noiseSamples ? 0 : position + blockSize;
        process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        if (pace == Pace::realTime)
            std::this_thread::sleep_until (
                start + std::chrono::duration_cast<std::chrono::steady_clock::duration> (++blocksDone * blockDuration));
    };

    for (int done = 0; done < warmUpSamples; done += blockSize)
        nextBlock();

    for (auto _ : state)
        nextBlock();

    const auto samples = (double)state.iterations() * blockSize;
    state.SetItemsProcessed ((int64_t)samples);
    state.counters[RatioReporter::speedCounter] = benchmark::Counter (samples / rate, benchmark::Counter::kIsRate);
}

double messageThreadCpuSeconds()
{
    timespec time{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &time);
    return (double)time.tv_sec + (double)time.tv_nsec * 1.0e-9;
}

// How late a 100 Hz timer on the message thread fires while it runs: the message thread's stalls, as clicks, meters and
// a host's own timers feel them.
class StallMeter : private juce::Timer
{
public:
    static constexpr int periodMs = 10;

    StallMeter() { startTimer (periodMs); }

    // The longest and the 99th-percentile lateness, in milliseconds.
    std::pair<double, double> stop()
    {
        stopTimer();
        if (lateness.empty())
            return { 0.0, 0.0 };
        std::sort (lateness.begin(), lateness.end());
        return { lateness.back(), lateness[std::min (lateness.size() - 1, lateness.size() * 99 / 100)] };
    }

private:
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        if (last > 0.0)
            lateness.push_back (std::max (0.0, now - last - periodMs));
        last = now;
    }

    double last = 0.0;
    std::vector<double> lateness;
};

// The editor in a window of its own at the given scale, on the Effects page, once its OpenGL context draws; null when
// it does not.
std::unique_ptr<SolvaneAudioProcessorEditor> openEditor (PluginAudioProcessor& processor, double scale)
{
    processor.valueTreeState.state.setProperty (SolvaneAudioProcessorEditor::SCALE_ID, scale, nullptr);
    SolvaneAudioProcessorEditor::installOn (processor);
    std::unique_ptr<SolvaneAudioProcessorEditor> editor (
        dynamic_cast<SolvaneAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    if (editor == nullptr)
        return {};

    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->getContent().generalGui.nonAudioButtons[general::audioPanel]->triggerClick();
    if (!tf::pumpUntil ([&] { return editor->getContent().blob.hasRenderer(); }, 10000))
        return {};
    // The first frames and the background images.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
    return editor;
}

void run (benchmark::State& state, Chain chain)
{
    const auto blockSize = (int)state.range (0);
    const auto scale = (double)state.range (1) / 100.0;

    if (chain == Chain::reference)
    {
        ReferenceChain reference (HostedProcessor::numChannels, blockSize);
        measure (state, blockSize, Pace::free, [&] (juce::AudioBuffer<float>& block) { reference.process (block); });
        return;
    }

    const auto beforeInstance = tf::ProcessMemory::now();
    HostedProcessor host (blockSize, chain == Chain::defaults ? HostedProcessor::Settings::defaults
                                                              : HostedProcessor::Settings::everythingOn);
    const auto withInstance = tf::ProcessMemory::now();
    const auto process = [&] (juce::AudioBuffer<float>& block) { host.process (block); };
    // The analysers' work trails the audio thread's, so their CPU time is read around the warm-up second too and
    // divided by all the audio they were given.
    const auto audioSeconds = [&] { return ((double)state.iterations() * blockSize + warmUpSamples) / rate; };

    if (chain == Chain::defaults || chain == Chain::everythingOn)
    {
        const auto analyserBefore = host.getAnalyserCpuSeconds();
        measure (state, blockSize, Pace::free, process);
        state.counters[RatioReporter::analyserCounter] =
            (host.getAnalyserCpuSeconds() - analyserBefore) / audioSeconds();
        return;
    }

    std::unique_ptr<SolvaneAudioProcessorEditor> editor;
    if (chain == Chain::editorOpen)
    {
        if (std::getenv ("DISPLAY") == nullptr)
        {
            state.SkipWithError ("no display (run under xvfb-run -a)");
            return;
        }
        editor = openEditor (host.getProcessor(), scale);
        if (editor == nullptr)
        {
            state.SkipWithError ("the editor's OpenGL context did not start");
            return;
        }
        const auto withEditor = tf::ProcessMemory::now();
        state.counters[RatioReporter::instanceHeapCounter] = withInstance.heapMiB - beforeInstance.heapMiB;
        state.counters[RatioReporter::editorHeapCounter] = withEditor.heapMiB - withInstance.heapMiB;
        state.counters[RatioReporter::editorResidentCounter] = withEditor.residentMiB - withInstance.residentMiB;
    }

    // A host's audio thread, while this one, the message thread, runs the message loop. Read after the editor
    // opened: its displays stop and start the analyser threads as they are hidden and shown.
    const auto analyserBefore = host.getAnalyserCpuSeconds();
    const tf::ProcessThreads threadsBefore;
    const auto messageBefore = messageThreadCpuSeconds();
    const auto framesBefore = editor != nullptr ? editor->getContent().blob.getBlobFrameCount() : 0;
    StallMeter stalls;
    std::atomic<bool> finished{ false };
    std::thread audioThread (
        [&]
        {
            measure (state, blockSize, Pace::realTime, process);
            finished = true;
        });
    while (!finished)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    audioThread.join();
    const auto messageSeconds = messageThreadCpuSeconds() - messageBefore;
    const tf::ProcessThreads threadsAfter;
    const auto [longestStall, stall99] = stalls.stop();

    const auto seconds = audioSeconds();
    state.counters[RatioReporter::analyserCounter] = (host.getAnalyserCpuSeconds() - analyserBefore) / seconds;
    state.counters[RatioReporter::messageCounter] = messageSeconds / seconds;
    state.counters[RatioReporter::renderCounter] =
        threadsAfter.cpuSecondsSince (threadsBefore, renderThreadName) / seconds;
    state.counters[RatioReporter::rasteriserCounter] =
        threadsAfter.cpuSecondsSince (threadsBefore, rasteriserThreadPrefix) / seconds;
    state.counters[RatioReporter::longestStallCounter] = longestStall;
    state.counters[RatioReporter::stall99Counter] = stall99;
    if (editor != nullptr)
        state.counters[RatioReporter::framesCounter] =
            (editor->getContent().blob.getBlobFrameCount() - framesBefore) / seconds;

    // The editor goes first, as a host closes it before it deletes the plug-in.
    editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
}
} // namespace

int main (int argc, char** argv)
{
    // Mesa's software OpenGL for the editor, on a machine with a graphics card too, so the figures compare.
    setenv ("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    tf::prepareDisplayAsAHostWould();
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    // Interleaved by block size, so a drift of the machine's speed touches the chains of a ratio alike.
    for (const auto blockSize : { 32, 64, 512, 2048 })
    {
        for (const auto& [name, chain] : { std::pair (RatioReporter::reference, Chain::reference),
                                           std::pair (RatioReporter::defaults, Chain::defaults),
                                           std::pair (RatioReporter::everythingOn, Chain::everythingOn) })
            benchmark::RegisterBenchmark (name, run, chain)
                ->Args ({ blockSize, 100 })
                ->Iterations ((benchmark::IterationCount) (measuredSeconds * rate / blockSize))
                ->Unit (benchmark::kMicrosecond);

        // Ten seconds of real time each: at the two block sizes with a budget only, the open editor at 512-sample
        // blocks at scale 1.5 too.
        if (blockSize == 32 || blockSize == 512)
            for (const auto& [name, chain, scale] :
                 { std::tuple (RatioReporter::withoutEditor, Chain::editorClosed, 100),
                   std::tuple (RatioReporter::withEditor, Chain::editorOpen, 100),
                   std::tuple (RatioReporter::withEditor, Chain::editorOpen, blockSize == 512 ? 150 : 0) })
                if (scale > 0)
                    benchmark::RegisterBenchmark (name, run, chain)
                        ->Args ({ blockSize, scale })
                        ->Iterations ((benchmark::IterationCount) (measuredSeconds * rate / blockSize))
                        ->Unit (benchmark::kMicrosecond);
    }

    // Colours only on a terminal.
    RatioReporter reporter (isatty (STDOUT_FILENO) != 0 ? RatioReporter::OO_ColorTabular : RatioReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks (&reporter);
    const auto withinBudget = reporter.printSummary (std::cout);
    benchmark::Shutdown();
    return withinBudget ? 0 : 2;
}
