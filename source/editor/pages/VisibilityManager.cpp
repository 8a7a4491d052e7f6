/*
 * Fades a list of components together: a request sets the target and starts the timer, and each
 * tick moves one shared alpha a step towards it. The components are held as plain pointers and
 * must outlive the timer's use of them.
 */
#include "editor/pages/VisibilityManager.h"

void AudioParametersPanel::VisibilityManager::addComponent (juce::Component* component)
{
    components.push_back (component);
}

void AudioParametersPanel::VisibilityManager::setVisible (bool visible, bool force)
{
    if ((visible != targetVisible && enabled) || force)
    {
        targetVisible = visible;
        forceUpdate = true;
        startTimerHz (tickHz);
    }
}

void AudioParametersPanel::VisibilityManager::enableVisibility (bool shouldBeEnabled)
{
    // Disabling starts a fade-out; enabling alone shows nothing until the next setVisible (true).
    enabled = shouldBeEnabled;
    if (!shouldBeEnabled)
    {
        targetVisible = false;
        forceUpdate = true;
        startTimerHz (tickHz);
    }
}

void AudioParametersPanel::VisibilityManager::timerCallback()
{
    const auto target = targetVisible ? 1.0f : 0.0f;
    if (alpha != target || forceUpdate)
    {
        // The factor is +1 for target 1 and -1 for target 0, and the limit makes alpha land
        // exactly on the target.
        alpha = juce::jlimit (0.0f, 1.0f, alpha + (2.0f * target - 1.0f) * step);
        forceUpdate = false;
        for (auto* component : components)
        {
            component->setVisible (true);
            component->setAlpha (alpha);
        }
        return;
    }

    // Hiding waits until the fade is over, so a fade-out stays visible to its end.
    stopTimer();
    for (auto* component : components)
        component->setVisible (targetVisible);
}
