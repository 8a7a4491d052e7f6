/*
 * Moves a magnet over a hexagon and turns its pull on each axis into a host parameter value.
 * update() runs once per block: it takes over records loaded by other threads, refreshes the
 * settings, places the magnet from the mouse, a drawn path or a recording, then steps the axes and
 * publishes their values. The calls it makes only try the locks, so a busy lock puts work off or
 * leaves it out instead of stalling audio, while loading, saving and view calls enter them
 * plainly. Drawn paths and timeline curves cross threads as stamped records, whereas a recording
 * crosses through a pending slot and a flag.
 */
#include "engine/hexagon/SolvaneProcessor.h"

#include "engine/Utils.h"

#include "afw_parameters/SyncDivisions.h"

namespace
{
// A record loaded off the message thread waits for this timer, so a view shows it up to about a
// quarter of a second later.
constexpr int pushTimerHz = 4;
// Loaded positions stay within reach of the magnet surface; anything further is clamped.
constexpr float loadedPositionLimit = 2.0f;

// 2^|m| for the multiplier's floor m, or its inverse when m is negative.
float multiplierFactor (float multiplier)
{
    // The floor goes towards the lower power: 1.7 becomes 1 and gives 2, 0 gives 1, -0.5 becomes
    // -1 and gives 0.5, and -1.5 becomes -2 and gives 0.25.
    const auto m = std::floor (multiplier);
    const auto factor = std::ldexp (1.0f, (int)std::abs (m));
    return std::signbit (m) ? 1.0f / factor : factor;
}

// Takes a raised flag. A plain load first: most blocks find the flags lowered, and a load costs far less than the
// locked exchange.
bool take (std::atomic<bool>& flag) noexcept
{
    return flag.load() && flag.exchange (false);
}

// The host works in 0 to 1, so the plain value is converted through the parameter's own range
// first. A missing parameter is skipped.
void setHostValue (juce::AudioParameterFloat* parameter, float plainValue)
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// The state must carry a configuration: the assertion reports a missing one in debug builds only,
// and the reference is formed either way.
TorvelConfiguration& configurationOf (juce::AudioProcessorValueTreeState& state)
{
    auto* configuration = getTorvelConfiguration (state);
    jassert (configuration != nullptr);
    return *configuration;
}

// A passing mirror of the Torvel section finds the parameters under the IDs the layout gave them.
std::array<juce::AudioParameterFloat*, SolvaneProcessor::numAxes>
channelParametersOf (juce::AudioProcessorValueTreeState& state)
{
    // The pointers collected here outlive the mirror, since the parameters belong to the plugin
    // processor behind the state.
    const afw::parameters::ProcessorParameters<TorvelConfiguration::Torvel> mirror (configurationOf (state).torvel,
                                                                                    state, nullptr, {}, nullptr);
    std::array<juce::AudioParameterFloat*, SolvaneProcessor::numAxes> parameters{};
    // Stops at the shorter of the two lists; an axis without a slider keeps the null it was
    // initialised with.
    for (size_t axis = 0; axis < parameters.size() && axis < mirror.sliderParameters.size(); ++axis)
        parameters[axis] = mirror.sliderParameters[axis];
    return parameters;
}
} // namespace

// The cast leaves processor null when the state belongs to another kind of processor. The tempo
// then counts as 0 and the host's transport events are ignored, so each use of processor is
// guarded by a null check or by a tempo above 0.
SolvaneProcessor::SolvaneProcessor (juce::AudioProcessorValueTreeState& stateToUse,
                                    juce::PluginHostType::HostType hostTypeToUse)
    : state (stateToUse)
    , processor (dynamic_cast<afw::AfwPluginProcessor*> (&stateToUse.processor))
    , solvaneParameters (configurationOf (stateToUse).solvane, stateToUse, nullptr, {}, nullptr)
    , channelParameters (channelParametersOf (stateToUse))
    , timelineParameters (configurationOf (stateToUse).timeline, stateToUse, nullptr, {}, nullptr)
    , hostType (hostTypeToUse)
    // Constant speed until a curve is drawn or loaded.
    , timelineCurve (std::make_unique<Timeline::Curve> (Timeline::Curve{ { 0.0f, 0.5f, 0.0f }, { 1.0f, 0.5f, 0.5f } }))
{
    // Axes are added in index order, and each keeps its index for finding its idle slider and its
    // channel parameter.
    for (int axis = 0; axis < numAxes; ++axis)
        axes.add (new SolvaneAxisProcessor (axis));

    for (auto& value : channelValues)
        value.store (0.0f);

    // Recording appends on the audio thread, so the storage is reserved here and
    // recordMousePosition stops adding points when it is full instead of growing it.
    recordedPath.reserve (recordingCapacity);

    // Caches hold the parameters from the start, whatever the owner refreshes later.
    forceUpdate();

    juce::Timer::startTimerHz (pushTimerHz);
}

SolvaneProcessor::~SolvaneProcessor()
{
    // The publication thread must be gone before anything it reads.
    juce::HighResolutionTimer::stopTimer();
    // Both timer bases have a stopTimer, so each call names the one it means.
    juce::Timer::stopTimer();
}

// Only stores the rate. Outside a recording, the next updateTimelineParameters finds that it
// differs from loopSampleRate and recomputes the loop length and the playback ratio.
void SolvaneProcessor::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate;
}

// Chooses the route to the host. In Logic in real time, publish() only stores the values and the
// high-resolution timer sends them; in an offline render, or in another host, publish() writes the
// parameters itself within the block.
void SolvaneProcessor::setup (bool isRealtime)
{
    realtime = isRealtime;

    if (hostType != juce::PluginHostType::AppleLogic)
        return;

    if (isRealtime)
        juce::HighResolutionTimer::startTimer (publicationIntervalMs);
    else
        juce::HighResolutionTimer::stopTimer();
}

// The order matters: records are taken over before playback so that this block already follows
// them, the settings are refreshed before they are used, and the axes come last because they are
// pulled by the position just computed.
void SolvaneProcessor::update (int numSamples)
{
    updateDrawnPath();
    updateTimelinePath();
    takeOverLoadedRecording();
    consolidateRecordingIfNeeded();
    updateSolvaneParameters();
    updateTimelineParameters();
    updateMagnetPosition (numSamples);

    // In select mode the axes stand still and nothing is published, while the magnet and the
    // playback keep moving.
    if (!selectMode)
        updateAxisParametersValues (numSamples);
}

void SolvaneProcessor::forceUpdate()
{
    timelineParameters.forceUpdate();
    solvaneParameters.forceUpdate();
}

void SolvaneProcessor::setMousePosition (juce::Point<float> position)
{
    mousePosition = position;
}

void SolvaneProcessor::setMouseState (bool isButtonDown)
{
    mouseState = isButtonDown;
}

// The position and the on flag are stored as one value at the end of each magnet update, so a
// reader never pairs the position of one block with the flag of another.
SolvaneProcessor::MagnetPosition SolvaneProcessor::getMagnetPosition() const
{
    return magnetSnapshot.load();
}

// A null surface is ignored, so a registered surface can be replaced by another but not removed
// through this call.
void SolvaneProcessor::setDrawingSurface (const std::shared_ptr<DrawingSurface>& surface)
{
    if (surface == nullptr)
        return;

    {
        const juce::ScopedLock lock (surfaceLock);
        drawingSurface = surface;
        drawingSurfaceRegistered = true;
    }
    // Called after the lock is released, so the audio thread's try on surfaceLock does not fail
    // for as long as the path is copied and shown.
    showDrawnPath();
}

void SolvaneProcessor::setTimelineSurface (const std::shared_ptr<Timeline>& timelineView)
{
    if (timelineView == nullptr)
        return;

    {
        const juce::ScopedLock lock (surfaceLock);
        timeline = timelineView;
        timelineRegistered = true;
        // tellTimeline reports changes only as they happen, so a view that arrives later is given
        // the current trim and play state here.
        timeline->setStartAndEndPoints (trimStart, trimEnd);
        timeline->isPlaying = playing.load();
    }
    showTimelineCurve();
}

void SolvaneProcessor::timerCallback()
{
    // The flag is lowered before the path is read: a load that arrives while the view is being
    // updated raises it again and is shown at the next tick.
    if (take (drawnPathToShow))
        showDrawnPath();
    if (take (timelineToShow))
        showTimelineCurve();
}

namespace
{
// Message thread: shows a view the newest record of a path when the view shows something older. The record is
// copied under the path's lock and shown outside it, so the audio thread's try-lock is held for a copy only.
template<typename Record, typename View>
void showNewest (EnginePath<Record>& path, View* view)
{
    if (view == nullptr)
        return;

    std::unique_ptr<Record> copy;
    std::uint64_t generation = 0;
    {
        const juce::ScopedLock lock (path.lock);
        // The stamp and the record are read under one lock, so they belong together. Nothing is
        // copied when the view already shows this stamp, as with an edit of its own that the
        // engine has taken.
        generation = path.newestGeneration();
        if (path.newest() == nullptr || !view->getHandOff().isNewer (generation))
            return;
        copy = std::make_unique<Record> (*path.newest());
    }
    view->loadPath (*copy, generation);
}

// Any thread, once a load is in place: shows it now when this is the message thread, else raises the flag
// for the timer.
template<typename Show>
void showSoon (std::atomic<bool>& toShow, Show&& showNow)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        showNow();
    else
        toShow = true;
}
} // namespace

void SolvaneProcessor::showDrawnPath()
{
    std::shared_ptr<DrawingSurface> surface;
    {
        // The local pointer keeps the surface alive once the lock is released, so surfaceLock is
        // not held while showNewest waits for the path lock.
        const juce::ScopedLock lock (surfaceLock);
        surface = drawingSurface;
    }
    showNewest (drawnPath, surface.get());
}

void SolvaneProcessor::showTimelineCurve()
{
    std::shared_ptr<Timeline> view;
    {
        const juce::ScopedLock lock (surfaceLock);
        view = timeline;
    }
    showNewest (timelineCurve, view.get());
}

// Runs on the high-resolution timer's thread, at a fixed interval whether or not the values
// changed. It reads the atomics that publish() fills and touches no lock of this class.
void SolvaneProcessor::hiResTimerCallback()
{
    if (selectMode)
        return;

    for (int axis = 0; axis < numAxes; ++axis)
    {
        auto* parameter = channelParameters[(size_t)axis];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (channelValues[(size_t)axis].load());
        parameter->endChangeGesture();
    }
}

void SolvaneProcessor::updateDrawnPath()
{
    // Spares the lock while no view was ever registered and no load is waiting.
    if (!drawingSurfaceRegistered && !drawnPath.hasLoad())
        return;

    // The path lock first, so that a path taken from the surface always finds its place.
    const juce::ScopedTryLock lock (drawnPath.lock);
    if (!lock.isLocked())
        return;

    // When surfaceLock is busy the edit stays in the surface's hand-off, and a later block takes
    // it.
    if (drawingSurfaceRegistered)
    {
        const juce::ScopedTryLock surface (surfaceLock);
        if (surface.isLocked() && drawingSurface != nullptr)
            drawnPath.takeEdit (drawingSurface->getHandOff());
    }
    // Stamps decide, not the order of these two steps. With the current record at 5, an edit at 7
    // and a load at 9, the edit goes in first and the load then replaces it; with the edit at 9
    // and the load at 7, the load is left aside.
    drawnPath.takeLoad();
}

// Deleting loads an empty record, not a null one. Its new stamp beats every edit published before
// it, the view has something to show, and an empty anchor list reads as no path in playback and in
// saving.
void SolvaneProcessor::deleteDrawPath()
{
    drawnPath.load (std::make_unique<DrawingSurface::InternalPath>());
    showSoon (drawnPathToShow, [this] { showDrawnPath(); });
}

// Counts a loaded path that no block has taken yet, so the answer is right straight after a load
// or a delete. It waits for the lock and so does not belong on the audio thread.
bool SolvaneProcessor::hasDrawPath()
{
    const juce::ScopedLock lock (drawnPath.lock);
    const auto* drawn = drawnPath.newest();
    return drawn != nullptr && !drawn->points.empty();
}

juce::ValueTree SolvaneProcessor::serializeDrawnPath() const
{
    juce::ValueTree tree ("magnetDrawnPath");
    const juce::ScopedLock lock (drawnPath.lock);

    // A loaded path that no block has taken over yet (the chain is switched off, or the host bypasses it) is the
    // current one as far as a save is concerned; writing the old one would lose it.
    const auto* drawn = drawnPath.newest();
    // A tree without children stands for no path. Given to setNewDrawnPath it loads an empty
    // record, so restoring such a state clears the drawing.
    if (drawn == nullptr || drawn->points.empty())
        return tree;

    tree.setProperty ("path", drawn->path.toString(), nullptr);

    for (const auto& anchor : drawn->points)
    {
        juce::ValueTree point ("point");
        point.setProperty ("pointx", anchor.pointx, nullptr);
        point.setProperty ("pointy", anchor.pointy, nullptr);
        point.setProperty ("controlx", anchor.controlx, nullptr);
        point.setProperty ("controly", anchor.controly, nullptr);
        point.setProperty ("distanceFromStart", anchor.distanceFromStart, nullptr);
        point.setProperty ("mouseClicked", anchor.mouseClicked, nullptr);
        tree.appendChild (point, nullptr);
    }

    return tree;
}

void SolvaneProcessor::setNewDrawnPath (const juce::ValueTree& tree)
{
    // More anchors than the editor can make: damaged data, and the current path stays.
    if (tree.getNumChildren() > DrawingSurface::InternalPath::maxPoints)
        return;

    auto loaded = std::make_unique<DrawingSurface::InternalPath>();

    for (const auto& child : tree)
    {
        DrawingSurface::InternalPath::Point point;
        const std::array<float*, 4> fields{ &point.pointx, &point.pointy, &point.controlx, &point.controly };
        const std::array<const char*, 4> names{ "pointx", "pointy", "controlx", "controly" };
        auto finite = true;

        for (size_t i = 0; i < fields.size(); ++i)
        {
            const auto value = (float)(double)child.getProperty (names[i], 0.0);
            // Tested before the clamp, which would turn an infinite coordinate into an ordinary 2
            // or -2. One bad field is enough to drop the whole anchor.
            finite = finite && std::isfinite (value);
            *fields[i] = juce::jlimit (-loadedPositionLimit, loadedPositionLimit, value);
        }

        // An anchor that is not a number has no place on the curve: dropped.
        if (!finite)
            continue;

        point.mouseClicked = (bool)child.getProperty ("mouseClicked", false);
        loaded->points.push_back (point);
    }

    // The path and the distances come from the anchors; the stored ones are not trusted.
    loaded->rebuild();

    // rebuild() has already run on the loading thread, so the record reaches the audio thread with
    // its lookup table filled and needs no allocation there.
    drawnPath.load (std::move (loaded));
    showSoon (drawnPathToShow, [this] { showDrawnPath(); });
}

// Works as updateDrawnPath does, with the same lock order: the curve's lock first, then
// surfaceLock, each only tried.
void SolvaneProcessor::updateTimelinePath()
{
    if (!timelineRegistered && !timelineCurve.hasLoad())
        return;

    const juce::ScopedTryLock lock (timelineCurve.lock);
    if (!lock.isLocked())
        return;

    if (timelineRegistered)
    {
        const juce::ScopedTryLock surface (surfaceLock);
        if (surface.isLocked() && timeline != nullptr)
            timelineCurve.takeEdit (timeline->getHandOff());
    }
    timelineCurve.takeLoad();
}

// Maps a fraction of the time to a fraction of the distance, reading the curve's height as speed
// and the area under it as distance covered. A flat curve returns x itself. A curve rising from
// (0, 0) to (1, 1) has covered 0.125 of its total area 0.5 at x = 0.5, so the result is 0.25. The
// caller holds the curve's lock.
float SolvaneProcessor::getTimelineDistance (float x) const
{
    const auto* current = timelineCurve.get();
    if (current == nullptr || current->empty())
        return x;

    const auto& curve = *current;
    const auto found = std::lower_bound (curve.begin(), curve.end(), x,
                                         [] (const Timeline::InternalPathPoint& p, float v) { return p.x < v; });

    if (found == curve.begin())
        return found->distanceFromStart;
    if (found == curve.end())
        return 1.0f;

    const auto total = curve.back().distanceFromStart;
    // A curve that lies on zero has no area to divide by, so time passes through unchanged.
    if (total == 0.0f)
        return x;

    const auto& a = *(found - 1);
    const auto& b = *found;
    // The curve is straight between two points, so its height at x is interpolated. The area from
    // a to x is then a trapezoid, added to the area stored at a.
    const auto qy = b.x != a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : a.y;
    const auto qx = b.x != a.x ? x : a.x;
    return ((qx - a.x) * (qy + a.y) * 0.5f + a.distanceFromStart) / total;
}

juce::ValueTree SolvaneProcessor::serializeTimelinePath() const
{
    juce::ValueTree tree ("timelinePath");
    const juce::ScopedLock lock (timelineCurve.lock);

    // A loaded curve not yet taken over is the one a save holds, as for the drawn path.
    const auto* curve = timelineCurve.newest();
    if (curve != nullptr)
        for (const auto& point : *curve)
            tree.appendChild (juce::ValueTree ("point", { { "pointx", point.x },
                                                          { "pointy", point.y },
                                                          { "distanceFromStart", point.distanceFromStart } }),
                              nullptr);

    return tree;
}

void SolvaneProcessor::setNewTimelinePath (const juce::ValueTree& tree)
{
    auto loaded = std::make_unique<Timeline::Curve>();
    auto distancesUsable = true;

    for (const auto& child : tree)
    {
        const auto x = (float)(double)child.getProperty ("pointx", 0.0);
        const auto y = (float)(double)child.getProperty ("pointy", 0.0);
        const auto distance = (float)(double)child.getProperty ("distanceFromStart", 0.0);

        if (!std::isfinite (x) || !std::isfinite (y))
            continue;

        const Timeline::InternalPathPoint point{ juce::jlimit (0.0f, 1.0f, x), juce::jlimit (0.0f, 1.0f, y), distance };

        // The look-ups bisect in x: a point going back is refused.
        if (!loaded->empty() && point.x < loaded->back().x)
            continue;

        // One unusable distance in a kept point condemns all of them: they must never descend
        // along the curve, and a mix of stored and recomputed areas could break that. Equal
        // distances are allowed, since a stretch at height 0 covers no area.
        distancesUsable = distancesUsable && std::isfinite (distance) && distance >= 0.0f &&
                          (loaded->empty() || distance >= loaded->back().distanceFromStart);
        loaded->push_back (point);
    }

    // A curve with nothing to follow leaves the current one in place.
    if (loaded->empty())
        return;

    // Distances as stored when they can be used; otherwise the area under the curve, as the editor computes it.
    if (!distancesUsable)
        Timeline::computeAreas (*loaded);

    timelineCurve.load (std::move (loaded));
    showSoon (timelineToShow, [this] { showTimelineCurve(); });
}

void SolvaneProcessor::takeOverLoadedRecording()
{
    // The plain read keeps blocks without a load away from the lock. The flag is lowered only with
    // the lock held, so a failed try leaves it up for the next block.
    if (newRecordingLoaded)
    {
        const juce::ScopedTryLock lock (recordingLock);

        if (lock.isLocked() && newRecordingLoaded.exchange (false))
        {
            // A swap: the loaded storage (reserved on the message thread) becomes the recording's, and the old one
            // waits in the pending slot until the next load releases it there.
            std::swap (recordedPath, pendingRecording);
            // Clearing keeps the capacity, so no memory is freed on the audio thread.
            pendingRecording.clear();
            recordingSampleRate = pendingSampleRate;
            pendingSampleRate = -1.0;
            recordingChangedFlag = true;
            // The trim indices still describe the old recording and could point past the end of
            // the new one, so they are recomputed before the lock is released.
            trimmed();
        }
    }
}

void SolvaneProcessor::consolidateRecordingIfNeeded()
{
    if (!cutRecordingRequested && !deleteRecordingRequested)
        return;

    const juce::ScopedTryLock lock (recordingLock);

    // Requests wait for a block in which the lock is free.
    if (!lock.isLocked())
        return;

    // A cut request is used up even when there is nothing to cut. Take samples at 0, 100, 200, 300
    // and 400 trimmed to 150 and 350: startIndex is 1 and endIndex is 3, so 200 and 300 are kept
    // between the interpolated edges, and the times become 0, 50, 150 and 200.
    if (cutRecordingRequested.exchange (false) && !recordedPath.empty() && startIndex <= endIndex)
    {
        auto& path = recordedPath;
        const auto last = (int)path.size() - 1;
        const TimestampedPosition first{ startPoint, startSample, 0.0f, startClicked };
        const TimestampedPosition final{ endPoint, endSample, 0.0f, endClicked };

        // The window's samples move to the front in place; the interpolated edges frame them.
        int count = 0;
        path[(size_t)count++] = first;
        // Copying forwards within one vector works because count never passes i: it starts at 1, i
        // starts at 1 or later, and both advance together, so no sample is overwritten before it
        // is read.
        for (int i = startIndex + 1; i <= juce::jmin (endIndex, last); ++i)
            path[(size_t)count++] = path[(size_t)i];

        // Shrinking never reallocates: the inserted end takes the slot after the kept samples, which exists.
        path.resize ((size_t)count);
        if (path.size() < path.capacity())
            path.push_back (final);

        // Times must start at 0 again, because the trim positions are computed as fractions of the
        // last sample's time. Distances are summed anew since the inserted edges carry none.
        const auto t0 = path.front().samplePosition;
        auto distance = 0.0f;
        for (size_t i = 0; i < path.size(); ++i)
        {
            path[i].samplePosition -= t0;
            if (i > 0)
                distance += path[i].position.getDistanceFrom (path[i - 1].position);
            path[i].distanceFromStart = distance;
        }

        // The cut recording is now exactly the old window, so the trim sliders go back to the full
        // range.
        setHostValue (timelineParameters.sliderParameters[timeline::trimRecordingStart], 0.0f);
        setHostValue (timelineParameters.sliderParameters[timeline::trimRecordingEnd], 1.0f);
        recordingChangedFlag = true;
    }

    // Handled after the cut, so when both were requested the recording ends up deleted.
    if (deleteRecordingRequested.exchange (false))
    {
        recordedPath.clear();
        // A rate of -1 means the recording has none of its own, and updateRatio then uses a speed
        // of 1.
        recordingSampleRate = -1.0;
        recordingChangedFlag = true;
        trimmed();
    }
}

void SolvaneProcessor::record (bool on)
{
    const juce::ScopedTryLock lock (recordingLock);
    if (!lock.isLocked())
    {
        // Armed or stopped at the next block.
        timelineParameters.booleanChangedFlags[timeline::armRecord] = true;
        return;
    }

    if (on)
    {
        setHostValue (timelineParameters.sliderParameters[timeline::trimRecordingStart], 0.0f);
        setHostValue (timelineParameters.sliderParameters[timeline::trimRecordingEnd], 1.0f);
        // Clearing keeps the reserved capacity, which is what lets recordMousePosition append
        // without allocating.
        recordedPath.clear();
        recordingSampleRate = sampleRate;
        recordClock = 0;
        recording = true;
        return;
    }

    recording = false;
    // The trim window is worked out only when recording stops, since the last sample's time, on
    // which it depends, is known only then.
    computeStartAndEndSamples();
    recordingChangedFlag = true;
}

// Calls the view only when surfaceLock is free; otherwise the message is dropped and not repeated.
// The engine keeps its own copy of the trim, play and draw state it reports, so playback does not
// depend on the view receiving it.
template<typename Call>
void SolvaneProcessor::tellTimeline (Call&& call)
{
    if (!timelineRegistered)
        return;

    const juce::ScopedTryLock lock (surfaceLock);
    if (lock.isLocked() && timeline != nullptr)
        call (*timeline);
}

// The caller holds recordingLock, because the window is recomputed from the recorded samples.
void SolvaneProcessor::trimmed()
{
    trimStart = juce::jlimit (0.0f, 1.0f, timelineParameters.getParameter (timeline::trimRecordingStart));
    trimEnd = juce::jlimit (0.0f, 1.0f, timelineParameters.getParameter (timeline::trimRecordingEnd));

    tellTimeline ([this] (Timeline& view) { view.setStartAndEndPoints (trimStart, trimEnd); });
    computeStartAndEndSamples();
}

void SolvaneProcessor::computeStartAndEndSamples()
{
    const auto n = (int)recordedPath.size();

    // Fewer than two samples span no time. The zeros give an empty window, and
    // updateMagnetFromPath then leaves the magnet where it is.
    if (n < 2)
    {
        startSample = endSample = startIndex = endIndex = 0;
        updateRatio();
        return;
    }

    const auto total = recordedPath.back().samplePosition;
    startSample = (int)(trimStart * (float)total);
    endSample = (int)((float)total * trimEnd);

    const auto indexBefore = [this, n] (int sample, int fallback)
    {
        // Finds the last sample before the given time. With times 0, 100 and 200, both 150 and 200
        // give index 1, so a window's end lies between endIndex and endIndex + 1. A time at or
        // before the first sample, or past the last one, takes the fallback.
        const auto found = std::lower_bound (recordedPath.begin(), recordedPath.end(), sample,
                                             [] (const TimestampedPosition& p, int s) { return p.samplePosition < s; });
        if (found == recordedPath.begin() || found == recordedPath.end())
            return fallback;
        return (int)(found - recordedPath.begin()) - 1;
    };

    startIndex = indexBefore (startSample, 0);
    endIndex = indexBefore (endSample, n - 1);

    // The edge points come after the indices because the look-up searches only between startIndex
    // and endIndex.
    std::tie (startClicked, startPoint) = getRecordedPointAtSamplePosition ((float)startSample);
    std::tie (endClicked, endPoint) = getRecordedPointAtSamplePosition ((float)endSample);
    updateRatio();
}

// Interpolates the position at a time inside the trim window, measured from the start of the
// recording. The caller holds recordingLock.
std::pair<bool, juce::Point<float>> SolvaneProcessor::getRecordedPointAtSamplePosition (float s) const
{
    const auto n = (int)recordedPath.size();
    if (n == 0)
        return { false, {} };

    const auto first = recordedPath.begin() + juce::jlimit (0, n - 1, startIndex);
    const auto last = recordedPath.begin() + juce::jlimit (0, n - 1, endIndex) + 1;
    // Finds the first sample later than s. When the window has none, the result is the sample just
    // after endIndex: with times 0, 100, 200, 300 and 400, a window of indices 1 to 3 and s = 350,
    // the point lies halfway between the samples at 300 and 400.
    const auto found = std::upper_bound (
        first, last, s, [] (float value, const TimestampedPosition& p) { return value < (float)p.samplePosition; });
    const auto j = juce::jmin ((int)(found - recordedPath.begin()), n - 1);
    const auto i = juce::jmax (0, j - 1);
    const auto& a = recordedPath[(size_t)i];
    const auto& b = recordedPath[(size_t)j];
    const auto span = (float)(b.samplePosition - a.samplePosition);
    // Two samples with the same time have no span to divide by, so the earlier one is used. The
    // click flag cannot be interpolated: it comes from the nearer sample, and from the earlier one
    // at exactly half.
    const auto f = span != 0.0f ? (s - (float)a.samplePosition) / span : 0.0f;
    return { f > 0.5f ? b.mouseClicked : a.mouseClicked, a.position * (1.0f - f) + b.position * f };
}

std::pair<bool, juce::Point<float>> SolvaneProcessor::getRecordedPointAtDistance (float fraction) const
{
    const auto n = (int)recordedPath.size();
    if (n == 0)
        return { false, {} };

    const auto first = juce::jlimit (0, n - 1, startIndex);
    // One past endIndex, because the trimmed end lies between that sample and the next.
    const auto last = juce::jlimit (0, n - 1, endIndex + 1);

    if (fraction <= 0.0f)
        return { recordedPath[(size_t)first].mouseClicked, recordedPath[(size_t)first].position };

    const auto dS = recordedPath[(size_t)first].distanceFromStart;
    const auto dE = recordedPath[(size_t)last].distanceFromStart;
    // The fraction applies to the distance covered inside the window: from 2 to 6, a fraction of
    // 0.25 looks for distance 3. Equal steps of the fraction therefore move the magnet equally
    // far, however fast the mouse was moved.
    const auto target = dS + fraction * (dE - dS);
    const auto found =
        std::lower_bound (recordedPath.begin() + first, recordedPath.begin() + last, target,
                          [] (const TimestampedPosition& p, float d) { return p.distanceFromStart < d; });
    const auto j = juce::jmin ((int)(found - recordedPath.begin()), n - 1);

    // The first sample has no predecessor to interpolate from.
    if (j == 0)
        return { recordedPath[0].mouseClicked, recordedPath[0].position };

    const auto& a = recordedPath[(size_t)j - 1];
    const auto& b = recordedPath[(size_t)j];
    const auto span = b.distanceFromStart - a.distanceFromStart;
    const auto g = span != 0.0f ? (target - a.distanceFromStart) / span : 0.0f;
    return { g > 0.5f ? b.mouseClicked : a.mouseClicked, a.position * (1.0f - g) + b.position * g };
}

SolvaneProcessor::Recording SolvaneProcessor::getRecording()
{
    const juce::ScopedTryLock lock (recordingLock);

    if (!lock.isLocked())
    {
        // Raising the flag again makes the next recordingChanged() return true, so a caller that
        // polls it asks again. The empty recording returned here means busy, not deleted.
        recordingChangedFlag = true;
        return {};
    }

    return { recordedPath, recordingSampleRate };
}

// Reading lowers the flag, so one change is reported to one caller only.
bool SolvaneProcessor::recordingChanged()
{
    return recordingChangedFlag.exchange (false);
}

SolvaneProcessor::RecordingEdgePoints SolvaneProcessor::getRecordingEdgePointsInfo() const
{
    // The points and indices are copied under one lock, so they describe the same trim.
    const juce::ScopedLock lock (recordingLock);
    return { startPoint, endPoint, startIndex, endIndex };
}

bool SolvaneProcessor::hasRecordedPath()
{
    const juce::ScopedLock lock (recordingLock);
    return !recordedPath.empty();
}

juce::ValueTree SolvaneProcessor::serializeRecordedPath() const
{
    juce::ValueTree tree ("magnetPath");
    const juce::ScopedLock lock (recordingLock);

    // A recording in progress is saved as an empty tree, without samples or a rate.
    if (recording)
        return tree;

    // A loaded recording not yet taken over is the one a save holds, as for the drawn path.
    const auto loaded = newRecordingLoaded.load();
    tree.setProperty ("sampleRate", loaded ? pendingSampleRate : recordingSampleRate, nullptr);

    for (const auto& sample : loaded ? pendingRecording : recordedPath)
    {
        juce::ValueTree point ("point");
        point.setProperty ("x", sample.position.x, nullptr);
        point.setProperty ("y", sample.position.y, nullptr);
        point.setProperty ("samplePosition", sample.samplePosition, nullptr);
        point.setProperty ("distanceFromStart", sample.distanceFromStart, nullptr);
        point.setProperty ("mouseClicked", sample.mouseClicked, nullptr);
        tree.appendChild (point, nullptr);
    }

    return tree;
}

void SolvaneProcessor::setNewRecordedPath (const juce::ValueTree& tree)
{
    std::vector<TimestampedPosition> loaded;
    // This storage is swapped in as the recording's own, so it needs at least the full recording
    // capacity even for a short load; otherwise a later recording would run out of room early.
    loaded.reserve (juce::jmax (recordingCapacity, (size_t)tree.getNumChildren()));

    const auto rate = (double)tree.getProperty ("sampleRate", 0.0);

    for (const auto& child : tree)
    {
        const auto x = (float)(double)child.getProperty ("x", 0.0);
        const auto y = (float)(double)child.getProperty ("y", 0.0);
        // Read as a double so that a value outside an int's range is still recognisable when it is
        // checked; only then is it converted.
        const auto time = (double)child.getProperty ("samplePosition", 0);

        // A sample that is not a number, or that goes back in time or beyond an int, cannot be played: dropped.
        if (!std::isfinite (x) || !std::isfinite (y) || !std::isfinite (time) || time < 0.0 ||
            time > (double)std::numeric_limits<int>::max())
            continue;

        TimestampedPosition sample;
        sample.position = { juce::jlimit (-loadedPositionLimit, loadedPositionLimit, x),
                            juce::jlimit (-loadedPositionLimit, loadedPositionLimit, y) };
        sample.samplePosition = (int)time;
        sample.mouseClicked = (bool)child.getProperty ("mouseClicked", false);

        if (!loaded.empty() && sample.samplePosition < loaded.back().samplePosition)
            continue;

        // Distances are rebuilt from the positions, so look-ups by distance always see them ascending.
        sample.distanceFromStart =
            loaded.empty() ? 0.0f
                           : loaded.back().distanceFromStart + sample.position.getDistanceFrom (loaded.back().position);
        loaded.push_back (sample);
    }

    // The lock is entered only after the tree has been parsed, so the audio thread misses its try
    // for a move and two stores at most. The flag is raised inside it, together with the data it
    // announces.
    const juce::ScopedLock lock (recordingLock);
    pendingRecording = std::move (loaded);
    // A rate that is not positive and finite means none: the recording then plays at the session's rate.
    pendingSampleRate = std::isfinite (rate) && rate > 0.0 ? rate : -1.0;
    newRecordingLoaded = true;
}

void SolvaneProcessor::updateSolvaneParameters()
{
    const auto& parameters = solvaneParameters;
    // The constants multiply to about 1.886, so a setting of 0.5 gives the axes a range of about
    // 0.94 in hexagon units.
    const auto range = parameters.getParameter (solvane::range) * 0.66f * 2.0f / 0.7f;
    const auto strength = parameters.getParameter (solvane::strength);
    // The axes count samples, not time: 10 ms at 48000 Hz becomes 480.
    const auto hold = (float)(parameters.getParameter (solvane::hold) * sampleRate * 0.001);
    const auto release = (float)(parameters.getParameter (solvane::release) * sampleRate * 0.001);
    const auto attract = parameters.getParameter (solvane::attract);
    // While the select switch is on the axes keep their last attract or repel setting.
    const auto selectSwitch = parameters.getParameter (solvane::select);
    const auto frozen = selectMode.load();

    for (auto* axis : axes)
    {
        // The inverse of the scaling at the end of the axis update, so an axis at rest returns its
        // slider value: 0.5 is stored as 0.55 and comes out as 0.5 again. The idle sliders must
        // stay consecutive and in axis order in the enumeration.
        axis->idle =
            parameters.getParameter (static_cast<solvane::Sliders> (solvane::idleValue0 + axis->index)) * 0.9f + 0.1f;
        axis->range = range;
        axis->strength = strength;
        axis->hold = hold;
        axis->release = release;
        axis->frozen = frozen;

        if (!selectSwitch)
            axis->attract = attract;
    }
}

void SolvaneProcessor::updateTimelineParameters()
{
    // The change flags are not touched during a recording, so changes made meanwhile are handled
    // in the first update after it stops.
    if (recording)
        return;

    auto& parameters = timelineParameters;
    auto& sliderFlags = parameters.sliderChangedFlags;
    auto timingChanged = take (parameters.booleanChangedFlags[timeline::sync]);
    // The compound assignment evaluates take() every time. A short-circuiting test would leave the
    // later flags raised and report the same change again in the next block.
    timingChanged |= take (sliderFlags[timeline::syncValue]);
    timingChanged |= take (sliderFlags[timeline::lengthValue]);
    timingChanged |= take (sliderFlags[timeline::multiplier]);

    auto trimChanged = take (sliderFlags[timeline::trimRecordingStart]);
    if (!trimChanged)
        trimChanged = take (sliderFlags[timeline::trimRecordingEnd]);

    retriggerMode = parameters.getParameter (timeline::retrigger);
    const auto isSync = retriggerMode == 2;

    // In retrigger mode 2 the play position is tied to the host's beat, so a change of timing,
    // trim or offset has to place it anew. In the other modes playback goes on from where it is.
    if (timingChanged || trimChanged)
        retriggerPending = isSync;
    else
        retriggerPending = take (sliderFlags[timeline::offset]) && isSync;

    if (trimChanged)
    {
        // With the lock busy, the flag is raised again so that the next block repeats the trim.
        const juce::ScopedTryLock lock (recordingLock);
        if (lock.isLocked())
            trimmed();
        else
            sliderFlags[timeline::trimRecordingStart] = true;
    }

    if (timingChanged)
    {
        sync = parameters.getParameter (timeline::sync);
        // The division index is clamped to the table, so a value outside it takes the first or
        // last factor. Only the length source in use is refreshed; switching sync raises its own
        // flag, which brings the other one up to date.
        if (sync)
            syncFactor = afw::parameters::sync_divisions::factors[(size_t)juce::jlimit (
                0, (int)afw::parameters::sync_divisions::factors.size() - 1,
                (int)parameters.getParameter (timeline::syncValue))];
        else
            lengthMs = parameters.getParameter (timeline::lengthValue);

        updateRatio();
    }
    else if (sampleRate != loopSampleRate || (sync && processor != nullptr && processor->bpm.load() != loopTempo))
    {
        // The loop lasts its time at the current rate, and a synced one its beats at the host's current tempo,
        // however late the tempo came or changed.
        updateRatio();
    }
}

bool SolvaneProcessor::computeLoopLengthInSamples()
{
    // A loop length of 0 marks failure: updateRatio falls back to the recording's own speed and a
    // drawn path stops advancing the magnet.
    loopLength = 0;
    // The rate, and the tempo below, are noted even when no length can be computed; otherwise
    // updateTimelineParameters would see a difference and recompute in every block.
    loopSampleRate = sampleRate;
    double length = 0.0;

    if (sync)
    {
        const auto tempo = processor != nullptr ? processor->bpm.load() : 0.0;
        loopTempo = tempo;
        if (!(tempo > 0.0))
            return false;

        // A factor of 4 beats at 120 beats per minute and 48000 Hz gives 4 x 0.5 x 48000 = 96000
        // samples. A multiplier of 1 then doubles it to 192000.
        length = syncFactor * (60.0 / tempo) * sampleRate;
    }
    else
    {
        length = lengthMs * sampleRate * 0.001;
    }

    if (!(length > 0.0) || length > (double)std::numeric_limits<int>::max())
        return false;

    const auto factor = multiplierFactor (timelineParameters.getParameter (timeline::multiplier));
    loopLength = (int)juce::jlimit (0.0f, (float)std::numeric_limits<int>::max() / 2.0f, (float)(int)length * factor);
    return true;
}

void SolvaneProcessor::updateRatio()
{
    // A recording advances in its own samples: a session at another rate steps through it proportionally.
    const auto ownSpeed = recordingSampleRate > 0.0 && sampleRate > 0.0 ? recordingSampleRate / sampleRate : 1.0;
    // Computed before the branches because it also refreshes loopLength, which a drawn path needs
    // although its ratio is fixed at 1.
    const auto valid = computeLoopLengthInSamples();
    const auto span = endSample - startSample;

    if (drawMode)
        ratio = 1.0;
    else if (valid && !recordedPath.empty() && loopLength != 0 && !freeDuration)
        ratio = (double)span / (double)loopLength;
    else
        ratio = ownSpeed;
}

// Returns the offset in the units of playPosition, hence the factor ratio in the results. The
// multiplier is applied here again because lengthMs and syncFactor are stored without it.
double SolvaneProcessor::getOffsetSamples() const
{
    const auto& parameters = timelineParameters;
    const auto tempo = processor != nullptr ? processor->bpm.load() : 0.0;
    const auto factor = (double)multiplierFactor (parameters.getParameter (timeline::multiplier));
    const auto offset = (double)parameters.getParameter (timeline::offset);

    // A length in milliseconds needs no tempo, so neither does its offset.
    if (!sync && !(tempo > 0.0 && retriggerMode == 2))
        return ratio * offset * lengthMs * 0.001 * factor * sampleRate;

    if (!(tempo > 0.0))
        return 0.0;

    const auto secondsPerBeat = 60.0 / tempo;
    const auto samplesPerBeat = sampleRate * secondsPerBeat;
    // The loop in beats: a length of 2000 ms at 120 beats per minute is 4 beats.
    const auto loopBeats = sync ? (double)syncFactor * factor : lengthMs * 0.001 * factor / secondsPerBeat;
    auto beats = offset * loopBeats;

    // Places playback where the host is within the loop: with a loop of 4 beats, an offset of 0.25
    // and the host at beat 9, 1 + 9 leaves 2, the middle of the loop. A host position before 0 can
    // give a negative result, which reachedStartOrEnd brings back into range. A tempo above 0
    // implies that processor is not null.
    if (retriggerMode == 2 && loopBeats > 0.0)
        beats = std::fmod (beats + processor->ppqPosition.load(), loopBeats);

    return ratio * samplesPerBeat * beats;
}

void SolvaneProcessor::updateMagnetPosition (int numSamples)
{
    updatePlayback (numSamples);

    // False from updateMagnetFromPath means there is nothing to follow, and the mouse takes over.
    // True also covers blocks in which the magnet merely keeps its last position.
    if (!(playing && updateMagnetFromPath()))
    {
        // One read of each, so the magnet and its on/off decision belong to the same cursor.
        magnetPosition = mousePosition.load();
        setIsMagnetOn (mouseState.load(), true);

        if (recording)
            recordMousePosition (numSamples);
    }

    magnetSnapshot.store ({ magnetPosition, magnetOn });
}

void SolvaneProcessor::updatePlayback (int numSamples)
{
    auto& parameters = timelineParameters;
    auto& flags = parameters.booleanChangedFlags;

    if (take (flags[timeline::play]))
    {
        const auto play = parameters.getParameter (timeline::play);
        // Starting playback goes through the retrigger below, so it begins at the offset. Stopping
        // leaves the position alone.
        retriggerPending |= play;
        tellTimeline ([play] (Timeline& view) { view.isPlaying = play; });
        playing = play;
    }

    if (take (flags[timeline::armRecord]))
        record (parameters.getParameter (timeline::armRecord));

    if (take (flags[timeline::loop]))
        loop = parameters.getParameter (timeline::loop);

    if (take (flags[timeline::draw]))
    {
        // Draw mode is the inverse of the parameter. Free duration never applies in draw mode, so
        // it is derived again whenever either of the two changes.
        drawMode = !parameters.getParameter (timeline::draw);
        tellTimeline ([this] (Timeline& view) { view.setDraw (drawMode); });
        freeDuration = parameters.getParameter (timeline::freeDuration) && !drawMode;
        updateRatio();
    }

    if (take (flags[timeline::freeDuration]))
    {
        freeDuration = parameters.getParameter (timeline::freeDuration) && !drawMode;
        updateRatio();
    }

    curveOn = drawMode || !parameters.getParameter (timeline::speed);

    auto retrigger = retriggerPending;
    retriggerPending = false;

    // Host events count only when no retrigger is pending already. Mode 0 ignores them, mode 1
    // restarts when the host starts, and mode 2 also follows a jump or a change of tempo. An event
    // not looked at in this block keeps its flag for the next.
    if (!retrigger && processor != nullptr)
    {
        if (take (processor->startedPlaying) && retriggerMode != 0)
            retrigger = true;
        else if (take (processor->positionJumped))
            retrigger = retriggerMode == 2;
        else if (take (processor->tempoChanged))
            retrigger = retriggerMode == 2;
    }

    // Playback is set to what the play switch says, so a retrigger does not start a stopped
    // timeline; it still moves the position to the offset.
    if (retrigger)
    {
        const auto play = parameters.getParameter (timeline::play);
        tellTimeline ([play] (Timeline& view) { view.isPlaying = play; });
        playing = play;
        playPosition = getOffsetSamples();
    }

    // In mode 0 the position keeps running while playback is stopped, so it resumes further along.
    if (playing || recording || retriggerMode == 0)
    {
        direction = parameters.getParameter (timeline::direction);
        // Direction 0 runs forwards and 1 backwards; 2 swings between the ends, with
        // pendulumBackwards telling which way it is heading.
        auto step = direction == 1 ? -numSamples : numSamples;
        if (direction == 2 && pendulumBackwards)
            step = -step;
        playPosition += step * ratio;
    }
}

// Brings playPosition back into 0 to length once it has left it. The length must be above 0, since
// the loops below divide by it; both callers check that first. Positions exactly on an end are
// left alone.
void SolvaneProcessor::reachedStartOrEnd (float length)
{
    const auto l = (double)length;
    if (!(playPosition < 0.0 || playPosition > l))
        return;

    const auto stop = direction == 0 ? l : 0.0;

    // Whole loops are removed at once, so no step, however long, makes this spin.
    if (loop && direction == 2)
    {
        // Every whole length passed is one reflection, so an odd count turns the pendulum round.
        const auto lengths = std::floor (playPosition / l);
        // With a length of 100, 130 has passed 1 length and comes back to 70, heading the other
        // way. 250 has passed 2 and lands on 50 with its heading unchanged, and -20 counts as -1
        // lengths and gives 20, reversed.
        const auto within = playPosition - lengths * l;
        const auto odd = std::fmod (lengths, 2.0) != 0.0;
        playPosition = juce::jlimit (0.0, l, odd ? l - within : within);
        if (odd)
            pendulumBackwards = !pendulumBackwards;
    }
    else if (loop)
    {
        // The remainder keeps the sign of the position, so -30 in a length of 100 stays -30 and
        // the addition makes it 70.
        playPosition = std::fmod (playPosition, l);
        if (playPosition < 0.0)
            playPosition += l;
    }
    else if (direction == 2)
    {
        // Without looping, the pendulum swings out and back once and then rests at 0. An overshoot
        // to 130 of 100 returns to 70, heading back. One to 250 reflects to -50 and the second
        // pass sets 0, so two passes are enough.
        while (playPosition < 0.0 || playPosition > l)
        {
            if (pendulumBackwards)
                playPosition = 0.0;
            else
            {
                playPosition = playPosition > 0.0 ? 2.0 * l - playPosition : -playPosition;
                pendulumBackwards = true;
            }
        }
    }
    else
    {
        playPosition = stop;
    }
}

// Returns true when a path decides the magnet, including the cases where it is left as it was: a
// busy lock, a path too short or an empty window. Returning false there would make the magnet jump
// to the mouse for a block.
bool SolvaneProcessor::updateMagnetFromPath()
{
    if (drawMode)
    {
        const juce::ScopedTryLock lock (drawnPath.lock);
        if (!lock.isLocked())
            return true;
        const auto* drawn = drawnPath.get();
        if (drawn == nullptr || drawn->points.empty())
            return false;
        if (drawn->length < 0.001f || loopLength <= 0)
            return true;

        reachedStartOrEnd ((float)loopLength);
        const auto f = (float)(playPosition / loopLength);
        // The view gets the plain time fraction, before the curve bends it, because the playhead
        // moves evenly over the timeline.
        tellTimeline ([f] (Timeline& view) { view.setPlayheadPosition (f); });

        // Stays at constant speed for a block in which the curve's lock is busy.
        auto distance = f;
        {
            const juce::ScopedTryLock curve (timelineCurve.lock);
            if (curve.isLocked())
                distance = getTimelineDistance (f);
        }

        magnetPosition = drawn->getPointAtFraction (distance);
        // The click flags are looked up by distance in path units, so the fraction is multiplied
        // by the path's length.
        setIsMagnetOn (drawn->isClickedAtDistance (distance * drawn->length), false);
        return true;
    }

    const juce::ScopedTryLock lock (recordingLock);
    if (lock.isLocked() && recordedPath.empty() && !recording)
        return false;
    if (!lock.isLocked() || recording)
        return true;

    const auto span = endSample - startSample;
    if (span <= 0 || startIndex + 1 >= endIndex)
        return true;

    reachedStartOrEnd ((float)span);

    std::pair<bool, juce::Point<float>> point;

    if (curveOn)
    {
        const auto f = (float)(playPosition / span);
        const auto start = trimStart.load();
        const auto end = trimEnd.load();
        // The curve covers the whole recording, so the position inside the window is converted to
        // it first. With trims at 0.2 and 0.6, half of the window is 0.4.
        const auto t = start + f * (end - start);
        auto distance = f;
        tellTimeline ([t] (Timeline& view) { view.setPlayheadPosition (t); });

        const juce::ScopedTryLock curve (timelineCurve.lock);
        if (curve.isLocked())
        {
            const auto dS = getTimelineDistance (start);
            const auto dE = getTimelineDistance (end);
            // The part of the curve inside the window is rescaled to 0 to 1, so the window is
            // always crossed completely. When no area lies between its ends, the plain fraction is
            // kept, as there is nothing to divide by.
            if (dS != dE)
                distance = (getTimelineDistance (t) - dS) / (dE - dS);
        }

        point = getRecordedPointAtDistance (distance);
    }
    else
        point = getRecordedPointAtSamplePosition ((float)(playPosition + startSample));

    magnetPosition = point.second;
    setIsMagnetOn (point.first, false);
    return true;
}

void SolvaneProcessor::recordMousePosition (int numSamples)
{
    const juce::ScopedTryLock lock (recordingLock);

    if (lock.isLocked())
    {
        const auto p = magnetPosition;
        const auto clicked = mouseState.load();

        // A sample is added only when the position or the button changed, so a resting mouse uses
        // no capacity. The pause survives as a gap between the time stamps. Once the capacity is
        // reached, further movement is not recorded.
        if (recordedPath.empty())
            recordedPath.push_back ({ p, recordClock, 0.0f, clicked });
        else if (const auto& last = recordedPath.back();
                 (last.position != p || last.mouseClicked != clicked) && recordedPath.size() < recordedPath.capacity())
            recordedPath.push_back (
                { p, recordClock, last.distanceFromStart + last.position.getDistanceFrom (p), clicked });
    }

    // Advances even when the lock was busy or nothing was added, so later samples keep their true
    // times.
    recordClock += numSamples;
}

// The button state picks which of two switches applies, unless the constant magnet overrides both.
// magnetPosition must be set before this call, because the surface limits are tested against it.
void SolvaneProcessor::setIsMagnetOn (bool clicked, bool followingMouse)
{
    const auto& parameters = solvaneParameters;
    auto on = parameters.getParameter (solvane::constantMagnet) ||
              parameters.getParameter (clicked ? solvane::clickOnMagnet : solvane::clickOffMagnet);

    // Following the mouse, the magnet acts only on the magnet surface (its edges included).
    if (followingMouse)
        on = on && std::abs (magnetPosition.x) <= magnetSurfaceLimit &&
             std::abs (magnetPosition.y) <= magnetSurfaceLimit;

    magnetOn = on;
}

void SolvaneProcessor::updateAxisParametersValues (int numSamples)
{
    for (auto* axis : axes)
        publish (axis->index, axis->update (magnetPosition, numSamples, magnetOn));
}

void SolvaneProcessor::publish (int axis, float value)
{
    // An axis that has not yet reached its lowest value gives a little less than 0; hosts take only 0 to 1.
    const auto normalised = juce::jlimit (0.0f, 1.0f, value);

    // The parameters are left untouched here; the high-resolution timer passes the stored values
    // on from its own thread.
    if (isLogicInRealtime())
    {
        channelValues[(size_t)axis] = normalised;
        return;
    }

    auto* parameter = channelParameters[(size_t)axis];

    // In Live each value is wrapped in its own change gesture; in other hosts it is sent without
    // one.
    if (isAbletonLive())
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }
    else
    {
        parameter->setValueNotifyingHost (normalised);
    }
}

bool SolvaneProcessor::isLogicInRealtime() const
{
    return hostType == juce::PluginHostType::AppleLogic && realtime;
}

bool SolvaneProcessor::isAbletonLive() const
{
    // Compares by order, so it relies on the Live versions standing together in JUCE's host list,
    // with the generic entry last.
    return hostType >= juce::PluginHostType::AbletonLive6 && hostType <= juce::PluginHostType::AbletonLiveGeneric;
}
