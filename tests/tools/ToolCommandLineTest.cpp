// The built tools run as processes, as from a shell: what they cannot do as asked they refuse, with a message on
// stderr that names the argument, a non-zero exit status and no output file; what they can do they do.
#include "OfflineRenderer.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// What one run of a tool left. run() reports its own failures here too, as exit code 255 and a
// reason that repeats the command line. That counts as non-zero, so a Refusal needs at least one
// message part that its arguments do not contain.
struct Run
{
    juce::uint32 exitCode = 0;
    juce::String errors; // what the tool wrote to stderr
};

Run run (const char* tool, const juce::StringArray& arguments)
{
    juce::StringArray command{ tool };
    command.addArray (arguments);
    juce::ChildProcess process;
    // Only stderr is asked for, so errors never holds what a tool prints to stdout, such as the
    // folder from --preset-root.
    if (!process.start (command, juce::ChildProcess::wantStdErr))
        return { 255, "could not start " + command.joinIntoString (" ") };
    Run result;
    // Reading comes before waiting: it goes on until the tool closes its stderr, and a tool with
    // much to say could otherwise stall on a full pipe. The 120000 ms below count only from here.
    result.errors = process.readAllProcessOutput();
    // The exit status is read once the process has ended: before, JUCE answers 0.
    if (!process.waitForProcessToFinish (120000))
        return { 255, "did not end: " + command.joinIntoString (" ") };
    result.exitCode = process.getExitCode();
    return result;
}

// A command line the tool must refuse, and what its message must hold: the argument, and what it takes.
struct Refusal
{
    juce::StringArray arguments;
    juce::StringArray message;
};

// Each command line runs with no file at the output path and again with one there: it must fail, say why on stderr,
// and leave the output path as it was.
void expectRefusals (const char* tool, const std::vector<Refusal>& refusals, const juce::File& output)
{
    for (const auto& [arguments, message] : refusals)
    {
        // The run without a file shows that a refusal creates none; the run with one shows that it
        // neither deletes nor changes it.
        for (const auto outputThere : { false, true })
        {
            SCOPED_TRACE ((arguments.joinIntoString (" ") + (outputThere ? " (output there)" : "")).toStdString());
            // Removes the "kept" file of the refusal before, or what an earlier run of the tests
            // left at this path.
            output.deleteFile();
            if (outputThere)
            {
                // ASSERT_TRUE returns from this function alone: the refusals left are skipped, but
                // the calling test goes on.
                ASSERT_TRUE (output.replaceWithText ("kept"));
            }

            const auto result = run (tool, arguments);
            EXPECT_NE (result.exitCode, 0u) << result.errors;
            // The search covers all of stderr, the usage text included. A part such as "--zoom" is
            // also found in the usage of the rasterise tool, so the part beside it, "only
            // --sheet", is the one that proves the reason.
            for (const auto& part : message)
                EXPECT_TRUE (result.errors.contains (part)) << "\"" << part << "\" not in: " << result.errors;
            if (outputThere)
                EXPECT_EQ (output.loadFileAsString(), "kept");
            else
                EXPECT_FALSE (output.exists());
            // Counts the files directly in the output's own folder, which also finds a temporary
            // file made beside the target, as writePngFile() makes one, and not removed. Inputs
            // must therefore be kept elsewhere.
            EXPECT_EQ (output.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), outputThere ? 1 : 0)
                << "a file was left beside the output";
        }
    }
}

// Inputs have fixed names here and stay after the tests. The names "missing" and "missing.svg"
// must remain unused, since the refusal tests count on nothing being there.
juce::File folder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory);
}

// A folder of its own for the output, so nothing else is there.
juce::File outputIn (const juce::String& name, const juce::String& file)
{
    const auto directory = folder().getChildFile (name);
    EXPECT_TRUE (directory.createDirectory().wasOk());
    return directory.getChildFile (file);
}

juce::String path (const juce::File& file)
{
    return file.getFullPathName();
}

// Fills every channel with the same sine, peak 0.25, at 48 kHz and 24 bits. A step of 0.05 radians
// per sample is about 382 Hz, and 4800 samples last 0.1 s.
void writeWav (const juce::File& file, int channels, int samples)
{
    juce::AudioBuffer<float> audio (channels, samples);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < samples; ++i)
            audio.setSample (channel, i, 0.25f * std::sin ((float)i * 0.05f));
    // A JUCE file output stream opens an existing file at its end, so without the delete a second
    // run would append to the old WAV.
    file.deleteFile();
    juce::WavAudioFormat wav;
    // The writer takes over the released stream, and its destructor at the end of this function
    // completes the file before a tool reads it.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), 48000.0, (unsigned)channels, 24, {}, 0));
    ASSERT_NE (writer, nullptr);
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, samples));
}

std::unique_ptr<juce::AudioFormatReader> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (file.createInputStream().release(), true));
}

juce::File writeText (const juce::String& name, const juce::String& text)
{
    const auto file = folder().getChildFile (name);
    EXPECT_TRUE (file.replaceWithText (text));
    return file;
}

// RasteriseDrawsWhatItIsAsked expects an image of this width and height, so change them together.
const char* const goodSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="16">)"
                            R"(<rect x="2" y="2" width="20" height="12" fill="#c04020"/></svg>)";
} // namespace

TEST (ToolCommandLine, RenderRefusesWhatItCannotDoAsAsked)
{
    const auto in = folder().getChildFile ("in.wav");
    writeWav (in, 2, 4800);
    const auto threeChannels = folder().getChildFile ("three.wav");
    writeWav (threeChannels, 3, 480);
    const auto notAudio = writeText ("notes.wav", "not audio");
    const auto notState = writeText ("state.bin", "bytes the plug-in refuses");
    // Stands for a file that is not there and, through getChildFile(), for a folder that is not
    // there to write into.
    const auto missing = folder().getChildFile ("missing");
    const auto out = outputIn ("render", "out.wav");
    const auto inOut = juce::StringArray{ "--in=" + path (in), "--out=" + path (out) };
    // Adds to a copy of a complete --in and --out pair, so the added arguments are the only reason
    // to refuse and inOut stays as it is for the next row.
    const auto with = [&inOut] (const juce::StringArray& more)
    {
        auto arguments = inOut;
        arguments.addArray (more);
        return arguments;
    };

    // The parts check the argument as typed and what it should have been: "99 db" must be called
    // out of range, being above 12, while "loud" must be called neither a number nor a known text.
    // Where the argument is a path, the path itself is left out, since the temp directory differs
    // between machines.
    expectRefusals (
        TF_RENDER_TOOL,
        {
            { with ({ "--set=distortiondistodrive=abc" }),
              { "--set=distortiondistodrive=abc", "distortiondistodrive takes 0 to 1" } },
            { with ({ "--set=distortiondistodrive=99999" }),
              { "--set=distortiondistodrive=99999", "out of range", "0 to 1" } },
            { with ({ "--set=inputGain=99 db" }), { "--set=inputGain=99 db", "out of range", "-60 to 12" } },
            { with ({ "--set=inputGain=loud" }),
              { "--set=inputGain=loud", "neither a number nor a text it shows", "-60 to 12" } },
            { with ({ "--set=noSuchParameter=1" }), { "--set=noSuchParameter=1", "no parameter has the ID" } },
            { with ({ "--set=inputGain" }), { "--set=inputGain", "ID=VALUE" } },
            { with ({ "--set=inputGain=" }), { "--set=inputGain=", "ID=VALUE" } },
            { with ({ "--bogus" }), { "unknown option --bogus" } },
            { with ({ "stray" }), { "unexpected argument stray" } },
            { with ({ "--load-state=" + path (notState) }), { "--load-state=", "holds no state of this plug-in" } },
            { with ({ "--load-state=" + path (missing) }), { "--load-state=", "cannot read" } },
            { with ({ "--load-state" }), { "--load-state needs a value" } },
            { with ({ "--save-state=" + path (missing.getChildFile ("s.bin")) }), { "--save-state=", "cannot write" } },
            { with ({ "--rate=abc" }), { "--rate=abc", "not a number", "8000 to 384000" } },
            { with ({ "--rate=0" }), { "--rate=0", "out of range", "8000 to 384000" } },
            { with ({ "--block=12.5" }), { "--block=12.5", "not a whole number", "1 to 65536" } },
            { with ({ "--block=0" }), { "--block=0", "out of range" } },
            { with ({ "--block=512", "--block=64" }), { "--block is given 2 times" } },
            { { "--in=" + path (in) }, { "--out is required" } },
            { { "--out=" + path (out) }, { "--in is required" } },
            { { "--in", "--out=" + path (out) }, { "--in needs a value" } },
            { { "--in=" + path (missing), "--out=" + path (out) }, { "--in=", "no such file" } },
            { { "--in=" + path (notAudio), "--out=" + path (out) }, { "--in=", "not an audio file" } },
            { { "--in=" + path (threeChannels), "--out=" + path (out) }, { "has 3 channels", "1 or 2" } },
            { { "--in=" + path (in), "--out=" + path (missing.getChildFile ("out.wav")) },
              { "--out=", "cannot write" } },
        },
        out);
}

// Values by number and by display text, a saved state loaded back, and an output file already there replaced.
TEST (ToolCommandLine, RenderDoesWhatItIsAsked)
{
    const auto in = folder().getChildFile ("in.wav");
    writeWav (in, 2, 4800);
    const auto out = folder().getChildFile ("out.wav");
    // This text is no WAV, so a readable result below proves that the file was replaced.
    ASSERT_TRUE (out.replaceWithText ("an older file"));
    const auto state = folder().getChildFile ("state.bin");

    // One value is a plain number in the parameter's own unit, the other a text as the plug-in
    // shows it: "50 %" has to be stored as 0.5.
    const auto rendered =
        run (TF_RENDER_TOOL, { "--in=" + path (in), "--out=" + path (out), "--block=256", "--set=inputGain=-6",
                               "--set=distortiondistodrive=50 %", "--save-state=" + path (state) });
    ASSERT_EQ (rendered.exitCode, 0u) << rendered.errors;
    const auto reader = readWav (out);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);
    // 4800 samples are 18 blocks of 256 and 192 over: a render that dropped the last part block
    // would give 4608, one that padded it 4864.
    EXPECT_EQ (reader->lengthInSamples, 4800);

    OfflineRenderer restored;
    ASSERT_TRUE (restored.loadState (state).wasOk());
    // Finds the parameter by its ID and turns its normalised 0 to 1 value back into its own unit.
    // An unknown ID gives NaN, which equals nothing and so fails the comparison.
    const auto value = [&restored] (const juce::String& id)
    {
        for (auto* parameter : restored.getProcessor().getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
                ranged != nullptr && ranged->getParameterID() == id)
                return ranged->convertFrom0to1 (ranged->getValue());
        return std::numeric_limits<float>::quiet_NaN();
    };
    EXPECT_FLOAT_EQ (value ("distortiondistodrive"), 0.5f);
    EXPECT_FLOAT_EQ (value ("inputGain"), -6.0f);

    // The other spelling, with name and value as separate arguments, writing over the file from
    // the first run. Only the exit status is checked.
    const auto again = run (TF_RENDER_TOOL, { "--in", path (in), "--out", path (out), "--load-state", path (state) });
    EXPECT_EQ (again.exitCode, 0u) << again.errors;
}

TEST (ToolCommandLine, SnapshotRefusesWhatItCannotDoAsAsked)
{
    const auto out = outputIn ("snapshot", "out.png");
    const auto missing = folder().getChildFile ("missing");
    const auto to = [&out] (juce::StringArray more)
    {
        more.addArray ({ "--out", path (out) });
        return more;
    };

    // What is refused depends on the view. A scale of 7 is outside the editor's 0.75 to 1.5, and
    // 0.1 is outside the 0.25 to 4 of the fonts. A page must be a known one for the editor, while
    // the fonts view takes none, not even "effects".
    expectRefusals (
        TF_SNAPSHOT_TOOL,
        {
            { to ({ "--view", "editor", "--scale", "7" }), { "--scale 7", "out of range", "0.75 to 1.5" } },
            { to ({ "--view", "fonts", "--scale=0.1" }), { "--scale=0.1", "0.25 to 4" } },
            { to ({ "--view", "fonts", "--scale", "abc" }), { "--scale abc", "not a number" } },
            { to ({ "--view", "nothing" }), { "--view nothing", "one of", "editor", "fonts" } },
            { to ({ "--view", "fonts", "--view", "icons" }), { "--view is given 2 times" } },
            { to ({}), { "--view is required" } },
            { { "--view", "fonts" }, { "--out is required" } },
            { { "--view", "fonts", "--out" }, { "--out needs a value" } },
            { to ({ "--view", "editor", "--page", "sideways" }), { "--page sideways", "none, effects, path" } },
            { to ({ "--view", "fonts", "--page", "effects" }), { "--page effects", "opens no page" } },
            { to ({ "--view", "fonts", "--bogus" }), { "unknown option --bogus" } },
            { to ({ "--view", "fonts", "stray" }), { "unexpected argument stray" } },
            { { "--list", "--view", "fonts" }, { "--list takes no other argument" } },
            { { "--view", "fonts", "--out", path (missing.getChildFile ("out.png")) }, { "--out", "could not write" } },
        },
        out);
}

TEST (ToolCommandLine, SnapshotDrawsWhatItIsAsked)
{
    const auto out = folder().getChildFile ("fonts.png");
    ASSERT_TRUE (out.replaceWithText ("an older file"));
    const auto drawn = run (TF_SNAPSHOT_TOOL, { "--view", "fonts", "--out", path (out), "--scale", "0.5" });
    ASSERT_EQ (drawn.exitCode, 0u) << drawn.errors;
    EXPECT_TRUE (juce::ImageFileFormat::loadFrom (out).isValid());
}

TEST (ToolCommandLine, RasteriseRefusesWhatItCannotDoAsAsked)
{
    const auto svg = writeText ("icon.svg", goodSvg);
    // Two cut-off documents that end differently in load(): this one is read as an svg element
    // without attributes and refused for its size, while truncated.svg, cut inside a child
    // element, is a parse error.
    const auto opened = writeText ("opened.svg", "<svg");
    const auto truncated =
        writeText ("truncated.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="16"><rect)");
    const auto notSvg = writeText ("page.svg", "<html><body/></html>");
    // It has no viewBox either; with one, load() would take the size from there.
    const auto sizeless = writeText ("sizeless.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>)");
    const auto huge = writeText ("huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="10"/>)");
    const auto missing = folder().getChildFile ("missing.svg");
    const auto out = outputIn ("rasterise", "out.png");

    // --png takes the output last and --sheet takes it first, so the path to watch moves between
    // the rows. Giving both options is refused with the same message as giving neither, since
    // main() compares the two flags for equality.
    expectRefusals (
        TF_RASTERISE_TOOL,
        {
            { { "--png", path (opened), path (out) }, { "opened.svg", "no width and height" } },
            { { "--png", path (truncated), path (out) }, { "truncated.svg", "not an XML document" } },
            { { "--png", path (notSvg), path (out) }, { "page.svg", "not an SVG document" } },
            { { "--png", path (sizeless), path (out) }, { "sizeless.svg", "no width and height" } },
            { { "--png", path (huge), path (out) }, { "huge.svg", "larger than 16384" } },
            { { "--png", path (missing), path (out) }, { "missing.svg", "no such file" } },
            { { "--png", path (svg) }, { "--png takes two files" } },
            { { "--png", path (svg), path (out), "stray" }, { "--png takes two files" } },
            { { "--png", path (svg), path (out), "--zoom=2" }, { "--zoom", "only --sheet" } },
            { { "--png=" + path (svg), path (out) }, { "--png takes no value" } },
            { { path (svg), path (out) }, { "one of --png and --sheet" } },
            { { "--png", "--sheet", path (out), path (svg) }, { "one of --png and --sheet" } },
            { { "--sheet", path (out), "--zoom=abc", path (svg) }, { "--zoom=abc", "not a number", "0.25 to 16" } },
            { { "--sheet", path (out), "--zoom=100", path (svg) }, { "--zoom=100", "out of range" } },
            { { "--sheet", path (out) }, { "--sheet takes out.png and at least one SVG file" } },
            { { "--sheet", path (out), path (svg), path (truncated) }, { "truncated.svg", "not an XML document" } },
            { { "--sheet", path (out), "--bogus", path (svg) }, { "unknown option --bogus" } },
            { { "--png", path (svg), path (missing.getSiblingFile ("none").getChildFile ("out.png")) },
              { "cannot write" } },
        },
        out);
}

TEST (ToolCommandLine, RasteriseDrawsWhatItIsAsked)
{
    const auto svg = writeText ("icon.svg", goodSvg);
    const auto out = folder().getChildFile ("icon.png");
    const auto drawn = run (TF_RASTERISE_TOOL, { "--png", path (svg), path (out) });
    ASSERT_EQ (drawn.exitCode, 0u) << drawn.errors;
    const auto image = juce::ImageFileFormat::loadFrom (out);
    // One pixel for each unit of the SVG, since --png does not scale.
    EXPECT_EQ (image.getWidth(), 24);
    EXPECT_EQ (image.getHeight(), 16);

    const auto sheet = folder().getChildFile ("sheet.png");
    const auto laidOut = run (TF_RASTERISE_TOOL, { "--sheet", path (sheet), "--zoom", "2", path (svg), path (svg) });
    ASSERT_EQ (laidOut.exitCode, 0u) << laidOut.errors;
    EXPECT_TRUE (juce::ImageFileFormat::loadFrom (sheet).isValid());
}

TEST (ToolCommandLine, DefaultPresetRefusesWhatItCannotDoAsAsked)
{
    const auto out = outputIn ("preset", "-Default-.qval");
    // A plain file where a folder is needed: no directory can be created under it, whatever rights
    // the user running the tests has.
    const auto aFile = writeText ("a-file", "not a folder");
    // The rows up to the .txt one are refused from the arguments alone. The last passes that check
    // and builds a processor, so it reaches "Could not write" only where no default preset is
    // installed; otherwise the tool stops earlier with another message.
    expectRefusals (TF_DEFAULT_PRESET_TOOL,
                    {
                        { { "--bogus" }, { "unknown option --bogus" } },
                        { {}, { "give OUT.qval" } },
                        { { path (out), path (out.getSiblingFile ("other.qval")) }, { "unexpected argument" } },
                        { { "--preset-root", path (out) }, { "--preset-root takes no file" } },
                        { { "--preset-root=yes" }, { "--preset-root takes no value" } },
                        { { path (out.withFileExtension ("txt")) }, { "-Default-.txt", ".qval" } },
                        { { path (aFile.getChildFile ("out.qval")) }, { "Could not write" } },
                    },
                    out);
}

TEST (ToolCommandLine, DefaultPresetWritesWhatItIsAsked)
{
    const auto out = folder().getChildFile ("All/-Default-.qval");
    const auto written = run (TF_DEFAULT_PRESET_TOOL, { path (out) });
    ASSERT_EQ (written.exitCode, 0u) << written.errors;
    juce::MemoryBlock bytes, generated;
    ASSERT_TRUE (out.loadFileAsData (bytes));
    // The comparison is byte for byte, so the state written must be the same on every run: a time
    // or a random ID in it would fail here.
    ASSERT_TRUE (juce::File (TF_DEFAULT_PRESET).loadFileAsData (generated));
    EXPECT_TRUE (bytes == generated);

    // The root is printed before a processor is built, so this succeeds with or without an
    // installed default preset.
    EXPECT_EQ (run (TF_DEFAULT_PRESET_TOOL, { "--preset-root" }).exitCode, 0u);
}
