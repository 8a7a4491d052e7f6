#include "HostedProcessor.h"

// One audio second of the "everything on" chain at 512-sample blocks (or the block size given as the argument), after
// an unmeasured warm-up second, for an instruction count: bench/callgrind.sh has callgrind collect inside
// renderMeasuredSecond only.
namespace
{
constexpr int defaultBlockSize = 512;
constexpr int second = (int)HostedProcessor::sampleRate;

__attribute__ ((noinline)) void renderMeasuredSecond (HostedProcessor& host, juce::AudioBuffer<float>& audio)
{
    host.render (audio);
}
} // namespace

int main (int argc, char** argv)
{
    const auto blockSize = argc > 1 ? juce::jlimit (1, 8192, juce::String (argv[1]).getIntValue()) : defaultBlockSize;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    HostedProcessor host (blockSize, HostedProcessor::Settings::everythingOn);

    auto noise = HostedProcessor::makeNoise (2 * second);
    juce::AudioBuffer<float> warmUp (noise.getArrayOfWritePointers(), noise.getNumChannels(), 0, second);
    juce::AudioBuffer<float> measured (noise.getArrayOfWritePointers(), noise.getNumChannels(), second, second);
    host.render (warmUp);
    renderMeasuredSecond (host, measured);
    return 0;
}
