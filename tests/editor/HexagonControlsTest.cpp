#include "afw_gui/ProcessorDescriptorGui.h"
#include "editor/controls/AssignButton.h"
#include "editor/controls/AssignGui.h"
#include "editor/hexagon/FollowerModulationPanel.h"
#include "editor/hexagon/ModulationItem.h"
#include "editor/hexagon/ModulationPanels.h"
#include "editor/hexagon/PanelOpenButton.h"
#include "editor/hexagon/SolvaneCorner.h"
#include "editor/hexagon/SolvaneSlider.h"
#include "editor/lookandfeel/Colors.h"
#include "engine/PluginProcessor.h"
#include "engine/Utils.h"
#include "support/ImageProbes.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
struct Product
{
    Product() : owner (createPluginFilter()), processor (dynamic_cast<PluginAudioProcessor&> (*owner))
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
    }

    TorvelConfiguration& configuration() { return *getTorvelConfiguration (processor.valueTreeState); }
    juce::AudioProcessorValueTreeState& state() { return processor.valueTreeState; }

    std::unique_ptr<juce::AudioProcessor> owner;
    PluginAudioProcessor& processor;
};

struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
    int begins = 0, ends = 0;
};

// One axis of the hexagon: the real Solvane and Torvel controls on a macro slider placed and turned as the hexagon
// view places axis `axis` of an 800 x 800 view, inside the layer whose mouse events it hears.
struct SliderFixture : ::testing::Test
{
    static constexpr int axis = 0;

    SliderFixture()
        : solvaneControls (product.configuration().solvane, product.state(), nullptr, {})
        , torvelControls (product.configuration().torvel, product.state(), nullptr, {})
        , idle (dynamic_cast<IdleValueSlider&> (*solvaneControls.sliders[solvane::idleValue0 + axis]))
        , channel (*torvelControls.sliders[axis])
        , slider (idle, channel, axis)
    {
        layer.setBounds (0, 0, 800, 800);
        layer.addAndMakeVisible (slider);
        slider.setBounds (416, 180, 276, 440);
        slider.setTransform (juce::AffineTransform::rotation (
            (float)axis * juce::MathConstants<float>::pi / 3.0f - 2.0f * juce::MathConstants<float>::pi / 3.0f,
            400.0f, 400.0f));
        layer.addMouseListener (&slider, true);
        for (auto* p : product.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
                ranged && ranged->getParameterID().endsWith ("idleValue0"))
                idleParameter = ranged;
        idleParameter->addListener (&gestures);
    }

    ~SliderFixture() override
    {
        idleParameter->removeListener (&gestures);
        layer.removeMouseListener (&slider);
    }

    // A point of the layer at a distance along the slider (its local x) and across it (local y).
    juce::Point<float> along (float x, float y = 220.0f) const
    {
        return layer.getLocalPoint (&slider, juce::Point<float> (x, y));
    }

    void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }

    juce::ScopedJuceInitialiser_GUI gui;
    Product product;
    afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::Solvane> solvaneControls;
    afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::Torvel> torvelControls;
    IdleValueSlider& idle;
    juce::Slider& channel;
    juce::Component layer;
    SolvaneSlider slider;
    juce::RangedAudioParameter* idleParameter = nullptr;
    GestureCounter gestures;
};

using SolvaneSliderTest = SliderFixture;
} // namespace

TEST_F (SolvaneSliderTest, WedgeAreasByTable)
{
    struct Case
    {
        float x, y;
        bool macro, idleSlider;
    };
    // 276 x 440: 200-pixel triangles for the macro slider, 100-pixel ones for the idle-value slider.
    const Case cases[] = {
        { 10, 5, false, false },   { 10, 435, false, false }, { 150, 20, false, true }, { 150, 420, false, true },
        { 250, 5, true, true },    { 10, 220, true, true },   { 300, 100, false, false }, { 199, 1, false, true },
        { 100, 200, true, true },  { -1, 220, false, false }, { 275, 439, true, true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (slider.idleValueSliderHitTest ({ c.x, c.y }), c.macro) << c.x << ", " << c.y;
        EXPECT_EQ (idle.hitTest ((int)c.x, (int)c.y), c.idleSlider) << c.x << ", " << c.y;
    }

    // A second layout replaces the triangles: at 300 x 100 the apex sits at y 50.
    slider.setBounds (0, 0, 300, 100);
    EXPECT_TRUE (slider.idleValueSliderHitTest ({ 10.0f, 50.0f }));
    EXPECT_FALSE (slider.idleValueSliderHitTest ({ 10.0f, 5.0f }));
    EXPECT_FALSE (slider.idleValueSliderHitTest ({ 10.0f, 220.0f }));
}

TEST_F (SolvaneSliderTest, SelectModeDragSetsTheIdleValueInOneGesture)
{
    slider.updateMode (true);
    const auto start = along (150.0f), end = along (250.0f);
    const auto button = juce::ModifierKeys::leftButtonModifier;

    slider.mouseDown (tf::mouseEvent (layer, start, button, false, start));
    EXPECT_TRUE (idle.isVisible());
    EXPECT_FALSE (channel.isVisible());
    for (int step = 1; step <= 4; ++step)
    {
        const auto at = start + (end - start) * (float)step / 4.0f;
        slider.mouseDrag (tf::mouseEvent (layer, at, button, true, start));
    }
    slider.mouseUp (tf::mouseEvent (layer, end, {}, true, start));

    EXPECT_FALSE (idle.isVisible());
    EXPECT_TRUE (channel.isVisible());
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    const auto value = idleParameter->convertFrom0to1 (idleParameter->getValue());
    EXPECT_NEAR (idle.getPositionOfValue (value), 250.0f, 2.0f);
    // The axis shows the idle value while it is set.
    pump();
    EXPECT_NEAR (channel.getValue(), value, 1e-4);
}

TEST_F (SolvaneSliderTest, PressesThatDoNotCountChangeNothing)
{
    const auto before = idleParameter->getValue();
    const auto button = juce::ModifierKeys::leftButtonModifier;

    // Outside select mode.
    tf::dragComponent (slider, along (150.0f), along (250.0f));
    // In select mode, from a triangle at the inner end into the wedge.
    slider.updateMode (true);
    const auto corner = along (20.0f, 10.0f), inside = along (250.0f);
    slider.mouseDown (tf::mouseEvent (layer, corner, button, false, corner));
    EXPECT_FALSE (idle.isVisible());
    slider.mouseDrag (tf::mouseEvent (layer, inside, button, true, corner));
    slider.mouseUp (tf::mouseEvent (layer, inside, {}, true, corner));

    EXPECT_EQ (idleParameter->getValue(), before);
    EXPECT_EQ (gestures.begins, 0);
    EXPECT_FALSE (idle.isVisible());
    EXPECT_TRUE (channel.isVisible());

    // A press inside released outside the wedge still closes its gesture and shows the axis again.
    const auto start = along (250.0f), outside = along (20.0f, 5.0f);
    slider.mouseDown (tf::mouseEvent (layer, start, button, false, start));
    slider.mouseUp (tf::mouseEvent (layer, outside, {}, true, start));
    EXPECT_EQ (gestures.begins, gestures.ends);
    EXPECT_TRUE (channel.isVisible());
}
