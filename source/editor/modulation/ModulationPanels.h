#pragma once

#include "editor/modulation/ModulationPanel.h"

#include <functional>

class EngineLink;

// The seven modulation panels (sources 1 to 6 and the follower, 7) of the hexagon: at most one is visible, and its
// bounds are published as the blob's blur rectangle, measured from the bottom of the panels' parent. Every
// assignment change lays the panels out again and refreshes their rows.
class ModulationPanels : public juce::ComponentListener
{
public:
    // The matrix must outlive the panels. onPanelOpened hears the opened panel's number, onPanelClosed a close.
    ModulationPanels (EngineLink& link, MappingMatrixGui& matrix, std::function<void (int)> onPanelOpened,
                      std::function<void()> onPanelClosed);
    // The blur rectangle returns to zeros before the panels go.
    ~ModulationPanels() override;

    void setAllVisible (bool shouldBeVisible);
    void update();

    void componentVisibilityChanged (juce::Component& component) override;

    // Panel n, 1 to 7; null outside.
    ModulationPanel* getPanel (int number) const;
    int getNumPanels() const { return panels.size(); }

    static constexpr int numPanels = 7;

private:
    void setBlurRectangle (juce::Rectangle<float> bounds);

    MappingMatrixGui& matrix;
    juce::OwnedArray<ModulationPanel> panels;
    EngineLink& link;
    std::function<void (int)> onPanelOpened;
    std::function<void()> onPanelClosed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationPanels)
};
