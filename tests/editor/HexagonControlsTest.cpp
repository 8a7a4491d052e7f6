/*
 * Exercises the hexagon's idle-value slider, its corner widgets and the modulation panels against
 * a real processor and its real parameters. Mouse and drag events are handed straight to the
 * components, and the results are read back from parameters, component state, bounds and painted
 * pixels. One fixture holds a single slider axis on a layer; the other holds the assignment
 * controls and a plain 800 x 800 component as the parent for corners and panels. Both fixtures
 * depend on member order, since later members refer to earlier ones and must be destroyed before
 * them.
 */
#include "afw_gui/ComponentProperties.h"
#include "afw_gui/ProcessorDescriptorGui.h"
#include "editor/hexagon/SolvaneSlider.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/modulation/AssignButton.h"
#include "editor/modulation/AssignGui.h"
#include "editor/modulation/FollowerModulationPanel.h"
#include "editor/modulation/ModulationItem.h"
#include "editor/modulation/ModulationPanels.h"
#include "editor/modulation/PanelOpenButton.h"
#include "editor/modulation/SolvaneCorner.h"
#include "editor/shell/EngineLink.h"
#include "engine/PluginProcessor.h"
#include "engine/Utils.h"
#include "support/ImageProbes.h"
#include "support/PreparedProduct.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
struct Product : tf::PreparedProduct
{
    TorvelConfiguration& configuration() { return *getTorvelConfiguration (processor.valueTreeState); }
    juce::AudioProcessorValueTreeState& state() { return processor.valueTreeState; }

    // Built from the base's processor, which exists before this member and outlives it.
    EngineLink link{ processor };
};

// Begins and ends are counted apart, so a gesture left open shows as unequal counts and a drag
// split into several gestures shows as counts above one.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    // The conditional yields the chosen counter itself, not a copy, so the increment lands in the
    // member.
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
    int begins = 0, ends = 0;
};

// One axis of the hexagon: the real Solvane and Torvel controls on a macro slider placed and turned as the hexagon
// view places axis `axis` of an 800 x 800 view, inside the layer whose mouse events it hears.
struct SliderFixture : ::testing::Test
{
    static constexpr int axis = 0;

    // The two references are bound to sliders held by the control objects, so those must be
    // declared before them. The reference cast throws if the slider at that index is not an
    // IdleValueSlider, which fails the test at set-up.
    SliderFixture()
        : solvaneControls (product.configuration().solvane, product.state(), nullptr, {})
        , torvelControls (product.configuration().torvel, product.state(), nullptr, {})
        , idle (dynamic_cast<IdleValueSlider&> (*solvaneControls.sliders[solvane::idleValue0 + axis]))
        , channel (*torvelControls.sliders[axis])
        , slider (idle, channel, axis)
    {
        layer.setBounds (0, 0, 800, 800);
        layer.addAndMakeVisible (slider);
        // Before turning, the slider lies to the right of the view's centre: y 180 to 620 is
        // centred on 400, and x starts 16 pixels from it. Axis 0 is then turned by -120 degrees
        // about (400, 400), so local (150, 220), at first (566, 400), ends near (317, 256), up and
        // to the left.
        slider.setBounds (416, 180, 276, 440);
        slider.setTransform (juce::AffineTransform::rotation ((float)axis * juce::MathConstants<float>::pi / 3.0f -
                                                                  2.0f * juce::MathConstants<float>::pi / 3.0f,
                                                              400.0f, 400.0f));
        layer.addMouseListener (&slider, true);
        // The ID carries a prefix, so the parameter is found by its ending; without a break, the
        // last match is the one kept.
        for (auto* p : product.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
                ranged && ranged->getParameterID().endsWith ("idleValue0"))
                idleParameter = ranged;
        idleParameter->addListener (&gestures);
    }

    // Both listeners are taken off here because the body runs before any member is destroyed; the
    // processor, the layer and the slider are all still alive.
    ~SliderFixture() override
    {
        idleParameter->removeListener (&gestures);
        layer.removeMouseListener (&slider);
    }

    // A point of the layer at a distance along the slider (its local x) and across it (local y).
    juce::Point<float> along (float x, float y = 220.0f) const
    {
        // The conversion goes through the slider's rotation, so tests can think in unrotated
        // slider pixels. The default y of 220 is half the height of 440, the middle line of the
        // wedge.
        return layer.getLocalPoint (&slider, juce::Point<float> (x, y));
    }

    // Declared first so that JUCE is initialised before any component exists and shut down after
    // the last one is gone.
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
        { 10, 5, false, false },  { 10, 435, false, false }, { 150, 20, false, true },   { 150, 420, false, true },
        { 250, 5, true, true },   { 10, 220, true, true },   { 300, 100, false, false }, { 199, 1, false, true },
        { 100, 200, true, true }, { -1, 220, false, false }, { 275, 439, true, true },
    };
    // The points fit a cut from (0, 220) to (200, 0), mirrored below. At x 150 that edge is at y
    // 55, so (150, 20) misses the macro slider, yet it hits the idle slider, whose cut ends at x
    // 100. At x 199 the edge is at 1.1, so y 1 just misses. The points at x -1 and x 300 lie
    // outside the 276-pixel width.
    for (const auto& c : cases)
    {
        EXPECT_EQ (slider.idleValueSliderHitTest ({ c.x, c.y }), c.macro) << c.x << ", " << c.y;
        EXPECT_EQ (idle.hitTest ((int)c.x, (int)c.y), c.idleSlider) << c.x << ", " << c.y;
    }

    // A second layout replaces the triangles: at 300 x 100 the apex sits at y 50.
    slider.setBounds (0, 0, 300, 100);
    // At x 10 the new edge is at 50 x (1 - 10 / 200) = 47.5, so y 50 is inside and y 5 is not. The
    // point at y 220, inside under the old layout, is now below the component.
    EXPECT_TRUE (slider.idleValueSliderHitTest ({ 10.0f, 50.0f }));
    EXPECT_FALSE (slider.idleValueSliderHitTest ({ 10.0f, 5.0f }));
    EXPECT_FALSE (slider.idleValueSliderHitTest ({ 10.0f, 220.0f }));
}

TEST_F (SolvaneSliderTest, SelectModeDragSetsTheIdleValueInOneGesture)
{
    // Presses set the idle value only in select mode; the next test shows that they are ignored
    // without it.
    slider.updateMode (true);
    const auto start = along (150.0f), end = along (250.0f);
    const auto button = juce::ModifierKeys::leftButtonModifier;

    // Positions are in the layer's coordinates, because the slider hears these events as a
    // listener of the layer and not as their target.
    slider.mouseDown (tf::mouseEvent (layer, start, button, false, start));
    EXPECT_TRUE (idle.isVisible());
    EXPECT_FALSE (channel.isVisible());
    for (int step = 1; step <= 4; ++step)
    {
        // Four moves of 25 pixels each, at 175, 200, 225 and 250 along the slider; together they
        // must still make one gesture.
        const auto at = start + (end - start) * (float)step / 4.0f;
        slider.mouseDrag (tf::mouseEvent (layer, at, button, true, start));
    }
    slider.mouseUp (tf::mouseEvent (layer, end, {}, true, start));

    EXPECT_FALSE (idle.isVisible());
    EXPECT_TRUE (channel.isVisible());
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    // The parameter stores 0 to 1 while the sliders work in its real range, so the value is
    // converted before it is compared with either of them.
    const auto value = idleParameter->convertFrom0to1 (idleParameter->getValue());
    // Turning the value back into a pixel shows that it matches the release point; two pixels are
    // allowed for rounding.
    EXPECT_NEAR (idle.getPositionOfValue (value), 250.0f, 2.0f);
    // The axis shows the idle value while it is set.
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
    // At x 20 the wedge's edge is at y 198, so (20, 10) lies well outside. The press alone decides
    // whether a drag counts: moving into the wedge later must not start one.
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
    // Only the balance is checked here, not how many gestures the press made.
    EXPECT_EQ (gestures.begins, gestures.ends);
    EXPECT_TRUE (channel.isVisible());
}

namespace
{
// The product's assignment controls, and a view standing for the hexagon that holds corners and panels.
struct MatrixFixture : ::testing::Test
{
    MatrixFixture() { hexagon.setBounds (0, 0, 800, 800); }

    // The description is empty, so a target can recognise the drag only by its source component,
    // through the component's ID and properties.
    juce::DragAndDropTarget::SourceDetails drag (juce::Component& handle) { return { {}, &handle, { 1, 1 } }; }

    juce::ScopedJuceInitialiser_GUI gui;
    Product product;
    // Refers to the processor, so it must come after the product.
    MappingMatrixGui matrix{ product.processor, nullptr };
    juce::Component hexagon;
};

// A drag handle of the effect page: "Modulated" and the ID destination + 1.
struct Handle : juce::Component
{
    explicit Handle (int destination)
    {
        // IDs count from 1 and destinations from 0: Handle (4) has the ID "5" and is looked up in
        // the matrix as destination 4.
        setComponentID (juce::String (destination + 1));
        getProperties().set (afw::gui::sModulatedIdentifier, true);
    }
};

using SolvaneCornerTest = MatrixFixture;
using ModulationPanelsTest = MatrixFixture;
using HexagonPartsLifetime = MatrixFixture;

juce::Colour centreOf (SolvaneCorner& corner)
{
    return tf::paintedImage (corner).getPixelAt (22, 22);
}
} // namespace

TEST_F (SolvaneCornerTest, EachStateDrawsItsFace)
{
    SolvaneCorner numbered (matrix.assignButtons[2]);
    numbered.setComponentID ("3");
    SolvaneCorner follower (matrix.assignButtons[6]);
    follower.setComponentID ("7");
    follower.setFollower (true);
    for (auto* corner : { &numbered, &follower })
        corner->setSize (45, 45);

    const auto faint = colors::greyLinesColor.withAlpha (0.15f);
    // The numbered corner's centre holds its number: probe the disc beside it and the ink of the label.
    const auto discAt = [] (SolvaneCorner& corner) { return tf::paintedImage (corner).getPixelAt (22, 6); };
    // Whether the label area holds ink of a colour (the disc around the label is of another).
    const auto labelHas = [] (SolvaneCorner& corner, juce::Colour colour)
    {
        // The scan covers x 14 to 30 and y 12 to 32 of the 45-pixel face, and one matching pixel
        // is enough. The tolerance of 24 accepts glyph pixels slightly blended with the disc.
        const auto image = tf::paintedImage (corner);
        for (int y = 12; y < 33; ++y)
            for (int x = 14; x < 31; ++x)
                if (tf::sameColour (image.getPixelAt (x, y), colour, 24))
                    return true;
        return false;
    };

    numbered.setState (CornerState::idle);
    EXPECT_TRUE (tf::sameColour (centreOf (numbered), faint, 6));
    // At rest only the number is painted; there is no disc behind it.
    EXPECT_EQ (discAt (numbered).getAlpha(), 0);

    numbered.setState (CornerState::highlighted);
    EXPECT_TRUE (tf::sameColour (discAt (numbered), colors::sidebarOrange));
    EXPECT_TRUE (labelHas (numbered, colors::white));

    for (auto state : { CornerState::assigned, CornerState::hover, CornerState::drag })
    {
        numbered.setState (state);
        EXPECT_TRUE (tf::sameColour (discAt (numbered), colors::white)) << (int)state;
        // The label is faint when assigned, orange otherwise.
        EXPECT_EQ (labelHas (numbered, colors::sidebarOrange), state != CornerState::assigned) << (int)state;
    }
    // The drag outline is dashed: along the rim some pixels are inked, others not.
    numbered.setState (CornerState::drag);
    auto image = tf::paintedImage (numbered);
    int inked = 0, bare = 0;
    // Samples 64 points on a circle of radius 20.5 about the centre (22.5, 22.5), which spans
    // pixels 2 to 43 and so stays inside the image. A green value below 200 counts as outline.
    // Needing more than 8 of both kinds rules out a solid line as well as a missing one.
    for (int i = 0; i < 64; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * (float)i / 64.0f;
        const auto colour = image.getPixelAt (juce::roundToInt (22.5f + 20.5f * std::cos (angle)),
                                              juce::roundToInt (22.5f + 20.5f * std::sin (angle)));
        (colour.getGreen() < 200 ? inked : bare)++;
    }
    EXPECT_GT (inked, 8);
    EXPECT_GT (bare, 8);

    // Unlike a numbered corner, the follower corner paints nothing at all when idle.
    follower.setState (CornerState::idle);
    EXPECT_TRUE (tf::inkBounds (tf::paintedImage (follower), { 0, 0, 45, 45 }, 0).isEmpty());
    follower.setState (CornerState::drag);
    EXPECT_FALSE (tf::inkBounds (tf::paintedImage (follower), { 0, 0, 45, 45 }).isEmpty());
    follower.setState (CornerState::hover);
    EXPECT_TRUE (tf::sameColour (tf::paintedImage (follower).getPixelAt (22, 6), colors::white));
}

TEST_F (SolvaneCornerTest, FollowsDragsOverItsTargetAndSitsInFrontWhileActive)
{
    juce::Component other;
    SolvaneCorner corner (matrix.assignButtons[1]);
    hexagon.addAndMakeVisible (corner);
    hexagon.addAndMakeVisible (other);
    Handle handle (4);

    auto& target = *matrix.assignButtons[1];
    // The events go to the assign button, never to the corner, so each state below shows that the
    // corner follows its target. The corner was added before its sibling: index 1 means it was
    // brought to the front, index 0 that it went back.
    target.itemDragEnter (drag (handle));
    EXPECT_EQ (corner.getState(), CornerState::highlighted);
    EXPECT_EQ (hexagon.getIndexOfChildComponent (&corner), 1);
    // Leaving the target does not end the drag, so the corner falls back to the drag state and not
    // to idle.
    target.itemDragExit (drag (handle));
    EXPECT_EQ (corner.getState(), CornerState::drag);
    target.itemDropped (drag (handle));
    EXPECT_EQ (corner.getState(), CornerState::idle);
    EXPECT_EQ (hexagon.getIndexOfChildComponent (&corner), 0);
    // Assignment indices are the source plus one, with 0 for none: a drop on button 1 gives 2.
    EXPECT_EQ (matrix.getAssignationIndex (4), 2);
}

TEST_F (SolvaneCornerTest, PanelOpenButtonAndPanelAgree)
{
    juce::Component panel;
    hexagon.addChildComponent (panel);
    PanelOpenButton button ("2", juce::DrawableButton::ImageFitted, &panel);
    button.setClickingTogglesState (true);
    hexagon.addAndMakeVisible (button);

    // The notification is needed for the button to act on its new state. The steps after it test
    // the link the other way, where showing or hiding the panel sets the toggle without a click.
    button.setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (panel.isVisible());
    panel.setVisible (false);
    EXPECT_FALSE (button.getToggleState());
    panel.setVisible (true);
    EXPECT_TRUE (button.getToggleState());
    // Hiding the button also closes its panel, so no panel stays open without the button that
    // controls it.
    button.setVisible (false);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (button.getToggleState());
}

TEST_F (ModulationPanelsTest, OnePanelAtATimeWithItsBlurRectangle)
{
    int opened = -1, closed = 0;
    auto panels = std::make_unique<ModulationPanels> (
        product.link, matrix, [&] (int n) { opened = n; }, [&] { ++closed; });
    // Panels are numbered from 1, and the seventh is taller. They start hidden, so the first
    // callback comes from the explicit opening below.
    for (int n = 1; n <= 7; ++n)
    {
        hexagon.addChildComponent (panels->getPanel (n));
        panels->getPanel (n)->setBounds (346, 428, 384, n == 7 ? 340 : 236);
    }
    auto& blob = product.processor.getBlobPublisher();

    panels->getPanel (5)->setVisible (true);
    EXPECT_EQ (opened, 5);
    panels->getPanel (3)->setVisible (true);
    EXPECT_FALSE (panels->getPanel (5)->isVisible());
    EXPECT_EQ (opened, 3);
    // The blur rectangle measures y from the bottom of the parent: 800 - 428 - 236 = 136. For the
    // taller panel 7 it is 800 - 428 - 340 = 32.
    EXPECT_EQ (blob.getBlurRectangle(), juce::Rectangle<float> (346.0f, 136.0f, 384.0f, 236.0f));

    // Reset so that the count covers the close button alone, whatever the switch from panel 5 to
    // panel 3 reported.
    closed = 0;
    panels->getPanel (3)->getCloseButton().onClick();
    EXPECT_FALSE (panels->getPanel (3)->isVisible());
    EXPECT_EQ (closed, 1);
    EXPECT_TRUE (blob.getBlurRectangle().isEmpty());
    // An empty rectangle could still keep its old x of 346, so the position is checked as well.
    EXPECT_EQ (blob.getBlurRectangle().getX(), 0.0f);

    panels->getPanel (7)->setVisible (true);
    EXPECT_EQ (blob.getBlurRectangle(), juce::Rectangle<float> (346.0f, 32.0f, 384.0f, 340.0f));
    // Destroyed while panel 7 is still open: the blur rectangle must be cleared then too, or it
    // would stay behind with no panel over it.
    panels.reset();
    EXPECT_EQ (blob.getBlurRectangle(), juce::Rectangle<float>());
}

TEST_F (ModulationPanelsTest, RowsFollowAssignmentsAndClearRemovesOnlyItsOwn)
{
    ModulationPanels panels (product.link, matrix, {}, {});
    auto& panel2 = *panels.getPanel (2);
    hexagon.addChildComponent (panel2);
    panel2.setBounds (0, 0, 384, 236);

    EXPECT_EQ (panel2.getList().getModel()->getNumRows(), 0);
    // The arguments are destination, then source. Panel 2 lists source 1, so it gets destinations
    // 7 and 3 but not 5. Its rows are ordered by destination, not by when they were assigned.
    matrix.makeAssignation (7, 1);
    matrix.makeAssignation (3, 1);
    matrix.makeAssignation (5, 2);
    EXPECT_EQ (panel2.getList().getModel()->getNumRows(), 2);
    EXPECT_EQ (panel2.getModel().getRows(), (std::vector<int>{ 3, 7 }));

    panel2.setVisible (true);
    panel2.update();
    // A list box has components only for rows on display, so the panel is shown and updated first;
    // the null check then stops the test before the row is used.
    auto* row = dynamic_cast<ModulationItem*> (panel2.getList().getComponentForRowNumber (1));
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getDestination(), 7);
    EXPECT_EQ (row->getAssignGui().removeButton.getTooltip(), "Removes this parameter from the macro slider.");

    // The confirmation sits in the panel's parent, centred; "Clear" removes source 1's mappings only.
    auto& confirmation = panel2.getConfirmationWindow();
    EXPECT_EQ (confirmation.getParentComponent(), &hexagon);
    // Centred in the 800 x 800 parent: (800 - 332) / 2 = 234 and (800 - 200) / 2 = 300.
    EXPECT_EQ (confirmation.getBounds(), juce::Rectangle<int> (234, 300, 332, 200));
    panel2.getTrashButton().onClick();
    EXPECT_TRUE (confirmation.isVisible());
    confirmation.clearButton.onClick();
    EXPECT_EQ (matrix.getAssignationIndex (3), 0);
    EXPECT_EQ (matrix.getAssignationIndex (7), 0);
    EXPECT_EQ (matrix.getAssignationIndex (5), 3);
    EXPECT_FALSE (confirmation.isVisible());
    EXPECT_FALSE (panel2.isVisible());

    // A drop on source 1's target opens its panel with the new row.
    Handle handle (11);
    // The panel was closed by "Clear", so its being visible afterwards is due to the drop alone.
    matrix.assignButtons[1]->itemDropped (drag (handle));
    EXPECT_TRUE (panel2.isVisible());
    EXPECT_EQ (panel2.getList().getModel()->getNumRows(), 1);
    EXPECT_EQ (panel2.getModel().getRows(), std::vector<int>{ 11 });
}

TEST_F (ModulationPanelsTest, LayoutByTable)
{
    ModulationPanels panels (product.link, matrix, {}, {});
    auto& panel = *panels.getPanel (1);
    panel.setBounds (0, 0, 384, 236);
    // The button keeps 8 pixels to the top and right edges: 384 - 16 - 8 = 360. The list below
    // ends 24 pixels above the bottom, 236 - 60 - 152, and the follower panel keeps the same
    // margin with 340 - 60 - 256.
    EXPECT_EQ (panel.getCloseButton().getBounds(), juce::Rectangle<int> (360, 8, 16, 16));
    EXPECT_EQ (panel.getTrashButton().getBounds(), juce::Rectangle<int> (330, 25, 16, 15));
    EXPECT_EQ (panel.getList().getBounds(), juce::Rectangle<int> (20, 60, 352, 152));

    auto& follower = dynamic_cast<FollowerModulationPanel&> (*panels.getPanel (7));
    follower.setBounds (0, 0, 384, 340);
    EXPECT_EQ (follower.getList().getBounds(), juce::Rectangle<int> (20, 60, 352, 256));
    // The sliders start 92 pixels apart but are 96 wide, so neighbours overlap by 4 pixels.
    const int xs[] = { 6, 98, 190, 282 };
    ASSERT_EQ (follower.getControls().sliders.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (follower.getControls().sliders[i]->getBounds(), juce::Rectangle<int> (xs[i], 256, 96, 60)) << i;

    auto& confirmation = panel.getConfirmationWindow();
    confirmation.setSize (332, 200);
    // Worked from the right with a margin of 40: "Cancel" ends at 292 of 332, and "Clear" ends at
    // 210, leaving a gap of 10. Both end at y 160, 40 above the bottom.
    EXPECT_EQ (confirmation.clearButton.getBounds(), juce::Rectangle<int> (138, 132, 72, 28));
    EXPECT_EQ (confirmation.cancelButton.getBounds(), juce::Rectangle<int> (220, 132, 72, 28));
    EXPECT_EQ (confirmation.titleLabel.getBounds(), juce::Rectangle<int> (40, 40, 252, 20));
}

// Most of this test has no expectations: it passes if nothing touches an object that is already
// gone.
TEST_F (HexagonPartsLifetime, TargetsAndPanelsDeletedFirstAreLeftAlone)
{
    auto ownMatrix = std::make_unique<MappingMatrixGui> (product.processor, nullptr);
    auto corner = std::make_unique<SolvaneCorner> (ownMatrix->assignButtons[3]);
    auto panel = std::make_unique<juce::Component>();
    auto button = std::make_unique<PanelOpenButton> ("4", juce::DrawableButton::ImageFitted, panel.get());
    hexagon.addAndMakeVisible (*button);

    // Deletes the assign button that the corner follows. The corner must still change state, and
    // its destructor must not try to detach from the deleted button.
    ownMatrix.reset();
    corner->setState (CornerState::drag);
    corner.reset();

    // With the panel gone, switching the button on and hiding it would normally open and close
    // that panel; both must now do without it.
    panel.reset();
    button->setToggleState (true, juce::sendNotification);
    button->setVisible (false);
    button.reset();
}
