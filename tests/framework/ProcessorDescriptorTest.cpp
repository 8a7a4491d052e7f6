/*
 * Checks the descriptor that lists a processor's entries as plain data: its defaults, its copies,
 * the appending of text to IDs and the resizing of its lists to counts fixed at compile time. Most
 * tests start from makeDescriptor, whose numbered IDs show which entries were kept or changed.
 */
#include "afw_parameters/DescriptorCounts.h"
#include "afw_parameters/SliderDescriptorFactories.h"

#include <gtest/gtest.h>

using namespace afw::parameters;

namespace
{
struct FourSliders
{
    // Read by resizeDescriptorVectors through the type alone, so no object is made. The first
    // count is that of the sliders.
    static constexpr DescriptorCounts counts{ 4, 0, 0, 0, 0 };
};

struct OneOfEach
{
    static constexpr DescriptorCounts counts{ 1, 1, 1, 1, 1 };
};

ProcessorDescriptor makeDescriptor (int numSliders, int numBooleans)
{
    ProcessorDescriptor d;

    // Label and name are passed empty, and the factory then uses the ID for both.
    for (int i = 0; i < numSliders; ++i)
        d.sliders.push_back (createPercentageDescriptor ("s" + juce::String (i), "", "", 0.0f, false));

    for (int i = 0; i < numBooleans; ++i)
    {
        BooleanDescriptor b;
        b.id = "b" + juce::String (i);
        b.label = "B";
        d.booleans.push_back (b);
    }

    return d;
}
} // namespace

TEST (ProcessorDescriptor, DefaultGroupAttributes)
{
    const ProcessorDescriptor d;
    const auto& g = d.groupAttributes;
    EXPECT_TRUE (g.groupId.isEmpty() && g.groupName.isEmpty() && g.description.isEmpty());
    EXPECT_TRUE (g.automatable);
    EXPECT_FALSE (g.modulationDestinations);
    EXPECT_FALSE (g.prefixNames);
    EXPECT_FALSE (g.prefixIds);
    EXPECT_TRUE (d.identifier.isNull());
    EXPECT_EQ (d.instanceCounter, 0);
}

TEST (ProcessorDescriptor, CopiesAreIndependent)
{
    auto source = makeDescriptor (2, 1);
    source.destinationTable.push_back ({ 0, -1 });

    auto copy = source;
    // Changes an entry, the length of a list, a nested table and a plain number, so that sharing
    // at any of these levels would show in the source.
    copy.sliders[0].id = "changed";
    copy.sliders.pop_back();
    copy.destinationTable[0][0] = 7;
    copy.instanceCounter = 3;

    EXPECT_EQ (source.sliders.size(), size_t (2));
    EXPECT_EQ (source.sliders[0].id, "s0");
    EXPECT_EQ (source.destinationTable[0][0], 0);
    EXPECT_EQ (source.instanceCounter, 0);
    // The copied attributes still carry a working formatter, which turns the fraction 0.5 into
    // "50.0".
    EXPECT_EQ (copy.sliders[0].attributes.getStringFromValueFunction() (0.5f, 0), "50.0");
}

TEST (ProcessorDescriptor, AppendToIdsTouchesEveryListAndOnlyIds)
{
    auto d = makeDescriptor (1, 1);
    d.comboBoxes.emplace_back().id = "type";
    d.boolValues.push_back ({ "flag", "Flag", true });
    d.intValues.push_back ({ "count", "Count", 3 });

    d.appendToIds ("hpf");

    EXPECT_EQ (d.sliders[0].id, "s0hpf");
    EXPECT_EQ (d.booleans[0].id, "b0hpf");
    EXPECT_EQ (d.comboBoxes[0].id, "typehpf");
    EXPECT_EQ (d.boolValues[0].id, "flaghpf");
    EXPECT_EQ (d.intValues[0].id, "counthpf");
    // The label was taken from the ID when the slider was created, so it stays "s0" although the
    // ID is now "s0hpf".
    EXPECT_EQ (d.sliders[0].label, "s0");
    EXPECT_EQ (d.sliders[0].name, "s0");
    EXPECT_EQ (d.booleans[0].label, "B");
}

TEST (ProcessorDescriptor, ResizeKeepsLeadingEntriesAndFillsWithDefaults)
{
    auto shrunk = makeDescriptor (6, 2);
    resizeDescriptorVectors<FourSliders> (shrunk);
    // Six sliders are cut to four, which must be s0 to s3; the two booleans go because their count
    // is 0.
    ASSERT_EQ (shrunk.sliders.size(), size_t (4));
    EXPECT_TRUE (shrunk.booleans.empty());

    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (shrunk.sliders[i].id, "s" + juce::String (i));

    ProcessorDescriptor grown;
    resizeDescriptorVectors<OneOfEach> (grown);
    EXPECT_EQ (grown.sliders.size() + grown.booleans.size() + grown.comboBoxes.size() + grown.boolValues.size() +
                   grown.intValues.size(),
               size_t (5));
    // An entry added by resizing holds the slider descriptor's own default, here -1.
    EXPECT_EQ (grown.sliders[0].greyOutValue, -1.0f);
}
