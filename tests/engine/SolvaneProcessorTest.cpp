#include "HexagonTestSupport.h"
#include "ShownSurface.h"
#include "support/AllocationCounter.h"
#include "support/TakeEdit.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
// An axis at its lowest value (0.1) publishes 0; at the default idle value (0.55) 0.5.
constexpr float channelAtIdle = 0.5f;
// The largest change of one attraction step, in channel units, plus the channel parameters' 0.0001 steps.
constexpr float maximumChannelStep = 0.05f / 0.9f + 0.0001f;

using HostType = juce::PluginHostType::HostType;

struct Hexagon
{
    explicit Hexagon (int blockSizeToUse = 480, HostType hostType = juce::PluginHostType::UnknownHost,
                      bool realtime = true)
        : processor (hostType)
        , blockSize (blockSizeToUse)
    {
        processor.setNonRealtime (!realtime);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void run (int blocks) { processor.processSilence (blocks, blockSize); }
    void runFor (double seconds) { run ((int)std::ceil (seconds * sampleRate / blockSize)); }

    float channel (int axis) const { return processor.getParameterValue ("Channel " + juce::String (axis)); }

    std::array<float, 6> channels() const
    {
        std::array<float, 6> values{};
        for (int axis = 0; axis < 6; ++axis)
            values[(size_t)axis] = channel (axis);
        return values;
    }

    // Full strength and a field over the whole hexagon: the magnet takes every axis within a few seconds.
    void strongMagnet()
    {
        processor.setParameter ("slvrange", 1.0f);
        processor.setParameter ("slvstrength", 1.0f);
    }

    // Axes return to their idle values at once.
    void quickRelease()
    {
        processor.setParameter ("slvhold", 0.0f);
        processor.setParameter ("slvrelease", 10.0f);
    }

    void setMouse (juce::Point<float> position, bool button = false)
    {
        processor.solvane.setMousePosition (position);
        processor.solvane.setMouseState (button);
    }

    tf::HexagonTestProcessor processor;
    int blockSize;
};

// With the field wide enough to reach every axis, a magnet held at corner k pulls axis k out to its end, the two
// neighbours (60 degrees off) to its projection 0.5 on them, and the three axes facing away down to their lowest
// value. Full strength settles them within seconds; no block moves an axis by more than one step.
TEST (SolvaneProcessor, MagnetAtACornerPullsItsAxisOutAndTheFarAxesIn)
{
    for (int corner = 0; corner < 6; ++corner)
    {
        SCOPED_TRACE (corner);
        Hexagon hexagon;
        hexagon.strongMagnet();
        hexagon.setMouse (tf::axisDirection (corner));
        hexagon.run (1);

        auto previous = hexagon.channels();
        for (int block = 0; block < 400; ++block)
        {
            hexagon.run (1);
            const auto current = hexagon.channels();
            for (size_t axis = 0; axis < 6; ++axis)
                ASSERT_LE (std::abs (current[axis] - previous[axis]), maximumChannelStep) << axis;
            previous = current;
        }

        for (int offset = 0; offset < 6; ++offset)
        {
            const auto axis = (corner + offset) % 6;
            const auto expected = offset == 0 ? 1.0f : (offset == 1 || offset == 5) ? (0.5f - 0.1f) / 0.9f : 0.0f;
            EXPECT_NEAR (hexagon.channel (axis), expected, 1.0e-4f) << "axis " << axis;
        }
    }
}

TEST (SolvaneProcessor, MagnetAtTheCentreAttractsToTheLowestValueOrRepelsToTheEnd)
{
    struct Case
    {
        bool attract;
        float range;
        float expected;
    };

    const Case cases[] = {
        { true, 0.3f, 0.0f },          // caught while below the range, drawn to the centre
        { false, 1.0f, 1.0f },         // pushed out to the ends
        { true, 0.0f, channelAtIdle }, // no field: every axis glides to its idle value
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.attract ? "attract " : "repel ") + juce::String (c.range));
        Hexagon hexagon;
        hexagon.processor.setParameter ("slvattract", c.attract ? 1.0f : 0.0f);
        hexagon.strongMagnet();
        hexagon.quickRelease();
        hexagon.processor.setParameter ("slvrange", c.range);
        hexagon.setMouse ({});
        hexagon.runFor (4.0);

        for (int axis = 0; axis < 6; ++axis)
            EXPECT_NEAR (hexagon.channel (axis), c.expected, 1.0e-4f) << axis;
    }
}

// Once the magnet lets go, an axis holds its value for the hold time, then approaches its idle value with the
// release time as time constant. Times in samples at 48 kHz; the axis moves once per block, so hold ends at the
// first block boundary at or past it.
TEST (SolvaneProcessor, AfterTheMagnetLetsGoAxesHoldThenReleaseToTheirIdleValues)
{
    struct Case
    {
        float holdMs, releaseMs;
        int blockSize;
        int holdSamples, releaseSamples;
    };

    const Case cases[] = {
        { 500.0f, 2000.0f, 480, 24000, 96000 }, // the defaults
        { 0.0f, 10.0f, 64, 0, 480 },
        { 250.0f, 500.0f, 700, 12000, 24000 }, // hold ends inside a block
        { 5000.0f, 5000.0f, 4096, 240000, 240000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.holdMs) + " ms hold, " + juce::String (c.releaseMs) + " ms release, blocks of " +
                      juce::String (c.blockSize));
        Hexagon hexagon (c.blockSize);
        hexagon.processor.setParameter ("slvhold", c.holdMs);
        hexagon.processor.setParameter ("slvrelease", c.releaseMs);
        hexagon.strongMagnet();
        hexagon.setMouse (tf::axisDirection (0));
        hexagon.runFor (3.0);

        const auto pulled = hexagon.channel (0);
        ASSERT_NEAR (pulled, 1.0f, 1.0e-4f);

        hexagon.setMouse ({ 2.0f, 2.0f }); // off the magnet surface: the magnet is off
        const auto firstReleaseBlock = juce::jmax (1, (c.holdSamples + c.blockSize - 1) / c.blockSize);

        for (int block = 1; block < firstReleaseBlock; ++block)
        {
            hexagon.run (1);
            ASSERT_EQ (hexagon.channel (0), pulled) << "held at block " << block;
        }

        auto released = 0;
        while (released < 3 * c.releaseSamples)
        {
            hexagon.run (1);
            released += c.blockSize;
            const auto expected =
                channelAtIdle + (pulled - channelAtIdle) * (float)std::exp (-(double)released / c.releaseSamples);
            ASSERT_NEAR (hexagon.channel (0), expected, 2.0e-4f) << released << " samples into the release";
        }

        hexagon.runFor (10.0 * c.releaseSamples / sampleRate);
        EXPECT_NEAR (hexagon.channel (0), channelAtIdle, 1.0e-4f);
    }
}

// The three magnet switches against the button, and the magnet surface's edges (inclusive) while following the
// mouse. The snapshot carries the block's position with its own on/off decision.
TEST (SolvaneProcessor, MagnetOnFollowsTheSwitchesTheButtonAndTheSurface)
{
    constexpr float edge = 1.4285715f;

    struct Case
    {
        bool constant, clickOn, clickOff, button;
        juce::Point<float> mouse;
        bool expectedOn;
    };

    const Case cases[] = {
        { true, false, false, false, { 0.0f, 0.0f }, true },   { true, false, false, false, { edge, -edge }, true },
        { true, false, false, false, { -edge, edge }, true },  { true, false, false, false, { 1.43f, 0.0f }, false },
        { true, false, false, true, { 0.0f, -1.5f }, false },  { false, true, false, true, { 0.5f, 0.5f }, true },
        { false, true, false, false, { 0.5f, 0.5f }, false },  { false, false, true, false, { 0.5f, 0.5f }, true },
        { false, false, true, true, { 0.5f, 0.5f }, false },   { false, false, false, true, { 0.0f, 0.0f }, false },
        { false, false, false, false, { 0.0f, 0.0f }, false },
    };

    Hexagon hexagon;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int)c.constant) + juce::String ((int)c.clickOn) + juce::String ((int)c.clickOff) +
                      " button " + juce::String ((int)c.button) + " at " + c.mouse.toString());
        hexagon.processor.setParameter ("slvconstantMagnet", c.constant ? 1.0f : 0.0f);
        hexagon.processor.setParameter ("slvclickOnMagnet", c.clickOn ? 1.0f : 0.0f);
        hexagon.processor.setParameter ("slvclickOffMagnet", c.clickOff ? 1.0f : 0.0f);
        hexagon.setMouse (c.mouse, c.button);
        hexagon.run (1);

        const auto magnet = hexagon.processor.solvane.getMagnetPosition();
        EXPECT_EQ (magnet.position, c.mouse);
        EXPECT_EQ (magnet.on, c.expectedOn);
    }
}

// While the select tool is active the host's own channel values stand: nothing from the blocks or the timer.
// Once it ends, the next block publishes the axes' values again.
TEST (SolvaneProcessor, SelectModeFreezesTheAxesAndStopsPublication)
{
    Hexagon hexagon;
    hexagon.quickRelease();
    hexagon.setMouse ({ 5.0f, 5.0f });
    hexagon.runFor (1.0);
    ASSERT_NEAR (hexagon.channel (1), channelAtIdle, 1.0e-4f);

    hexagon.processor.solvane.selectMode = true;
    hexagon.processor.setParameter ("Channel 1", 0.3f);
    hexagon.setMouse (tf::axisDirection (1));
    hexagon.runFor (1.0);
    hexagon.processor.solvane.hiResTimerCallback();
    EXPECT_FLOAT_EQ (hexagon.channel (1), 0.3f);

    hexagon.processor.solvane.selectMode = false;
    hexagon.run (1);
    EXPECT_NEAR (hexagon.channel (1), channelAtIdle, 0.06f);
    EXPECT_NE (hexagon.channel (1), 0.3f);
}

// Which thread sends the channel values, and how: every begin is closed by an end before the next one opens.
TEST (SolvaneProcessor, ChannelValuesReachTheHostByTheHostsPath)
{
    enum class Path
    {
        plain,
        gestures,
        timer
    };

    struct Case
    {
        HostType host;
        bool realtime;
        Path path;
    };

    const Case cases[] = {
        { juce::PluginHostType::UnknownHost, true, Path::plain },
        { juce::PluginHostType::Reaper, true, Path::plain },
        { juce::PluginHostType::BitwigStudio, false, Path::plain },
        { juce::PluginHostType::AppleLogic, false, Path::plain }, // offline rendering
        { juce::PluginHostType::AppleLogic, true, Path::timer },
        { juce::PluginHostType::AbletonLive6, true, Path::gestures },
        { juce::PluginHostType::AbletonLive7, true, Path::gestures },
        { juce::PluginHostType::AbletonLive8, true, Path::gestures },
        { juce::PluginHostType::AbletonLive9, true, Path::gestures },
        { juce::PluginHostType::AbletonLive10, true, Path::gestures },
        { juce::PluginHostType::AbletonLive11, false, Path::gestures },
        { juce::PluginHostType::AbletonLiveGeneric, true, Path::gestures },
        { juce::PluginHostType::AppleMainStage, true, Path::plain },
    };

    constexpr int blocks = 3;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int)c.host) + (c.realtime ? " real time" : " offline"));
        Hexagon hexagon (480, c.host, c.realtime);
        auto& engine = hexagon.processor.solvane;

        auto& timer = static_cast<juce::HighResolutionTimer&> (engine);
        EXPECT_EQ (timer.isTimerRunning(), c.path == Path::timer);
        timer.stopTimer(); // the test plays the timer's part itself

        std::array<int, 6> indices{};
        for (size_t axis = 0; axis < 6; ++axis)
            indices[axis] = engine.channelParameters[axis]->getParameterIndex();

        tf::HostEventLog log;
        hexagon.processor.addListener (&log);
        hexagon.setMouse (tf::axisDirection (2));
        hexagon.run (blocks);

        auto events = log.take();
        if (c.path == Path::timer)
        {
            EXPECT_TRUE (events.empty());
            for (size_t axis = 0; axis < 6; ++axis)
            {
                // No axis has reached its lowest value yet: stored as 0, not below.
                EXPECT_EQ (engine.channelValues[axis].load(), 0.0f);
                engine.channelValues[axis] = 0.1f * (float)(axis + 1);
            }
            engine.hiResTimerCallback();
            events = log.take();
        }

        const auto perAxis = c.path == Path::gestures ? 3 : c.path == Path::timer ? 3 : 1;
        const auto rounds = c.path == Path::timer ? 1 : blocks;
        ASSERT_EQ ((int)events.size(), rounds * 6 * perAxis);

        auto event = events.begin();
        for (int round = 0; round < rounds; ++round)
            for (size_t axis = 0; axis < 6; ++axis)
            {
                if (perAxis == 3)
                {
                    EXPECT_EQ (event->kind, tf::HostEventLog::Kind::begin);
                    EXPECT_EQ ((event++)->parameterIndex, indices[axis]);
                }

                EXPECT_EQ (event->kind, tf::HostEventLog::Kind::change);
                EXPECT_EQ (event->parameterIndex, indices[axis]);
                EXPECT_GE (event->value, 0.0f);
                EXPECT_LE (event->value, 1.0f);
                if (c.path == Path::timer)
                {
                    EXPECT_FLOAT_EQ (event->value, 0.1f * (float)(axis + 1));
                }
                ++event;

                if (perAxis == 3)
                {
                    EXPECT_EQ (event->kind, tf::HostEventLog::Kind::end);
                    EXPECT_EQ ((event++)->parameterIndex, indices[axis]);
                }
            }

        hexagon.processor.removeListener (&log);
    }
}

TEST (SolvaneProcessor, LogicRunsThePublicationTimerOnlyWhileRenderingInRealTime)
{
    Hexagon hexagon (480, juce::PluginHostType::AppleLogic);
    auto& engine = hexagon.processor.solvane;
    auto& timer = static_cast<juce::HighResolutionTimer&> (engine);

    EXPECT_TRUE (timer.isTimerRunning());
    EXPECT_EQ (timer.getTimerInterval(), SolvaneProcessor::publicationIntervalMs);
    engine.setup (false);
    EXPECT_FALSE (timer.isTimerRunning());

    // Offline, the blocks publish themselves.
    hexagon.quickRelease();
    hexagon.setMouse ({ 5.0f, 5.0f });
    hexagon.runFor (1.0);
    EXPECT_NEAR (hexagon.channel (0), channelAtIdle, 1.0e-4f);

    engine.setup (true);
    EXPECT_TRUE (timer.isTimerRunning());
}

TEST (SolvaneProcessor, ProcessingAllocatesNothingOnAnyPublicationPath)
{
    for (auto host :
         { juce::PluginHostType::UnknownHost, juce::PluginHostType::AbletonLive11, juce::PluginHostType::AppleLogic })
    {
        SCOPED_TRACE ((int)host);
        Hexagon hexagon (512, host);
        static_cast<juce::HighResolutionTimer&> (hexagon.processor.solvane).stopTimer();
        hexagon.strongMagnet();
        hexagon.processor.assign (6, 3);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        hexagon.processor.processBlock (buffer, midi);

        for (int block = 0; block < 50; ++block)
        {
            hexagon.setMouse (tf::axisDirection (block % 6) * 0.8f, block % 2 == 0);
            for (int i = 0; i < 512; ++i)
                buffer.setSample (0, i, std::sin ((float)i * 0.1f));

            const tf::AllocationCounter counter;
            hexagon.processor.processBlock (buffer, midi);
            hexagon.processor.solvane.hiResTimerCallback();
            ASSERT_EQ (counter.getCount(), 0) << "block " << block;
        }
    }
}

TEST (SolvaneProcessor, RegisteredViewsAreKeptAndShownWhatTheEngineHoldsAtOnce)
{
    Hexagon hexagon;
    auto& engine = hexagon.processor.solvane;

    engine.setDrawingSurface (nullptr);
    engine.setTimelineSurface (nullptr);
    EXPECT_EQ (engine.drawingSurface, nullptr);
    EXPECT_EQ (engine.timeline, nullptr);

    auto surface = std::make_shared<tf::ShownSurface>();
    surface->setSize (100, 100);
    engine.setDrawingSurface (surface);
    EXPECT_EQ (engine.drawingSurface, surface);
    EXPECT_FALSE (surface->shown) << "no drawn path yet";

    engine.trimStart = 0.25f;
    engine.trimEnd = 0.75f;
    auto timeline = std::make_shared<Timeline>();
    timeline->setSize (100, 40);
    engine.setTimelineSurface (timeline);
    EXPECT_EQ (engine.timeline, timeline);
    EXPECT_EQ (timeline->getNumPoints(), 2) << "the engine's curve, before any tick";
    EXPECT_EQ (timeline->startPoint.load(), 0.25f);
    EXPECT_EQ (timeline->endPoint.load(), 0.75f);
    EXPECT_FALSE (timeline->isPlaying);

    // The engine's reference keeps a view alive after its editor let go; a null registration keeps it.
    std::weak_ptr<DrawingSurface> watched = surface;
    surface.reset();
    engine.setDrawingSurface (nullptr);
    EXPECT_FALSE (watched.expired());
    engine.setDrawingSurface (std::make_shared<DrawingSurface>());
    EXPECT_TRUE (watched.expired());
}

TEST (SolvaneProcessor, ViewsShowALoadedPathOnceLaidOutAndHandEachEditOverOnce)
{
    tf::ShownSurface surface;
    DrawingSurface::InternalPath path;
    path.points = { { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false }, { 0.5f, 0.5f, 0.4f, 0.1f, 0.0f, true } };
    path.rebuild();

    surface.loadPath (path, tf::newestStamp<DrawingSurface::InternalPath>());
    EXPECT_FALSE (surface.shown) << "no size yet";
    surface.setSize (100, 100);
    ASSERT_TRUE (surface.shown);
    EXPECT_EQ (surface.shown->points.size(), 2u);
    EXPECT_TRUE (surface.shown->points[1].mouseClicked);
    EXPECT_EQ (tf::takeEdit (surface.getHandOff()), nullptr) << "a loaded path is not sent back";

    surface.edit (std::make_unique<DrawingSurface::InternalPath> (path));
    const auto taken = tf::takeEdit (surface.getHandOff());
    ASSERT_NE (taken, nullptr);
    EXPECT_EQ (taken->points.size(), 2u);
    EXPECT_EQ (tf::takeEdit (surface.getHandOff()), nullptr);

    // The timeline shows a loaded curve at its first layout and sends it back with its areas computed.
    Timeline timeline;
    timeline.loadPath ({ { 0.0f, 0.5f, 0.0f }, { 1.0f, 0.5f, 0.0f } }, tf::newestStamp<Timeline::Curve>());
    EXPECT_EQ (timeline.getNumPoints(), 0);
    timeline.setSize (100, 40);
    EXPECT_EQ (timeline.getNumPoints(), 2);
    const auto takenCurve = tf::takeEdit (timeline.getHandOff());
    ASSERT_NE (takenCurve, nullptr);
    EXPECT_EQ (takenCurve->back().distanceFromStart, 0.5f);
    EXPECT_EQ (tf::takeEdit (timeline.getHandOff()), nullptr);
}
} // namespace
