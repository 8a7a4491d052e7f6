// The hexagon's parts on their own: the magnet over a recorded path, the six macro sliders, the seven corners in
// their states and the open panel of corner 5 with two rows.
#include "SnapshotView.h"

#include "afw_gui/ProcessorDescriptorGui.h"
#include "editor/hexagon/HexagonCoordinatesUtility.h"
#include "editor/hexagon/MagnetSurface.h"
#include "editor/hexagon/SolvaneSlider.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DoraviriLookAndFeel.h"
#include "editor/lookandfeel/DrawableHolder.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "editor/modulation/AssignButton.h"
#include "editor/modulation/AssignGui.h"
#include "editor/modulation/ModulationPanels.h"
#include "editor/modulation/SolvaneCorner.h"
#include "editor/shell/EngineLink.h"
#include "engine/PluginProcessor.h"
#include "engine/Utils.h"

namespace
{
// Assembles the hexagon by hand from a live processor and paints it once, off screen. The order
// matters: the controls come before the sliders that refer to them, the path and pointer position
// go to the engine before it runs, and the values and states to be shown are set after that.
// Everything is a child of one plain component and is placed from the square and centre the
// coordinates utility gives, so sliders and corners share the same axes. The processor is declared
// first and so outlives all that refers to it.
constexpr int size = 800;

// Runs the engine on silence. The buffer is cleared on each pass because processBlock works in
// place and may leave output in it.
void process (PluginAudioProcessor& processor, int blocks)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < blocks; ++i)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
    }
}

// A recorded loop around the centre, in hexagon space.
juce::ValueTree recordedLoop()
{
    // Points are 480 samples apart, 10 ms at 48 kHz, so the last one, number 47, lies at sample
    // 22560 or 0.47 s.
    juce::ValueTree tree ("magnetPath");
    tree.setProperty ("sampleRate", 48000.0, nullptr);
    constexpr int points = 48;
    for (int i = 0; i < points; ++i)
    {
        // Dividing by the number of points stops the loop one step short of its start, so the
        // first point is not repeated. Point 0 is at (0.67, 0) and point 12, a quarter turn on, at
        // (0, 0.45).
        const auto t = juce::MathConstants<float>::twoPi * (float)i / (float)points;
        tree.appendChild (juce::ValueTree ("point", { { "x", 0.55f * std::cos (t) + 0.12f * std::cos (3.0f * t) },
                                                      { "y", 0.45f * std::sin (t) },
                                                      { "samplePosition", i * 480 },
                                                      { "distanceFromStart", (float)i },
                                                      { "mouseClicked", true } }),
                          nullptr);
    }
    return tree;
}

juce::Image renderHexagonParts (const SnapshotOptions& options)
{
    std::unique_ptr<juce::AudioProcessor> owner (createPluginAudioProcessor());
    auto& processor = dynamic_cast<PluginAudioProcessor&> (*owner);
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    auto& state = processor.valueTreeState;
    EngineLink link (processor);
    auto& engine = processor.getSolvaneProcessor();

    DrawableHolder holder;
    // Declared before the hexagon and its children, so it is still alive when they are destroyed.
    DoraviriLookAndFeel lookAndFeel (&holder);
    juce::Component hexagon;
    hexagon.setLookAndFeel (&lookAndFeel);
    hexagon.setBounds (0, 0, size, size);

    auto coordinates = std::make_shared<HexagonCoordinatesUtility>();
    coordinates->setSize (hexagon.getLocalBounds());
    const auto square = coordinates->getSolvaneBounds();
    const auto centre = square.getCentre().toFloat();

    // The macro sliders, each turned onto its axis.
    auto* configuration = getTorvelConfiguration (state);
    // These two own the controls that the sliders below hold by reference, so they must be
    // declared before the sliders.
    afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::Solvane> solvaneControls (configuration->solvane,
                                                                                           state, nullptr, {});
    afw::parameters::ProcessorDescriptorGui<TorvelConfiguration::Torvel> torvelControls (configuration->torvel, state,
                                                                                         nullptr, {});
    juce::OwnedArray<SolvaneSlider> sliders;
    // With a square 400 wide, half is 200 and inset 20; the sliders and the corners are both
    // placed from half.
    const auto half = (int)((float)square.getWidth() * 0.5f), inset = (int)((float)half * 0.1f);
    // One value per axis, put on the channel sliders only after the blocks have run and without
    // notification, so the sliders' listeners are not told.
    const float channelValues[] = { 0.8f, 0.35f, 0.6f, 0.15f, 0.5f, 0.9f };
    for (int axis = 0; axis < 6; ++axis)
    {
        // Counts on the six idle values having consecutive indices. The cast to a reference throws
        // if a control is of another type.
        auto& idle = dynamic_cast<IdleValueSlider&> (*solvaneControls.sliders[solvane::idleValue0 + axis]);
        auto& channel = *torvelControls.sliders[axis];
        auto* slider = sliders.add (new SolvaneSlider (idle, channel, axis));
        hexagon.addAndMakeVisible (slider);
        // Laid out as if pointing right, from 12 units before the inset to 12 past the square's
        // right edge. With half 200 and inset 20 that is from 8 to 212 units right of the centre.
        slider->setBounds (square.getRight() - half + inset - 12, square.getY() + 60, half - inset + 24,
                           std::max (square.getWidth(), 320) - 120);
        // Turns about the centre in steps of 60 degrees, starting at -120: axis 0 points to the
        // upper left, axis 2 stays level to the right and axis 5 points left.
        slider->setTransform (juce::AffineTransform::rotation ((float)axis * juce::MathConstants<float>::pi / 3.0f -
                                                                   2.0f * juce::MathConstants<float>::pi / 3.0f,
                                                               centre.x, centre.y));
    }

    // The surface with a recorded path and the magnet at rest over it.
    engine.setNewRecordedPath (recordedLoop());
    MagnetSurface surface (link, coordinates);
    hexagon.addAndMakeVisible (surface);
    surface.setBounds (hexagon.getLocalBounds());
    surface.setMouseEnabled (true);
    surface.setShouldDisplayCursor (true);
    surface.displayPath (true);
    surface.setAttract (true);
    engine.setMousePosition ({ 0.35f, -0.3f });
    // Four blocks are 2048 samples, about 43 ms, for the engine to take up the path and the
    // pointer position set above.
    process (processor, 4);
    // No message loop runs in this function, so the timer has to be called by hand.
    surface.timerCallback(); // the surface draws the magnet where its tick saw it
    // After the engine's blocks, which publish their own channel values.
    for (int axis = 0; axis < 6; ++axis)
        torvelControls.sliders[axis]->setValue (channelValues[axis], juce::dontSendNotification);

    // The corners: one per axis end and the follower at the centre, in every state.
    MappingMatrixGui matrix (processor, nullptr);
    juce::OwnedArray<SolvaneCorner> corners;
    // One state per corner in order of number, so the array needs seven entries: corner 1 is idle
    // and corner 7, the follower, shows drag.
    const CornerState states[] = { CornerState::idle, CornerState::assigned,    CornerState::hover,
                                   CornerState::drag, CornerState::highlighted, CornerState::hover,
                                   CornerState::drag };
    for (int number = 1; number <= 7; ++number)
    {
        // Corners are numbered from 1, the matrix's buttons from 0.
        auto* corner = corners.add (new SolvaneCorner (matrix.assignButtons[number - 1]));
        corner->setComponentID (juce::String (number));
        corner->setButtonText (corner->getComponentID());
        corner->setFollower (number == 7);
        hexagon.addAndMakeVisible (corner);
        auto at = centre;
        if (number < 7)
        {
            // The same angles as the slider rotation, so corner n sits at the end of axis n - 1,
            // 36 units beyond half. With half 200, corner 3 is 236 units to the right of the
            // centre and corner 1 about 118 left and 204 up.
            const auto angle = (float)(number - 1) * juce::MathConstants<float>::pi / 3.0f -
                               2.0f * juce::MathConstants<float>::pi / 3.0f;
            at += juce::Point<float> (std::cos (angle), std::sin (angle)) * (float)(half + 36);
        }
        corner->setBounds (juce::Rectangle<int> (45, 45).withCentre (at.toInt()));
        corner->setState (states[number - 1]);
    }

    // Corner 5's panel, open, with two rows.
    matrix.makeAssignation (2, 4);
    matrix.makeAssignation (9, 4);
    ModulationPanels panels (link, matrix, {}, {});
    auto* panel = panels.getPanel (5);
    // Added last, so it is painted over the sliders, the surface and the corners. This call leaves
    // it hidden until setVisible.
    hexagon.addChildComponent (panel);
    panel->setBounds (396, 540, 384, 236);
    panel->setVisible (true);
    panel->update();

    auto image = SnapshotView::paintComponent (hexagon, options.scale, colors::lightGrey);
    // Drops the reference while both objects still exist; JUCE expects no component to use a look
    // and feel that is being destroyed.
    hexagon.setLookAndFeel (nullptr);
    return image;
}

const SnapshotView hexagonPartsView ("hexagon-parts", renderHexagonParts);
} // namespace
