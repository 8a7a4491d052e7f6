/*
 * Makes the processor through the plug-in factory, gives it a stereo layout, prepares it and runs
 * audio through it in place, block by block. Construction does the whole set-up in a fixed order
 * (layout, preparation, then the parameters of the chosen settings), so a finished object is ready
 * to render. Parameters go through one setter that throws on an unknown ID, so a renamed parameter
 * stops the run instead of quietly changing the measured work. The analyser threads' CPU time is
 * read apart from the audio, as running totals for callers to subtract.
 */
#include "HostedProcessor.h"

#include "engine/PluginProcessor.h"
#include "engine/Utils.h"

#include <array>
#include <cmath>
#include <ctime>
#include <pthread.h>
#include <stdexcept>

namespace
{
// The reference points into an object the caller still owns, so that owner has to outlive it. The
// constructor calls this after its owner member is built, so a throw here still frees the
// processor.
PluginAudioProcessor& productProcessorOf (juce::AudioProcessor* processor)
{
    auto* product = getSolvaneAudioProcessor (processor);
    if (product == nullptr)
        throw std::runtime_error ("the plug-in factory made no product processor");
    return *product;
}

// A loop around the hexagon through all six corner regions; the magnet is held on along the whole path.
juce::ValueTree makeDrawnPath()
{
    juce::ValueTree path ("magnetDrawnPath");
    // Seven anchors make six steps of 60 degrees; the last, at 360 degrees, lands on the first and
    // closes the loop.
    constexpr int anchors = 7;
    for (int k = 0; k < anchors; ++k)
    {
        const auto angle = juce::MathConstants<double>::twoPi * k / (anchors - 1);
        // The control point lies half a step before its anchor: for k = 1 the anchor is at 60
        // degrees and the handle at 30. Its radius of 0.8 against the anchors' 0.7 puts it outside
        // the straight line between the two anchors. The first anchor has no predecessor, so its
        // control point stays at zero.
        const auto handleAngle = angle - juce::MathConstants<double>::pi / (anchors - 1);
        path.appendChild (juce::ValueTree ("point", { { "pointx", 0.7 * std::cos (angle) },
                                                      { "pointy", 0.7 * std::sin (angle) },
                                                      { "controlx", k == 0 ? 0.0 : 0.8 * std::cos (handleAngle) },
                                                      { "controly", k == 0 ? 0.0 : 0.8 * std::sin (handleAngle) },
                                                      { "mouseClicked", true } }),
                          nullptr);
    }
    return path;
}

// The total counts from the thread's start, so a stretch of work is the difference of two
// readings, and a thread restarted between them counts from zero again.
double threadCpuSeconds (const juce::Thread& thread)
{
    const auto id = thread.getThreadId();
    clockid_t clock{};
    timespec time{};
    // The order matters: a thread without an ID is never handed to pthread, and the clock is read
    // only once it was obtained. A failure counts as no time used, not as an error.
    if (id == nullptr || pthread_getcpuclockid ((pthread_t)id, &clock) != 0 || clock_gettime (clock, &time) != 0)
        return 0.0;
    return (double)time.tv_sec + (double)time.tv_nsec * 1.0e-9;
}
} // namespace

// The class declares the owner before the reference, and members are initialised in that order;
// swapping the declarations would read a pointer not yet built.
HostedProcessor::HostedProcessor (int blockSizeToUse, Settings settings)
    : owner (createPluginAudioProcessor())
    , processor (productProcessorOf (owner.get()))
    , blockSize (blockSizeToUse)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    if (!processor.setBusesLayout (layout))
        throw std::runtime_error ("the processor refused a stereo layout");

    // Rate, channel counts and block size are recorded first, so code that asks the processor for
    // them during prepareToPlay sees the values it is being prepared with.
    processor.setPlayConfigDetails (numChannels, numChannels, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    if (settings == Settings::everythingOn)
        switchEverythingOn();
}

HostedProcessor::~HostedProcessor()
{
    // Members are destroyed after this body, so the processor still exists here and is released
    // before its owner deletes it.
    processor.releaseResources();
}

void HostedProcessor::process (juce::AudioBuffer<float>& block)
{
    processor.processBlock (block, midi);
}

void HostedProcessor::render (juce::AudioBuffer<float>& audio)
{
    // The last block takes what is left: 48000 samples in blocks of 512 make 93 full blocks and
    // one of 384. An empty buffer processes nothing.
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, audio.getNumSamples() - start);
        // This buffer refers to the caller's samples without copying them, which is how the result
        // ends up in the caller's buffer.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, length);
        process (block);
    }
}

double HostedProcessor::getAnalyserCpuSeconds() const
{
    return threadCpuSeconds (processor.getPeakAnalyser()) + threadCpuSeconds (processor.getFilterAnalyser());
}

juce::AudioBuffer<float> HostedProcessor::makeNoise (int numSamples)
{
    // Uniform noise in [-a, a] has an RMS of a / sqrt (3).
    const auto peak = juce::Decibels::decibelsToGain (-12.0f) * std::sqrt (3.0f);
    juce::AudioBuffer<float> noise (numChannels, numSamples);
    // One generator with a fixed seed fills the first channel and then the second, so the channels
    // differ and calls of the same length repeat. The second channel continues where the first
    // ended, so its samples depend on the length.
    juce::Random random (48000);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            noise.setSample (channel, i, peak * (2.0f * random.nextFloat() - 1.0f));
    return noise;
}

void HostedProcessor::set (const juce::String& id, float plainValue)
{
    auto* parameter = processor.valueTreeState.getParameter (id);
    if (parameter == nullptr)
        throw std::runtime_error ("no parameter published as \"" + id.toStdString() + "\"");
    // The conversion snaps the plain value to the parameter's legal range before normalising it,
    // so a value outside that range is limited without an error.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Choice 0 is "NONE"; choice k + 1 is source k.
void HostedProcessor::assign (int destination, int source, float min, float max)
{
    const auto suffix = juce::String (destination);
    // The range goes in before the source, so the destination already has its limits when the
    // assignment takes effect.
    set ("assignationMin" + suffix, min);
    set ("assignationMax" + suffix, max);
    set ("assignationAssign" + suffix, (float)(source + 1));
}

void HostedProcessor::switchEverythingOn()
{
    // Despite the word bypass in several IDs, 1 is the value this everything-on state gives them,
    // here and for the units below.
    set ("bypass", 1.0f);
    set ("limiter", 1.0f);
    set ("outputGain", 3.0f);

    // Band edges away from 20 Hz and 22 kHz: both band-limited units split three bands.
    set ("bitcrushbitcrusherBypass", 1.0f);
    set ("bitcrushBit Depth", 0.5f);
    set ("bitcrushSample Rate", 0.4f);
    set ("bitcrushbitDynamic", 0.5f);
    set ("bitcrushMix", 0.8f);
    set ("bitcrushbitLoFreq", 0.25f);
    set ("bitcrushbitHiFreq", 0.75f);

    set ("distortiondistortionBypass", 1.0f);
    set ("distortiondistodrive", 0.6f);
    set ("distortionCharacter", 0.5f);
    set ("distortiondynamic", 0.4f);
    set ("distortionTone", 0.3f);
    set ("distortionFeedback", 0.5f);
    set ("distortionfeedbackOn", 1.0f);
    set ("distortionFrequency", 0.3f);
    set ("distortiondistoMix", 0.8f);
    set ("distortiondistLoFreq", 0.25f);
    set ("distortiondistHiFreq", 0.75f);

    set ("peakspeakOn", 1.0f);
    set ("peaksnumber", 1.0f);
    set ("peaksGain", 6.0f);
    set ("peaksSpread", 0.5f);
    set ("peaksQ", 0.5f);
    set ("peaksContrast", 0.5f);

    for (const auto* suffix : { "hpf", "" })
    {
        // The first pass builds IDs such as "low-cutladderBypasshpf", where prefix and suffix both
        // tell the filters apart. The cutoffs differ between the filters, so they are set after
        // the loop.
        const auto prefix = juce::String (*suffix != 0 ? "low-cut" : "hi-cut");
        set (prefix + "ladderBypass" + suffix, 1.0f);
        set (prefix + "Res" + suffix, 0.3f);
        set (prefix + "ladderType" + suffix, 3.0f);
    }
    set ("low-cutCutoffhpf", 0.2f);
    set ("hi-cutCutoff", 0.8f);

    // Every destination follows a source, the seven taken in turn (source 6 is the sidechain follower), over
    // normalised ranges that keep three bands apart and both cut filters open.
    constexpr std::pair<float, float> sweep{ 0.2f, 0.8f }, lowEdge{ 0.1f, 0.35f }, highEdge{ 0.65f, 0.9f },
        mix{ 0.6f, 1.0f };
    // clang-format off
    constexpr std::array<std::pair<float, float>, 25> ranges{ {
        // bitcrusher: depth, rate, dynamic, mix, band edges
        sweep, sweep, sweep, mix, lowEdge, highEdge,
        // distortion: drive, character, dynamic, tone, feedback amount and frequency, mix, band edges
        sweep, sweep, sweep, sweep, sweep, sweep, mix, lowEdge, highEdge,
        // peaks: number, gain, spread, frequency, Q, contrast
        { 0.5f, 1.0f }, sweep, sweep, sweep, sweep, sweep,
        // high-pass cutoff and resonance, low-pass cutoff and resonance
        { 0.05f, 0.3f }, sweep, { 0.7f, 0.95f }, sweep
    } };
    // clang-format on
    if (processor.configuration->modulationsConfiguration->numDestinations != (int)ranges.size())
        throw std::runtime_error ("the processor has another number of modulation destinations");

    // The size check above keeps the table and the destinations in step, since a range belongs to
    // its destination by position alone. Destination 23, the low-pass cutoff, takes source 23 % 7
    // = 2, stored as choice 3, over 0.7 to 0.95.
    for (int destination = 0; destination < (int)ranges.size(); ++destination)
        assign (destination, destination % TorvelConfiguration::numModulationSources, ranges[(size_t)destination].first,
                ranges[(size_t)destination].second);

    // The hexagon plays a drawn loop of four seconds, untied from the host's tempo.
    set ("slvrange", 0.6f);
    // The path, length and loop are in place before play is set last, so playback does not begin
    // on an earlier path or length.
    processor.getSolvaneProcessor().setNewDrawnPath (makeDrawnPath());
    set ("timelinedraw", 0.0f);
    set ("timelinesync", 0.0f);
    set ("timelinelengthValue", 4000.0f);
    set ("timelineloop", 1.0f);
    set ("timelineplay", 1.0f);
}
