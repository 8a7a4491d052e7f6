#include "HexagonTestProcessor.h"
#include "ShownSurface.h"
#include "afw_parameters/SyncDivisions.h"
#include "support/AllocationCounter.h"
#include "support/TakeEdit.h"
#include "support/ThreadCpuMilliseconds.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
constexpr int blockSize = 480;

// A hexagon engine in a processor at a given rate, driven one block at a time as a host would.
struct PathHexagon
{
    explicit PathHexagon (double rate)
        : sampleRate (rate)
    {
        processor.prepareToPlay (sampleRate, blockSize);
        buffer.clear();
        // "draw" off is draw mode: the recording plays only with it on.
        processor.setParameter ("timelinedraw", 1.0f);
        block();
    }

    void block()
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
    }

    void run (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
            block();
    }

    juce::Point<float> magnet() const { return processor.solvane.getMagnetPosition().position; }

    // A scripted gesture: one cursor position per block, the button pressed on a stretch in the middle.
    static juce::Point<float> gesture (int k)
    {
        return { 0.6f * std::sin ((float)k * 0.21f), 0.5f * std::cos ((float)k * 0.13f) };
    }

    void recordGesture (int blocks)
    {
        processor.setParameter ("timelinearmRecord", 1.0f);
        for (int k = 0; k < blocks; ++k)
        {
            processor.solvane.setMousePosition (gesture (k));
            processor.solvane.setMouseState (k > blocks / 3 && k < blocks / 2);
            block();
        }
        processor.setParameter ("timelinearmRecord", 0.0f);
        block();
    }

    // Plays the recording at its own timing ("Free" duration, "Recorded" speed), once, from its start.
    void playRecordedOnce()
    {
        processor.setParameter ("timelinefreeDuration", 1.0f);
        processor.setParameter ("timelinespeed", 1.0f);
        processor.setParameter ("timelineloop", 0.0f);
        processor.setParameter ("timelineplay", 1.0f);
    }

    double sampleRate;
    tf::HexagonTestProcessor processor;
    juce::AudioBuffer<float> buffer{ 2, blockSize };
    juce::MidiBuffer midi;
};

juce::Point<float> pointOf (const juce::ValueTree& point)
{
    return { (float)(double)point["x"], (float)(double)point["y"] };
}
} // namespace

TEST (SolvanePath, RecordingStoresOneSamplePerBlockOnlyWhenTheCursorOrButtonChanges)
{
    PathHexagon hexagon (48000.0);
    auto& engine = hexagon.processor.solvane;
    hexagon.processor.setParameter ("timelinearmRecord", 1.0f);

    const std::vector<std::pair<juce::Point<float>, bool>> cursor{
        { { 0.1f, 0.2f }, false }, { { 0.1f, 0.2f }, false }, { { 0.1f, 0.2f }, true },
        { { 0.4f, 0.6f }, true },  { { 0.4f, 0.6f }, true },  { { 0.4f, 0.6f }, true },
    };
    for (const auto& [position, button] : cursor)
    {
        engine.setMousePosition (position);
        engine.setMouseState (button);
        hexagon.block();
    }

    const auto recording = engine.getRecording();
    ASSERT_EQ (recording.points.size(), 3u);
    EXPECT_EQ (recording.sampleRate, 48000.0);
    EXPECT_EQ (recording.points[0].samplePosition, 0);
    EXPECT_EQ (recording.points[0].distanceFromStart, 0.0f);
    EXPECT_EQ (recording.points[1].samplePosition, 2 * blockSize);
    EXPECT_TRUE (recording.points[1].mouseClicked);
    EXPECT_EQ (recording.points[2].samplePosition, 3 * blockSize);
    EXPECT_NEAR (recording.points[2].distanceFromStart, 0.5f, 1e-6f);
}

// The recording replays its samples at their own times, in a new engine at the same rate or at another one.
TEST (SolvanePath, RecordingSavedAndLoadedReplaysTheSamePositionsAtTheSameTimesAtAnyRate)
{
    PathHexagon recorder (48000.0);
    recorder.recordGesture (60);
    const auto tree = recorder.processor.solvane.serializeRecordedPath();
    ASSERT_EQ (tree.getNumChildren(), 60);
    EXPECT_EQ ((double)tree["sampleRate"], 48000.0);

    for (const auto rate : { 48000.0, 96000.0, 44100.0 })
    {
        SCOPED_TRACE (rate);
        PathHexagon player (rate);
        player.processor.solvane.setNewRecordedPath (tree);
        player.block();
        EXPECT_TRUE (player.processor.solvane.serializeRecordedPath().isEquivalentTo (tree));

        player.playRecordedOnce();
        // Block b of playback shows the recording at (b + 1) session blocks, in the recording's own samples.
        const auto recordedPerBlock = blockSize * 48000.0 / rate;
        const auto last = tree.getChild (tree.getNumChildren() - 1)["samplePosition"];

        for (int b = 0;; ++b)
        {
            player.block();
            const auto time = (b + 1) * recordedPerBlock;
            if (time > (double)(int)last)
                break;

            // Between two recorded samples, the line that joins them.
            const auto after = (int)std::ceil (time / blockSize);
            const auto before = (int)std::floor (time / blockSize);
            const auto f = (float)(time / blockSize - before);
            const auto expected = pointOf (tree.getChild (before)) * (1.0f - f) + pointOf (tree.getChild (after)) * f;
            ASSERT_NEAR (player.magnet().x, expected.x, 1e-4f) << "block " << b;
            ASSERT_NEAR (player.magnet().y, expected.y, 1e-4f) << "block " << b;
        }

        // Loop off, "Forward": it rests at the recording's end.
        player.block();
        EXPECT_NEAR (player.magnet().x, pointOf (tree.getChild (59)).x, 1e-5f);
    }
}

TEST (SolvanePath, CutKeepsTheTrimmedWindowRebasedAndResetsTheTrims)
{
    PathHexagon hexagon (48000.0);
    hexagon.recordGesture (31);
    auto& engine = hexagon.processor.solvane;
    // 30 blocks long: a window from block 10 to block 20.
    hexagon.processor.setParameter ("timelinetrimRecordingStart", 1.0f / 3.0f);
    hexagon.processor.setParameter ("timelinetrimRecordingEnd", 2.0f / 3.0f);
    hexagon.block();
    engine.consolidateRecordingRequest();
    hexagon.block();

    const auto recording = engine.getRecording();
    ASSERT_GE (recording.points.size(), 11u);
    EXPECT_EQ (recording.points.front().samplePosition, 0);
    EXPECT_NEAR (recording.points.back().samplePosition, 10 * blockSize, 1);
    EXPECT_NEAR (recording.points.front().position.x, PathHexagon::gesture (10).x, 1e-3f);
    EXPECT_NEAR (recording.points.back().position.x, PathHexagon::gesture (20).x, 1e-3f);
    for (size_t i = 1; i < recording.points.size(); ++i)
    {
        const auto& a = recording.points[i - 1];
        const auto& b = recording.points[i];
        EXPECT_LE (a.samplePosition, b.samplePosition);
        EXPECT_NEAR (b.distanceFromStart - a.distanceFromStart, a.position.getDistanceFrom (b.position), 1e-5f);
    }
    EXPECT_EQ (hexagon.processor.getParameterValue ("timelinetrimRecordingStart"), 0.0f);
    EXPECT_EQ (hexagon.processor.getParameterValue ("timelinetrimRecordingEnd"), 1.0f);

    engine.deleteRecordedPath();
    hexagon.block();
    EXPECT_FALSE (engine.hasRecordedPath());
}

// Trees from damaged states: nothing crashes, nothing unplayable gets through.
TEST (SolvanePath, BadRecordedTreesAreClampedOrRefused)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    juce::ValueTree tree ("magnetPath");
    tree.setProperty ("sampleRate", nan, nullptr);
    const std::vector<std::array<double, 3>> points{
        { 0.0, 0.0, 0.0 },    { nan, 0.1, 100.0 }, { 1.0e30, -1.0e30, 200.0 }, { 0.2, 0.2, 50.0 },
        { 0.3, 0.3, 1.0e20 }, { 0.3, 0.4, 400.0 }, { 0.5, 0.5, 800.0 },        { 0.1, 0.1, 1200.0 },
    };
    for (const auto& [x, y, t] : points)
        tree.appendChild (juce::ValueTree ("point", { { "x", x }, { "y", y }, { "samplePosition", t } }), nullptr);
    tree.appendChild (juce::ValueTree ("anything"), nullptr);

    PathHexagon hexagon (48000.0);
    auto& engine = hexagon.processor.solvane;
    engine.setNewRecordedPath (tree);
    hexagon.block();

    const auto recording = engine.getRecording();
    EXPECT_EQ (recording.sampleRate, -1.0);
    // Kept: the first, the clamped far one, the three in time order; the one without properties is at time 0.
    ASSERT_EQ (recording.points.size(), 5u);
    EXPECT_EQ (recording.points[1].position, juce::Point<float> (2.0f, -2.0f));
    for (const auto& point : recording.points)
        EXPECT_TRUE (std::isfinite (point.distanceFromStart));

    hexagon.playRecordedOnce();
    for (int b = 0; b < 10; ++b)
    {
        hexagon.block();
        EXPECT_TRUE (std::isfinite (hexagon.magnet().x) && std::isfinite (hexagon.magnet().y));
    }

    engine.setNewRecordedPath (juce::ValueTree ("magnetPath"));
    hexagon.block();
    EXPECT_FALSE (engine.hasRecordedPath());
}

TEST (SolvanePath, RecordingAndPlayingAllocateNothingOnTheAudioThread)
{
    PathHexagon hexagon (48000.0);
    auto& engine = hexagon.processor.solvane;
    hexagon.processor.setParameter ("timelinearmRecord", 1.0f);

    for (int k = 0; k < 2000; ++k)
    {
        engine.setMousePosition (PathHexagon::gesture (k));
        const tf::AllocationCounter counter;
        hexagon.block();
        ASSERT_EQ (counter.getCount(), 0) << "recording block " << k;
    }

    hexagon.processor.setParameter ("timelinearmRecord", 0.0f);
    hexagon.processor.setParameter ("timelineloop", 1.0f);
    hexagon.processor.setParameter ("timelineplay", 1.0f);
    for (const auto direction : { 0.0f, 1.0f, 2.0f })
    {
        hexagon.processor.setParameter ("timelinedirection", direction);
        for (int k = 0; k < 3000; ++k)
        {
            const tf::AllocationCounter counter;
            hexagon.block();
            ASSERT_EQ (counter.getCount(), 0) << "playing block " << k;
        }
    }

    // A loaded recording is swapped in without copying.
    engine.setNewRecordedPath (engine.serializeRecordedPath());
    const tf::AllocationCounter counter;
    hexagon.block();
    EXPECT_EQ (counter.getCount(), 0);
}

namespace
{
// Anchors and their on-curve handles, the flag of the segment ending at each.
juce::ValueTree drawnTree()
{
    const std::vector<std::array<float, 4>> anchors{ { -0.5f, 0.0f, 0.0f, 0.0f },
                                                     { 0.0f, 0.5f, -0.4f, 0.45f },
                                                     { 0.5f, 0.0f, 0.4f, 0.45f },
                                                     { 0.2f, -0.6f, 0.6f, -0.4f } };
    juce::ValueTree tree ("magnetDrawnPath");
    for (size_t k = 0; k < anchors.size(); ++k)
        tree.appendChild (juce::ValueTree ("point", { { "pointx", anchors[k][0] },
                                                      { "pointy", anchors[k][1] },
                                                      { "controlx", anchors[k][2] },
                                                      { "controly", anchors[k][3] },
                                                      { "mouseClicked", k == 2 } }),
                          nullptr);
    return tree;
}

void expectSameAnchors (const juce::ValueTree& a, const juce::ValueTree& b)
{
    ASSERT_EQ (a.getNumChildren(), b.getNumChildren());
    for (int k = 0; k < a.getNumChildren(); ++k)
        for (const auto* name : { "pointx", "pointy", "controlx", "controly", "mouseClicked" })
            EXPECT_EQ ((float)a.getChild (k)[name], (float)b.getChild (k)[name]) << name << " " << k;
}
} // namespace

// The stored handles are points on the curve: a saved path comes back as it was and the magnet passes through them.
TEST (SolvanePath, DrawnPathSavedAndLoadedComesBackIdenticalAndPlaysThroughItsHandles)
{
    const auto original = drawnTree();
    PathHexagon first (48000.0);
    first.processor.solvane.setNewDrawnPath (original);
    first.block();
    const auto saved = first.processor.solvane.serializeDrawnPath();
    expectSameAnchors (saved, original);

    PathHexagon second (44100.0);
    second.processor.solvane.setNewDrawnPath (saved);
    second.block();
    const auto savedAgain = second.processor.solvane.serializeDrawnPath();
    EXPECT_TRUE (savedAgain.isEquivalentTo (saved));

    // Draw mode, a 10 s loop played once: 0.1 % of the path per block.
    second.processor.setParameter ("timelinedraw", 0.0f);
    second.processor.setParameter ("timelinesync", 0.0f);
    second.processor.setParameter ("timelinelengthValue", 10000.0f);
    second.processor.setParameter ("timelineloop", 0.0f);
    second.processor.setParameter ("timelineplay", 1.0f);

    std::vector<juce::Point<float>> played;
    for (int b = 0; b < 960; ++b)
    {
        second.block();
        played.push_back (second.magnet());
    }

    for (int k = 1; k < original.getNumChildren(); ++k)
    {
        const juce::Point<float> handle (original.getChild (k)["controlx"], original.getChild (k)["controly"]);
        auto nearest = 10.0f;
        for (const auto& p : played)
            nearest = std::min (nearest, p.getDistanceFrom (handle));
        EXPECT_LT (nearest, 0.003f) << "handle " << k;
    }

    const auto last = original.getChild (3);
    EXPECT_NEAR (played.back().x, (float)last["pointx"], 1e-3f);
    EXPECT_NEAR (played.back().y, (float)last["pointy"], 1e-3f);

    second.processor.solvane.deleteDrawPath();
    second.block();
    EXPECT_FALSE (second.processor.solvane.hasDrawPath());
}

TEST (SolvanePath, BadDrawnTreesAreClampedOrRefused)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    auto tree = drawnTree();
    tree.getChild (1).setProperty ("controlx", nan, nullptr);
    tree.getChild (2).setProperty ("pointx", 1.0e30, nullptr);
    tree.appendChild (juce::ValueTree ("stray"), nullptr);

    PathHexagon hexagon (48000.0);
    auto& engine = hexagon.processor.solvane;
    engine.setNewDrawnPath (tree);
    hexagon.block();
    const auto loaded = engine.serializeDrawnPath();
    // The anchor with a NaN handle is gone, the far one clamped, the empty one at the centre.
    ASSERT_EQ (loaded.getNumChildren(), 4);
    EXPECT_EQ ((float)loaded.getChild (1)["pointx"], 2.0f);
    EXPECT_EQ ((float)loaded.getChild (3)["pointx"], 0.0f);

    hexagon.processor.setParameter ("timelinedraw", 0.0f);
    hexagon.processor.setParameter ("timelinesync", 0.0f);
    hexagon.processor.setParameter ("timelinelengthValue", 50.0f);
    hexagon.processor.setParameter ("timelineplay", 1.0f);
    for (const auto& empty : { juce::ValueTree ("magnetDrawnPath"), tree })
    {
        engine.setNewDrawnPath (empty);
        for (int b = 0; b < 200; ++b)
        {
            hexagon.block();
            ASSERT_TRUE (std::isfinite (hexagon.magnet().x) && std::isfinite (hexagon.magnet().y));
        }
    }
}

TEST (SolvanePath, PlayingADrawnPathAllocatesNothingOnTheAudioThread)
{
    PathHexagon hexagon (48000.0);
    hexagon.processor.solvane.setNewDrawnPath (drawnTree());
    hexagon.processor.setParameter ("timelinedraw", 0.0f);
    hexagon.processor.setParameter ("timelinesync", 0.0f);
    hexagon.processor.setParameter ("timelinelengthValue", 50.0f);
    hexagon.processor.setParameter ("timelineplay", 1.0f);

    for (int k = 0; k < 1000; ++k)
    {
        const tf::AllocationCounter counter;
        hexagon.block();
        ASSERT_EQ (counter.getCount(), 0) << "block " << k;
    }
}

namespace
{
// A straight drawn line from x = -0.5 to 0.5: the magnet's x minus -0.5 is the played fraction of the loop.
struct LoopHexagon : PathHexagon
{
    LoopHexagon (double tempo, std::initializer_list<std::pair<const char*, float>> settings)
        : PathHexagon (48000.0)
    {
        juce::ValueTree line ("magnetDrawnPath");
        line.appendChild (juce::ValueTree ("point", { { "pointx", -0.5f }, { "pointy", 0.0f } }), nullptr);
        line.appendChild (juce::ValueTree ("point", { { "pointx", 0.5f }, { "controlx", 0.0f } }), nullptr);
        processor.solvane.setNewDrawnPath (line);
        processor.bpm = tempo;
        processor.setParameter ("timelinedraw", 0.0f);
        processor.setParameter ("timelineretrigger", 0.0f);
        for (const auto& [id, value] : settings)
            processor.setParameter (juce::String ("timeline") + id, value);
        processor.setParameter ("timelineplay", 1.0f);
    }

    float fraction() const { return magnet().x + 0.5f; }

    // Stops and starts the player: the next block starts it at the offset.
    void restart()
    {
        processor.setParameter ("timelineplay", 0.0f);
        block();
        processor.setParameter ("timelineplay", 1.0f);
    }

    // Plays forwards with loop on until the position wraps: the wrap block gives the length exactly.
    double measureLoopLength()
    {
        auto previous = -1.0f;
        for (int b = 1; b < 2000; ++b)
        {
            block();
            if (fraction() < previous)
                return b * (double)blockSize / (fraction() + 1.0);
            previous = fraction();
        }
        return 0.0;
    }
};

// The cursor's speed rising from 0 to full over the loop: a quarter of the path is covered by half time.
juce::ValueTree risingCurve()
{
    juce::ValueTree rising ("timelinePath");
    rising.appendChild (
        juce::ValueTree ("point", { { "pointx", 0.0 }, { "pointy", 0.0 }, { "distanceFromStart", 0.0 } }), nullptr);
    rising.appendChild (
        juce::ValueTree ("point", { { "pointx", 1.0 }, { "pointy", 1.0 }, { "distanceFromStart", 0.5 } }), nullptr);
    return rising;
}

int divisionIndex (float quarterNotes)
{
    const auto& factors = afw::parameters::sync_divisions::factors;
    return (int)(std::find (factors.begin(), factors.end(), quarterNotes) - factors.begin());
}
} // namespace

TEST (SolvanePath, LoopLengthFollowsMillisecondsOrTempoDivisionsAndThePowerOfTwoMultiplier)
{
    struct Case
    {
        bool sync;
        float lengthOrQuarterNotes;
        float multiplier;
        double expected;
    };
    // 48 kHz; synced cases at 120 BPM (24000 samples a quarter note).
    const std::vector<Case> cases{
        { false, 1000.0f, 0.0f, 48000.0 },  { false, 1000.0f, 1.0f, 96000.0 },  { false, 1000.0f, -1.0f, 24000.0 },
        { false, 1000.0f, 2.5f, 192000.0 }, { false, 1000.0f, -0.5f, 24000.0 }, { false, 10000.0f, -5.0f, 15000.0 },
        { true, 1.0f, 0.0f, 24000.0 },      { true, 0.5f, 0.0f, 12000.0 },      { true, 4.0f, 1.0f, 192000.0 },
        { true, 2.0f, -1.0f, 24000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sync ? "sync " : "ms ") + juce::String (c.lengthOrQuarterNotes) + " x " +
                      juce::String (c.multiplier));
        const auto setting =
            c.sync ? std::pair<const char*, float> ("syncValue", (float)divisionIndex (c.lengthOrQuarterNotes))
                   : std::pair<const char*, float> ("lengthValue", c.lengthOrQuarterNotes);
        LoopHexagon hexagon (120.0, { { "sync", c.sync ? 1.0f : 0.0f }, setting, { "multiplier", c.multiplier } });
        // Read back through the magnet, to a few hundred-thousandths of the loop.
        EXPECT_NEAR (hexagon.measureLoopLength(), c.expected, std::max (1.0, c.expected * 3.0e-5));
    }

    // Synced without a tempo: nothing plays, until the host gives one (one bar, at 120 BPM).
    LoopHexagon noTempo (0.0, { { "sync", 1.0f }, { "syncValue", (float)divisionIndex (4.0f) } });
    noTempo.run (3);
    EXPECT_EQ (noTempo.magnet(), juce::Point<float>());
    noTempo.processor.bpm = 120.0;
    noTempo.restart();
    EXPECT_NEAR (noTempo.measureLoopLength(), 96000.0, 3.0);

    // A new sample rate: the same second in the new rate's samples.
    LoopHexagon newRate (0.0, { { "sync", 0.0f }, { "lengthValue", 1000.0f } });
    newRate.run (3);
    newRate.processor.prepareToPlay (96000.0, blockSize);
    newRate.restart();
    EXPECT_NEAR (newRate.measureLoopLength(), 96000.0, 3.0);
}

TEST (SolvanePath, DirectionsAndLoopSwitchDecideWhereThePositionGoesAtTheEnds)
{
    // A 100 ms loop: 10 blocks.
    struct Case
    {
        float direction, loop;
        std::vector<float> fractions; // after blocks 1, 5, 10, 11, 15, 20, 21, 30
    };
    const std::vector<Case> cases{
        { 0.0f, 1.0f, { 0.1f, 0.5f, 1.0f, 0.1f, 0.5f, 1.0f, 0.1f, 1.0f } },
        { 0.0f, 0.0f, { 0.1f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f } },
        { 1.0f, 0.0f, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
        { 1.0f, 1.0f, { 0.9f, 0.5f, 0.0f, 0.9f, 0.5f, 0.0f, 0.9f, 0.0f } },
        { 2.0f, 1.0f, { 0.1f, 0.5f, 1.0f, 0.9f, 0.5f, 0.0f, 0.1f, 1.0f } },
        { 2.0f, 0.0f, { 0.1f, 0.5f, 1.0f, 0.9f, 0.5f, 0.0f, 0.0f, 0.0f } },
    };
    const std::vector<int> at{ 1, 5, 10, 11, 15, 20, 21, 30 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("direction ") + juce::String (c.direction) + " loop " + juce::String (c.loop));
        LoopHexagon hexagon (
            0.0, { { "sync", 0.0f }, { "lengthValue", 100.0f }, { "direction", c.direction }, { "loop", c.loop } });
        int played = 0;
        for (size_t i = 0; i < at.size(); ++i)
        {
            hexagon.run (at[i] - played);
            played = at[i];
            EXPECT_NEAR (hexagon.fraction(), c.fractions[i], 1e-3f) << "after block " << at[i];
        }
    }

    // A restart does not turn the pendulum round: from the offset it runs back to the start and rests there.
    LoopHexagon pendulum (
        0.0,
        { { "sync", 0.0f }, { "lengthValue", 100.0f }, { "direction", 2.0f }, { "loop", 0.0f }, { "offset", 0.5f } });
    pendulum.run (20);
    EXPECT_NEAR (pendulum.fraction(), 0.0f, 1e-3f);
    pendulum.restart();
    pendulum.block();
    EXPECT_NEAR (pendulum.fraction(), 0.4f, 1e-3f);
    pendulum.run (10);
    EXPECT_NEAR (pendulum.fraction(), 0.0f, 1e-3f);
}

// The offset places a restart; in milliseconds it needs no tempo, in "Sync" it aligns with the host position.
TEST (SolvanePath, RetriggerStartsAtTheOffset)
{
    LoopHexagon free (0.0, { { "sync", 0.0f }, { "lengthValue", 1000.0f }, { "offset", 0.5f } });
    free.block();
    EXPECT_NEAR (free.fraction(), (24000.0f + 480.0f) / 48000.0f, 1e-4f);
    // Outside "Sync" a new offset waits for the next restart.
    free.processor.setParameter ("timelineoffset", 0.25f);
    free.block();
    EXPECT_NEAR (free.fraction(), (24000.0f + 960.0f) / 48000.0f, 1e-4f);

    // Four beats at 120 BPM, position 9 quarter notes: (2 + 9) mod 4 = 3 beats in.
    LoopHexagon synced (120.0, { { "sync", 1.0f }, { "syncValue", (float)divisionIndex (4.0f) }, { "offset", 0.5f } });
    synced.processor.ppqPosition = 9.0;
    synced.processor.setParameter ("timelineretrigger", 2.0f);
    synced.processor.setParameter ("timelineplay", 0.0f);
    synced.block();
    synced.processor.setParameter ("timelineplay", 1.0f);
    synced.block();
    EXPECT_NEAR (synced.fraction(), (72000.0f + 480.0f) / 96000.0f, 1e-4f);
    // In "Sync" it restarts at once: (3 + 9) mod 4 = 0 beats in.
    synced.processor.setParameter ("timelineoffset", 0.75f);
    synced.block();
    EXPECT_NEAR (synced.fraction(), 480.0f / 96000.0f, 1e-4f);
}

namespace
{
// Answers every request with the transport the script last set.
struct ScriptedPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    void set (juce::int64 timeInSamples, double ppq, bool playing, double tempo)
    {
        PositionInfo info;
        info.setTimeInSamples (timeInSamples);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        info.setBpm (tempo);
        position = info;
    }

    juce::Optional<PositionInfo> position;
};
} // namespace

// What the host's transport restarts, per retrigger mode: "Off" nothing, "On" a transport start (at the offset),
// "Sync" a start, a jump or a tempo change (at the offset plus the host position, within the loop). A jump is judged
// against where the previous block ended, so blocks of another size are no jump; a stopping host stops nothing.
TEST (SolvanePath, RetriggerModesRestartOnTheHostTransportEventsTheyFollow)
{
    struct HostBlock
    {
        juce::int64 time;
        double ppq;
        bool playing;
        double tempo;
        int length;
    };

    struct Script
    {
        const char* name;
        std::vector<HostBlock> blocks;
        // Per mode "Off", "On", "Sync": the blocks in which the player restarts.
        std::array<std::vector<size_t>, 3> restarts;
    };

    const std::vector<Script> scripts{
        { "located while stopped, then started",
          { { 240000, 10.0, false, 120, 480 }, { 240000, 10.0, true, 120, 480 }, { 240480, 10.02, true, 120, 480 } },
          { { {}, { 1 }, { 0, 1 } } } },
        { "jump while playing",
          { { 0, 0.0, true, 120, 480 },
            { 480, 0.02, true, 120, 480 },
            { 120000, 5.0, true, 120, 480 },
            { 120480, 5.02, true, 120, 480 } },
          { { {}, { 0 }, { 0, 2 } } } },
        { "block size changes, no jump",
          { { 0, 0.0, true, 120, 240 },
            { 240, 0.01, true, 120, 480 },
            { 720, 0.03, true, 120, 240 },
            { 960, 0.04, true, 120, 480 },
            { 1440, 0.06, true, 120, 480 } },
          { { {}, { 0 }, { 0 } } } },
        { "tempo change",
          { { 0, 0.0, true, 120, 480 },
            { 480, 0.02, true, 120, 480 },
            { 960, 0.04, true, 90, 480 },
            { 1440, 0.055, true, 90, 480 } },
          { { {}, { 0 }, { 0, 2 } } } },
        { "transport stops",
          { { 0, 0.0, true, 120, 480 },
            { 480, 0.02, true, 120, 480 },
            { 960, 0.04, false, 120, 480 },
            { 960, 0.04, false, 120, 480 },
            { 960, 0.04, false, 120, 480 } },
          { { {}, { 0 }, { 0 } } } },
        { "stopped and started again in place",
          { { 0, 0.0, true, 120, 480 },
            { 480, 0.02, true, 120, 480 },
            { 960, 0.04, false, 120, 480 },
            { 960, 0.04, true, 120, 480 },
            { 1440, 0.06, true, 120, 480 } },
          { { {}, { 0, 3 }, { 0, 3 } } } },
    };

    // A 4-beat loop with the offset at one beat; the line shows the played fraction.
    constexpr double loopBeats = 4.0, offsetBeats = 1.0;
    const auto samplesPerBeat = [] (double tempo) { return 48000.0 * 60.0 / tempo; };

    for (const auto& script : scripts)
        for (int mode = 0; mode < 3; ++mode)
        {
            SCOPED_TRACE (juce::String (script.name) + ", retrigger " + juce::String (mode));
            LoopHexagon hexagon (120.0, { { "sync", 1.0f },
                                          { "syncValue", (float)divisionIndex ((float)loopBeats) },
                                          { "offset", (float)(offsetBeats / loopBeats) },
                                          { "loop", 1.0f },
                                          { "retrigger", (float)mode } });
            ScriptedPlayHead playHead;
            hexagon.processor.setPlayHead (&playHead);

            // Stopped at the start, the settings taken: "play" starts the player at the offset.
            playHead.set (0, 0.0, false, 120.0);
            hexagon.run (3);
            hexagon.restart();
            hexagon.run (3);
            auto expected = samplesPerBeat (120.0) * offsetBeats + 3 * blockSize;
            ASSERT_NEAR (hexagon.fraction() * samplesPerBeat (120.0) * loopBeats, expected, 1.0);

            const auto& restarts = script.restarts[(size_t)mode];
            for (size_t b = 0; b < script.blocks.size(); ++b)
            {
                const auto& host = script.blocks[b];
                playHead.set (host.time, host.ppq, host.playing, host.tempo);
                juce::AudioBuffer<float> buffer (hexagon.buffer.getArrayOfWritePointers(), 2, host.length);
                {
                    const tf::AllocationCounter counter;
                    hexagon.processor.processBlock (buffer, hexagon.midi);
                    ASSERT_EQ (counter.getCount(), 0) << "block " << b;
                }

                if (std::find (restarts.begin(), restarts.end(), b) != restarts.end())
                    expected = samplesPerBeat (host.tempo) *
                               (mode == 2 ? std::fmod (offsetBeats + host.ppq, loopBeats) : offsetBeats);
                expected += host.length;

                // The loop follows the tempo: four beats at the block's tempo.
                const auto loopLength = std::floor (samplesPerBeat (host.tempo) * loopBeats);
                EXPECT_NEAR (hexagon.fraction() * loopLength, expected, 1.0) << "after block " << b;
            }

            hexagon.processor.setPlayHead (nullptr);
        }
}

// The timeline curve turns loop time into path distance: a rising speed covers a quarter of the path by half time.
TEST (SolvanePath, TimelineCurveMapsLoopTimeToDistanceAndBadCurvesAreRefused)
{
    LoopHexagon hexagon (0.0, { { "sync", 0.0f }, { "lengthValue", 100.0f } });
    auto& engine = hexagon.processor.solvane;
    hexagon.run (5);
    EXPECT_NEAR (hexagon.fraction(), 0.5f, 1e-3f);

    const auto rising = risingCurve();
    engine.setNewTimelinePath (rising);
    hexagon.run (10);
    EXPECT_NEAR (hexagon.fraction(), 0.25f, 1e-3f);
    EXPECT_TRUE (engine.serializeTimelinePath().isEquivalentTo (rising));

    // Nothing usable: the rising curve stays.
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    engine.setNewTimelinePath (juce::ValueTree ("timelinePath"));
    juce::ValueTree notANumber ("timelinePath");
    notANumber.appendChild (juce::ValueTree ("point", { { "pointx", nan } }), nullptr);
    engine.setNewTimelinePath (notANumber);
    hexagon.run (10);
    EXPECT_TRUE (engine.serializeTimelinePath().isEquivalentTo (rising));

    // Out of range, going back in x, and distances that cannot be used: clamped, dropped and recomputed.
    juce::ValueTree damaged ("timelinePath");
    for (const auto& [x, y, d] : std::vector<std::array<double, 3>>{
             { -1.0, 0.0, 0.0 }, { 0.5, 7.0, nan }, { 0.25, 0.5, 0.0 }, { 1.0, 1.0, 1.0e3 } })
        damaged.appendChild (
            juce::ValueTree ("point", { { "pointx", x }, { "pointy", y }, { "distanceFromStart", d } }), nullptr);
    engine.setNewTimelinePath (damaged);
    hexagon.block();
    const auto loaded = engine.serializeTimelinePath();
    ASSERT_EQ (loaded.getNumChildren(), 3);
    EXPECT_EQ ((double)loaded.getChild (0)["pointx"], 0.0);
    EXPECT_EQ ((double)loaded.getChild (1)["pointy"], 1.0);
    EXPECT_NEAR ((double)loaded.getChild (2)["distanceFromStart"], 0.25 + 0.5, 1e-6);
    hexagon.run (10);
    EXPECT_TRUE (std::isfinite (hexagon.fraction()));
}

// A registered timeline is told what to show: whether the player plays, whether the drawn path is the one that
// plays, the trim window and the playhead. The playhead is the elapsed fraction of the loop (the curve bends only the
// distance travelled), or that fraction's place in the trim window while the recording follows the curve; while the
// recording keeps its own timing the playhead is left alone.
TEST (SolvanePath, TimelineViewIsToldThePlayheadTheDrawModeTheTrimsAndThePlayingState)
{
    // Draw mode: a 10-block loop along a rising speed curve.
    LoopHexagon drawn (0.0, { { "sync", 0.0f }, { "lengthValue", 100.0f }, { "loop", 1.0f } });
    auto timeline = std::make_shared<Timeline>();
    drawn.processor.solvane.setTimelineSurface (timeline);
    drawn.processor.solvane.setNewTimelinePath (risingCurve());
    EXPECT_FALSE (timeline->isPlaying);

    for (int b = 0; b < 5; ++b)
    {
        const tf::AllocationCounter counter;
        drawn.block();
        ASSERT_EQ (counter.getCount(), 0);
    }
    EXPECT_TRUE (timeline->isPlaying);
    EXPECT_TRUE (timeline->drawMode);
    EXPECT_NEAR (timeline->playheadPosition.load(), 0.5f, 1e-4f);
    EXPECT_NEAR (drawn.fraction(), 0.25f, 1e-3f);

    drawn.processor.setParameter ("timelineplay", 0.0f);
    drawn.block();
    EXPECT_FALSE (timeline->isPlaying);
    drawn.processor.setParameter ("timelinedraw", 1.0f);
    drawn.block();
    EXPECT_FALSE (timeline->drawMode);

    // The recording, 100 blocks long, trimmed to its middle half (24000 samples) and played in its own time.
    PathHexagon recorded (48000.0);
    auto& engine = recorded.processor.solvane;
    recorded.recordGesture (101);
    engine.setTimelineSurface (timeline);
    for (const auto& [id, value] :
         std::initializer_list<std::pair<const char*, float>>{ { "trimRecordingStart", 0.25f },
                                                               { "trimRecordingEnd", 0.75f },
                                                               { "freeDuration", 1.0f },
                                                               { "speed", 0.0f },
                                                               { "retrigger", 0.0f },
                                                               { "loop", 1.0f },
                                                               { "play", 1.0f } })
        recorded.processor.setParameter (juce::String ("timeline") + id, value);
    recorded.run (10);
    EXPECT_EQ (timeline->startPoint.load(), 0.25f);
    EXPECT_EQ (timeline->endPoint.load(), 0.75f);
    EXPECT_TRUE (timeline->isPlaying);
    EXPECT_NEAR (timeline->playheadPosition.load(), 0.25f + 0.5f * 4800.0f / 24000.0f, 1e-5f);

    // A timeline registered while playing starts out showing it.
    auto later = std::make_shared<Timeline>();
    engine.setTimelineSurface (later);
    EXPECT_TRUE (later->isPlaying);
    EXPECT_EQ (later->startPoint.load(), 0.25f);

    // "Recorded" speed: the magnet moves on, the playhead stays.
    recorded.processor.setParameter ("timelinespeed", 1.0f);
    const auto magnet = recorded.magnet();
    later->playheadPosition = -1.0f;
    recorded.run (5);
    EXPECT_NE (recorded.magnet(), magnet);
    EXPECT_EQ (later->playheadPosition.load(), -1.0f);
}

// A loaded or deleted drawn path is shown on the registered surface at once when loaded on the message thread, at
// the surface's first layout when it has no size yet, and at the next tick when loaded on another thread.
TEST (SolvanePath, LoadedDrawnPathIsShownAtOnceOrAtTheSurfacesFirstLayout)
{
    PathHexagon hexagon (48000.0);
    auto& engine = hexagon.processor.solvane;
    auto surface = std::make_shared<tf::ShownSurface>();
    engine.setDrawingSurface (surface);
    engine.setDrawingSurface (nullptr);
    engine.setNewDrawnPath (drawnTree());
    EXPECT_FALSE (surface->shown);

    surface->setSize (200, 200);
    ASSERT_TRUE (surface->shown);
    ASSERT_EQ (surface->shown->points.size(), 4u);
    EXPECT_EQ (surface->shown->points[2].controlx, 0.4f);

    // Deleting clears the surface and the engine's path before any block runs.
    engine.deleteDrawPath();
    EXPECT_TRUE (surface->shown->points.empty());
    EXPECT_FALSE (engine.hasDrawPath());
    EXPECT_EQ (engine.serializeDrawnPath().getNumChildren(), 0);
    hexagon.block();
    EXPECT_FALSE (engine.hasDrawPath());

    std::thread host ([&engine] { engine.setNewDrawnPath (drawnTree()); });
    host.join();
    EXPECT_TRUE (surface->shown->points.empty());
    engine.timerCallback();
    EXPECT_EQ (surface->shown->points.size(), 4u);
}

// "Fixed" stretches the trimmed window over one loop; "Free" plays it in its own time.
TEST (SolvanePath, FixedDurationStretchesTheTrimmedRecordingOverOneLoop)
{
    for (const auto freeDuration : { false, true })
    {
        SCOPED_TRACE (freeDuration ? "Free" : "Fixed");
        PathHexagon hexagon (48000.0);
        // 201 blocks: a straight line 96480 samples long, from x = -0.5 to 0.5.
        hexagon.processor.setParameter ("timelinearmRecord", 1.0f);
        for (int k = 0; k <= 201; ++k)
        {
            hexagon.processor.solvane.setMousePosition ({ -0.5f + (float)k / 201.0f, 0.0f });
            hexagon.block();
        }
        hexagon.processor.setParameter ("timelinearmRecord", 0.0f);
        hexagon.block();

        const auto edges = hexagon.processor.solvane.getRecordingEdgePointsInfo();
        EXPECT_EQ (edges.startIndex, 0);
        EXPECT_EQ (edges.startPoint, juce::Point<float> (-0.5f, 0.0f));
        EXPECT_NEAR (edges.endPoint.x, 0.5f, 1e-6f);

        hexagon.processor.setParameter ("timelinesync", 0.0f);
        hexagon.processor.setParameter ("timelinelengthValue", 1000.0f);
        hexagon.processor.setParameter ("timelinefreeDuration", freeDuration ? 1.0f : 0.0f);
        hexagon.processor.setParameter ("timelineloop", 0.0f);
        hexagon.processor.setParameter ("timelineretrigger", 0.0f);
        hexagon.processor.setParameter ("timelineplay", 1.0f);
        // Half a second in: half the window in "Fixed" (the whole window in the 1 s loop), a quarter in "Free".
        for (int b = 0; b < 50; ++b)
            hexagon.block();
        EXPECT_NEAR (hexagon.magnet().x, freeDuration ? -0.5f + 24000.0f / 96480.0f : 0.0f, 2e-3f);
    }
}

namespace
{
// A wandering path of the given number of anchors, every segment bent by a handle off its midpoint.
juce::ValueTree wanderingTree (int anchors)
{
    juce::ValueTree tree ("magnetDrawnPath");
    juce::Random random (anchors);
    for (int k = 0; k < anchors; ++k)
    {
        const auto x = 0.8f * std::sin ((float)k * 0.37f), y = 0.8f * std::cos ((float)k * 0.23f);
        tree.appendChild (juce::ValueTree ("point", { { "pointx", x },
                                                      { "pointy", y },
                                                      { "controlx", x + random.nextFloat() * 0.4f - 0.2f },
                                                      { "controly", y + random.nextFloat() * 0.4f - 0.2f },
                                                      { "mouseClicked", k % 3 == 0 } }),
                          nullptr);
    }
    return tree;
}
} // namespace

// Measured segment by segment, each anchor's distance and the player's table are those of the whole path measured
// from its start.
TEST (SolvanePath, DrawnPathDistancesAndTableMatchTheWholePathMeasuredFromItsStart)
{
    const auto tree = wanderingTree (200);
    DrawingSurface::InternalPath drawn;
    juce::Path reference;
    std::vector<float> referenceDistances;

    for (int k = 0; k < tree.getNumChildren(); ++k)
    {
        const auto child = tree.getChild (k);
        DrawingSurface::InternalPath::Point point;
        point.pointx = child["pointx"];
        point.pointy = child["pointy"];
        point.controlx = child["controlx"];
        point.controly = child["controly"];
        drawn.points.push_back (point);

        const juce::Point<float> anchor (point.pointx, point.pointy);
        if (k == 0)
            reference.startNewSubPath (anchor);
        else
        {
            const auto& previous = drawn.points[(size_t)k - 1];
            reference.quadraticTo (juce::Point<float> (point.controlx, point.controly) * 2.0f -
                                       (juce::Point<float> (previous.pointx, previous.pointy) + anchor) * 0.5f,
                                   anchor);
        }
        referenceDistances.push_back (reference.getLength (juce::AffineTransform(), 0.001f));
    }
    drawn.rebuild();

    const auto total = referenceDistances.back();
    ASSERT_GT (total, 10.0f);
    EXPECT_NEAR (drawn.length, total, total * 1e-5f);
    for (size_t k = 0; k < referenceDistances.size(); ++k)
        ASSERT_NEAR (drawn.points[k].distanceFromStart, referenceDistances[k], total * 1e-5f) << k;

    const auto last = DrawingSurface::InternalPath::lookupSize - 1;
    for (int i = 0; i <= last; ++i)
    {
        const auto expected =
            reference.getPointAlongPath (total * (float)i / (float)last, juce::AffineTransform(), 0.001f);
        ASSERT_LT (drawn.getPointAtFraction ((float)i / (float)last).getDistanceFrom (expected), total * 1e-5f) << i;
    }
}

// A drawn path loads in time proportional to its anchors; one with more anchors than the editor can make is refused
// at once and the current path stays.
TEST (SolvanePath, LongDrawnPathsLoadQuicklyAndOversizedOnesAreRefused)
{
    PathHexagon hexagon (48000.0);
    auto& engine = hexagon.processor.solvane;
    constexpr auto most = DrawingSurface::InternalPath::maxPoints;

    struct Case
    {
        int anchors;
        double boundMs;
        int expectedAnchors;
    };
    const Case cases[] = {
        { 2000, 100.0, 2000 }, { most, 1000.0, most }, { most + 1, 100.0, most }, { 100000, 1000.0, most }
    };

    for (const auto& c : cases)
    {
        const auto tree = wanderingTree (c.anchors);
        EXPECT_LT (tf::threadCpuMilliseconds ([&] { engine.setNewDrawnPath (tree); }), c.boundMs) << c.anchors;
        hexagon.block();
        EXPECT_EQ (engine.serializeDrawnPath().getNumChildren(), c.expectedAnchors) << c.anchors;
    }
}

// A path edited on the surface replaces the engine's at the next block, without freeing the old one on the audio
// thread: the surface frees it on the message thread at its next edit.
TEST (SolvanePath, AnEditedPathReplacesTheOldOneAtTheNextBlockWithoutFreeingOnTheAudioThread)
{
    PathHexagon hexagon (48000.0);
    auto& engine = hexagon.processor.solvane;
    auto surface = std::make_shared<tf::ShownSurface>();
    surface->setSize (200, 200);
    engine.setDrawingSurface (surface);
    engine.setNewDrawnPath (drawnTree());
    hexagon.block();
    ASSERT_TRUE (surface->shown);

    auto edited = *surface->shown;
    for (const auto anchors : { 3, 2, 1 })
    {
        edited.points.resize ((size_t)anchors);
        surface->edit (std::make_unique<DrawingSurface::InternalPath> (edited));
        {
            const tf::AllocationCounter counter;
            hexagon.block();
            EXPECT_EQ (counter.getCount(), 0);
            EXPECT_EQ (counter.getDeallocationCount(), 0);
        }
        EXPECT_EQ (engine.serializeDrawnPath().getNumChildren(), anchors);
    }

    // The record the engine gave back is freed by the next hand-off, on the message thread.
    auto next = std::make_unique<DrawingSurface::InternalPath> (edited);
    next->rebuild();
    const tf::AllocationCounter messageThread;
    surface->publishPath (std::move (next));
    EXPECT_GT (messageThread.getDeallocationCount(), 0);
}

// Likewise a timeline curve edited in the view: the player follows it from the next block, and the curve it replaces
// waits for the message thread.
TEST (SolvanePath, AnEditedTimelineCurveReplacesTheOldOneWithoutFreeingOnTheAudioThread)
{
    LoopHexagon hexagon (0.0, { { "sync", 0.0f }, { "lengthValue", 100.0f }, { "loop", 1.0f } });
    auto& engine = hexagon.processor.solvane;
    auto timeline = std::make_shared<Timeline>();
    timeline->setSize (400, 100);
    engine.setTimelineSurface (timeline);
    hexagon.block();
    timeline->loadPath ({ { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.5f } }, tf::newestStamp<Timeline::Curve>());

    for (int b = 0; b < 4; ++b)
    {
        const tf::AllocationCounter counter;
        hexagon.block();
        EXPECT_EQ (counter.getCount(), 0);
        EXPECT_EQ (counter.getDeallocationCount(), 0);
    }
    EXPECT_NEAR (hexagon.fraction(), 0.25f, 1e-3f);
    EXPECT_TRUE (engine.serializeTimelinePath().isEquivalentTo (risingCurve()));

    auto next = std::make_unique<Timeline::Curve> (Timeline::Curve{ { 0.0f, 1.0f, 0.0f }, { 1.0f, 1.0f, 1.0f } });
    const tf::AllocationCounter messageThread;
    timeline->getHandOff().publish (std::move (next));
    EXPECT_GT (messageThread.getDeallocationCount(), 0);
}

// Play on with nothing to play in the chosen position: the cursor keeps driving the magnet, on the surface only;
// once the position holds a path, that path plays.
TEST (SolvanePath, PlayOnWithNothingToPlayLeavesTheMagnetToTheCursor)
{
    for (const bool drawPosition : { true, false })
    {
        SCOPED_TRACE (drawPosition ? "draw position" : "record position");
        PathHexagon hexagon (48000.0);
        auto& engine = hexagon.processor.solvane;
        hexagon.processor.setParameter ("timelinedraw", drawPosition ? 0.0f : 1.0f);
        hexagon.processor.setParameter ("timelinesync", 0.0f);
        hexagon.processor.setParameter ("slvconstantMagnet", 1.0f);
        hexagon.processor.setParameter ("timelineplay", 1.0f);

        for (const auto cursor : { juce::Point<float> (0.3f, -0.2f), juce::Point<float> (-0.5f, 0.4f) })
        {
            engine.setMousePosition (cursor);
            hexagon.block();
            EXPECT_EQ (hexagon.magnet(), cursor);
            EXPECT_TRUE (engine.getMagnetPosition().on);
        }
        engine.setMousePosition ({ 1.6f, 0.0f });
        hexagon.block();
        EXPECT_FALSE (engine.getMagnetPosition().on) << "off the surface";

        // A path to play takes the magnet from the cursor.
        if (drawPosition)
            engine.setNewDrawnPath (drawnTree());
        else
        {
            hexagon.processor.setParameter ("timelineplay", 0.0f);
            hexagon.recordGesture (40);
            hexagon.playRecordedOnce();
        }
        engine.setMousePosition ({ 0.9f, 0.9f });
        hexagon.run (3);
        EXPECT_NE (hexagon.magnet(), juce::Point<float> (0.9f, 0.9f));
    }
}
