#include "engine/hexagon/SolvaneProcessor.h"

#include "engine/Utils.h"

namespace
{
constexpr int pushTimerHz = 4;

TorvelConfiguration& configurationOf (juce::AudioProcessorValueTreeState& state)
{
    auto* configuration = getTorvelConfiguration (state);
    jassert (configuration != nullptr);
    return *configuration;
}
} // namespace

SolvaneProcessor::SolvaneProcessor (juce::AudioProcessorValueTreeState& stateToUse,
                                    juce::PluginHostType::HostType hostTypeToUse)
    : state (stateToUse)
    , processor (dynamic_cast<afw::AfwPluginProcessor*> (&stateToUse.processor))
    , solvaneParameters (configurationOf (stateToUse).solvane, stateToUse, nullptr, {}, nullptr)
    , torvelParameters (configurationOf (stateToUse).torvel, stateToUse, nullptr, {}, nullptr)
    , timelineParameters (configurationOf (stateToUse).timeline, stateToUse, nullptr, {}, nullptr)
    , hostType (hostTypeToUse)
{
    for (int axis = 0; axis < numAxes; ++axis)
        axes.add (new SolvaneAxisProcessor (axis));

    for (auto& value : channelValues)
        value.store (0.0f);

    // Caches hold the parameters from the start, whatever the owner refreshes later.
    forceUpdate();

    juce::Timer::startTimerHz (pushTimerHz);
}

SolvaneProcessor::~SolvaneProcessor()
{
    // The publication thread must be gone before anything it reads.
    juce::HighResolutionTimer::stopTimer();
    juce::Timer::stopTimer();
}

void SolvaneProcessor::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate;
}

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

void SolvaneProcessor::update (int numSamples)
{
    updateDrawnPath();
    updateTimelinePath();
    takeOverLoadedPaths();
    consolidateRecordingIfNeeded();
    updateSolvaneParameters();
    updateTimelineParameters();
    updateMagnetPosition (numSamples);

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

SolvaneProcessor::MagnetPosition SolvaneProcessor::getMagnetPosition() const
{
    return magnetSnapshot.load();
}

void SolvaneProcessor::setDrawingSurface (const std::shared_ptr<DrawingSurface>& surface)
{
    if (surface == nullptr)
        return;

    const juce::ScopedLock lock (surfaceLock);
    drawingSurface = surface;
    drawnPathChanged = true;
}

void SolvaneProcessor::setTimelineSurface (const std::shared_ptr<Timeline>& timelineView)
{
    if (timelineView == nullptr)
        return;

    const juce::ScopedLock lock (surfaceLock);
    timeline = timelineView;
    timeline->setStartAndEndPoints (trimStart, trimEnd);
    timeline->isPlaying = playing.load();
    timelineChanged = true;
}

// The path steps below (here, and the playback and recording ones further down) have nothing to do until the
// engine holds recorded, drawn and timeline paths; update already calls them in their places.
void SolvaneProcessor::timerCallback() {}

void SolvaneProcessor::hiResTimerCallback()
{
    if (selectMode)
        return;

    for (int axis = 0; axis < numAxes; ++axis)
    {
        auto* parameter = torvelParameters.sliderParameters[(size_t)axis];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (channelValues[(size_t)axis].load());
        parameter->endChangeGesture();
    }
}

void SolvaneProcessor::updateDrawnPath() {}

void SolvaneProcessor::updateTimelinePath() {}

void SolvaneProcessor::takeOverLoadedPaths() {}

void SolvaneProcessor::consolidateRecordingIfNeeded() {}

void SolvaneProcessor::updateSolvaneParameters()
{
    const auto& parameters = solvaneParameters;
    const auto range = parameters.getParameter (solvane::range) * 0.66f * 2.0f / 0.7f;
    const auto strength = parameters.getParameter (solvane::strength);
    const auto hold = (float)(parameters.getParameter (solvane::hold) * sampleRate * 0.001);
    const auto release = (float)(parameters.getParameter (solvane::release) * sampleRate * 0.001);
    const auto attract = parameters.getParameter (solvane::attract);
    // While the select switch is on the axes keep their last attract or repel setting.
    const auto selectSwitch = parameters.getParameter (solvane::select);
    const auto frozen = selectMode.load();

    for (auto* axis : axes)
    {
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

void SolvaneProcessor::updateTimelineParameters() {}

void SolvaneProcessor::updateMagnetPosition (int numSamples)
{
    updatePlayback (numSamples);

    if (playing)
    {
        updateMagnetFromPath();
    }
    else
    {
        // One read of each, so the magnet and its on/off decision belong to the same cursor.
        magnetPosition = mousePosition.load();
        setIsMagnetOn (mouseState.load());

        if (recording)
            recordMousePosition (numSamples);
    }

    magnetSnapshot.store ({ magnetPosition, magnetOn });
}

void SolvaneProcessor::updatePlayback (int) {}

void SolvaneProcessor::updateMagnetFromPath() {}

void SolvaneProcessor::recordMousePosition (int) {}

void SolvaneProcessor::setIsMagnetOn (bool clicked)
{
    const auto& parameters = solvaneParameters;
    auto on = parameters.getParameter (solvane::constantMagnet) ||
              parameters.getParameter (clicked ? solvane::clickOnMagnet : solvane::clickOffMagnet);

    // Following the mouse, the magnet acts only on the magnet surface (its edges included).
    if (!playing)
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

    if (isLogicInRealtime())
    {
        channelValues[(size_t)axis] = normalised;
        return;
    }

    auto* parameter = torvelParameters.sliderParameters[(size_t)axis];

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
    return hostType >= juce::PluginHostType::AbletonLive6 && hostType <= juce::PluginHostType::AbletonLiveGeneric;
}
