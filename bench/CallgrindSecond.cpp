#include "HostedProcessor.h"

// One audio second of the "everything on" chain at 512-sample blocks, after an unmeasured warm-up second, for an
// instruction count: bench/callgrind.sh has callgrind collect inside renderMeasuredSecond only.
namespace
{
constexpr int blockSize = 512;
constexpr int second = (int)HostedProcessor::sampleRate;

__attribute__ ((noinline)) void renderMeasuredSecond (HostedProcessor& host, juce::AudioBuffer<float>& audio)
{
    host.render (audio);
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    HostedProcessor host (blockSize, HostedProcessor::Settings::everythingOn);

    auto noise = HostedProcessor::makeNoise (2 * second);
    juce::AudioBuffer<float> warmUp (noise.getArrayOfWritePointers(), noise.getNumChannels(), 0, second);
    juce::AudioBuffer<float> measured (noise.getArrayOfWritePointers(), noise.getNumChannels(), second, second);
    host.render (warmUp);
    renderMeasuredSecond (host, measured);
    return 0;
}
