#include "OfflineRenderer.h"

#include <iostream>

namespace
{
const char* usage = "usage: torvel_render --in=IN.wav --out=OUT.wav [--rate=HZ] [--block=N]\n"
                    "                     [--set=ID=VALUE]... [--load-state=FILE] [--save-state=FILE]\n";

int fail (const juce::String& message)
{
    std::cerr << message << "\n" << usage;
    return 1;
}

juce::String option (const juce::StringArray& args, const juce::String& name)
{
    for (const auto& arg : args)
        if (arg.startsWith (name + "="))
            return arg.fromFirstOccurrenceOf ("=", false, false);
    return {};
}

juce::File fileOption (const juce::StringArray& args, const juce::String& name)
{
    const auto path = option (args, name);
    return path.isEmpty() ? juce::File() : juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    const auto inFile = fileOption (args, "--in");
    const auto outFile = fileOption (args, "--out");
    const auto block = option (args, "--block").isNotEmpty() ? option (args, "--block").getIntValue() : 512;
    if (inFile == juce::File() || outFile == juce::File())
        return fail ("--in and --out are required");

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (inFile));
    if (reader == nullptr)
        return fail ("cannot read " + inFile.getFullPathName());

    const auto rate = option (args, "--rate").isNotEmpty() ? option (args, "--rate").getDoubleValue() : reader->sampleRate;
    juce::AudioBuffer<float> audio (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

    OfflineRenderer renderer;

    if (const auto state = fileOption (args, "--load-state"); state != juce::File() && ! renderer.loadState (state))
        return fail ("cannot read the state file");

    for (const auto& arg : args)
    {
        if (! arg.startsWith ("--set="))
            continue;
        const auto assignment = arg.fromFirstOccurrenceOf ("=", false, false);
        const auto id = assignment.upToFirstOccurrenceOf ("=", false, false);
        if (! renderer.setParameter (id, assignment.fromFirstOccurrenceOf ("=", false, false)))
            return fail ("unknown parameter " + id);
    }

    if (! renderer.render (audio, rate, block))
        return fail ("the processor refused the audio (channels, rate or block size)");

    if (const auto state = fileOption (args, "--save-state"); state != juce::File() && ! renderer.saveState (state))
        return fail ("cannot write the state file");

    outFile.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (outFile.createOutputStream());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        stream != nullptr ? wav.createWriterFor (stream.get(), rate, static_cast<unsigned> (audio.getNumChannels()), 32, {}, 0)
                          : nullptr);
    if (writer == nullptr)
        return fail ("cannot write " + outFile.getFullPathName());
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return 0;
}
