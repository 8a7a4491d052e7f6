#include "HostedProcessor.h"
#include "RatioReporter.h"
#include "ReferenceChain.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <unistd.h>

// Seconds of audio per CPU second of the product's chain, in its default state and with everything on, and of a
// reference chain built from JUCE alone, at four host block sizes. Each measurement feeds a fixed stretch of audio
// after an unmeasured warm-up second; the summary prints the cost ratios of this one run.
namespace
{
constexpr double rate = HostedProcessor::sampleRate;
constexpr int warmUpSamples = (int)rate;
constexpr double measuredSeconds = 10.0;
// Pre-generated input the measurement cycles through.
constexpr int noiseSamples = 4 * (int)rate;

enum class Chain
{
    reference,
    defaults,
    everythingOn
};

template<typename Process>
void measure (benchmark::State& state, int blockSize, Process&& process)
{
    const auto input = HostedProcessor::makeNoise (noiseSamples);
    juce::AudioBuffer<float> block (input.getNumChannels(), blockSize);
    int position = 0;

    const auto nextBlock = [&]
    {
        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            block.copyFrom (channel, 0, input, channel, position, blockSize);
        position = position + 2 * blockSize > noiseSamples ? 0 : position + blockSize;
        process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    };

    for (int done = 0; done < warmUpSamples; done += blockSize)
        nextBlock();

    for (auto _ : state)
        nextBlock();

    const auto samples = (double)state.iterations() * blockSize;
    state.SetItemsProcessed ((int64_t)samples);
    state.counters[RatioReporter::speedCounter] = benchmark::Counter (samples / rate, benchmark::Counter::kIsRate);
}

void run (benchmark::State& state, Chain chain)
{
    const auto blockSize = (int)state.range (0);

    if (chain == Chain::reference)
    {
        ReferenceChain reference (HostedProcessor::numChannels, blockSize);
        measure (state, blockSize, [&] (juce::AudioBuffer<float>& block) { reference.process (block); });
        return;
    }

    HostedProcessor host (blockSize, chain == Chain::everythingOn ? HostedProcessor::Settings::everythingOn
                                                                  : HostedProcessor::Settings::defaults);
    // The analysers' work trails the audio thread's, so their CPU time is read around the warm-up second too and
    // divided by all the audio they were given.
    const auto analyserBefore = host.getAnalyserCpuSeconds();
    measure (state, blockSize, [&] (juce::AudioBuffer<float>& block) { host.process (block); });
    const auto audioSeconds = ((double)state.iterations() * blockSize + warmUpSamples) / rate;
    state.counters[RatioReporter::analyserCounter] = (host.getAnalyserCpuSeconds() - analyserBefore) / audioSeconds;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    // Interleaved by block size, so a drift of the machine's speed touches the three chains of a ratio alike.
    for (const auto blockSize : { 32, 64, 512, 2048 })
        for (const auto& [name, chain] : { std::pair (RatioReporter::reference, Chain::reference),
                                           std::pair (RatioReporter::defaults, Chain::defaults),
                                           std::pair (RatioReporter::everythingOn, Chain::everythingOn) })
            benchmark::RegisterBenchmark (name, run, chain)
                ->Arg (blockSize)
                ->Iterations ((benchmark::IterationCount) (measuredSeconds * rate / blockSize))
                ->Unit (benchmark::kMicrosecond);

    // Colours only on a terminal.
    RatioReporter reporter (isatty (STDOUT_FILENO) != 0 ? RatioReporter::OO_ColorTabular : RatioReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks (&reporter);
    const auto withinBudget = reporter.printSummary (std::cout);
    benchmark::Shutdown();
    return withinBudget ? 0 : 2;
}
