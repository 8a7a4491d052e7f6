/*
 * Describes the plugin's parameters: IDs, texts, ranges, defaults and the order in which hosts see
 * them. Each section's constructor takes its group attributes, sizes its lists and then fills them
 * slot by slot through the enums in the header. The TorvelConfiguration constructor adds the two
 * ladder filters, which are built from small configurations instead of being filled by hand.
 * createParameterLayout finally walks over the sections and ladders, gives the ladders distinct
 * IDs and labels, and passes everything to the JUCE layout. The modulation setup is made
 * separately and handed to the constructor.
 */
#include "engine/Config.h"

#include "afw_parameters/DisplayAttributes.h"
#include "afw_parameters/SliderDescriptorFactories.h"
#include "afw_parameters/SyncDivisions.h"
#include "afw_synth/MappingMatrixAssignationDescriptor.h"
#include "afw_synth/SampleAndHoldDescriptor.h"
#include "hexagon/IdleValueSlider.h"

#include <cmath>

using afw::parameters::BooleanDescriptor;
using afw::parameters::ComboBoxDescriptor;
using afw::parameters::createDbDescriptor;
using afw::parameters::createMsDescriptor;
using afw::parameters::createNormalisedFreqDescriptor;
using afw::parameters::createPercentageDescriptor;
using GroupAttributes = afw::parameters::ProcessorDescriptor::ParameterGroupAttributes;

namespace
{
// clang-format off
//                                  group id      group name    third  autom. registers names  IDs
const GroupAttributes torvelGroup     { "torvel",     "Torvel",     {},        true, false, true, false };
const GroupAttributes solvaneGroup    { "slv",        "Solvane",    {},        true, false, true, true };
const GroupAttributes timelineGroup   { "timeline",   "Timeline",   {},        true, false, true, true };
const GroupAttributes generalGroup    { "general",    "General",    {},        true, false, true, false };
// The second flag is true for the bitcrusher, distortion, peaks and both ladders, and false for
// the other five groups.
const GroupAttributes bitcrusherGroup { "bitcrush",   "Bitcrush",   {},        true, true,  true, true };
const GroupAttributes distortionGroup { "distortion", "Distortion", {},        true, true,  true, true };
const GroupAttributes peaksGroup      { "peaks",      "Peaks",      {},        true, true,  true, true };
const GroupAttributes sidechainGroup  { "follower",   "Follower",   {},        true, false, true, true };
const GroupAttributes hiCutGroup      { "hi-cut",     "LPF",        "hi-cut",  true, true,  true, true };
const GroupAttributes lowCutGroup     { "low-cut",    "HPF",        "low-cut", true, true,  true, true };
// clang-format on

// Both ladders have a switch and a slope choice and nothing else.
afw::synth::LadderFilterConfiguration ladderConfiguration (afw::dsp::LadderFilterMode baseMode)
{
    // The values are positional, so their order matters. Only the base mode differs between the
    // two ladders: LPF24 for the high cut, HPF24 for the low cut.
    return { true, false, false, true, false, false, baseMode };
}

// Has to be the first call in a section's constructor, because the lines after it assign into the
// vectors by enum index and rely on the slots being there. Section is the concrete type, since
// each section declares its own counts.
template<typename Section>
void prepareSection (Section& section, const GroupAttributes& attributes)
{
    section.groupAttributes = attributes;
    afw::parameters::resizeDescriptorVectors<Section> (section);
}

// The ID, label and name are all strings, so swapping two of them still compiles. The ID
// identifies the parameter, and changing it would cut the link to values stored under the old one.
BooleanDescriptor onOff (const juce::String& id, const juce::String& label, const juce::String& name, bool on)
{
    BooleanDescriptor descriptor;
    descriptor.id = id;
    descriptor.label = label;
    descriptor.name = name;
    descriptor.defaultValue = on;
    return descriptor;
}

// defaultIndex counts from 0 into choices and is not checked here; reordering the choices
// therefore changes the default as well as the meaning of stored indices.
ComboBoxDescriptor choice (const juce::String& id, const juce::String& label, const juce::String& name,
                           const juce::StringArray& choices, int defaultIndex)
{
    ComboBoxDescriptor descriptor;
    descriptor.id = id;
    descriptor.label = label;
    descriptor.name = name;
    descriptor.choices = choices;
    descriptor.defaultIndex = defaultIndex;
    return descriptor;
}

// The loop factor the hexagon engine applies: 2^floor(v), shown as "x4" or "/4".
juce::String multiplierToString (float value, int)
{
    // Floor rounds towards minus infinity, so 2.7 becomes 2 and shows "x4", while -1.5 becomes -2
    // and shows "/4". The slider's limits of -5 and 5 keep the shift at 5 or less, a factor of 32
    // at most.
    const auto exponent = std::floor (value);
    const auto factor = 1 << static_cast<int> (std::abs (exponent));
    return (std::signbit (exponent) ? "/" : "x") + juce::String (factor);
}

// Reads the factor texts back ("x8" is 3, "/2" is -1); a bare number is the value itself.
float multiplierFromString (const juce::String& text)
{
    // Blank text is harmless: the first character of an empty JUCE string reads as 0, which
    // matches no sign, and the number parsed from it is 0.
    const auto trimmed = text.trim();
    const auto sign = trimmed[0];

    if (sign != 'x' && sign != 'X' && sign != '/')
        return trimmed.getFloatValue();

    const auto factor = trimmed.substring (1).getFloatValue();

    // Written as a negation so that NaN is caught along with zero and negative factors, none of
    // which has a usable logarithm. A lone "x" or "/0" therefore gives 0, which is a factor of 1.
    if (!(factor > 0.0f))
        return 0.0f;

    // The exponent is not rounded, so factors between powers of two change when shown again: "x6"
    // gives about 2.58 and shows as "x4", while "/6" gives about -2.58 and shows as "/8". Nor is
    // it clamped: "x64" gives 6, above the slider's maximum.
    const auto exponent = std::log2 (factor);
    return sign == '/' ? -exponent : exponent;
}
} // namespace

TorvelConfiguration::Torvel::Torvel()
{
    prepareSection (*this, torvelGroup);

    for (int axis = torvel::channel0; axis <= torvel::channel5; ++axis)
    {
        // The number comes from the slot index, giving "Channel 0" to "Channel 5", and the same
        // text serves as ID, label and name. Reordering the enum would move the IDs to other
        // slots.
        const auto id = "Channel " + juce::String (axis);
        sliders[(size_t)axis] = createPercentageDescriptor (id, id, id, 0.5f, false);
    }
}

TorvelConfiguration::Torvel::~Torvel() = default;

TorvelConfiguration::Solvane::Solvane()
{
    prepareSection (*this, solvaneGroup);

    for (int axis = 0; axis < 6; ++axis)
    {
        // Adding the axis to idleValue0 relies on the six idleValue enumerators staying
        // consecutive.
        auto& idle = sliders[(size_t)(solvane::idleValue0 + axis)];
        idle = createPercentageDescriptor ("idleValue" + juce::String (axis), {}, "Idle Value" + juce::String (axis),
                                           0.5f, false);
        // Stores a factory only; no slider component exists until something calls it, and each
        // call makes a new one.
        idle.createSlider = [] { return new IdleValueSlider(); };
    }

    sliders[solvane::range] = createPercentageDescriptor ("range", "Range", "Range", 0.3f, false);
    sliders[solvane::strength] = createPercentageDescriptor ("strength", "Strength", "Strength", 0.8f, false);
    // Hold may go down to 0 ms, whereas release never drops below 10 ms.
    sliders[solvane::hold] = createMsDescriptor ("hold", "Hold", "Hold", 0.0f, 5000.0f, 500.0f);
    sliders[solvane::release] = createMsDescriptor ("release", "Release", "Release", 10.0f, 5000.0f, 2000.0f);

    booleans[solvane::attract] = onOff ("attract", "Attract", "Attract", true);
    booleans[solvane::select] = onOff ("select", "Select", "Select Mode", false);
    booleans[solvane::constantMagnet] = onOff ("constantMagnet", "Constant", "Constant Magnet", true);
    booleans[solvane::clickOnMagnet] = onOff ("clickOnMagnet", "Click On", "Magnet Click On", false);
    booleans[solvane::clickOffMagnet] = onOff ("clickOffMagnet", "Click Off", "Magnet Click Off", false);
}

TorvelConfiguration::Solvane::~Solvane() = default;

TorvelConfiguration::Timeline::Timeline()
{
    prepareSection (*this, timelineGroup);

    // The two trims default to the opposite ends of the range, 0 and 1, so a recording starts out
    // untrimmed.
    sliders[timeline::trimRecordingStart] =
        createPercentageDescriptor ("trimRecordingStart", "Recording Start", "Recording Start", 0.0f, false);
    sliders[timeline::trimRecordingEnd] =
        createPercentageDescriptor ("trimRecordingEnd", "Recording End", "Recording End", 1.0f, false);
    sliders[timeline::lengthValue] =
        createMsDescriptor ("lengthValue", "Time", "Length Value", 50.0f, 10000.0f, 1000.0f);

    // Indices into the shared tempo divisions, from "1/8" to "16/1".
    auto& syncLength = sliders[timeline::syncValue];
    syncLength.id = "syncValue";
    syncLength.label = "Time";
    syncLength.name = "Sync Length";
    // Start, end, step and skew: a step of 1 allows whole indices only, 24 of them from 10 to 33.
    // The numbers depend on the order of the shared divisions, so inserting an entry there would
    // shift the default of 18 too.
    syncLength.range = { 10.0f, 33.0f, 1.0f, 1.0f };
    syncLength.defaultValue = 18.0f;
    syncLength.attributes = afw::parameters::sync_divisions::sSyncDisplayParameters;

    auto& multiplier = sliders[timeline::multiplier];
    multiplier.id = "multiplier";
    multiplier.label = "Multiplier";
    multiplier.name = "Multiplier";
    // A step of 0 leaves the value continuous although the factor moves in whole powers of two.
    // Anything from 4 to just under 5 means x16, and x32 is reached only at exactly 5.
    multiplier.range = { -5.0f, 5.0f, 0.0f, 1.0f };
    multiplier.defaultValue = 0.0f;
    // The two functions must stay a pair: a text produced by the first has to be readable by the
    // second, or typing back a displayed value would change it.
    multiplier.attributes = juce::AudioParameterFloatAttributes()
                                .withStringFromValueFunction (multiplierToString)
                                .withValueFromStringFunction (multiplierFromString);

    sliders[timeline::offset] = createPercentageDescriptor ("offset", "Offset", "Offset", 0.0f, false);

    booleans[timeline::sync] = onOff ("sync", "Sync", "Sync", true);
    booleans[timeline::play] = onOff ("play", "Play", "Play", false);
    booleans[timeline::armRecord] = onOff ("armRecord", "Rec.", "Recording", false);
    booleans[timeline::freeDuration] = onOff ("freeDuration", "Duration", "Free Duration", false);
    booleans[timeline::speed] = onOff ("speed", "Cursor Speed", "Constant Cursor Speed", true);
    booleans[timeline::loop] = onOff ("loop", "Loop", "Loop", true);
    booleans[timeline::draw] = onOff ("draw", "Draw", "Record / Draw", false);

    // Index 2 selects "Sync" as the default; the direction below starts at index 0, "Forward".
    comboBoxes[timeline::retrigger] = choice ("retrigger", "Retrigger", "Retriger Type", { "Off", "On", "Sync" }, 2);
    comboBoxes[timeline::direction] =
        choice ("direction", "Direction", "Direction", { "Forward", "Backwards", "Pendulum" }, 0);

    // These entries hold ID, name and starting value. Add is the only one of the six that starts
    // on.
    boolValues[timeline::pathLineOrCircle] = { "pathLineOrCircle", "Shape", false };
    boolValues[timeline::drawToolMagnet] = { "drawToolMagnet", "Magnet", false };
    boolValues[timeline::drawToolSelect] = { "drawToolSelect", "Select", false };
    boolValues[timeline::drawToolAdd] = { "drawToolAdd", "Add", true };
    boolValues[timeline::drawToolDelete] = { "drawToolDelete", "Delete", false };
    boolValues[timeline::drawToolCircle] = { "drawToolCircle", "Resize", false };
}

TorvelConfiguration::Timeline::~Timeline() = default;

TorvelConfiguration::General::General()
{
    prepareSection (*this, generalGroup);

    // Both gains run from -60 to 12 dB and start at 0 dB, which leaves the level unchanged.
    sliders[general::inputGain] = createDbDescriptor ("inputGain", "IN", "Input Gain", -60.0f, 12.0f, 0.0f);
    sliders[general::outputGain] = createDbDescriptor ("outputGain", "OUT", "Output Gain", -60.0f, 12.0f, 0.0f);

    // On puts the stage before the bitcrusher and the distortion.
    booleans[general::hppre] = onOff ("hppre", "POST FX", "HPF - Pre/Post", false);
    booleans[general::lppre] = onOff ("lppre", "POST FX", "LPF - Pre/Post", false);
    // Like the two filter switches above, this starts off, so by default all three stages come
    // after the bitcrusher and the distortion.
    booleans[general::peakPre] = onOff ("peakPre", "POST FX", "Peak - Pre/Post", false);
    booleans[general::limiter] = onOff ("limiter", "Limiter", "Limiter - On", false);
    // On runs the effect chain; off lets the signal pass.
    booleans[general::bypass] = onOff ("bypass", "Bypass", "Global - On", true);

    boolValues[general::audioPanel] = { "audioPanel", "Audio", false };
    boolValues[general::slvPanel] = { "slvPanel", "Torvel", false };
    boolValues[general::visualisations] = { "visualisations", "V", true };
    boolValues[general::mainPageConfig] = { "mainPageConfig", "Main Page Config", false };
}

TorvelConfiguration::General::~General() = default;

// The band edges read over 20 Hz ... 22 kHz, where the band splitter puts them.
TorvelConfiguration::Bitcrusher::Bitcrusher()
{
    prepareSection (*this, bitcrusherGroup);

    // Bit depth and sample rate pass an empty label and name, so the ID is the only text given for
    // them here.
    sliders[bitcrusher::bitDepth] = createPercentageDescriptor ("Bit Depth", {}, {}, 0.0f, false);
    sliders[bitcrusher::sampleRate] = createPercentageDescriptor ("Sample Rate", {}, {}, 0.0f, false);
    sliders[bitcrusher::bitDynamic] =
        createPercentageDescriptor ("bitDynamic", "Bit - Dynamic", "Dynamic", 0.0f, false);
    sliders[bitcrusher::mix] = createPercentageDescriptor ("Mix", "Bit - Mix", "Mix", 1.0f, false);
    // The value is a normalised position, not hertz: the defaults of 0 and 1 put the edges at 20
    // Hz and 22 kHz, so the band starts out covering the full range.
    sliders[bitcrusher::bitLoFreq] =
        createNormalisedFreqDescriptor<20, 22000> ("bitLoFreq", "Bit - Lo", "Low Frequency", 0.0f);
    sliders[bitcrusher::bitHiFreq] =
        createNormalisedFreqDescriptor<20, 22000> ("bitHiFreq", "Bit - Hi", "Hi Frequency", 1.0f);

    // The identifier says bypass, but the switch is named "On" and true means the effect runs.
    // Code reading this slot must not invert it.
    booleans[bitcrusher::bitcrusherBypass] = onOff ("bitcrusherBypass", "Bitcrush", "On", true);
}

TorvelConfiguration::Bitcrusher::~Bitcrusher() = default;

TorvelConfiguration::Distortion::Distortion()
{
    prepareSection (*this, distortionGroup);

    sliders[distortion::distodrive] = createPercentageDescriptor ("distodrive", "Drive", "drive", 0.0f, false);
    sliders[distortion::character] = createPercentageDescriptor ("Character", "Character", "Character", 0.0f, false);
    sliders[distortion::dynamic] = createPercentageDescriptor ("dynamic", "Dist - Dynamic", "Dynamic", 0.0f, false);
    // Tone is the only percentage in these sections created with true as its last argument; the
    // rest pass false.
    sliders[distortion::tone] = createPercentageDescriptor ("Tone", "Tone", "Tone", 0.0f, true);
    sliders[distortion::feedback] = createPercentageDescriptor ("Feedback", "Amount", "Feedback Amount", 0.0f, false);
    // The default of 0.2 is a position within 20 Hz to 22 kHz, not a frequency.
    sliders[distortion::frequency] =
        createNormalisedFreqDescriptor<20, 22000> ("Frequency", "Feedback Frequency", "Feedback Frequency", 0.2f);
    sliders[distortion::distoMix] = createPercentageDescriptor ("distoMix", "Dist - Mix", "Mix", 1.0f, false);
    sliders[distortion::distLoFreq] =
        createNormalisedFreqDescriptor<20, 22000> ("distLoFreq", "Dist - Lo", "Low Frequency", 0.0f);
    sliders[distortion::distHiFreq] =
        createNormalisedFreqDescriptor<20, 22000> ("distHiFreq", "Dist - Hi", "Hi Frequency", 1.0f);

    // Has the same sense as the bitcrusher's switch: true means on. Feedback has its own switch in
    // the next slot.
    booleans[distortion::distortionBypass] = onOff ("distortionBypass", "Distortion", "On", true);
    booleans[distortion::feedbackOn] = onOff ("feedbackOn", "Feedback", "Feedback On", true);
}

TorvelConfiguration::Distortion::~Distortion() = default;

TorvelConfiguration::Peaks::Peaks()
{
    prepareSection (*this, peaksGroup);

    sliders[peaks::number] = createPercentageDescriptor ("number", "Number", "Peak Number", 0.0f, false);
    sliders[peaks::gain] = createDbDescriptor ("Gain", "Peak - Gain", "Gain", -24.0f, 24.0f, 0.0f);
    sliders[peaks::spread] = createPercentageDescriptor ("Spread", "Spread", "Spread", 0.0f, false);

    // Unlike the band edges and the feedback frequency, this slider holds real hertz, so its range
    // and default are given in hertz and readers must not treat it as 0..1.
    auto& frequency = sliders[peaks::peakFreq];
    frequency.id = "peakFreq";
    frequency.label = "Peak - Frequency";
    frequency.name = "Frequency";
    frequency.range = afw::parameters::makeFrequencyRange (20.0f, 22000.0f);
    frequency.defaultValue = 800.0f;
    frequency.attributes = afw::parameters::sHzDisplayParams;

    sliders[peaks::q] = createPercentageDescriptor ("Q", "Q", "Q", 0.0f, false);
    sliders[peaks::contrast] = createPercentageDescriptor ("Contrast", "Contrast", "Contrast", 0.0f, false);

    booleans[peaks::peakOn] = onOff ("peakOn", "Peak Filter", "On", true);
    booleans[peaks::adaptiveQ] = onOff ("adaptiveQ", "Adaptive Q", "Adaptive Q", true);
    booleans[peaks::invertContrast] = onOff ("invertContrast", "Invert", "Invert Contrast", false);
}

TorvelConfiguration::Peaks::~Peaks() = default;

TorvelConfiguration::Sidechain::Sidechain()
{
    prepareSection (*this, sidechainGroup);

    // The "follow" prefix on this ID and on the release keeps them apart from the Peaks "Gain" and
    // the Solvane "release".
    sliders[sidechain::followgain] = createDbDescriptor ("followgain", "Gain", "Gain", -24.0f, 24.0f, 0.0f);
    sliders[sidechain::attack] = createMsDescriptor ("Attack", "Attack", "Attack", 10.0f, 2000.0f, 15.0f);
    sliders[sidechain::followrelease] =
        createMsDescriptor ("followrelease", "Release", "Release", 10.0f, 2000.0f, 200.0f);
    sliders[sidechain::threshold] = createDbDescriptor ("Threshold", "Threshold", "Threshold", -72.0f, -6.0f, -48.0f);
}

TorvelConfiguration::Sidechain::~Sidechain() = default;

std::unique_ptr<afw::synth::ModulationsConfiguration> TorvelConfiguration::createModulationsConfiguration()
{
    juce::OwnedArray<afw::parameters::ProcessorDescriptor> modulators;
    modulators.add (new afw::parameters::ProcessorDescriptor());
    // Braces make a vector with one element of value 7, one count for the single modulator type
    // added above. Parentheses would make seven zeros instead.
    std::vector<int> counts{ numModulationSources };

    return std::make_unique<afw::synth::ModulationsConfiguration> (
        modulators, counts, 1, std::make_unique<afw::synth::MappingMatrixAssignationDescriptor>(), 0,
        afw::synth::SampleAndHoldDescriptor());
}

// Members are initialised in the order the class declares them, not the order listed here. The
// ladder configurations must stay declared before hiCut and lowCut, whose constructors take them
// as arguments.
TorvelConfiguration::TorvelConfiguration (const juce::String& configurationName,
                                          std::unique_ptr<afw::synth::ModulationsConfiguration> modulations)
    : afw::ConfigurationDescriptor (configurationName, std::move (modulations), 1)
    , hiCutConfiguration (ladderConfiguration (afw::dsp::LadderFilterMode::LPF24))
    , lowCutConfiguration (ladderConfiguration (afw::dsp::LadderFilterMode::HPF24))
    , hiCut (hiCutConfiguration, 20.0f, 22000.0f, hiCutGroup)
    , lowCut (lowCutConfiguration, 20.0f, 22000.0f, lowCutGroup)
{
}

TorvelConfiguration::~TorvelConfiguration() = default;

void TorvelConfiguration::createParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    // Each descriptor travels with its own group attributes. The order of the calls below, not the
    // order of the members, decides what hosts see, so moving a line changes the parameter order.
    auto add = [this, &layout] (afw::parameters::ProcessorDescriptor& descriptor)
    { addToParameterLayout (&descriptor, layout, true, descriptor.groupAttributes); };

    add (torvel);
    add (solvane);
    add (timeline);
    add (sidechain);
    add (general);
    add (bitcrusher);
    add (distortion);
    add (peaks);

    // The two ladders share descriptor IDs; the low cut's carry a suffix, and the labels tell their modulation
    // destinations apart.
    using namespace afw::synth::ladder_filter;
    // Must come before add (lowCut), or both ladders would enter the layout with the same IDs. It
    // alters the descriptor itself, so the layout should be built only once per configuration
    // object.
    lowCut.appendToIds ("hpf");
    lowCut.sliders[cutoff].label = "HPF Frequency";
    lowCut.sliders[resonance].label = "HPF Resonance";
    add (lowCut);

    // The high cut keeps its IDs without a suffix; only its labels change, and they too must be
    // set before it is added.
    hiCut.sliders[cutoff].label = "LPF Frequency";
    hiCut.sliders[resonance].label = "LPF Resonance";
    add (hiCut);
}
