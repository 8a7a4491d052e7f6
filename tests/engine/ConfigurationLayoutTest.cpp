/*
 * Compares what the configuration publishes to a host with fixed tables: groups, IDs, names,
 * ranges, defaults, captions, modulation destinations and stored values. A test that needs the
 * published state builds its own ConfigurationHost, so nothing carries over between tests. Product
 * parameters are walked group by group while a running row index moves through the flat table,
 * which makes their order part of the check. expectMatches compares one parameter with one row and
 * serves both the product and the assignment groups.
 */
#include "ConfigurationHost.h"
#include "PublishedParameterTable.h"

#include "afw_synth/MappingMatrixAssignationDescriptor.h"
#include "hexagon/IdleValueSlider.h"

#include <gtest/gtest.h>

namespace
{
using tf::golden::Kind;
using tf::golden::PublishedParameter;

// The parameter tree holds the groups in this order: product groups at 0 to 9, destinations at 10
// to 34, modulators at 35 to 41. The tests find a group by adding these counts, so a new section
// shifts the groups behind it.
constexpr int numProductGroups = 10;
constexpr int numDestinations = 25;
constexpr int numModulators = 7;

// A failing ASSERT leaves just this function, not the test, so the caller goes on to the next
// parameter.
void expectMatches (const juce::AudioProcessorParameter& parameter, const PublishedParameter& expected)
{
    // The group hands out the base type, which has no ID or version hint, hence the cast.
    const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&parameter);
    ASSERT_NE (withId, nullptr);
    SCOPED_TRACE (expected.id);

    EXPECT_EQ (withId->getParameterID(), juce::String (expected.id));
    // JUCE uses the version hint when it orders Audio Unit parameters, so changing it can reorder
    // them for a host.
    EXPECT_EQ (withId->getVersionHint(), 1);
    // 1024 is the length limit asked for, far longer than a caption, so that a shortened text
    // cannot hide a difference.
    EXPECT_EQ (parameter.getName (1024), juce::String (expected.name));
    EXPECT_EQ (parameter.getLabel(), juce::String (expected.unit));
    EXPECT_TRUE (parameter.isAutomatable());
    EXPECT_EQ (parameter.getText (parameter.getDefaultValue(), 1024), juce::String (expected.defaultText));
    // Both are normalised. A freshly built state must sit exactly on its default.
    EXPECT_EQ (parameter.getValue(), parameter.getDefaultValue());

    switch (expected.kind)
    {
        case Kind::floating:
        {
            const auto* floating = dynamic_cast<const juce::AudioParameterFloat*> (&parameter);
            ASSERT_NE (floating, nullptr);
            const auto& range = floating->range;
            // The tolerance grows with the width of the range, as float rounding does: a range of
            // 0 to 1 allows 0.00001, one of 20 to 22000 about 0.22.
            const auto tolerance = 1.0e-5f * (expected.end - expected.start);
            EXPECT_EQ (range.start, expected.start);
            EXPECT_EQ (range.end, expected.end);
            EXPECT_FLOAT_EQ (range.interval, expected.interval);
            EXPECT_FLOAT_EQ (range.skew, expected.skew);
            // A range with conversion functions of its own leaves the skew at 1, so the value
            // halfway along is what reveals its curve.
            EXPECT_NEAR (range.convertFrom0to1 (0.5f), expected.middle, tolerance);
            EXPECT_NEAR (floating->convertFrom0to1 (parameter.getDefaultValue()), expected.defaultValue, tolerance);
            break;
        }
        case Kind::onOff:
            ASSERT_NE (dynamic_cast<const juce::AudioParameterBool*> (&parameter), nullptr);
            EXPECT_EQ (parameter.getDefaultValue(), expected.defaultValue);
            break;
        case Kind::choice:
        {
            const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter);
            ASSERT_NE (choice, nullptr);
            EXPECT_EQ (choice->choices.joinIntoString ("|"), juce::String (expected.choices));
            // For a choice the table's default is an index. Reading the current index is enough,
            // because the current value was compared with the default above.
            EXPECT_EQ (choice->getIndex(), (int)expected.defaultValue);
            break;
        }
    }
}
} // namespace

TEST (TorvelConfigurationLayout, ProductGroupsPublishTheGoldenTable)
{
    tf::ConfigurationHost host;
    // The argument false lists direct children without descending. The size is a lower bound here
    // because the assignment and modulator groups follow; their exact number is checked in a later
    // test.
    const auto groups = host.processor.getParameterTree().getSubgroups (false);
    ASSERT_GE (groups.size(), numProductGroups);

    size_t row = 0;
    // Indexed by Kind, so its enumerators have to stay within 0 to 2.
    int counts[3]{};
    for (int g = 0; g < numProductGroups; ++g)
    {
        const auto* group = groups[g];
        // ID, name and separator are the same text, so renaming a group also changes its ID.
        EXPECT_EQ (group->getID(), group->getName());
        EXPECT_EQ (group->getSeparator(), group->getName());
        // With no nested groups, the non-recursive parameter list below misses nothing.
        EXPECT_TRUE (group->getSubgroups (false).isEmpty());

        for (const auto* parameter : group->getParameters (false))
        {
            // Guards the table access: a parameter too many ends the test here and is named. One
            // too few is caught by the row count after the loop.
            ASSERT_LT (row, std::size (tf::golden::productParameters)) << "surplus " << tf::idOf (parameter);
            const auto& expected = tf::golden::productParameters[row++];
            EXPECT_EQ (group->getName(), juce::String (expected.group)) << expected.id;
            expectMatches (*parameter, expected);
            ++counts[(int)expected.kind];
        }
    }

    EXPECT_EQ (row, std::size (tf::golden::productParameters));
    // 53 + 25 + 4 gives the 82 product parameters that the assignment test counts from.
    EXPECT_EQ (counts[(int)Kind::floating], 53);
    EXPECT_EQ (counts[(int)Kind::onOff], 25);
    EXPECT_EQ (counts[(int)Kind::choice], 4);
}

// The captions the controls and the modulation layer show come from the descriptors, not the host parameters.
TEST (TorvelConfigurationLayout, DescriptorLabelsFollowTheGoldenTable)
{
    tf::ConfigurationHost host;
    const auto& descriptors = host.configuration->descriptors;
    ASSERT_GE (descriptors.size(), (size_t)numProductGroups);

    juce::StringArray labels;
    // Captions are collected as sliders, then switches, then choices within a section. The table
    // has to list its rows in that same order, since they are compared by index.
    for (size_t d = 0; d < numProductGroups; ++d)
    {
        for (const auto& slider : descriptors[d]->sliders)
            labels.add (slider.label);
        for (const auto& onOff : descriptors[d]->booleans)
            labels.add (onOff.label);
        for (const auto& choice : descriptors[d]->comboBoxes)
            labels.add (choice.label);
    }

    ASSERT_EQ (labels.size(), (int)std::size (tf::golden::productParameters));
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_EQ (labels[i], juce::String (tf::golden::productParameters[i].label))
            << tf::golden::productParameters[i].id;
}

TEST (TorvelConfigurationLayout, AssignmentGroupsThenEmptyModulatorGroupsFollow)
{
    tf::ConfigurationHost host;
    const auto groups = host.processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), numProductGroups + numDestinations + numModulators);
    // 82 product parameters and three for each of the 25 destinations, 157 in total.
    EXPECT_EQ (host.processor.getParameters().size(), 82 + 3 * numDestinations);

    // NONE takes index 0, so modulator n is chosen by index n + 1.
    const juce::String sources = "NONE|MODULATOR0|MODULATOR1|MODULATOR2|MODULATOR3|MODULATOR4|MODULATOR5|MODULATOR6";

    for (int d = 0; d < numDestinations; ++d)
    {
        const auto* group = groups[numProductGroups + d];
        const auto groupName = "Mod - " + juce::String (tf::golden::destinationLabels[d]);
        const auto index = juce::String (d);
        SCOPED_TRACE (groupName);
        EXPECT_EQ (group->getName(), groupName);
        EXPECT_EQ (group->getID(), groupName);

        // clang-format off
        const PublishedParameter expected[] = {
            { "", "assignationMin",    " - Min",       "", Kind::floating, "%", 0, 1, 0.0001f, 1, 0.5f, 0, "0.0",  "" },
            { "", "assignationMax",    " - Max",       "", Kind::floating, "%", 0, 1, 0.0001f, 1, 0.5f, 1, "100",  "" },
            { "", "assignationAssign", " - Modulator", "", Kind::choice,   "",  0, 0, 0,       0, 0,    0, "NONE", "" },
        };
        // clang-format on

        const auto parameters = group->getParameters (false);
        ASSERT_EQ (parameters.size(), 3);
        for (int p = 0; p < 3; ++p)
        {
            // The row holds plain character pointers, so these three strings have to stay alive
            // until expectMatches returns. Passing the pointer of a temporary string would leave
            // the row dangling.
            const auto id = expected[p].id + index;
            const auto name = groupName + expected[p].name;
            const auto choices = expected[p].kind == Kind::choice ? sources : juce::String();
            // A copy, because the table is constant and its ID, name and choices still lack the
            // parts that depend on the destination. For destination 3 the first ID becomes
            // assignationMin3.
            auto row = expected[p];
            row.id = id.toRawUTF8();
            row.name = name.toRawUTF8();
            row.choices = choices.toRawUTF8();
            expectMatches (*parameters[p], row);
        }
    }

    // The modulator groups are named 00 to 06 and are published although they hold no parameters,
    // also not in nested groups.
    for (int m = 0; m < numModulators; ++m)
    {
        const auto* group = groups[numProductGroups + numDestinations + m];
        EXPECT_EQ (group->getName(), "0" + juce::String (m));
        EXPECT_TRUE (group->getParameters (true).isEmpty()) << group->getName();
    }
}

TEST (TorvelConfigurationLayout, PublishedIdsCarryTheirGroupPrefix)
{
    tf::ConfigurationHost host;
    const auto groups = host.processor.getParameterTree().getSubgroups (false);
    const auto& descriptors = host.configuration->descriptors;

    struct Case
    {
        const char* group;
        const char* prefix;
    };
    // A published ID is the group's prefix followed directly by the descriptor's own ID, as in
    // distortion + distodrive = distortiondistodrive. Groups with an empty prefix publish the ID
    // unchanged. The rows follow the group order, which the name check in the loop confirms.
    const Case cases[] = {
        { "Torvel", "" },     { "Solvane", "slv" },       { "Timeline", "timeline" },     { "Follower", "follower" },
        { "General", "" },    { "Bitcrush", "bitcrush" }, { "Distortion", "distortion" }, { "Peaks", "peaks" },
        { "HPF", "low-cut" }, { "LPF", "hi-cut" }
    };

    for (int g = 0; g < numProductGroups; ++g)
    {
        const auto& c = cases[g];
        ASSERT_EQ (groups[g]->getName(), juce::String (c.group));

        juce::StringArray expected;
        for (const auto& slider : descriptors[(size_t)g]->sliders)
            expected.add (c.prefix + slider.id);
        for (const auto& onOff : descriptors[(size_t)g]->booleans)
            expected.add (c.prefix + onOff.id);
        for (const auto& choice : descriptors[(size_t)g]->comboBoxes)
            expected.add (c.prefix + choice.id);

        juce::StringArray published;
        for (const auto* parameter : groups[g]->getParameters (false))
            published.add (tf::idOf (parameter));

        // Comparing the whole arrays checks order and number as well as the IDs.
        EXPECT_EQ (published, expected) << c.group;
    }

    const char* present[] = { "distortiondistodrive", "inputGain",        "bypass",      "followerAttack", "Channel 3",
                              "bitcrushBit Depth",    "low-cutCutoffhpf", "hi-cutCutoff" };
    for (const auto* id : present)
        EXPECT_NE (host.parameter (id), nullptr) << id;

    // Near misses of real IDs: a prefix left out, a prefix added to a group that has none, and the
    // cutoff IDs of the two ladders exchanged. The low cut's ends in hpf, the high cut's does not.
    const char* absent[] = { "distodrive", "generalinputGain", "torvelChannel 3",
                             "Attack",     "hi-cutCutoffhpf",  "low-cutCutoff" };
    for (const auto* id : absent)
        EXPECT_EQ (host.parameter (id), nullptr) << id;
}

TEST (TorvelConfigurationLayout, DestinationsAreNumberedInLayoutOrder)
{
    tf::ConfigurationHost host;
    const auto& config = *host.configuration;

    // Builds an expected table row. row (6, 9) gives 6 to 14, while a negative first value gives
    // that many entries of -1, for sections whose sliders have no destination number.
    auto row = [] (int first, int count)
    {
        std::vector<int> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back (first < 0 ? -1 : first + i);
        return entries;
    };

    struct Case
    {
        const char* what;
        // A reference into the configuration, so host has to outlive the table.
        const afw::parameters::ProcessorDescriptor& descriptor;
        std::vector<int> expected;
    };
    // The numbered rows join without gaps: 0 to 5, 6 to 14, 15 to 20, 21 to 22 and 23 to 24, which
    // makes 25 destinations. Inserting a slider in one section renumbers those after it.
    const Case cases[] = {
        { "torvel", config.torvel, row (-1, 6) },        { "solvane", config.solvane, row (-1, 10) },
        { "timeline", config.timeline, row (-1, 6) },    { "sidechain", config.sidechain, row (-1, 4) },
        { "general", config.general, row (-1, 2) },      { "bitcrusher", config.bitcrusher, row (0, 6) },
        { "distortion", config.distortion, row (6, 9) }, { "peaks", config.peaks, row (15, 6) },
        { "low cut", config.lowCut, row (21, 2) },       { "high cut", config.hiCut, row (23, 2) },
    };

    for (const auto& c : cases)
    {
        // Has to stop the test on failure, as front() on an empty table is undefined.
        ASSERT_EQ (c.descriptor.destinationTable.size(), 1u) << c.what;
        EXPECT_EQ (c.descriptor.destinationTable.front(), c.expected) << c.what;
    }

    const auto& modulations = *config.modulationsConfiguration;
    EXPECT_EQ (modulations.numDestinations, numDestinations);
    EXPECT_EQ (modulations.numModulators, numModulators);
    EXPECT_EQ (modulations.modulatorCounts, std::vector<int>{ numModulators });
    EXPECT_EQ (modulations.assignationMode, 1);
    EXPECT_EQ (modulations.sampleAndHoldPerModulator, 0);
    EXPECT_FALSE (modulations.multiChannel);
    EXPECT_NE (
        dynamic_cast<const afw::synth::MappingMatrixAssignationDescriptor*> (modulations.assignationDescriptor.get()),
        nullptr);

    // The modulation layer keeps each destination's own range and texts: the peak frequency's logarithmic
    // mapping, the ladder cutoff's text as changed for the ladder unit.
    EXPECT_NEAR (modulations.destinationRanges[18].convertFrom0to1 (0.5f), 663.325f, 0.01f);
    // Both indices depend on the numbering above: 18 is the fourth peaks entry (15 + 3), 21 the
    // first of the low cut.
    EXPECT_EQ (modulations.getParameterAttribute (21).getStringFromValueFunction() (0.5f, 100), "632 hz");
    EXPECT_EQ (config.destinationLabels.joinIntoString ("|"),
               juce::StringArray (tf::golden::destinationLabels, numDestinations).joinIntoString ("|"));
}

TEST (TorvelConfigurationLayout, StoredValuesStartAtTheirDefaultsAndKeepStoredOnes)
{
    tf::ConfigurationHost host;
    auto values = host.state.state.getChildWithName ("NonAudioParameters");
    ASSERT_TRUE (values.isValid());
    ASSERT_EQ (values.getNumProperties(), (int)std::size (tf::golden::nonAutomatableValues));

    for (int i = 0; i < values.getNumProperties(); ++i)
    {
        const auto& expected = tf::golden::nonAutomatableValues[i];
        EXPECT_EQ (values.getPropertyName (i).toString(), expected.property);
        EXPECT_EQ ((bool)values[expected.property], expected.defaultValue) << expected.property;
        // The cast to bool above would also accept a number or a text, so the stored type is
        // checked separately.
        EXPECT_TRUE (values[expected.property].isBool()) << expected.property;
    }

    // A loaded tree keeps what it holds and gets only what it lacks.
    auto loaded = host.state.copyState();
    // A ValueTree is a handle to shared data. Edits made through loadedValues therefore change
    // loaded, and what addNonAudioParameters adds to loaded is visible here.
    auto loadedValues = loaded.getChildWithName ("NonAudioParameters");
    loadedValues.setProperty ("timelinedrawToolAdd", false, nullptr);
    loadedValues.setProperty ("audioPanel", true, nullptr);
    // Stands for a saved state that lacks this property. It has to come back as true below, while
    // the two values set above must survive.
    loadedValues.removeProperty ("visualisations", nullptr);
    host.configuration->addNonAudioParameters (loaded);

    EXPECT_FALSE ((bool)loadedValues["timelinedrawToolAdd"]);
    EXPECT_TRUE ((bool)loadedValues["audioPanel"]);
    EXPECT_TRUE ((bool)loadedValues["visualisations"]);
    // Restoring the missing property must not add others.
    EXPECT_EQ (loadedValues.getNumProperties(), (int)std::size (tf::golden::nonAutomatableValues));
}

// The controls kit builds the six idle values as the hexagon view's own slider, everything else as a plain one.
TEST (TorvelConfigurationLayout, IdleValueControlsComeFromTheHexagonView)
{
    const TorvelConfiguration::Solvane solvaneSection;

    for (size_t slot = 0; slot < solvaneSection.sliders.size(); ++slot)
    {
        const std::unique_ptr<juce::Slider> slider (solvaneSection.sliders[slot].createSlider());
        // The idle values take the first slots up to idleValue5, so one comparison separates the
        // two kinds. The check works both ways: a hexagon slider in a later slot fails too.
        const bool isIdleValue = slot <= solvane::idleValue5;
        EXPECT_EQ (dynamic_cast<IdleValueSlider*> (slider.get()) != nullptr, isIdleValue) << slot;
    }
}
