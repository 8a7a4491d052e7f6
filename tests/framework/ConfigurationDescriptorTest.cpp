/*
 * Checks how a ConfigurationDescriptor turns processor descriptors into a parameter layout and a
 * set of values kept outside the host's parameters. Each test configuration overrides
 * createParameterLayout to add its sections through addToParameterLayout, and the layout that
 * results also holds the modulation layer built from the destinations found on the way. LaidOut
 * runs both steps on a processor, after which the tests compare the parameter tree, written as
 * text lines, and the tables and counters left in the configuration. Order matters throughout,
 * since destination numbers and instance indices follow the order of additions.
 */
#include "afw_parameters/ConfigurationDescriptor.h"
#include "afw_parameters/NonAudioParameter.h"
#include "afw_parameters/SliderDescriptorFactories.h"
#include "afw_synth/AssignationDescriptor.h"
#include "afw_synth/MappingMatrixAssignationDescriptor.h"
#include "support/ParameterTreeScan.h"
#include "support/StateProcessor.h"

#include <gtest/gtest.h>

using namespace afw;
using namespace afw::parameters;
using Lines = std::vector<std::string>;

namespace
{
// Four flags stand side by side here, and names come before IDs: `true, false, false, true` is an
// automatable group without destinations that prefixes IDs only.
ProcessorDescriptor::ParameterGroupAttributes makeGroup (const juce::String& groupId, const juce::String& groupName,
                                                         bool automatable, bool destinations, bool prefixNames,
                                                         bool prefixIds)
{
    ProcessorDescriptor::ParameterGroupAttributes group;
    group.groupId = groupId;
    group.groupName = groupName;
    group.automatable = automatable;
    group.modulationDestinations = destinations;
    group.prefixNames = prefixNames;
    group.prefixIds = prefixIds;
    return group;
}

// The slider is a destination unless the caller says otherwise. The flag is set after the factory
// has run, so the factory's own choice doesn't matter.
SliderDescriptor<float> makeSlider (const juce::String& id, const juce::String& label, bool destination = true)
{
    auto slider = createPercentageDescriptor (id, label, label, 0.5f, false);
    slider.isModulationDestination = destination;
    return slider;
}

BooleanDescriptor makeBoolean (const juce::String& id, const juce::String& name)
{
    BooleanDescriptor b;
    b.id = id;
    b.label = name;
    b.name = name;
    return b;
}

ComboBoxDescriptor makeChoice (const juce::String& id, const juce::String& name, const juce::StringArray& choices)
{
    ComboBoxDescriptor c;
    c.id = id;
    c.label = name;
    c.name = name;
    c.choices = choices;
    return c;
}

// A section whose group prefixes IDs and names: one destination, one slider that is no destination, a switch, a
// choice and two non-automatable values.
struct PrefixedSection : ProcessorDescriptor
{
    PrefixedSection()
    {
        // The group ID goes straight before a parameter's ID ("fx" + "drive" gives "fxdrive"),
        // while the group name is joined to its name by a dash ("Effect - Drive"). The tree shows
        // the group itself under its name, not as "fx".
        groupAttributes = makeGroup ("fx", "Effect", true, true, true, true);
        sliders = { makeSlider ("drive", "Drive"), makeSlider ("tone", "Tone", false) };
        booleans = { makeBoolean ("bypass", "Bypass") };
        comboBoxes = { makeChoice ("mode", "Mode", { "Soft", "Hard" }) };
        boolValues = { { "showPanel", "Panel", true } };
        intValues = { { "slot", "", 3 } };
    }
};

// A section whose group prefixes nothing, with two destinations and one non-automatable switch.
struct PlainSection : ProcessorDescriptor
{
    PlainSection()
    {
        // With both prefix flags off, "gen" appears nowhere in the expected results.
        groupAttributes = makeGroup ("gen", "General", true, true, false, false);
        sliders = { makeSlider ("mix", "Mix"), makeSlider ("gain", "Gain") };
        boolValues = { { "audioPanel", "Audio", false } };
    }
};

// The product's modulation set-up: one parameterless modulator type with seven instances, mapping-matrix
// assignment, no sample-and-hold switches.
std::unique_ptr<synth::ModulationsConfiguration> makeModulations (int numModulators = 7, int mode = 1)
{
    // The braces around the count below matter: they give one modulator type with seven instances,
    // where parentheses would make a vector of seven zeros.
    juce::OwnedArray<ProcessorDescriptor> modulators;
    modulators.add (new ProcessorDescriptor());
    return std::make_unique<synth::ModulationsConfiguration> (
        modulators, std::vector<int>{ numModulators }, mode,
        std::make_unique<synth::MappingMatrixAssignationDescriptor>(), 0, synth::SampleAndHoldDescriptor());
}

struct TestConfiguration : ConfigurationDescriptor
{
    TestConfiguration()
        : ConfigurationDescriptor ("Test", makeModulations(), 1)
    {
    }

    using ConfigurationDescriptor::createParameterLayout;

    // The using-declaration keeps the base's overload without arguments visible beside this
    // override, which would otherwise hide it. Adding `prefixed` before `plain` is what gives
    // Drive destination 0 and Mix and Gain 1 and 2.
    void createParameterLayout (ParameterLayout& layout) override
    {
        addToParameterLayout (&prefixed, layout, true, prefixed.groupAttributes);
        addToParameterLayout (&plain, layout, true, plain.groupAttributes);
    }

    // The sections are built after the base class, so a layout can be asked for only once the
    // whole object exists. The base's descriptor list points at them, which ties them to the
    // configuration's lifetime.
    PrefixedSection prefixed;
    PlainSection plain;
};

// Builds the state as a processor base does: layout first, then the non-automatable values.
struct LaidOut
{
    // Laying out writes tables, counters and labels into the configuration, so the tests build a
    // fresh one for each LaidOut. It is held by reference and must outlive this object.
    explicit LaidOut (ConfigurationDescriptor& c)
        : configuration (c)
        , processor (c.createParameterLayout())
    {
        configuration.addNonAudioParameters (processor.state);
    }

    // Groups come in brackets and their parameters indented below as ID and name, with the choices
    // and "not automatable" appended where they apply.
    Lines describe() const { return tf::describeParameterTree (processor.getParameterTree()); }

    ConfigurationDescriptor& configuration;
    tf::StateProcessor processor;
};

// For two modulators this gives "NONE,MODULATOR0,MODULATOR1". Since NONE comes first, modulator k
// is choice k + 1.
std::string modulatorChoices (int numModulators)
{
    std::string choices = "NONE";
    for (int k = 0; k < numModulators; ++k)
        choices += ",MODULATOR" + std::to_string (k);
    return choices;
}

// Takes the first list by value and extends that copy, so an expected tree can be joined inside a
// single initialiser.
Lines operator+ (Lines lines, const Lines& more)
{
    lines.insert (lines.end(), more.begin(), more.end());
    return lines;
}

// The trailing number is that of the destination, not of the section it sits in: Mix is the first
// slider of its section but has destination 1, hence "assignationMin1".
Lines assignationGroup (const std::string& label, int destination, int numModulators = 7)
{
    const auto d = std::to_string (destination);
    const auto prefix = "Mod - " + label;
    return { "[" + prefix + "|" + prefix + "]", "  assignationMin" + d + "|" + prefix + " - Min",
             "  assignationMax" + d + "|" + prefix + " - Max",
             "  assignationAssign" + d + "|" + prefix + " - Modulator|" + modulatorChoices (numModulators) };
}
} // namespace

TEST (ConfigurationDescriptor, LaysOutProductGroupsThenModulationLayer)
{
    TestConfiguration configuration;
    LaidOut laidOut (configuration);

    Lines expected{ "[Effect|Effect]",
                    "  fxdrive|Effect - Drive",
                    "  fxtone|Effect - Tone",
                    "  fxbypass|Effect - Bypass",
                    "  fxmode|Effect - Mode|Soft,Hard",
                    "[General|General]",
                    "  mix|Mix",
                    "  gain|Gain" };

    // Tone has no group here because it is no destination, and it uses up no number either: Mix
    // follows Drive directly.
    for (const auto& [label, destination] : { std::pair{ "Drive", 0 }, { "Mix", 1 }, { "Gain", 2 } })
    {
        const auto group = assignationGroup (label, destination);
        expected.insert (expected.end(), group.begin(), group.end());
    }

    // The first digit is the modulation instance, the second the modulator, so one instance with
    // seven modulators gives "00" to "06". The groups are empty because this modulator type has no
    // parameters.
    for (int k = 0; k < 7; ++k)
        expected.push_back ("[0" + std::to_string (k) + "|0" + std::to_string (k) + "]");

    EXPECT_EQ (laidOut.describe(), expected);
    EXPECT_TRUE (tf::findDuplicateParameterIds (laidOut.processor.getParameterTree()).isEmpty());

    // The values the host never sees, at their defaults, named as the descriptors' own groups prefix them.
    const auto nonAudio = laidOut.processor.state.state.getChildWithName (sNonAudioParametersId);
    ASSERT_TRUE (nonAudio.isValid());
    // Two values come from the prefixed section and one from the plain one; the modulation layer
    // adds none in this mode.
    EXPECT_EQ (nonAudio.getNumProperties(), 3);
    EXPECT_EQ (nonAudio.getProperty ("fxshowPanel"), juce::var (true));
    EXPECT_EQ (nonAudio.getProperty ("fxslot"), juce::var (3));
    EXPECT_EQ (nonAudio.getProperty ("audioPanel"), juce::var (false));
}

TEST (ConfigurationDescriptor, NumbersDestinationsAcrossDescriptorsAndRegistersEveryAddition)
{
    TestConfiguration configuration;
    LaidOut laidOut (configuration);
    const auto& modulations = *configuration.modulationsConfiguration;

    // Destination numbers run on from one descriptor to the next; a slider that is no destination gets -1.
    EXPECT_EQ (configuration.prefixed.destinationTable, (std::vector<std::vector<int>>{ { 0, -1 } }));
    // A table has one row for each addition of its descriptor and, in each row, one entry per
    // slider.
    EXPECT_EQ (configuration.plain.destinationTable, (std::vector<std::vector<int>>{ { 1, 2 } }));

    EXPECT_EQ (modulations.numDestinations, 3);
    EXPECT_EQ (configuration.destinationLabels, juce::StringArray ("Drive", "Mix", "Gain"));
    EXPECT_EQ (modulations.destinationLabels, (std::vector<juce::String>{ "Drive", "Mix", "Gain" }));
    // Asserted rather than expected, since destination 1 is looked up right below and has to
    // exist.
    ASSERT_EQ (modulations.destinationRanges.size(), 3u);
    ASSERT_EQ (modulations.destinationAttributes.size(), 3u);
    // Destination 1 is Mix, whose percentage unit must have been carried over from its slider
    // descriptor.
    EXPECT_EQ (modulations.getParameterAttribute (1).getAudioProcessorParameterWithIDAttributes().getLabel(), "%");

    // Sections, three assignation groups and seven modulator groups, each listed once per addition.
    const auto* assignation = modulations.assignationDescriptor.get();
    const auto* modulator = modulations.modulatorDescriptors[0];
    std::vector<ProcessorDescriptor*> expected{ &configuration.prefixed, &configuration.plain };
    // A single assignation descriptor serves all three destinations, so the same pointer is listed
    // three times. The cast only removes the const that the local pointer added; nothing is
    // written through it.
    expected.insert (expected.end(), 3, const_cast<ProcessorDescriptor*> (assignation));
    expected.insert (expected.end(), 7, const_cast<ProcessorDescriptor*> (modulator));
    EXPECT_EQ (configuration.descriptors, expected);

    // The modulation layer's rows hold -1 only; its counters count its additions.
    EXPECT_EQ (assignation->destinationTable, (std::vector<std::vector<int>> (3, { -1, -1 })));
    EXPECT_EQ (assignation->instanceCounter, 3);
    EXPECT_EQ (modulator->instanceCounter, 7);

    // The weight matrix spans every source and destination but is no host parameter in this mode.
    ASSERT_NE (modulations.modMatrixDescriptor, nullptr);
    // Seven sources times three destinations make 21 weights. The matrix exists although it is
    // missing from the descriptor list above.
    EXPECT_EQ (modulations.modMatrixDescriptor->sliders.size(), 21u);
    EXPECT_TRUE (modulations.modMatrixDescriptor->booleans.empty());
}

// A configuration that adds one descriptor in the ways the edge cases need, with the modulation layer disabled
// (no modulation instances) unless a case asks for it.
struct EdgeConfiguration : ConfigurationDescriptor
{
    using Step = std::function<void (EdgeConfiguration&, ParameterLayout&)>;

    // The step is only stored here and runs when the layout is created, by which time the section
    // has been filled.
    EdgeConfiguration (Step stepToUse, int numModulators = 2, int numInstances = 0)
        : ConfigurationDescriptor ("Edge", makeModulations (numModulators), numInstances)
        , step (std::move (stepToUse))
    {
        // One parameter of each kind, so each case shows how a flag treats all three. The slider
        // is a destination by default.
        section.sliders = { makeSlider ("s", "S") };
        section.booleans = { makeBoolean ("b", "B") };
        section.comboBoxes = { makeChoice ("c", "C", { "x", "y" }) };
    }

    using ConfigurationDescriptor::createParameterLayout;

    // The step receives the configuration itself, so a case can replace the section or set its
    // counter before adding it.
    void createParameterLayout (ParameterLayout& layout) override { step (*this, layout); }

    Step step;
    ProcessorDescriptor section;
};

struct EdgeCase
{
    const char* name;
    EdgeConfiguration::Step step;
    Lines expectedTree;
    std::vector<std::vector<int>> expectedTable;
    int expectedCounter;
    // With these defaults a case gets no modulator groups, but its destinations still get
    // assignation groups, and those offer the two modulators as choices.
    int numModulators = 2;
    int numInstances = 0;
};

TEST (ConfigurationDescriptor, EdgeCasesOfGroupsIndicesAndFlags)
{
    // Everything is on except automation. A slider the host can't automate still counts as a
    // destination, which is why this group's case expects number 0 and an assignation group.
    const auto everyFlag = makeGroup ("p", "Grp", false, true, true, true);

    const std::vector<EdgeCase> cases{
        { "an empty group name puts parameters at top level, untouched by the flags",
          [&] (auto& c, auto& layout)
          { c.addToParameterLayout (&c.section, layout, true, makeGroup ("p", "", false, true, true, true)); },
          Lines{ "s|S", "b|B", "c|C|x,y" } + assignationGroup ("S", 0, 2),
          { { 0 } },
          1 },
        { "a group that is not automatable makes every kind of parameter non-automatable",
          [&] (auto& c, auto& layout) { c.addToParameterLayout (&c.section, layout, true, everyFlag); },
          Lines{ "[Grp|Grp]", "  ps|Grp - S|not automatable", "  pb|Grp - B|not automatable",
                 "  pc|Grp - C|x,y|not automatable" } +
              assignationGroup ("S", 0, 2),
          { { 0 } },
          1 },
        { "the same descriptor added twice with indexing gets indices 0 and 1",
          [&] (auto& c, auto& layout)
          {
              // False as the third argument appends the descriptor's counter to each ID, and the
              // counter rises with each addition: "s0" first, then "s1". Parameter and group names
              // stay without an index.
              const auto group = makeGroup ("", "Grp", true, false, false, false);
              c.addToParameterLayout (&c.section, layout, false, group);
              c.addToParameterLayout (&c.section, layout, false, group);
          },
          { "[Grp|Grp]", "  s0|S", "  b0|B", "  c0|C|x,y", "[Grp|Grp]", "  s1|S", "  b1|B", "  c1|C|x,y" },
          { { -1 }, { -1 } },
          2 },
        { "the index comes before the group prefix",
          [&] (auto& c, auto& layout)
          {
              // The index is read from the counter, not from the number of rows in the table:
              // starting at 4 gives "ps4" and leaves the counter at 5.
              c.section.instanceCounter = 4;
              c.addToParameterLayout (&c.section, layout, false, makeGroup ("p", "Grp", true, false, false, true));
          },
          { "[Grp|Grp]", "  ps4|S", "  pb4|B", "  pc4|C|x,y" },
          { { -1 } },
          5 },
        { "a destination slider in a group that takes no destinations gets -1",
          [&] (auto& c, auto& layout)
          { c.addToParameterLayout (&c.section, layout, true, makeGroup ("", "Grp", true, false, false, false)); },
          { "[Grp|Grp]", "  s|S", "  b|B", "  c|C|x,y" },
          { { -1 } },
          1 },
        { "a descriptor without parameters still yields its group",
          [&] (auto& c, auto& layout)
          {
              // Assigning an empty descriptor drops the three parameters the constructor added.
              // The addition still counts: the counter goes to 1 and the table gets one empty row.
              c.section = ProcessorDescriptor();
              c.addToParameterLayout (&c.section, layout, true, makeGroup ("", "Empty", true, true, false, false));
          },
          { "[Empty|Empty]" },
          { {} },
          1 },
        { "mapping matrix without destinations: no assignation group, modulator groups per instance",
          [&] (auto& c, auto&) { c.section = ProcessorDescriptor(); },
          { "[00|00]", "[01|01]", "[10|10]", "[11|11]" },
          {},
          0,
          2,
          2 },
    };

    for (const auto& edgeCase : cases)
    {
        SCOPED_TRACE (edgeCase.name);
        // A new configuration for each case, so tables, counters and destination numbers start
        // afresh.
        EdgeConfiguration configuration (edgeCase.step, edgeCase.numModulators, edgeCase.numInstances);
        LaidOut laidOut (configuration);

        EXPECT_EQ (laidOut.describe(), edgeCase.expectedTree);
        EXPECT_EQ (configuration.section.destinationTable, edgeCase.expectedTable);
        EXPECT_EQ (configuration.section.instanceCounter, edgeCase.expectedCounter);
        EXPECT_TRUE (tf::findDuplicateParameterIds (laidOut.processor.getParameterTree()).isEmpty());
    }
}

TEST (ConfigurationDescriptor, MappingMatrixChoicesAreSetEvenWithoutDestinations)
{
    EdgeConfiguration configuration ([] (auto&, auto&) {}, 3, 0);
    LaidOut laidOut (configuration);

    EXPECT_TRUE (laidOut.describe().empty());
    // The choices follow the number of modulators, three here, although there are no modulation
    // instances and no destinations.
    EXPECT_EQ (configuration.modulationsConfiguration->assignationDescriptor->comboBoxes[0].choices,
               juce::StringArray ("NONE", "MODULATOR0", "MODULATOR1", "MODULATOR2"));
    // Three sources times no destinations: the matrix descriptor is still there to be asked, just
    // without weights.
    EXPECT_EQ (configuration.modulationsConfiguration->modMatrixDescriptor->sliders.size(), 0u);
}

namespace
{
// Two instances of one modulator type with a parameter, one destination, one sample-and-hold switch per source.
struct ModeConfiguration : ConfigurationDescriptor
{
    explicit ModeConfiguration (int mode)
        : ConfigurationDescriptor ("Modes", makeModulationsForMode (mode), 1)
    {
        section.sliders = { makeSlider ("cut", "Cut") };
    }

    // Static because the constructor calls it to produce an argument for the base class, before
    // any member of this object exists.
    static std::unique_ptr<synth::ModulationsConfiguration> makeModulationsForMode (int mode)
    {
        auto lfo = std::make_unique<ProcessorDescriptor>();
        // The identifier leads the names of the modulator groups: "lfo00" and "lfo01" for two
        // modulators in one instance.
        lfo->identifier = "lfo";
        // Rate carries the destination flag too, but the weights expected below count Cut alone:
        // two sources times one destination.
        lfo->sliders = { makeSlider ("rate", "Rate") };

        juce::OwnedArray<ProcessorDescriptor> modulators;
        // OwnedArray takes over the raw pointer, so the unique_ptr has to let go of it here or the
        // descriptor would be deleted twice.
        modulators.add (lfo.release());

        std::unique_ptr<ProcessorDescriptor> assignation;
        // Of the two modes tested, the slot mode (2) brings this descriptor, while the weight
        // matrix mode (0) passes null.
        if (mode >= 2)
            assignation = std::make_unique<synth::AssignationDescriptor>();

        return std::make_unique<synth::ModulationsConfiguration> (
            modulators, std::vector<int>{ 2 }, mode, std::move (assignation), 1, synth::SampleAndHoldDescriptor());
    }

    using ConfigurationDescriptor::createParameterLayout;

    void createParameterLayout (ParameterLayout& layout) override
    {
        addToParameterLayout (&section, layout, true, makeGroup ("", "Filter", true, true, false, false));
    }

    ProcessorDescriptor section;
};

// A slot shows the host its depth and polarity only. The destination it points at is kept among
// the non-automatable values, which the end of the test below checks.
Lines slotGroup (int slot)
{
    const auto j = std::to_string (slot);
    return { "[assign" + j + "|assign" + j + "]", "  assignationDepth" + j + "|assign" + j + " - Modulation Depth",
             "  assignationPolarity" + j + "|assign" + j + " - Modulation Polarity" };
}
} // namespace

TEST (ConfigurationDescriptor, WeightMatrixAndSlotModesLayOutTheirGroups)
{
    const Lines product{ "[Filter|Filter]", "  cut|Cut" };
    // The two modulators share one descriptor, so an index keeps "rate0" and "rate1" apart while
    // both are named Rate.
    const Lines modulators{ "[lfo00|lfo00]", "  rate0|Rate", "[lfo01|lfo01]", "  rate1|Rate" };

    // Weight matrix: one group per modulation instance, never automatable, source-major weights.
    Lines weightMatrix = product;
    // Two sources and one destination give two weights, and one switch per source gives two more
    // entries. The first digit of each ID counts the sources.
    for (const auto* line :
         { "[Matrix0|Matrix0]", "  modWeight00|Modulation Weight0|not automatable",
           "  modWeight10|Modulation Weight1|not automatable", "  s&hToggle00|Sample&Hold0|not automatable",
           "  s&hToggle10|Sample&Hold1|not automatable" })
        weightMatrix.push_back (line);
    weightMatrix.insert (weightMatrix.end(), modulators.begin(), modulators.end());

    // Two slots per source: four slot groups.
    Lines slots = product;
    for (int slot = 0; slot < 4; ++slot)
    {
        const auto group = slotGroup (slot);
        slots.insert (slots.end(), group.begin(), group.end());
    }
    // Modulator groups come last in both modes, after the matrix or the slots.
    slots.insert (slots.end(), modulators.begin(), modulators.end());

    for (const auto& [mode, expected] : { std::pair{ 0, weightMatrix }, { 2, slots } })
    {
        SCOPED_TRACE (mode);
        ModeConfiguration configuration (mode);
        LaidOut laidOut (configuration);

        EXPECT_EQ (laidOut.describe(), expected);
        EXPECT_TRUE (tf::findDuplicateParameterIds (laidOut.processor.getParameterTree()).isEmpty());
    }

    // The slots' destination values are no host parameters: one shared property, at "none".
    ModeConfiguration configuration (2);
    LaidOut laidOut (configuration);
    const auto nonAudio = laidOut.processor.state.state.getChildWithName (sNonAudioParametersId);
    EXPECT_EQ (nonAudio.getNumProperties(), 1);
    EXPECT_EQ (nonAudio.getProperty ("assignationAssign"), juce::var (-1));
}

TEST (ConfigurationDescriptor, DuplicateParameterIdsAreFound)
{
    // Two additions without index and without prefix give the same IDs twice: the scan must see them.
    EdgeConfiguration configuration (
        [] (auto& c, auto& layout)
        {
            // Neither group takes destinations, so no assignation parameters are added and the
            // section's own three IDs are the only ones that can clash.
            c.addToParameterLayout (&c.section, layout, true, makeGroup ("", "A", true, false, false, false));
            c.addToParameterLayout (&c.section, layout, true, makeGroup ("", "B", true, false, false, false));
        });
    LaidOut laidOut (configuration);

    // Each repeated ID is reported once, in layout order. Without this test, a scan that finds
    // nothing at all would let the isEmpty checks of the other tests pass.
    EXPECT_EQ (tf::findDuplicateParameterIds (laidOut.processor.getParameterTree()), juce::StringArray ("s", "b", "c"));
}
