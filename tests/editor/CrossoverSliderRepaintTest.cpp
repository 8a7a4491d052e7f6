#include "afw_gui/ComponentProperties.h"
#include "editor/pages/CrossoverSliderRepaintManager.h"
#include "support/RepaintCounter.h"
#include "support/TimerProbe.h"

#include <gtest/gtest.h>

// The band slider's repaints follow the modulation meters of its two hidden frequency sliders, and nothing else.
namespace
{
// A band slider with its low and high sliders as children 0 and 1, as the Effects page builds it.
struct Band
{
    Band()
    {
        band.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        band.setBounds (0, 0, 128, 20);
        band.setVisible (true);
        band.addChildComponent (low);
        band.addChildComponent (high);
        repaints = tf::RepaintCounter::installOn (band);
    }

    // The repaints one tick of the manager asks for.
    int tick (CrossoverSliderRepaintManager& manager)
    {
        const auto before = repaints->count;
        manager.timerCallback();
        return repaints->count - before;
    }

    static void meter (juce::Component& slider, bool has, double value)
    {
        slider.getProperties().set (afw::gui::sModMeterIdentifier, has);
        slider.getProperties().set (afw::gui::sMeterValueIdentifier, value);
    }

    juce::Slider band, low, high;
    std::shared_ptr<tf::RepaintCounter::Record> repaints;
};
} // namespace

TEST (CrossoverSliderRepaint, RepaintsWhenEitherEdgesModulationMovesAndOnlyThen)
{
    Band fixture;
    CrossoverSliderRepaintManager manager (fixture.band);
    EXPECT_TRUE (manager.isTimerRunning());

    struct Step
    {
        const char* what;
        std::function<void()> change;
        int repaints;
    };
    const Step steps[] = {
        { "no meters", [] {}, 0 },
        { "a value without a meter", [&] { Band::meter (fixture.low, false, 0.4); }, 0 },
        { "low meter appears", [&] { Band::meter (fixture.low, true, 0.4); }, 1 },
        { "nothing moved", [] {}, 0 },
        { "high meter appears", [&] { Band::meter (fixture.high, true, 0.0); }, 1 },
        { "low moves", [&] { Band::meter (fixture.low, true, 0.5); }, 1 },
        { "high moves", [&] { Band::meter (fixture.high, true, 0.25); }, 1 },
        { "both move", [&] { Band::meter (fixture.low, true, 0.1), Band::meter (fixture.high, true, 0.9); }, 2 },
        { "meters gone, values move",
          [&] { Band::meter (fixture.low, false, 0.7), Band::meter (fixture.high, false, 0.2); }, 0 },
    };
    for (const auto& step : steps)
    {
        step.change();
        EXPECT_EQ (fixture.tick (manager), step.repaints) << step.what;
    }

    // A third child is not an edge.
    juce::Slider third;
    fixture.band.addChildComponent (third);
    Band::meter (third, true, 0.3);
    EXPECT_EQ (fixture.tick (manager), 0);
}

TEST (CrossoverSliderRepaintLifetime, EitherMayGoFirst)
{
    {
        // The band first: the manager's next tick stops it, touching nothing.
        auto fixture = std::make_unique<Band>();
        CrossoverSliderRepaintManager manager (fixture->band);
        fixture.reset();
        manager.timerCallback();
        EXPECT_FALSE (manager.isTimerRunning());
    }
    {
        // The manager first: its timer goes with it.
        Band fixture;
        Band::meter (fixture.low, true, 0.4);
        const auto before = fixture.repaints->count;
        auto manager = std::make_unique<CrossoverSliderRepaintManager> (fixture.band);
        // A tick the manager left behind would come within a few of its 50 ms periods, as the probe's ticks do.
        tf::TimerProbe probe (50);
        manager.reset();
        ASSERT_TRUE (probe.waitForTicks (4));
        EXPECT_EQ (fixture.repaints->count, before);
    }
}
