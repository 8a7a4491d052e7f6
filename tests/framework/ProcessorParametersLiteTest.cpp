/*
 * Exercises a parameter mirror that answers reads from a cache of plain values. A value travels
 * from the state through a change notification into the cache, and forceUpdate fetches values that
 * were set before the mirror was listening. Ramps belong to each mirror: a change starts one at
 * the next read, whereas forceUpdate makes the next block begin at the target. The tests therefore
 * build a SectionState, attach one or two mirrors, prepare them where ramps matter, and often take
 * a short first read so that the next change ramps from a settled value.
 */
#include "afw_parameters/ProcessorParametersLite.h"
#include "MirrorTestSetup.h"
#include "afw_synth/MappingMatrixAssignationDescriptor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

using namespace mirror_test;
using Cached = afw::parameters::ProcessorParametersLite<Section>;

namespace
{
// Compares with exact equality, so a ramp that is off by one float step fails, and so does a NaN.
// An empty vector passes.
bool isConstant (const std::vector<float>& values, float expected)
{
    return std::all_of (values.begin(), values.end(), [expected] (float v) { return v == expected; });
}
} // namespace

TEST (ProcessorParametersLite, CachesHoldValuesFromTheFirstChangeOrRefresh)
{
    SectionState setup;
    setup.set ("cutoff", 250.0f);
    // The cutoff was set before this mirror existed, so no notification for it arrives and its
    // cache stays at zero until forceUpdate runs.
    Cached mirror (setup.section, setup.state, nullptr, {}, nullptr);

    EXPECT_EQ (mirror.getParameter (section::cutoff), 0.0f);
    EXPECT_FALSE (mirror.getParameter (section::boost));
    EXPECT_EQ (mirror.getParameter (section::mode), 0);

    // A change from another thread is in the cache once its notification has run.
    std::thread (
        [&setup]
        {
            setup.set ("gain", 0.75f);
            setup.set ("enabled", 1.0f);
            setup.set ("mode", 2.0f);
        })
        .join();
    EXPECT_NEAR (mirror.getParameter (section::gain), 0.75f, 1.0e-4f);
    // Closeness to 0.75 is not enough: the cache must hold the very float that the state reports.
    EXPECT_EQ (mirror.getParameter (section::gain), setup.value ("gain"));
    EXPECT_TRUE (mirror.getParameter (section::enabled));
    EXPECT_EQ (mirror.getParameter (section::mode), 2);
    EXPECT_EQ (mirror.getChoiceIndex (section::mode), 2);
    EXPECT_EQ (mirror.getChoiceName (section::mode), "Sync");
    EXPECT_EQ (mirror.getParameter (section::cutoff), 0.0f); // untouched until refreshed

    mirror.forceUpdate();
    EXPECT_NEAR (mirror.getParameter (section::cutoff), 250.0f, 0.01f);
    EXPECT_EQ (mirror.getParameter (section::cutoff), setup.value ("cutoff"));
    EXPECT_TRUE (mirror.getParameter (section::boost));
}

TEST (ProcessorParametersLite, RefreshEndsWhenAParameterHoldsNaN)
{
    // A NaN never equals itself: the refresh must still see that the parameter holds still.
    SectionState setup;
    Cached mirror (setup.section, setup.state, nullptr, {}, nullptr);
    setup.state.getParameter ("gain")->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    // Confirms that the NaN reached the state unaltered, since otherwise the refresh below would
    // not meet the case under test.
    ASSERT_TRUE (std::isnan (setup.value ("gain")));

    mirror.forceUpdate();
    EXPECT_TRUE (std::isnan (mirror.getParameter (section::gain)));
}

TEST (ProcessorParametersLite, RefreshMidRampMakesTheNextBlockConstant)
{
    SectionState setup;
    Cached mirror (setup.section, setup.state, nullptr, {}, nullptr);
    mirror.prepare ({ 48000.0, 512, 2 });
    // Reading 16 samples settles gain at its starting value of zero. The change below then ramps
    // from there.
    mirror.getModulated (section::gain, 16, 0);
    mirror.updateSmoothParameterBuffer (section::enabled);

    setup.set ("gain", 1.0f);
    setup.set ("enabled", 1.0f);
    // At 48 kHz a ramp takes 20 ms, which is 960 samples, so 480 samples leave gain and the switch
    // near 0.5.
    mirror.getModulated (section::gain, 480, 0);
    mirror.getSmoothParameterBuffer (section::enabled).fillBlock (480);

    // A loaded state replaces the values while both ramps are half-way.
    setup.set ("gain", 0.3f);
    // The change to gain has just raised this flag. Clearing it shows that forceUpdate raises it
    // again by itself.
    mirror.anyChangedFlag.store (false);
    mirror.forceUpdate();
    EXPECT_TRUE (mirror.anyChangedFlag.load());
    for (auto* flags : { &mirror.sliderChangedFlags, &mirror.booleanChangedFlags, &mirror.choiceChangedFlags })
        for (auto& flag : *flags)
            EXPECT_TRUE (flag.load());

    auto gain = mirror.getModulated (section::gain, 512, 0);
    EXPECT_TRUE (isConstant (channel0 (gain), setup.value ("gain")));
    // Checks the last sample of the second channel too, because channel0 looks at the first
    // channel only.
    EXPECT_EQ (gain.getSample (1, 511), setup.value ("gain"));
    EXPECT_TRUE (isConstant (channel0 (mirror.getSmoothParameterBuffer (section::enabled).fillBlock (512)), 1.0f));
    // Neither of these was read after prepare, so their first read would have ramped up from zero.
    // The refresh has to cancel that for parameters nobody has touched as well.
    EXPECT_FALSE (mirror.isSmoothing (section::cutoff));
    EXPECT_FALSE (mirror.isSmoothing (section::boost));
}

TEST (ProcessorParametersLite, RefreshBeforePrepareSkipsTheRampFromZero)
{
    // The processor refreshes at the end of its construction, before the host
    // prepares it.
    SectionState setup;
    setup.set ("cutoff", 5000.0f);
    Cached mirror (setup.section, setup.state, nullptr, {}, nullptr);
    mirror.forceUpdate();
    // Prepare must keep the refreshed values as the starting point. A 20 ms ramp at 44.1 kHz lasts
    // 882 samples, so a ramp from zero would fill the whole 256-sample block and show up as a
    // failed constancy check.
    mirror.prepare ({ 44100.0, 256, 1 });

    EXPECT_TRUE (isConstant (channel0 (mirror.getModulated (section::cutoff, 256, 0)), setup.value ("cutoff")));
    EXPECT_TRUE (isConstant (channel0 (mirror.getSmoothParameterBuffer (section::boost).fillBlock (256)), 1.0f));
}

TEST (ProcessorParametersLite, RefreshingOneMirrorLeavesAnotherRamping)
{
    SectionState setup;
    Cached processorMirror (setup.section, setup.state, nullptr, {}, nullptr);
    Cached unitMirror (setup.section, setup.state, nullptr, {}, nullptr);
    for (auto* m : { &processorMirror, &unitMirror })
    {
        m->prepare ({ 48000.0, 512, 1 });
        // Takes the first read out of the way at depth zero in both mirrors, so that they differ
        // later only by the refresh.
        m->getModulated (section::depth, 16, 0);
    }

    setup.set ("depth", 1.0f);
    processorMirror.forceUpdate();
    EXPECT_EQ (processorMirror.getParameter (section::depth), 1.0f);
    // The notification fills both caches at once. Only the smoothing state is private to a mirror,
    // and the reads below tell the two apart.
    EXPECT_EQ (unitMirror.getParameter (section::depth), 1.0f);

    EXPECT_TRUE (isConstant (channel0 (processorMirror.getModulated (section::depth, 512, 0)), 1.0f));
    const auto ramp = channel0 (unitMirror.getModulated (section::depth, 512, 0));
    // The first sample has already moved one step of the 960-step ramp from 0 to 1. After 512
    // samples the ramp is still under way, so isSmoothing holds.
    EXPECT_NEAR (ramp[0], 1.0f / 960.0f, 1.0e-6f);
    EXPECT_TRUE (unitMirror.isSmoothing (section::depth));
}

TEST (ProcessorParametersLite, ReadsAndListenersDoNotAllocate)
{
    SectionState setup;
    Cached mirror (setup.section, setup.state, nullptr, {}, nullptr);
    mirror.prepare ({ 48000.0, 512, 2 });
    mirror.forceUpdate();

    // Counting starts after construction, prepare and the first refresh, which may allocate. From
    // here on the changes, reads and repeated refresh must not.
    tf::AllocationCounter counter;
    setup.state.getParameter ("depth")->setValueNotifyingHost (0.9f);
    setup.state.getParameter ("enabled")->setValueNotifyingHost (1.0f);
    setup.state.getParameter ("mode")->setValueNotifyingHost (1.0f);
    mirror.getParameter (section::depth);
    mirror.getParameter (section::enabled);
    mirror.getChoiceIndex (section::mode);
    mirror.getModulated (section::depth, 512, 0);
    mirror.forceUpdate();
    mirror.getSmoothParameterBuffer (section::enabled).fillBlock (512);
    EXPECT_EQ (counter.getCount(), 0);
}

// The assignment parameters the layout appends per destination are found by
// destination index, by a descriptor that names no on/off enumeration.
TEST (ProcessorParametersLite, MirrorsTheAssignmentParametersOfEachDestination)
{
    using Assignation = afw::synth::MappingMatrixAssignationDescriptor;

    class ModulatedConfiguration : public afw::ConfigurationDescriptor
    {
    public:
        ModulatedConfiguration()
            : afw::ConfigurationDescriptor ("test", makeModulations(), 1)
        {
        }
        using afw::ConfigurationDescriptor::createParameterLayout;
        // Declaring this override hides the base class's overloads of the same name. The
        // using-declaration above keeps the one without arguments callable for the test.
        void createParameterLayout (ParameterLayout& layout) override
        {
            addToParameterLayout (&section, layout, true, section.groupAttributes);
        }

        // Static because it runs as an argument to the base constructor, before the members of
        // this class exist.
        static std::unique_ptr<afw::synth::ModulationsConfiguration> makeModulations()
        {
            juce::OwnedArray<afw::parameters::ProcessorDescriptor> modulators;
            modulators.add (new afw::parameters::ProcessorDescriptor());
            return std::make_unique<afw::synth::ModulationsConfiguration> (modulators, std::vector<int>{ 7 }, 1,
                                                                           std::make_unique<Assignation>(), 0,
                                                                           afw::synth::SampleAndHoldDescriptor());
        }

        Section section;
    } configuration;

    tf::StateProcessor processor (configuration.createParameterLayout());
    auto& state = processor.state;
    const auto& descriptor = *configuration.modulationsConfiguration->assignationDescriptor;

    // The "1" is appended to the descriptor's IDs, which is how this mirror finds
    // assignationAssign1.
    afw::parameters::ProcessorParametersLite<Assignation> depthAssignment (descriptor, state, nullptr, "1", nullptr);
    ASSERT_NE (depthAssignment.choiceParameters[Assignation::assignationAssign], nullptr);
    EXPECT_EQ (depthAssignment.choiceParameters[Assignation::assignationAssign]->paramID, "assignationAssign1");
    EXPECT_TRUE (depthAssignment.booleanParameters.empty());

    auto* assign = state.getParameter ("assignationAssign1");
    // setValueNotifyingHost expects a normalised value from 0 to 1, so choice index 3 has to be
    // converted first.
    assign->setValueNotifyingHost (assign->convertTo0to1 (3.0f));
    EXPECT_EQ (depthAssignment.getChoiceIndex (Assignation::assignationAssign), 3);
    EXPECT_EQ (depthAssignment.getChoiceName (Assignation::assignationAssign), "MODULATOR2");

    state.getParameter ("assignationMax1")->setValueNotifyingHost (0.5f);
    depthAssignment.forceUpdate();
    EXPECT_NEAR (depthAssignment.getParameter (Assignation::assignationMax), 0.5f, 1.0e-4f);
    // Changing the maximum and refreshing must leave the minimum of the same destination alone.
    EXPECT_EQ (depthAssignment.getParameter (Assignation::assignationMin), 0.0f);
}
