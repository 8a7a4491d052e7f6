#pragma once

#include "editor/pages/AudioParametersPanel.h"

#include <vector>

// Fades a group of displays in or out at 40 Hz in steps of 0.125 (8 ticks for a full fade). The components stay
// visible while fading and are truly hidden only once a fade-out has ended. While disabled, only a forced change
// reaches the group.
class AudioParametersPanel::VisibilityManager : public juce::Timer
{
public:
    static constexpr int tickHz = 40;
    static constexpr float step = 0.125f;

    // Not owned; every component must outlive this manager.
    void addComponent (juce::Component* component);
    void setVisible (bool visible, bool force);
    // Disabling also fades the group out.
    void enableVisibility (bool shouldBeEnabled);

    void timerCallback() override;

    float getAlpha() const noexcept { return alpha; }

private:
    bool enabled = false;
    // The components start hidden.
    float alpha = 0.0f;
    bool targetVisible = false;
    bool forceUpdate = false;
    std::vector<juce::Component*> components;
};
