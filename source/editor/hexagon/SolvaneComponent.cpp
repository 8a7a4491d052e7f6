/*
 * Lays out and coordinates the hexagon view: the magnet and drawing surfaces, axis sliders,
 * assignment corners and modulation panels, plus controls borrowed from the editor's control sets.
 * Button handlers store raw choices such as inDrawMode, inSelectMode and magnetToolSelected;
 * updateMode() derives drawModeActive and selectModeActive from them and passes these to the
 * layers and the engine. A timer polls for a playable path, bypass, the mouse position and
 * assigned sources. The two-way attract and repel wiring waits for parentHierarchyChanged(). The
 * destructor takes its handlers off the borrowed controls, so those must outlive this component.
 */
#include "editor/hexagon/SolvaneComponent.h"

#include "BinaryData.h"
#include "afw_gui/ComponentProperties.h"
#include "editor/hexagon/PathDrawingSurface.h"
#include "editor/hexagon/SolvaneLayout.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "editor/lookandfeel/Icon.h"
#include "editor/lookandfeel/Tooltips.h"
#include "editor/shell/EngineLink.h"
#include "engine/hexagon/SolvaneProcessor.h"

#include <set>

namespace
{
constexpr int timerHz = 10;
// With a tick about every 100 ms, a stalled engine shows as bypassed on the first tick after more
// than 300 ms without processing.
constexpr juce::int64 bypassAfterMs = 300;
constexpr int cursorMargin = 12;

void describe (juce::Component& component, const juce::String& name, const juce::String& tooltip)
{
    component.setName (name);
    // A component that takes no tooltip still gets its name.
    if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (&component))
        client->setTooltip (tooltip);
}

// A point within `margin` of a visible component, or over one the mouse is on or dragging.
bool isNear (juce::Component& component, juce::Point<int> position, juce::Component& relativeTo)
{
    // Tested before visibility and without the margin, so a drag that has left the component's
    // bounds still counts as near.
    if (component.isMouseOverOrDragging (true))
        return true;
    if (!component.isVisible())
        return false;
    // The bounds are in the parent's space and the position in relativeTo's, so they are converted
    // before comparing. A component at (100, 50) sized 40 x 20 then grows to (88, 38) sized 64 x
    // 44.
    auto bounds = relativeTo.getLocalArea (component.getParentComponent(), component.getBounds());
    bounds = { bounds.getX() - cursorMargin, bounds.getY() - cursorMargin,
               std::max (0, bounds.getWidth() + 2 * cursorMargin),
               std::max (0, bounds.getHeight() + 2 * cursorMargin) };
    return bounds.contains (position);
}

juce::AffineTransform rotation (float angle, float x, float y)
{
    return juce::AffineTransform::rotation (angle, x, y);
}
} // namespace

SolvaneComponent::SolvaneComponent (EngineLink& linkToUse, juce::Component& designSpace, juce::Button& pathPageRepel,
                                    SolvaneControls& solvaneControls, TimelineControls& timelineControls,
                                    GeneralControls& generalControls, MappingMatrixGui& matrix)
    : mappingMatrixGui (matrix)
    , link (linkToUse)
    , parameterState (linkToUse.getState())
    , coordinates (std::make_shared<HexagonCoordinatesUtility>())
    , solvaneGui (solvaneControls)
    , timelineGui (timelineControls)
    , generalGui (generalControls)
    , torvelGui (linkToUse.getConfiguration().torvel, linkToUse.getState(), nullptr, {})
    , repelButton (pathPageRepel)
    , engine (&linkToUse.getHexagonEngine())
    , inputMeter (linkToUse.getInputMeter(), juce::NormalisableRange<float> (-72.0f, 0.0f), true)
    , outputMeter (linkToUse.getOutputMeter(), juce::NormalisableRange<float> (-72.0f, 0.0f), true)
    , presetSaveWindow (linkToUse.getPresetManager())
    , presetWindow (linkToUse.getPresetManager(), linkToUse.getFavoritesManager())
    , presetCombo (linkToUse.getPresetManager(), linkToUse.getFavoritesManager(), linkToUse.getPreferences(),
                   presetWindow, presetSaveWindow)
    , tooltipWindow (this, designSpace)
    , magnetSurface (linkToUse, coordinates)
    , modulationPanels (
          linkToUse, matrix, [this] (int number) { modulationPanelOpened (number); },
          [this] { modulationPanelClosed(); })
{
    setWantsKeyboardFocus (true);
    // The layer covers the whole hexagon; clicks that miss its children must fall through to the
    // surfaces below.
    generalControlsLayer.setInterceptsMouseClicks (false, true);

    // Reports the preset window being shown or hidden to componentVisibilityChanged().
    presetWindow.addComponentListener (this);

    addAndMakeVisible (presetCombo);
    addChildComponent (presetSaveWindow);
    addChildComponent (presetWindow);

    tooltipWindow.setComponentID (CustomToolTipWindow::mainPanelID);
    tooltipWindow.setMillisecondsBeforeTipAppears (CustomToolTipWindow::delayMs);
    tooltipWindow.setOpaque (false);
    tooltipWindow.setInterceptsMouseClicks (false, false);
    tooltipWindow.setAlwaysOnTop (true);

    // Attract: the magnet's direction; replaced by the two-way wiring once the editor is whole.
    solvaneButton (solvane::attract).onClick = [this]
    { magnetSurface.setAttract (solvaneButton (solvane::attract).getToggleState()); };
    // Run by hand, because a handler fires on later clicks and the button's present state has to
    // be applied now. The play, draw, select and settings handlers are started the same way.
    solvaneButton (solvane::attract).onClick();

    selectControlsLayer.setInterceptsMouseClicks (true, true);
    addChildComponent (selectControlsLayer);

    for (int axis = 0; axis < torvel::numSliders; ++axis)
    {
        // The cast is to a reference, so a slider of another type throws here instead of giving
        // null.
        auto& idle = dynamic_cast<IdleValueSlider&> (*solvaneGui.sliders[solvane::idleValue0 + axis]);
        auto* slider = sliders.add (new SolvaneSlider (idle, *torvelGui.sliders[axis], axis));
        addAndMakeVisible (slider);
        // The layer lies over the sliders, so its mouse events, and those of its children, are
        // passed on to each slider.
        selectControlsLayer.addMouseListener (slider, true);
        idle.getProperties().set (sHexagonSliderIdentifier, true);
    }

    panelOpenImageOff =
        juce::Drawable::createFromImageData (BinaryData::panelopenDefault_svg, BinaryData::panelopenDefault_svgSize);
    panelOpenImageOn =
        juce::Drawable::createFromImageData (BinaryData::panelopenOn_svg, BinaryData::panelopenOn_svgSize);

    for (int source = 0; source < ModulationPanels::numPanels; ++source)
    {
        // Array positions count from 0, while panel numbers, component IDs and corner texts count
        // from 1: source 0 belongs to panel 1. The last source is the follower, which has no axis.
        auto* target = mappingMatrixGui.assignButtons[source];
        addChildComponent (target);
        target->addMouseListener (&hoverManager, true);
        target->addMouseListener (&magnetSurface, false);

        auto* corner = corners.add (new SolvaneCorner (target));
        corner->setComponentID (juce::String (source + 1));
        corner->setButtonText (corner->getComponentID());
        addAndMakeVisible (corner);
        corner->toBack();
        corner->setState (CornerState::idle);
        corner->repaint();

        auto* button = panelOpenButtons.add (new PanelOpenButton (
            juce::String (source + 1), juce::DrawableButton::ImageFitted, modulationPanels.getPanel (source + 1)));
        button->setComponentID (juce::String (source + 1));
        selectControlsLayer.addAndMakeVisible (button);
        // The fifth image is the one for the toggled-on state; the null ones in between fall back
        // to the normal image. The button makes its own copies, so one pair of drawables serves
        // each of them.
        button->setImages (panelOpenImageOff.get(), nullptr, nullptr, nullptr, panelOpenImageOn.get());
        button->setClickingTogglesState (true);
    }
    corners.getLast()->setFollower (true);

    // Select excludes attract and repel. The two toggles are cleared silently, since their click
    // handlers would work out select anew from the attract and repel buttons and could switch it
    // again.
    solvaneButton (solvane::select).onClick = [this]
    {
        inSelectMode = solvaneButton (solvane::select).getToggleState();
        updateMode();
        if (inSelectMode)
        {
            attractToggle.setToggleState (false, juce::dontSendNotification);
            repelToggle.setToggleState (false, juce::dontSendNotification);
        }
    };
    // Reaches updateMode() before the drawing surface exists, which is why updateMode() tests that
    // pointer.
    solvaneButton (solvane::select).onClick();

    // These run after the loops above: the general controls describe the panel buttons, which must
    // already be in their array.
    setupMagnetSurface();
    setupDrawingSurface();
    setupGeneralControls();

    // Both layers must be children of this component by now, as toBehind() orders siblings;
    // setupGeneralControls() has just added the second one.
    selectControlsLayer.toBehind (&generalControlsLayer);
    for (int number = 1; number <= ModulationPanels::numPanels; ++number)
    {
        auto* panel = modulationPanels.getPanel (number);
        addChildComponent (panel);
        panel->toFront (false);
    }

    updateMode();
    // What follows the engine and the host is right from the first frame, not from the first tick.
    timerCallback();
    startTimerHz (timerHz);
    // The magnet surface has its own cursor image, so the system pointer is hidden over it.
    magnetSurface.setMouseCursor (juce::MouseCursor::NoCursor);
    // Later toFront() calls on the surfaces, corners and panels would otherwise cover these; being
    // always on top keeps them above siblings that are not.
    for (juce::Component* above : std::initializer_list<juce::Component*>{ &presetWindow, &presetCombo,
                                                                           &presetSaveWindow, &generalControlsLayer })
        above->setAlwaysOnTop (true);
}

SolvaneComponent::~SolvaneComponent()
{
    // Stopped first, so that no tick runs while the parts below are being taken down.
    stopTimer();
    // The engine goes on without this view and must not stay in select mode.
    if (engine != nullptr)
        engine->selectMode.exchange (false);
    presetWindow.removeComponentListener (this);

    // The targets and control sets belong to the editor and outlive this component: take back what was put on them.
    for (auto* target : mappingMatrixGui.assignButtons)
    {
        target->removeMouseListener (&hoverManager);
        target->removeMouseListener (&magnetSurface);
        removeChildComponent (target);
    }
    for (auto* slider : sliders)
        selectControlsLayer.removeMouseListener (slider);
    // These handlers capture this component, so a click after its destruction would call into
    // freed memory.
    for (int index : { solvane::attract, solvane::select, solvane::constantMagnet, solvane::clickOnMagnet,
                       solvane::clickOffMagnet })
        solvaneButton (index).onClick = nullptr;
    for (int index : { solvane::range, solvane::strength })
        solvaneGui.sliders[index]->onValueChange = nullptr;
    timelineButton (timeline::play).onClick = nullptr;
    // The draw button had a handler before this component wrapped it; that one goes back instead
    // of null.
    timelineButton (timeline::draw).onClick = drawCallbackBefore;
    generalGui.nonAudioButtons[general::mainPageConfig]->onClick = nullptr;
    repelButton.onClick = nullptr;
    for (auto* manager : timelineGui.nonAudioBooleanManagers)
        manager->setNewCallback ([] (bool) {});
    for (auto* child : generalControlsLayer.getChildren())
        child->setAlwaysOnTop (false);
    generalControlsLayer.removeAllChildren();
}

void SolvaneComponent::showDrawModeInEditor()
{
    // The editor is whole only once it has parented the hexagon.
    if (getParentComponent() != nullptr && onDrawModeChanged)
        onDrawModeChanged (drawModeActive);
}

// Runs both when the preset window opens and when it closes; either way the open modulation panels
// are hidden.
void SolvaneComponent::componentVisibilityChanged (juce::Component& component)
{
    if (&component == &presetWindow)
        modulationPanels.setAllVisible (false);
}

void SolvaneComponent::setupMagnetSurface()
{
    addAndMakeVisible (magnetSurface);
    // The engine's ability to play counts too, so the handler goes through updatePlaying() instead
    // of using the toggle state directly.
    timelineButton (timeline::play).onClick = [this] { updatePlaying(); };
    timelineButton (timeline::play).onClick();
    for (int index : { solvane::strength, solvane::range })
        solvaneGui.sliders[index]->onValueChange = [this] { repaint(); };
    const int cursors[] = { MagnetSurface::mouseCursor, MagnetSurface::tickCursor, MagnetSurface::crossCursor };
    const int buttons[] = { solvane::constantMagnet, solvane::clickOnMagnet, solvane::clickOffMagnet };
    // Each handler keeps its own copy of the button and cursor indices, as the loop's variables
    // are gone when it runs. A button being switched off is ignored, so the cursor image stays
    // until another one is switched on.
    for (int i = 0; i < 3; ++i)
        solvaneButton (buttons[i]).onClick = [this, button = buttons[i], cursor = cursors[i]]
        {
            if (solvaneButton (button).getToggleState())
                magnetSurface.setCursorImage (cursor);
        };
}

void SolvaneComponent::setupDrawingSurface()
{
    // The surface shares the coordinates object with the magnet surface, so the one setSize() call
    // in resized() serves both.
    drawingSurface = std::make_shared<PathDrawingSurface> (coordinates);
    addChildComponent (*drawingSurface);
    engine->setDrawingSurface (drawingSurface);

    auto& draw = timelineButton (timeline::draw);
    // Saved so that the new handler can run it first and the destructor can put it back.
    drawCallbackBefore = draw.onClick;
    draw.onClick = [this]
    {
        if (drawCallbackBefore)
            drawCallbackBefore();
        // The button's sense is inverted: toggled on means the recorded path, toggled off means
        // draw mode.
        inDrawMode = !timelineButton (timeline::draw).getToggleState();
        updateMode();
        repaint();
    };
    draw.onClick();

    // The callbacks are held by managers of the editor's control set, so they carry a weak
    // reference and do nothing once this component is gone.
    juce::WeakReference<SolvaneComponent> weak (this);
    for (int tool = timeline::drawToolMagnet; tool <= timeline::drawToolCircle; ++tool)
        timelineGui.nonAudioBooleanManagers[tool]->setNewCallback (
            [weak, tool] (bool on)
            {
                // Changing tools can report one tool off and another on; acting on the "on" report
                // alone selects each tool once.
                if (weak == nullptr || !on)
                    return;
                // The tool constants and ToolEnum must keep the same order, since the offset from
                // drawToolMagnet is the enum value: the magnet tool gives 0, the next constant 1.
                weak->drawingSurface->selectTool (
                    static_cast<PathDrawingSurface::ToolEnum> (tool - timeline::drawToolMagnet));
                // Choosing the magnet tool leaves inDrawMode as it is but makes drawModeActive
                // false, so the magnet can be moved while the drawn path stays on show.
                weak->magnetToolSelected = tool == timeline::drawToolMagnet;
                weak->updateMode();
            });
    timelineGui.nonAudioBooleanManagers[timeline::pathLineOrCircle]->setNewCallback (
        [weak] (bool circle)
        {
            if (weak != nullptr)
                weak->drawingSurface->getAddTool().setCircleMode (circle);
        });
}

void SolvaneComponent::setupGeneralControls()
{
    addAndMakeVisible (generalControlsLayer);
    generalControlsLayer.setInterceptsMouseClicks (false, true);
    generalControlsLayer.setAlwaysOnTop (true);

    auto& effectsToggle = *generalGui.nonAudioButtons[general::audioPanel];
    auto& pathToggle = *generalGui.nonAudioButtons[general::slvPanel];
    auto& settingsToggle = *generalGui.nonAudioButtons[general::mainPageConfig];
    auto& limiter = *generalGui.buttons[general::limiter];
    auto& bypass = *generalGui.buttons[general::bypass];
    auto& inputGain = *generalGui.sliders[general::inputGain];
    auto& outputGain = *generalGui.sliders[general::outputGain];
    // Adding a control here takes it away from its previous parent; the layer's coordinates apply
    // to it from now on.
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &effectsToggle, &pathToggle, &limiter, &outputGain, &inputGain, &bypass, &playToggle, &settingsToggle })
        generalControlsLayer.addAndMakeVisible (child);

    setIcons (playToggle, { Icon::playDefault, Icon::playOn, Icon::playHover, Icon::playOnHover, Icon::playDisabled });
    playToggle.getProperties().set (afw::gui::sPlacementIdentifier, 64);
    setIcons (settingsToggle, { Icon::settingsDefault, Icon::settingsOn, Icon::settingsHover, Icon::settingsOnHover });
    setIcons (attractToggle, { Icon::attractGrey, Icon::attract, Icon::attractSoft });
    setIcons (repelToggle, { Icon::repelGrey, Icon::repel, Icon::repelSoft });
    setIcons (magnetOnToggle, { Icon::magnetOnClickGrey, Icon::magnetOnClick, Icon::magnetOnClickSoft });
    setIcons (magnetOffToggle, { Icon::magnetOffClickGrey, Icon::magnetOffClick, Icon::magnetOffClickSoft });
    setIcons (limiter, { Icon::limiterDefault, Icon::limiterOn });
    setIcons (bypass, { Icon::globalSwitchDefault, Icon::globalSwitchOn });
    setIcons (effectsToggle, { Icon::effectsPageDefault, Icon::effectsPageOn, Icon::effectsPageHover });
    setIcons (pathToggle, { Icon::pathPageDefault, Icon::pathPageOn, Icon::pathPageHover });
    for (auto* gain : { &inputGain, &outputGain })
    {
        gain->setColour (juce::Slider::rotarySliderFillColourId, colors::mainControl);
        gain->getProperties().set (sLargeIdentifier, true);
    }

    // The settings button shows the four small toggles, and the repaint makes paint() draw or drop
    // the frames around them.
    settingsToggle.onClick = [this, &settingsToggle]
    {
        configurationDisplayed = settingsToggle.getToggleState();
        for (auto* toggle : { &attractToggle, &repelToggle, &magnetOnToggle, &magnetOffToggle })
            toggle->setVisible (configurationDisplayed);
        repaint();
    };
    // Ties the toggle to the play parameter, so changes by the user and by the host both reach it.
    playAttachment = std::make_unique<afw::gui::ButtonAttachment> (parameterState, "timelineplay", playToggle);

    for (auto* toggle : { &magnetOnToggle, &magnetOffToggle, &attractToggle, &repelToggle })
        generalControlsLayer.addChildComponent (toggle);
    magnetOnAttachment =
        std::make_unique<afw::gui::ButtonAttachment> (parameterState, "slvclickOnMagnet", magnetOnToggle);
    magnetOffAttachment =
        std::make_unique<afw::gui::ButtonAttachment> (parameterState, "slvclickOffMagnet", magnetOffToggle);
    // Constant magnet follows the on-click toggles when they are clicked; a host's change of either is its own
    // and rewrites nothing.
    for (auto* attachment : { magnetOnAttachment.get(), magnetOffAttachment.get() })
        attachment->onUserClick = [this]
        {
            // Constant magnet is on exactly when both on-click toggles are off: on/off and off/on
            // give false, off/off gives true. The notification is needed to run the handler that
            // changes the cursor image.
            solvaneButton (solvane::constantMagnet)
                .setToggleState (!(magnetOnToggle.getToggleState() || magnetOffToggle.getToggleState()),
                                 juce::sendNotification);
        };
    settingsToggle.onClick();

    generalControlsLayer.addAndMakeVisible (inputMeter);
    generalControlsLayer.addAndMakeVisible (outputMeter);
    outputMeter.getProperties().set (afw::gui::sTitleIdentifier, true);

    for (juce::Component* member :
         std::initializer_list<juce::Component*>{ &outputMeter, &inputMeter, &inputGain, &outputGain, &limiter })
        hoverGroup.addComponent (member);
    // The limiter button stays visible without hovering while it is switched on, so an active
    // limiter is not hidden.
    hoverGroup.onHoverChanged = [&limiter] (bool hovered) { limiter.setVisible (hovered || limiter.getToggleState()); };

    for (auto* meter : { &inputMeter, &outputMeter })
        describe (*meter, "VU Meter", tooltips::meters);
    describe (playToggle, "Play", tooltips::play);
    describe (attractToggle, "Attract", tooltips::attract);
    describe (repelToggle, "Repel", tooltips::repel);
    describe (magnetOnToggle, "Magnet On (On Click)", tooltips::magnetOnClick);
    describe (magnetOffToggle, "Magnet Off (On Click)", tooltips::magnetOffClick);
    for (auto* button : panelOpenButtons)
        describe (*button, "Open Assignment", tooltips::openAssignment);
}

void SolvaneComponent::parentHierarchyChanged()
{
    // The editor is whole only once it has parented the hexagon.
    if (getParentComponent() == nullptr)
        return;

    // The visible toggle and the attract button mirror each other. Toggle to button notifies, so
    // the button's handler runs; button to toggle is silent, which ends the round trip. A later
    // change of the hierarchy runs this again and merely replaces the handlers.
    auto& attract = solvaneButton (solvane::attract);
    attractToggle.onClick = [this, &attract]
    {
        attract.setToggleState (attractToggle.getToggleState(), juce::sendNotification);
        selectFromAttractAndRepel();
    };
    attract.onClick = [this, &attract]
    {
        attractToggle.setToggleState (attract.getToggleState(), juce::dontSendNotification);
        magnetSurface.setAttract (attract.getToggleState());
    };
    // Brings the toggle and the magnet's direction in line with the button's present state.
    attract.onClick();
    repelToggle.onClick = [this]
    {
        // Notifies for the same reason as attract; the handler below answers silently.
        repelButton.setToggleState (repelToggle.getToggleState(), juce::sendNotification);
        selectFromAttractAndRepel();
    };
    repelButton.onClick = [this]
    { repelToggle.setToggleState (repelButton.getToggleState(), juce::dontSendNotification); };
    // The editor is whole now: the first mode update that reaches it.
    updateMode();
}

// Select takes over when neither attract nor repel is on: switching attract off while repel is off
// turns select on, and switching either on turns it off. The notification runs the select handler
// and so updateMode().
void SolvaneComponent::selectFromAttractAndRepel()
{
    solvaneButton (solvane::select)
        .setToggleState (!(solvaneButton (solvane::attract).getToggleState() || repelButton.getToggleState()),
                         juce::sendNotification);
}

void SolvaneComponent::paint (juce::Graphics& g)
{
    // The frames belong to the toggles that the settings button shows, so both appear and vanish
    // together.
    if (!configurationDisplayed)
        return;
    g.setColour (colors::greyLinesButtons);
    const auto frames = { solvanelayout::directionFrame.toFloat(), solvanelayout::magnetClickFrame.toFloat() };
    for (const auto& frame : frames)
        g.drawRoundedRectangle (frame, solvanelayout::frameCornerSize, 1.0f);
    // A vertical rule splits each frame into halves, stopping short of its top and bottom edges.
    for (const auto& frame : frames)
        g.drawLine (frame.getCentreX(), frame.getY() + solvanelayout::ruleInset, frame.getCentreX(),
                    frame.getBottom() - solvanelayout::ruleInset, 1.0f);
}

bool SolvaneComponent::keyPressed (const juce::KeyPress& key)
{
    // Only R is ours; every other key travels on, so the host's shortcuts keep working over the editor.
    if (key != juce::KeyPress ('r'))
        return juce::Component::keyPressed (key);

    auto& armRecord = timelineButton (timeline::armRecord);
    // Recording is armed from the keyboard just outside draw mode, and not in select mode, where
    // updateSelectControls() disables the button. R is consumed even when it changes nothing.
    if (timelineButton (timeline::draw).getToggleState() && armRecord.isEnabled())
        armRecord.setToggleState (!armRecord.getToggleState(), juce::sendNotification);
    return true;
}

void SolvaneComponent::resized()
{
    const auto bounds = getLocalBounds();

    // The bottom bar: Play and Settings share a strip below the hexagon.
    auto row = bounds.withTrimmedLeft (40).withTrimmedRight (40).withTrimmedBottom (64);
    // For a height of 800 the row ends at 736, the strip takes 680 to 736, and the shift moves it
    // to 712 to 768. Play then spans x 40 to 96 and, after a gap of 12, Settings 108 to 168. The
    // std::min calls keep the pieces within what is left in a tiny window.
    auto strip = row.removeFromBottom (std::min (56, row.getHeight())).translated (0, 32);
    playToggle.setBounds (strip.removeFromLeft (std::min (56, strip.getWidth())));
    strip.removeFromLeft (std::min (12, strip.getWidth()));
    generalGui.nonAudioButtons[general::mainPageConfig]->setBounds (
        strip.removeFromLeft (std::min (60, strip.getWidth())));

    outputMeter.setBounds (solvanelayout::outputMeter);
    inputMeter.setBounds (solvanelayout::inputMeter);
    generalGui.sliders[general::outputGain]->setBounds (solvanelayout::outputGain);
    generalGui.sliders[general::inputGain]->setBounds (solvanelayout::inputGain);
    // Placed from the output meter's bounds, so the meter has to be set first.
    generalGui.buttons[general::limiter]->setBounds (outputMeter.getRight() + 2, outputMeter.getY(), 15, 16);
    generalGui.buttons[general::bypass]->setBounds (solvanelayout::bypass);
    attractToggle.setBounds (solvanelayout::attractToggle);
    repelToggle.setBounds (solvanelayout::repelToggle);
    magnetOffToggle.setBounds (solvanelayout::magnetOffToggle);
    magnetOnToggle.setBounds (solvanelayout::magnetOnToggle);

    // The combo box takes its bounds multiplied by its own scale factor: at 1.5 and a width of
    // 1000, the third value is (1000 - 360) * 1.5 = 960.
    const auto scaled = [factor = presetCombo.getScaleFactor()] (int value)
    { return juce::roundToInt ((float)value * factor); };
    presetCombo.setBounds (scaled (190), scaled (45), scaled (std::max (0, getWidth() - 360)),
                           scaled (std::max (0, getHeight() - 768)));
    presetWindow.setBounds (2, 82, std::max (40, getWidth() - 4), std::max (40, getHeight() - 112));
    presetSaveWindow.setBounds (solvanelayout::presetSaveWindow);

    // Must come before the layers are sized and before the square is read below, as both depend on
    // the new size.
    coordinates->setSize (bounds);
    for (juce::Component* layer : std::initializer_list<juce::Component*>{
             &magnetSurface, drawingSurface.get(), &generalControlsLayer, &selectControlsLayer })
        layer->setBounds (bounds);

    // The square and its axes.
    const auto square = coordinates->getSolvaneBounds();
    // Everything below is laid out for an axis pointing right and then turned about (cx, cy). A
    // square at (100, 50) with side 600 gives the centre (400, 350), half 300, rx 400, inset 30,
    // ex 680, ey 327 and d 124.
    const int sx = square.getX(), sy = square.getY(), side = square.getWidth();
    const int cx = sx + side / 2, cy = sy + side / 2;
    const int half = juce::jlimit (0, side, (int)((float)side * 0.5f));
    const int rx = sx + side - half;
    const int inset = std::min (half, (int)((float)half * 0.1f));
    // The floor of 320 keeps the heights taken from it, such as tall - 320 for the targets, from
    // going negative.
    const int tall = std::max (side, 320);
    const int ex = (int)((float)(sx + side) - 19.5f);
    const int ey = (tall - 365) / 2 + sy + 160;
    const int d = (tall - 352) / 2;

    for (int j = 0; j < torvel::numSliders; ++j)
    {
        // Steps of 60 degrees starting at -120: axis 0 points up and left, axis 2 is at 0 and
        // stays pointing right, axis 3 is at +60, down and right.
        const float angle = (float)j * 1.0471976f - 2.0943952f;
        const auto toAxis = rotation (angle, (float)cx, (float)cy);
        auto* target = mappingMatrixGui.assignButtons[j];
        target->setAlwaysOnTop (true);

        sliders[j]->setTransform (toAxis);
        // Runs from a tenth of the way out to the square's edge, with 12 pixels more at both ends.
        // In the example above that is x 418 to 712, centred vertically on y 350.
        sliders[j]->setBounds (rx + inset - 12, sy + 60, half - inset + 24, tall - 120);

        // Centred on the square's right edge: x 660 to 740 around 700 in the example. The
        // transform then carries it to its own axis.
        target->setBounds (rx + half - 40, sy + 160, 80, tall - 320);
        target->setTransform (toAxis);

        // Corners and buttons turn back about their own centre first, so their labels stay upright.
        auto* corner = corners[j];
        // The corner's centre is (ex + 22.5, ey + 22.5), the point the transform below turns it
        // about; in the example (702.5, 349.5), practically on the axis.
        corner->setBounds (ex, ey, 45, 45);
        corner->setTransform (rotation (-angle, (float)ex + 22.5f, (float)ey + 22.5f).followedBy (toAxis));

        // The panels get fixed places and no rotation, so their contents stay upright.
        modulationPanels.getPanel (j + 1)->setBounds (
            solvanelayout::axisPanelSize.withPosition (solvanelayout::axisPanelPositions[(size_t)j]));

        auto* button = panelOpenButtons[j];
        const auto position = juce::Point<int> (ex, d + sy) + solvanelayout::panelOpenButtonOffsets[(size_t)j];
        button->setBounds (juce::Rectangle<int> (solvanelayout::panelOpenButtonSize, solvanelayout::panelOpenButtonSize)
                               .withPosition (position));
        // Read back after setBounds(), since the button is turned about the centre of its new
        // bounds.
        const auto buttonCentre = button->getBounds().toFloat().getCentre();
        button->setTransform (rotation (-angle, buttonCentre.x, buttonCentre.y).followedBy (toAxis));
    }

    // The follower sits at the centre.
    const auto centre = square.toFloat().getCentre().toInt();
    // The follower's items take the last place in each array and get no transform, as they belong
    // to no axis.
    auto* followerTarget = mappingMatrixGui.assignButtons[ModulationPanels::numPanels - 1];
    followerTarget->setAlwaysOnTop (true);
    followerTarget->setBounds (centre.x - 70, centre.y - 70, 140, 140);
    corners.getLast()->setBounds (juce::Rectangle<int> (45, 45).withCentre (centre));
    panelOpenButtons.getLast()->setBounds (centre.x - 16, centre.y - 16, 32, 32);
    modulationPanels.getPanel (ModulationPanels::numPanels)->setBounds (solvanelayout::followerPanel);

    generalGui.nonAudioButtons[general::audioPanel]->setBounds (solvanelayout::effectsPageToggle);
    generalGui.nonAudioButtons[general::slvPanel]->setBounds (solvanelayout::pathPageToggle);
}

void SolvaneComponent::timerCallback()
{
    tooltipWindow.setEnabled (link.areTooltipsEnabled());

    // Nothing to play disables Play; the parameter is the user's and the host's, so it is left as it is (the
    // engine lets the cursor drive while there is nothing to play).
    const bool playable = canPressPlay();
    const bool wasEnabled = playToggle.isEnabled();
    playToggle.setEnabled (playable);
    // Losing or gaining a path changes whether playing is possible without any click on Play, so
    // the surfaces have to be told here.
    if (playable != wasEnabled)
        updatePlaying();

    updateCursorAt (getMouseXYRelative());
    setPluginBypassed();
    updateActiveMacros();

    if (playable != wasEnabled)
        repaint();
}

// Marks the sliders whose source drives at least one destination. The set holds each source once,
// however many destinations use it.
void SolvaneComponent::updateActiveMacros()
{
    std::set<int> sources;
    for (int destination = 0; destination < mappingMatrixGui.assignGuis.size(); ++destination)
        sources.insert (mappingMatrixGui.getAssignationIndex (destination) - 1);

    for (int j = 0; j < sliders.size(); ++j)
    {
        const bool active = sources.count (j) > 0;
        auto& idle = *solvaneGui.sliders[solvane::idleValue0 + j];
        auto& channel = *torvelGui.sliders[j];
        const bool was = static_cast<bool> (idle.getProperties().getWithDefault (afw::gui::sActiveIdentifier, false));
        idle.getProperties().set (afw::gui::sActiveIdentifier, active);
        channel.getProperties().set (afw::gui::sActiveIdentifier, active);
        if (active != was)
        {
            idle.repaint();
            channel.repaint();
        }
    }
}

void SolvaneComponent::displayPaths (bool shouldDisplay)
{
    pathsDisplayed = shouldDisplay;
    if (!shouldDisplay)
    {
        // With the paths hidden there is nothing to draw on, so the magnet tool is selected, which
        // also ends active drawing.
        timelineGui.nonAudioButtons[timeline::drawToolMagnet]->setToggleState (true, juce::sendNotification);
        // Also when the magnet toggle was on already beside another tool (a stored state can hold both).
        magnetToolSelected = true;
    }
    updateMode();
}

bool SolvaneComponent::canPressPlay() const
{
    if (engine == nullptr)
        return true;
    // Each mode plays its own path, so switching modes can change the answer.
    return inDrawMode ? engine->hasDrawPath() : engine->hasRecordedPath();
}

// Works out the two active modes and passes them on; handlers that change a raw choice call it
// afterwards. Active drawing wins over select, so the two are never both true. With draw mode on
// and the magnet tool chosen, drawing is inactive and select may be active.
void SolvaneComponent::updateMode()
{
    drawModeActive = inDrawMode && !magnetToolSelected;
    selectModeActive = inSelectMode && !drawModeActive;

    // The editor's backgrounds depend only on draw mode: they are rendered again only when it changes.
    showDrawModeInEditor();
    if (engine != nullptr)
        engine->selectMode.exchange (selectModeActive);
    for (auto* slider : sliders)
        slider->updateMode (selectModeActive);
    updateSelectControls();

    if (drawingSurface != nullptr)
    {
        // The drawn path stays visible in draw mode with the magnet tool too, but then lets clicks
        // through to what lies below.
        drawingSurface->setVisible (inDrawMode && pathsDisplayed);
        drawingSurface->setInterceptsMouseClicks (drawModeActive, drawModeActive);
        drawingSurface->toFront (false);
    }
    // Has to follow the toFront() above: while a path plays it raises the magnet surface over the
    // drawing surface.
    setMagnetSurfaceVisibility();
    for (auto* channel : torvelGui.sliders)
        channel->getProperties().set (afw::gui::sShouldNotDisplayTrackIdentifier, !drawModeActive);
}

void SolvaneComponent::updateSelectControls()
{
    // While an assignment is under way the layer stays visible but passes clicks on, leaving them
    // to the targets and corners.
    const bool clickable = flowIdle && selectModeActive;
    selectControlsLayer.setInterceptsMouseClicks (clickable, clickable);
    selectControlsLayer.setVisible (selectModeActive);
    timelineButton (timeline::armRecord).setEnabled (!selectModeActive);
}

void SolvaneComponent::setMagnetSurfaceVisibility()
{
    // The magnet can be moved with the mouse only when neither select nor active drawing has
    // claimed it.
    const bool enabled = !selectModeActive && !drawModeActive;
    magnetSurface.setMouseEnabled (enabled);
    magnetSurface.setVisible (enabled);
    magnetSurface.setInterceptsMouseClicks (enabled, enabled);
    if (!enabled || pathPlaying)
        magnetSurface.toFront (false);

    const bool showRecordedPath = pathsDisplayed && !inDrawMode;
    magnetSurface.displayPath (showRecordedPath);

    // Recording belongs to the recorded path on show, outside select mode. Leaving that state stops it, once:
    // later updates (the timer's bypass view among them) leave a host's own armRecord alone.
    const bool recordingShown = showRecordedPath && !selectModeActive;
    // Acts on the change from shown to not shown, so the flag must be updated after this test.
    if (recordingWasShown && !recordingShown)
        timelineButton (timeline::armRecord).setToggleState (false, juce::sendNotification);
    recordingWasShown = recordingShown;
}

void SolvaneComponent::updatePlaying()
{
    // A play parameter left on with nothing to play counts as not playing.
    setIsPlaying (timelineButton (timeline::play).getToggleState() && canPressPlay());
}

void SolvaneComponent::setIsPlaying (bool isPlaying)
{
    // Set before setMagnetSurfaceVisibility(), which reads it to decide whether to raise the
    // magnet surface.
    pathPlaying = isPlaying;
    magnetSurface.setPlaying (isPlaying);
    magnetSurface.updateCursor();
    setMagnetSurfaceVisibility();
}

void SolvaneComponent::setPluginBypassed()
{
    // The button's sense is inverted: toggled on means the plugin is active. Independently of it,
    // a host that has stopped calling the engine for more than 300 ms counts as bypass.
    bool bypassed = !generalGui.buttons[general::bypass]->getToggleState();
    bypassed = bypassed || juce::Time::currentTimeMillis() - link.getLastProcessTimeMs() > bypassAfterMs;
    // Runs on each tick, so the repaints and the mode update below are kept for real changes.
    if (bypassed == pluginBypassed)
        return;

    pluginBypassed = bypassed;
    magnetSurface.setBypassed (bypassed);
    magnetSurface.updateCursor();
    magnetSurface.repaint();
    updateMode();
    repaint();
}

// Hides the magnet surface's own cursor near other controls and shows it again away from them.
// Items on the controls layer, the preset components and the panels count with a margin; siblings
// in the editor count only when hovered or dragged.
void SolvaneComponent::updateCursorAt (juce::Point<int> position)
{
    bool overOther = false;
    for (auto* child : generalControlsLayer.getChildren())
        overOther = overOther || isNear (*child, position, *this);
    for (juce::Component* preset :
         std::initializer_list<juce::Component*>{ &presetWindow, &presetCombo, &presetSaveWindow })
        overOther = overOther || isNear (*preset, position, *this);
    if (auto* parent = getParentComponent())
        for (auto* sibling : parent->getChildren())
            overOther = overOther || (sibling != this && sibling->isMouseOverOrDragging (true));
    for (int number = 1; number <= ModulationPanels::numPanels; ++number)
        overOther = overOther || isNear (*modulationPanels.getPanel (number), position, *this);

    // Equal values mean the cursor is in the wrong state: over a control and still shown, or clear
    // of them and still hidden. Unequal values need no repaint.
    if (overOther == magnetSurface.getShouldDisplayCursor())
    {
        magnetSurface.setShouldDisplayCursor (!overOther);
        magnetSurface.updateCursor();
        magnetSurface.repaint();
    }
}

// Shows one step of assigning a source on the corners; corner counts from 1. The drop targets are
// visible only in the drag state.
void SolvaneComponent::setAssignFlowState (CornerState state, int corner)
{
    flowIdle = state == CornerState::idle;
    for (auto* target : mappingMatrixGui.assignButtons)
        target->setVisible (state == CornerState::drag);

    for (int number = 1; number <= corners.size(); ++number)
    {
        auto* item = corners[number - 1];
        if (flowIdle)
        {
            item->toBack();
            item->setState (CornerState::idle);
        }
        else
        {
            item->toFront (false);
            // The chosen corner is marked as assigned and the others take the state passed in:
            // with corner 3, the item at position 2 is the marked one.
            item->setState (number == corner ? CornerState::assigned : state);
        }
        item->repaint();
    }
    // The follower's open button shares the centre with its corner, so it makes way until the flow
    // is idle again.
    panelOpenButtons.getLast()->setVisible (flowIdle);
    updateSelectControls();
}

void SolvaneComponent::openAssignmentWindow (int index)
{
    // index counts from 0 and panels from 1, so index 2 opens panel 3. A negative index or a null
    // panel opens nothing.
    if (auto* panel = modulationPanels.getPanel (index + 1); panel != nullptr && index >= 0)
        panel->setVisible (true);
}

void SolvaneComponent::modulationPanelOpened (int number)
{
    for (auto* corner : corners)
    {
        corner->toFront (false);
        corner->setState (CornerState::drag);
        corner->repaint();
    }
    // Raised after the others, so the highlighted corner ends up in front. OwnedArray gives null
    // for a position out of range, in which case none is highlighted.
    if (auto* corner = corners[number - 1])
    {
        corner->toFront (false);
        corner->setState (CornerState::highlighted);
        corner->repaint();
    }
}

// Undoes modulationPanelOpened() for the whole set, whichever panel was closed.
void SolvaneComponent::modulationPanelClosed()
{
    for (auto* corner : corners)
    {
        corner->toBack();
        corner->setState (CornerState::idle);
        corner->repaint();
    }
}
