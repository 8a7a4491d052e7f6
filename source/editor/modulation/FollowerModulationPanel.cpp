/*
 * Adds the follower's own sliders and a level meter to the common modulation panel. The base class
 * lays out its part first, then resized places a separator and a row of knobs at the bottom of the
 * list area, and paint draws the card before the lines.
 */
#include "FollowerModulationPanel.h"

#include "afw_gui/ComponentProperties.h"
#include "editor/lookandfeel/Tooltips.h"
#include "editor/shell/EngineLink.h"

FollowerModulationPanel::FollowerModulationPanel (EngineLink& link, MappingMatrixGui& mappingMatrix)
    : ModulationPanel (link.getState(), 7, mappingMatrix)
    , controls (link.getConfiguration().sidechain, link.getState(), this, {})
{
    const char* tips[] = { tooltips::followerGain, tooltips::followerAttack, tooltips::followerRelease,
                           tooltips::followerThreshold };
    // Stops at the shorter of the two lists, so a slider without a tip is left alone.
    for (int i = 0; i < controls.sliders.size() && i < (int)std::size (tips); ++i)
        controls.sliders[i]->setTooltip (tips[i]);

    // The meter draws on the threshold slider, so it is created only if that slider exists.
    if (controls.sliders.size() > sidechain::threshold)
        meterManager = std::make_unique<RotaryKnobMeterManager> (link.getFollowerMeter(),
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f),
                                                                 *controls.sliders[sidechain::threshold]);
}

FollowerModulationPanel::~FollowerModulationPanel()
{
    // The meter holds on to a slider owned by controls, so it is released first.
    meterManager.reset();
}

void FollowerModulationPanel::resized()
{
    ModulationPanel::resized();

    const auto l = list.getBounds();
    const auto a = std::min (l.getHeight(), 85);
    footerLine = { (float)l.getX(), (float)(l.getBottom() - a), (float)l.getRight(), (float)(l.getBottom() - a) };

    const auto rowSize = std::min (l.getHeight(), 60);
    auto remaining = l.getWidth();
    auto x0 = l.getX() + std::min (remaining, 16);
    remaining -= std::min (remaining, 16);
    for (auto* slider : controls.sliders)
    {
        slider->getProperties().set (afw::gui::sDisplayNameIdentifier, true);
        // Columns are 36 wide with gaps of 56, so with the list at x = 0 they start at 16, 108 and
        // 200. Each slider extends 30 beyond its column on both sides. The minimums keep widths
        // from going negative in a narrow panel.
        const auto cw = std::min (remaining, 36);
        slider->setBounds (x0 - 30, l.getBottom() - rowSize, cw + 60, rowSize);
        x0 += cw;
        remaining -= cw;
        const auto gap = std::min (remaining, 56);
        x0 += gap;
        remaining -= gap;
    }
}

void FollowerModulationPanel::paint (juce::Graphics& g)
{
    paintCard (g, true);
    g.setColour (juce::Colours::black.withAlpha (0.1f));
    g.drawLine (footerLine);
    g.drawLine (dividerLine);
}
