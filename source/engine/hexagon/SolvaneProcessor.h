#pragma once

#include "afw_dsp/SeqLock.h"
#include "afw_parameters/AfwPluginProcessor.h"
#include "afw_parameters/ProcessorParametersLite.h"
#include "engine/Config.h"
#include "engine/hexagon/DrawingSurface.h"
#include "engine/hexagon/EnginePath.h"
#include "engine/hexagon/SolvaneAxisProcessor.h"
#include "engine/hexagon/Timeline.h"

#include <array>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

// The hexagon engine. Once per block it moves the magnet (after the editor's mouse, or along a path while the
// player plays), lets the six axes follow it and publishes each axis as a host parameter "Channel 0" .. "Channel 5",
// the first six modulation sources.
//
// Publication depends on the host: in Logic, while rendering in real time, the audio thread only stores the values
// and a 50 ms timer sends them, each in a begin/end gesture; in Ableton Live each value is sent from the audio thread
// inside a begin/end gesture; elsewhere it is sent from the audio thread as it is.
class SolvaneProcessor : public juce::Timer, public juce::HighResolutionTimer
{
public:
    // The magnet as the last block left it, read by the editor as one consistent snapshot.
    struct MagnetPosition
    {
        juce::Point<float> position;
        bool on = false;
    };

    // One cursor sample of a recording.
    struct TimestampedPosition
    {
        juce::Point<float> position;
        int samplePosition = 0;
        float distanceFromStart = 0.0f;
        bool mouseClicked = false;
    };

    // What the editor receives of the recording: a copy and its sample rate (-1 when none).
    struct Recording
    {
        std::vector<TimestampedPosition> points;
        double sampleRate = -1.0;
    };

    // The trim window as last computed, for drawing the trimmed recording.
    struct RecordingEdgePoints
    {
        juce::Point<float> startPoint, endPoint;
        int startIndex = 0, endIndex = 0;
    };

    static constexpr int numAxes = 6;
    // Samples the recording holds without growing on the audio thread; a longer gesture stops being sampled.
    static constexpr size_t recordingCapacity = 1 << 18;
    // Publication in Logic, while rendering in real time.
    static constexpr int publicationIntervalMs = 50;
    // The magnet surface reaches 1 / 0.7 from the centre on both axes.
    static constexpr float magnetSurfaceLimit = 1.4285715f;

    // Message thread, on a parameter state whose processor is an afw::AfwPluginProcessor built on a
    // TorvelConfiguration. The host type picks the publication path.
    explicit SolvaneProcessor (juce::AudioProcessorValueTreeState& state,
                               juce::PluginHostType::HostType hostType = juce::PluginHostType().type);
    ~SolvaneProcessor() override;

    // Preparation (message thread, never while a block is processed).
    void setSampleRate (double newSampleRate);
    // In Logic, runs the publication timer while rendering in real time and stops it otherwise.
    void setup (bool isRealtime);

    // Audio thread, once per processed block.
    void update (int numSamples);

    // Message thread: re-reads every parameter and raises every changed flag, so that the next block derives every
    // value from the parameters.
    void forceUpdate();

    // Message thread: the editor's cursor, in normalised hexagon coordinates, and its button.
    void setMousePosition (juce::Point<float> position);
    void setMouseState (bool isButtonDown);

    // Any thread: the magnet as the audio thread last computed it.
    MagnetPosition getMagnetPosition() const;

    // Message thread: registers the editor's views and shows each the engine's path at once (a view not laid out yet
    // shows it at its first layout). The engine keeps them (an empty pointer is ignored) until newer ones replace
    // them, and reaches them from the audio thread only under a try-lock.
    void setDrawingSurface (const std::shared_ptr<DrawingSurface>& surface);
    void setTimelineSurface (const std::shared_ptr<Timeline>& timelineView);

    // Message thread: the recording, for display. A busy lock gives an empty copy and asks to be called again.
    Recording getRecording();
    // Message thread: reads and clears the flag raised whenever the recording changed.
    bool recordingChanged();
    bool isRecording() const { return recording; }
    bool hasRecordedPath();
    RecordingEdgePoints getRecordingEdgePointsInfo() const;
    // Message thread: requests served by the next block.
    void deleteRecordedPath() { deleteRecordingRequested = true; }
    void consolidateRecordingRequest() { cutRecordingRequested = true; }

    // A loaded path reaches the audio thread at the start of the next block that runs the engine; until then the
    // writers below write the loaded one, so a save in between holds what was loaded. A load or a delete replaces
    // every edit made in a view before it, and a view's edit made after it replaces it in turn. Loaded on the message
    // thread, it is shown in the registered view at once; loaded on another thread, at the next tick of the timer.

    // Message thread: the recording as a tree, and a tree loaded for the next block to take over. Values that are
    // not finite are refused point by point, positions are kept inside the hexagon's reach and times ascending.
    juce::ValueTree serializeRecordedPath() const;
    void setNewRecordedPath (const juce::ValueTree& tree);

    // Message thread: the drawn path. Deleting loads an empty path; whether a path with an anchor exists.
    void deleteDrawPath();
    bool hasDrawPath();

    // Message thread: the drawn path as a tree (anchors and handles as held), and a tree loaded for the next block
    // to take over. Anchors or handles that are not finite are refused, others kept within the hexagon's reach; a
    // tree with more anchors than a drawn path can have is refused whole and the current path stays.
    juce::ValueTree serializeDrawnPath() const;
    void setNewDrawnPath (const juce::ValueTree& tree);

    // Message thread: the timeline curve as a tree, and a tree loaded for the next block to take over. Points that
    // are not finite or go back in x are refused, values clamped to 0 ... 1; a curve without points is refused.
    juce::ValueTree serializeTimelinePath() const;
    void setNewTimelinePath (const juce::ValueTree& tree);

    // 4 Hz, message thread: shows the registered views paths loaded on another thread.
    void timerCallback() override;
    // Every 50 ms in Logic while real time: sends the stored channel values, one begin/end gesture each.
    void hiResTimerCallback() override;

    juce::AudioProcessorValueTreeState& state;
    afw::AfwPluginProcessor* processor;
    double sampleRate = -1.0;

    afw::parameters::ProcessorParametersLite<TorvelConfiguration::Solvane> solvaneParameters;
    // The six host parameters "Channel 0" .. "Channel 5", in axis order. Only the parameters are kept: nothing here
    // reads a mirror's flags or ramps, and a mirror's listener would run at every publication.
    const std::array<juce::AudioParameterFloat*, numAxes> channelParameters;
    afw::parameters::ProcessorParametersLite<TorvelConfiguration::Timeline> timelineParameters;

    juce::OwnedArray<SolvaneAxisProcessor> axes;

    // Set by the hexagon view while its select tool owns the mouse: the axes neither move nor publish.
    std::atomic<bool> selectMode{ false };

    // Stored here on the Logic real-time path, sent by the publication timer.
    std::array<std::atomic<float>, numAxes> channelValues;

    const juce::PluginHostType::HostType hostType;

    // Registered views, guarded by surfaceLock.
    std::shared_ptr<DrawingSurface> drawingSurface;
    std::shared_ptr<Timeline> timeline;

    // Playback state, owned by the audio thread; atomics where the message thread reads them.
    std::atomic<bool> playing{ false };
    std::atomic<bool> recording{ false };
    std::atomic<float> trimStart{ 0.0f };
    std::atomic<float> trimEnd{ 1.0f };

private:
    // The steps of update, in their order.
    void updateDrawnPath();
    void updateTimelinePath();
    void takeOverLoadedRecording();
    void consolidateRecordingIfNeeded();
    void updateSolvaneParameters();
    void updateTimelineParameters();
    void updateMagnetPosition (int numSamples);
    void updateAxisParametersValues (int numSamples);

    // The path player: its switches, retrigger and clock, then the magnet along the playing path.
    void updatePlayback (int numSamples);
    // False when the position (draw or record) holds no path: Play is then on with nothing to play, and the cursor
    // keeps driving the magnet, so a Play switch left on never freezes it.
    bool updateMagnetFromPath();
    void recordMousePosition (int numSamples);

    // clicked: the mouse button, or the playing path's flag. Following the mouse, the magnet acts only on the
    // surface. Reads the magnet position, so set that first.
    void setIsMagnetOn (bool clicked, bool followingMouse);
    void publish (int axis, float value);

    // Recording and its trim window (audio thread, under recordingLock).
    void record (bool on);
    void computeStartAndEndSamples();
    void trimmed();
    void updateRatio();
    bool computeLoopLengthInSamples();
    double getOffsetSamples() const;
    void reachedStartOrEnd (float length);
    std::pair<bool, juce::Point<float>> getRecordedPointAtSamplePosition (float samplePosition) const;
    std::pair<bool, juce::Point<float>> getRecordedPointAtDistance (float fraction) const;

    // Audio thread: calls the registered timeline, if any, unless a registration holds its lock right now.
    template<typename Call>
    void tellTimeline (Call&& call);

    bool isLogicInRealtime() const;
    bool isAbletonLive() const;

    std::atomic<juce::Point<float>> mousePosition{ juce::Point<float>() };
    std::atomic<bool> mouseState{ false };
    // Audio thread's copy of the magnet, published once per block.
    juce::Point<float> magnetPosition;
    bool magnetOn = false;
    afw::dsp::SeqLock<MagnetPosition> magnetSnapshot;

    std::atomic<bool> realtime{ true };

    juce::CriticalSection surfaceLock;
    // Raised (under surfaceLock, never lowered) once a view is registered: until then the audio thread need not
    // try the lock to find none.
    std::atomic<bool> drawingSurfaceRegistered{ false };
    std::atomic<bool> timelineRegistered{ false };

    // The recording, owned by the audio thread and changed only under recordingLock.
    std::vector<TimestampedPosition> recordedPath;
    double recordingSampleRate = -1.0;
    int recordClock = 0;
    int startSample = 0, endSample = 0, startIndex = 0, endIndex = 0;
    juce::Point<float> startPoint, endPoint;
    bool startClicked = false, endClicked = false;
    std::atomic<bool> deleteRecordingRequested{ false };
    std::atomic<bool> cutRecordingRequested{ false };
    std::atomic<bool> recordingChangedFlag{ true };
    // A recording loaded on the message thread, swapped in by the next block.
    std::vector<TimestampedPosition> pendingRecording;
    double pendingSampleRate = -1.0;
    std::atomic<bool> newRecordingLoaded{ false };
    mutable juce::CriticalSection recordingLock;

    // The drawn path and the timeline curve: played by the audio thread, edited in the views, loaded from states.
    EnginePath<DrawingSurface::InternalPath> drawnPath;
    EnginePath<Timeline::Curve> timelineCurve;
    // Message thread: shows the registered view the newest path when it shows something older.
    void showDrawnPath();
    void showTimelineCurve();
    // Raised by a load on a thread other than the message thread: the 4 Hz timer shows the views the newest path.
    std::atomic<bool> drawnPathToShow{ false };
    std::atomic<bool> timelineToShow{ false };
    // Elapsed fraction of the loop to travelled fraction of the path, along the curve (audio thread, holding the
    // curve's lock).
    float getTimelineDistance (float x) const;

    // The player's clock (audio thread).
    bool drawMode = false, freeDuration = false, sync = false, loop = false, curveOn = false;
    bool retriggerPending = false, pendulumBackwards = false;
    double playPosition = 0.0;
    int loopLength = 0;
    // The rate and host tempo the loop length was computed with: a new one recomputes it.
    double loopSampleRate = 0.0, loopTempo = 0.0;
    double ratio = 1.0;
    float syncFactor = 1.0f, lengthMs = 1000.0f;
    int direction = 0, retriggerMode = 0;

    static_assert (std::atomic<juce::Point<float>>::is_always_lock_free, "the cursor crosses threads as one word");

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneProcessor)
};
