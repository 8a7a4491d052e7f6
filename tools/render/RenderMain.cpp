/*
 * Runs a WAV file through the processor from the command line and writes the result as a new WAV
 * file, optionally loading and saving the processor's state. Arguments are checked first, so a bad
 * command line ends before any file is opened. The audio is then read whole into one buffer, the
 * state is loaded, single settings go on top of it, and the buffer is rendered in place. The
 * results go to temporary files that replace their targets only at the end. An error on the way
 * returns at once with a message naming the option at fault.
 */
#include "OfflineRenderer.h"
#include "ToolArguments.h"

namespace
{
const char* usage = "usage: torvel_render --in=IN.wav --out=OUT.wav [--rate=HZ] [--block=N]\n"
                    "                     [--set=ID=VALUE]... [--load-state=FILE] [--save-state=FILE]\n";

// An absolute path comes back unchanged and a relative one is resolved against the working
// directory, which the juce::File constructor does not accept by itself.
juce::File fileAt (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// The audio as a WAV file of 32-bit floats.
bool writeWav (const juce::AudioBuffer<float>& audio, double rate, const juce::File& file)
{
    // JUCE opens an existing file at its end, not its start, so the file passed in must be new or
    // empty; main passes a fresh temporary.
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        stream != nullptr
            ? wav.createWriterFor (stream.get(), rate, static_cast<unsigned> (audio.getNumChannels()), 32, {}, 0)
            : nullptr);
    if (writer == nullptr)
        return false;
    // A writer that was created owns the stream and deletes it, so the unique_ptr has to let go
    // here. When no writer was created, the return above leaves the stream with its unique_ptr.
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()) && writer->flush();
}
} // namespace

int main (int argc, char** argv)
{
    ToolArguments args (argc, argv);
    const auto in = args.value ("--in", "the WAV file to process", true);
    const auto out = args.value ("--out", "the WAV file to write", true);
    // The rates hosts run at, and block sizes up to the largest a host asks for.
    const auto rate = args.number ("--rate", 8000.0, 384000.0);
    const auto block = args.integer ("--block", 1, 65536);
    const juce::String assignment = "ID=VALUE, a parameter's published ID and a value for it";
    const auto settings = args.values ("--set", assignment);
    const auto loadState = args.value ("--load-state", "a state file written by --save-state");
    const auto saveState = args.value ("--save-state", "the file to write the state to");
    args.positionals (0);
    // Each bad setting is recorded rather than stopping at the first. "gain" and "gain=" are
    // faults here; an unknown ID is found only later, by setParameter.
    for (const auto& setting : settings)
        if (!setting.containsChar ('=') || setting.endsWithChar ('='))
            args.fault ("--set=" + setting + ": needs " + assignment);
    // This has to come before the first use of *in and *out, which are dereferenced below without
    // a test.
    if (args.failed())
        return args.refuse (usage);

    // Declared before the renderer, so JUCE's message manager exists before the processor is made
    // and until after it is destroyed.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto inFile = fileAt (*in);
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (inFile));
    if (reader == nullptr)
        return ToolArguments::fail (
            "--in=" + *in + ": " +
            (inFile.existsAsFile() ? "not an audio file this tool reads (" + formats.getWildcardForAllFormats() + ")"
                                   : juce::String ("no such file")));
    if (reader->numChannels < 1 || reader->numChannels > 2)
        return ToolArguments::fail ("--in=" + *in + ": has " + juce::String (reader->numChannels) +
                                    " channels; the processor takes 1 or 2");

    juce::AudioBuffer<float> audio (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

    OfflineRenderer renderer;

    // The state goes in before the settings, so that a --set changes the loaded state instead of
    // being overwritten by it.
    if (loadState)
        if (const auto loaded = renderer.loadState (fileAt (*loadState)); loaded.failed())
            return ToolArguments::fail ("--load-state=" + *loadState + ": " + loaded.getErrorMessage());

    // Applied in the order given, so the last of several settings for one ID stands.
    for (const auto& setting : settings)
    {
        // Split at the first equals sign: "a=b=c" sets "a" to "b=c".
        const auto id = setting.upToFirstOccurrenceOf ("=", false, false);
        if (const auto set = renderer.setParameter (id, setting.fromFirstOccurrenceOf ("=", false, false));
            set.failed())
            return ToolArguments::fail ("--set=" + setting + ": " + set.getErrorMessage());
    }

    // --rate does not resample. The same samples are processed and labelled at the given rate, so
    // 48000 samples with --rate=96000 become half a second of audio.
    const auto sampleRate = rate.value_or (reader->sampleRate);
    // With the default of 512, 1200 samples are processed as blocks of 512, 512 and 176.
    if (!renderer.render (audio, sampleRate, block.value_or (512)))
        return ToolArguments::fail ("the processor refused the audio at " + ToolArguments::show (sampleRate) + " Hz");

    // Both files are written whole before either replaces what is there.
    const auto outFile = fileAt (*out);
    // A TemporaryFile deletes its file when it goes out of scope, so a return before the swap
    // leaves the old target as it was.
    juce::TemporaryFile outTemporary (outFile);
    if (!writeWav (audio, sampleRate, outTemporary.getFile()))
        return ToolArguments::fail ("--out=" + *out + ": cannot write " + outFile.getFullPathName());
    std::optional<juce::TemporaryFile> stateTemporary;
    // Saved after the render, so the file holds the state the processor has once the audio has
    // passed through it.
    if (saveState)
    {
        stateTemporary.emplace (fileAt (*saveState));
        if (!renderer.saveState (stateTemporary->getFile()))
            return ToolArguments::fail ("--save-state=" + *saveState + ": cannot write " +
                                        stateTemporary->getTargetFile().getFullPathName());
    }
    if (!outTemporary.overwriteTargetFileWithTemporary())
        return ToolArguments::fail ("--out=" + *out + ": cannot write " + outFile.getFullPathName());
    if (stateTemporary && !stateTemporary->overwriteTargetFileWithTemporary())
        return ToolArguments::fail ("--save-state=" + *saveState + ": cannot write " +
                                    stateTemporary->getTargetFile().getFullPathName());
    return 0;
}
