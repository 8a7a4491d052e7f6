/*
 * Holds constant reference data for a plug-in's parameter layout and saved state, with no
 * functions of its own. The parameter rows come first, then a list of labels for the rows that can
 * be modulated, then the yes/no values kept outside the host parameters. The label ties the first
 * two together: each destination label matches the label of exactly one row, and the destinations
 * follow the order of those rows. Renaming a label in one table therefore means renaming it in the
 * other. The arrays are inline constexpr, so several source files can include them and share one
 * copy.
 */
#pragma once

// The host parameters the product publishes, written out by hand one row per
// parameter. The layout tests compare the live parameter state against it, so
// any change here is a change hosts, automation lanes and saved sessions see.

namespace tf::golden
{
// Decides which columns of a row carry meaning. Only floating rows fill start to middle; the other
// two kinds hold zeros there, and a calculation that divides by end minus start would divide by 0.
// Look at the kind before using those columns.
enum class Kind
{
    // A number on a range, given in plain units. Stepped numbers belong here too when they have no
    // item list: the sync length runs from 10 to 33 in steps of 1 and is still a floating row.
    floating,
    // A switch with default 0 or 1, read as "Off" or "On". The text follows the value, not the
    // wording of the ID: low-cutladderBypasshpf has default 1 and so reads "On".
    onOff,
    // One item from a fixed list, held as an index that counts from 0. The default text has to be
    // the item at the default index: the retrigger row has 2, and item 2 of "Off|On|Sync" is
    // "Sync".
    choice
};

// A plain aggregate filled by position, so the order of the fields is the order of the columns in
// every row. Six floats stand side by side from start to middle and defaultValue follows, so two
// swapped numbers still compile and only change what is expected. A new field in the middle would
// shift the columns after it; one added at the end is zero or null in rows that leave it out.
struct PublishedParameter
{
    // Also the first part of each parameter name, before " - ". It is not a reliable prefix of the
    // ID: the HPF rows have IDs starting with "low-cut", and the General rows have no prefix at
    // all.
    const char* group;        // host group name
    // Unique within the table, and compared as an exact string, including spaces and mixed case as
    // in "bitcrushBit Depth". The JUCE parameter state stores values under this ID, so a session
    // saved with another spelling would no longer find its parameter. Copy an ID from its row
    // rather than building it from the group and name.
    const char* id;           // published parameter ID
    // Group, then " - ", then the parameter's own part, which may contain the separator again:
    // "General - HPF - Pre/Post" belongs to General and not to HPF. Split at the first separator
    // only.
    const char* name;         // published parameter name
    // Not unique across the table: "Time" is used by both the length and the sync length, and
    // "POST FX" by three switches. Labels of modulation destinations must stay unique, which is
    // why they carry a prefix where needed, as in "Bit - Mix" and "Dist - Mix".
    const char* label;        // short caption of the descriptor (controls, modulation groups)
    Kind kind;
    // Empty where the text already contains its unit, as in "500 ms" or "20 hz", and where there
    // is none, as for switches and choices. A "%" row still holds a fraction: its end is 1, not
    // 100. The lower case of "db" and "hz" is part of the expected string.
    const char* unit;         // host label of the parameter
    // The usual JUCE range: plain value = start + (end - start) * n^(1 / skew) for a normalised n.
    // Skew 1 is linear, while 0.5 squares n and gives the low end more travel. An interval of 0
    // means no snapping; 0.0001 on a range of 0 to 1 gives 10000 steps. The peak frequency row is
    // an exception, because its skew of 1 does not describe its curve; see middle.
    float start, end, interval, skew;
    // Pins the shape of the curve, which start and end alone cannot. Hold has skew 0.5, so 0.5
    // squared is 0.25 and 0.25 * 5000 = 1250. The peak frequency is 663.325, the square root of 20
    // * 22000, where a linear range would give 11010. The value is not snapped: the sync length
    // has 21.5 although its steps are whole numbers.
    float middle;             // plain value at the middle of the normalised range
    // Not the normalised value a host sees. An input gain of 0 on -60 to 12 lies at 60 / 72, about
    // 0.833, and a hold of 500 on 0 to 5000 with skew 0.5 lies at the square root of 0.1, about
    // 0.316. Convert through the range before comparing with a host value.
    float defaultValue;       // plain value; on/off 0 or 1; choice index
    // Pins the formatting as well as the number. Percent rows show the fraction times 100, so 0.3
    // reads "30.0", but 1 reads "100" without a decimal. Some rows map the value first: the
    // feedback frequency holds 0.2 and reads "81 hz", which is 20 * 1100^0.2.
    const char* defaultText;  // host text at the default
    // An empty string, not null, for the other kinds. The order and the number of items both
    // matter, since JUCE spreads the indices evenly over 0 to 1. With three directions "Backwards"
    // sits at 0.5; with a fourth item appended, 0.5 would fall at 1.5, between two items, so even
    // adding at the end moves existing automation.
    const char* choices;      // choice items joined by '|'
};

// Short names that keep the rows below narrow enough to read as columns. A scoped enum needs its
// qualified name otherwise. They are visible throughout the namespace, so a source file that
// imports it gets these single letters too.
constexpr auto F = Kind::floating;
constexpr auto B = Kind::onOff;
constexpr auto C = Kind::choice;

// clang-format off
inline constexpr PublishedParameter productParameters[] = {
    // group         ID                              name                                   label                 kind unit  start  end     interval  skew  middle    default text        choices
    { "Torvel",     "Channel 0",                    "Torvel - Channel 0",                  "Channel 0",          F, "%",   0,     1,      0.0001f,  1,    0.5f,     0.5f,   "50.0",     "" },
    { "Torvel",     "Channel 1",                    "Torvel - Channel 1",                  "Channel 1",          F, "%",   0,     1,      0.0001f,  1,    0.5f,     0.5f,   "50.0",     "" },
    { "Torvel",     "Channel 2",                    "Torvel - Channel 2",                  "Channel 2",          F, "%",   0,     1,      0.0001f,  1,    0.5f,     0.5f,   "50.0",     "" },
    { "Torvel",     "Channel 3",                    "Torvel - Channel 3",                  "Channel 3",          F, "%",   0,     1,      0.0001f,  1,    0.5f,     0.5f,   "50.0",     "" },
    { "Torvel",     "Channel 4",                    "Torvel - Channel 4",                  "Channel 4",          F, "%",   0,     1,      0.0001f,  1,    0.5f,     0.5f,   "50.0",     "" },
    { "Torvel",     "Channel 5",                    "Torvel - Channel 5",                  "Channel 5",          F, "%",   0,     1,      0.0001f,  1,    0.5f,     0.5f,   "50.0",     "" },

    { "Solvane",    "slvidleValue0",                "Solvane - Idle Value0",               "idleValue0",         F, "%",   0,     1,      0.0001f,  1,    0.5f,     0.5f,   "50.0",     "" },
    { "Solvane",    "slvidleValue1",                "Solvane - Idle Value1",               "idleValue1",         F, "%",   0,     1,      0.0001f,  1,    0.5f,     0.5f,   "50.0",     "" },
    { "Solvane",    "slvidleValue2",                "Solvane - Idle Value2",               "idleValue2",         F, "%",   0,     1,      0.0001f,  1,    0.5f,     0.5f,   "50.0",     "" },
    { "Solvane",    "slvidleValue3",                "Solvane - Idle Value3",               "idleValue3",         F, "%",   0,     1,      0.0001f,  1,    0.5f,     0.5f,   "50.0",     "" },
    { "Solvane",    "slvidleValue4",                "Solvane - Idle Value4",               "idleValue4",         F, "%",   0,     1,      0.0001f,  1,    0.5f,     0.5f,   "50.0",     "" },
    { "Solvane",    "slvidleValue5",                "Solvane - Idle Value5",               "idleValue5",         F, "%",   0,     1,      0.0001f,  1,    0.5f,     0.5f,   "50.0",     "" },
    { "Solvane",    "slvrange",                     "Solvane - Range",                     "Range",              F, "%",   0,     1,      0.0001f,  1,    0.5f,     0.3f,   "30.0",     "" },
    { "Solvane",    "slvstrength",                  "Solvane - Strength",                  "Strength",           F, "%",   0,     1,      0.0001f,  1,    0.5f,     0.8f,   "80.0",     "" },
    { "Solvane",    "slvhold",                      "Solvane - Hold",                      "Hold",               F, "",    0,     5000,   0,        0.5f, 1250,     500,    "500 ms",   "" },
    { "Solvane",    "slvrelease",                   "Solvane - Release",                   "Release",            F, "",    10,    5000,   0,        0.5f, 1257.5f,  2000,   "2.00 s",   "" },
    { "Solvane",    "slvattract",                   "Solvane - Attract",                   "Attract",            B, "",    0, 0, 0, 0, 0,                         1,      "On",       "" },
    { "Solvane",    "slvselect",                    "Solvane - Select Mode",               "Select",             B, "",    0, 0, 0, 0, 0,                         0,      "Off",      "" },
    { "Solvane",    "slvconstantMagnet",            "Solvane - Constant Magnet",           "Constant",           B, "",    0, 0, 0, 0, 0,                         1,      "On",       "" },
    { "Solvane",    "slvclickOnMagnet",             "Solvane - Magnet Click On",           "Click On",           B, "",    0, 0, 0, 0, 0,                         0,      "Off",      "" },
    { "Solvane",    "slvclickOffMagnet",            "Solvane - Magnet Click Off",          "Click Off",          B, "",    0, 0, 0, 0, 0,                         0,      "Off",      "" },

    { "Timeline",   "timelinetrimRecordingStart",   "Timeline - Recording Start",          "Recording Start",    F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "Timeline",   "timelinetrimRecordingEnd",     "Timeline - Recording End",            "Recording End",      F, "%",   0,     1,      0.0001f,  1,    0.5f,     1,      "100",      "" },
    // Through the host's normalised value the default comes back as 999.99994 ms, which reads in milliseconds.
    { "Timeline",   "timelinelengthValue",          "Timeline - Length Value",             "Time",               F, "",    50,    10000,  0,        0.5f, 2537.5f,  1000,   "1000 ms",  "" },
    { "Timeline",   "timelinesyncValue",            "Timeline - Sync Length",              "Time",               F, "",    10,    33,     1,        1,    21.5f,    18,     "1/1",      "" },
    { "Timeline",   "timelinemultiplier",           "Timeline - Multiplier",               "Multiplier",         F, "",    -5,    5,      0,        1,    0,        0,      "x1",       "" },
    { "Timeline",   "timelineoffset",               "Timeline - Offset",                   "Offset",             F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "Timeline",   "timelinesync",                 "Timeline - Sync",                     "Sync",               B, "",    0, 0, 0, 0, 0,                         1,      "On",       "" },
    { "Timeline",   "timelineplay",                 "Timeline - Play",                     "Play",               B, "",    0, 0, 0, 0, 0,                         0,      "Off",      "" },
    { "Timeline",   "timelinearmRecord",            "Timeline - Recording",                "Rec.",               B, "",    0, 0, 0, 0, 0,                         0,      "Off",      "" },
    { "Timeline",   "timelinefreeDuration",         "Timeline - Free Duration",            "Duration",           B, "",    0, 0, 0, 0, 0,                         0,      "Off",      "" },
    { "Timeline",   "timelinespeed",                "Timeline - Constant Cursor Speed",    "Cursor Speed",       B, "",    0, 0, 0, 0, 0,                         1,      "On",       "" },
    { "Timeline",   "timelineloop",                 "Timeline - Loop",                     "Loop",               B, "",    0, 0, 0, 0, 0,                         1,      "On",       "" },
    { "Timeline",   "timelinedraw",                 "Timeline - Record / Draw",            "Draw",               B, "",    0, 0, 0, 0, 0,                         0,      "Off",      "" },
    { "Timeline",   "timelineretrigger",            "Timeline - Retriger Type",            "Retrigger",          C, "",    0, 0, 0, 0, 0,                         2,      "Sync",     "Off|On|Sync" },
    { "Timeline",   "timelinedirection",            "Timeline - Direction",                "Direction",          C, "",    0, 0, 0, 0, 0,                         0,      "Forward",  "Forward|Backwards|Pendulum" },

    { "Follower",   "followerfollowgain",           "Follower - Gain",                     "Gain",               F, "db",  -24,   24,     0.1f,     1,    0,        0,      "0",        "" },
    { "Follower",   "followerAttack",               "Follower - Attack",                   "Attack",             F, "",    10,    2000,   0,        0.5f, 507.5f,   15,     "15 ms",    "" },
    { "Follower",   "followerfollowrelease",        "Follower - Release",                  "Release",            F, "",    10,    2000,   0,        0.5f, 507.5f,   200,    "200 ms",   "" },
    { "Follower",   "followerThreshold",            "Follower - Threshold",                "Threshold",          F, "db",  -72,   -6,     0.1f,     1,    -39,      -48,    "-48.0",    "" },

    { "General",    "inputGain",                    "General - Input Gain",                "IN",                 F, "db",  -60,   12,     0.1f,     1,    -24,      0,      "0",        "" },
    { "General",    "outputGain",                   "General - Output Gain",               "OUT",                F, "db",  -60,   12,     0.1f,     1,    -24,      0,      "0",        "" },
    { "General",    "hppre",                        "General - HPF - Pre/Post",            "POST FX",            B, "",    0, 0, 0, 0, 0,                         0,      "Off",      "" },
    { "General",    "lppre",                        "General - LPF - Pre/Post",            "POST FX",            B, "",    0, 0, 0, 0, 0,                         0,      "Off",      "" },
    { "General",    "peakPre",                      "General - Peak - Pre/Post",           "POST FX",            B, "",    0, 0, 0, 0, 0,                         0,      "Off",      "" },
    { "General",    "limiter",                      "General - Limiter - On",              "Limiter",            B, "",    0, 0, 0, 0, 0,                         0,      "Off",      "" },
    { "General",    "bypass",                       "General - Global - On",               "Bypass",             B, "",    0, 0, 0, 0, 0,                         1,      "On",       "" },

    // The band edges read over 20 Hz to 22 kHz: the band splitter maps them there.
    { "Bitcrush",   "bitcrushBit Depth",            "Bitcrush - Bit Depth",                "Bit Depth",          F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "Bitcrush",   "bitcrushSample Rate",          "Bitcrush - Sample Rate",              "Sample Rate",        F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "Bitcrush",   "bitcrushbitDynamic",           "Bitcrush - Dynamic",                  "Bit - Dynamic",      F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "Bitcrush",   "bitcrushMix",                  "Bitcrush - Mix",                      "Bit - Mix",          F, "%",   0,     1,      0.0001f,  1,    0.5f,     1,      "100",      "" },
    { "Bitcrush",   "bitcrushbitLoFreq",            "Bitcrush - Low Frequency",            "Bit - Lo",           F, "",    0,     1,      0.0001f,  1,    0.5f,     0,      "20 hz",    "" },
    { "Bitcrush",   "bitcrushbitHiFreq",            "Bitcrush - Hi Frequency",             "Bit - Hi",           F, "",    0,     1,      0.0001f,  1,    0.5f,     1,      "22 khz",   "" },
    { "Bitcrush",   "bitcrushbitcrusherBypass",     "Bitcrush - On",                       "Bitcrush",           B, "",    0, 0, 0, 0, 0,                         1,      "On",       "" },

    { "Distortion", "distortiondistodrive",         "Distortion - drive",                  "Drive",              F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "Distortion", "distortionCharacter",          "Distortion - Character",              "Character",          F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "Distortion", "distortiondynamic",            "Distortion - Dynamic",                "Dist - Dynamic",     F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "Distortion", "distortionTone",               "Distortion - Tone",                   "Tone",               F, "%",   -1,    1,      0.0001f,  1,    0,        0,      "0.0",      "" },
    { "Distortion", "distortionFeedback",           "Distortion - Feedback Amount",        "Amount",             F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "Distortion", "distortionFrequency",          "Distortion - Feedback Frequency",     "Feedback Frequency", F, "",    0,     1,      0.0001f,  1,    0.5f,     0.2f,   "81 hz",    "" },
    { "Distortion", "distortiondistoMix",           "Distortion - Mix",                    "Dist - Mix",         F, "%",   0,     1,      0.0001f,  1,    0.5f,     1,      "100",      "" },
    { "Distortion", "distortiondistLoFreq",         "Distortion - Low Frequency",          "Dist - Lo",          F, "",    0,     1,      0.0001f,  1,    0.5f,     0,      "20 hz",    "" },
    { "Distortion", "distortiondistHiFreq",         "Distortion - Hi Frequency",           "Dist - Hi",          F, "",    0,     1,      0.0001f,  1,    0.5f,     1,      "22 khz",   "" },
    { "Distortion", "distortiondistortionBypass",   "Distortion - On",                     "Distortion",         B, "",    0, 0, 0, 0, 0,                         1,      "On",       "" },
    { "Distortion", "distortionfeedbackOn",         "Distortion - Feedback On",            "Feedback",           B, "",    0, 0, 0, 0, 0,                         1,      "On",       "" },

    { "Peaks",      "peaksnumber",                  "Peaks - Peak Number",                 "Number",             F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "Peaks",      "peaksGain",                    "Peaks - Gain",                        "Peak - Gain",        F, "db",  -24,   24,     0.1f,     1,    0,        0,      "0",        "" },
    { "Peaks",      "peaksSpread",                  "Peaks - Spread",                      "Spread",             F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "Peaks",      "peakspeakFreq",                "Peaks - Frequency",                   "Peak - Frequency",   F, "hz",  20,    22000,  0,        1,    663.325f, 800,    "800",      "" },
    { "Peaks",      "peaksQ",                       "Peaks - Q",                           "Q",                  F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "Peaks",      "peaksContrast",                "Peaks - Contrast",                    "Contrast",           F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "Peaks",      "peakspeakOn",                  "Peaks - On",                          "Peak Filter",        B, "",    0, 0, 0, 0, 0,                         1,      "On",       "" },
    { "Peaks",      "peaksadaptiveQ",               "Peaks - Adaptive Q",                  "Adaptive Q",         B, "",    0, 0, 0, 0, 0,                         1,      "On",       "" },
    { "Peaks",      "peaksinvertContrast",          "Peaks - Invert Contrast",             "Invert",             B, "",    0, 0, 0, 0, 0,                         0,      "Off",      "" },

    // The ladder cutoffs read over 20 Hz to 20 kHz: the ladder unit maps them there. The top computes a hair
    // below 20 kHz, hence the decimal.
    { "HPF",        "low-cutCutoffhpf",             "HPF - Cutoff",                        "HPF Frequency",      F, "",    0,     1,      0.0001f,  1,    0.5f,     0,      "20 hz",    "" },
    { "HPF",        "low-cutReshpf",                "HPF - Res",                           "HPF Resonance",      F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "HPF",        "low-cutladderBypasshpf",       "HPF - Bypass",                        "On",                 B, "",    0, 0, 0, 0, 0,                         1,      "On",       "" },
    { "HPF",        "low-cutladderTypehpf",         "HPF - Type",                          "Type",               C, "",    0, 0, 0, 0, 0,                         0,      "6dB/Oct",  "6dB/Oct|12dB/Oct|18dB/Oct|24dB/Oct" },

    { "LPF",        "hi-cutCutoff",                 "LPF - Cutoff",                        "LPF Frequency",      F, "",    0,     1,      0.0001f,  1,    0.5f,     1,      "20.0 khz", "" },
    { "LPF",        "hi-cutRes",                    "LPF - Res",                           "LPF Resonance",      F, "%",   0,     1,      0.0001f,  1,    0.5f,     0,      "0.0",      "" },
    { "LPF",        "hi-cutladderBypass",           "LPF - Bypass",                        "On",                 B, "",    0, 0, 0, 0, 0,                         1,      "On",       "" },
    { "LPF",        "hi-cutladderType",             "LPF - Type",                          "Type",               C, "",    0, 0, 0, 0, 0,                         0,      "6dB/Oct",  "6dB/Oct|12dB/Oct|18dB/Oct|24dB/Oct" },
};

// Labels of the modulation destinations, by destination index. Each one gets a
// host group "Mod - " + label holding its assignment minimum, maximum and source.
inline constexpr const char* destinationLabels[] = {
    "Bit Depth", "Sample Rate", "Bit - Dynamic", "Bit - Mix", "Bit - Lo", "Bit - Hi",
    "Drive", "Character", "Dist - Dynamic", "Tone", "Amount", "Feedback Frequency", "Dist - Mix", "Dist - Lo", "Dist - Hi",
    "Number", "Peak - Gain", "Spread", "Peak - Frequency", "Q", "Contrast",
    "HPF Frequency", "HPF Resonance",
    "LPF Frequency", "LPF Resonance",
};

// A yes/no value that lives in the saved state but has no host parameter, so it needs no name,
// range, unit or text. The rows are filled by position, and their order is part of what is
// expected.
struct NonAutomatableValue
{
    // The exact property name in the state tree. Like a parameter ID it is the key under which the
    // value is stored, so a new spelling would leave the value in an older session unread.
    const char* property;
    // The value expected in a newly created state. Most start false; of the five drawTool entries
    // only timelinedrawToolAdd starts true.
    bool defaultValue;
};

// Properties of the state's "NonAudioParameters" child, in the order created.
inline constexpr NonAutomatableValue nonAutomatableValues[] = {
    { "timelinepathLineOrCircle", false },
    { "timelinedrawToolMagnet", false },
    { "timelinedrawToolSelect", false },
    { "timelinedrawToolAdd", true },
    { "timelinedrawToolDelete", false },
    { "timelinedrawToolCircle", false },
    { "audioPanel", false },
    { "slvPanel", false },
    { "visualisations", true },
    { "mainPageConfig", false },
};
// clang-format on
} // namespace tf::golden
