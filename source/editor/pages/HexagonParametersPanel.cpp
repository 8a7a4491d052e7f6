/*
 * Builds the page from the ready-made controls of two control sets, solvaneGui and timelineGui,
 * and adds its own buttons and sliders where the design needs another form. Some of these mirror a
 * set's control: the direction toggles stand for a combo box, and the two-thumb trim slider for
 * two single sliders. The constructor wires the handlers, then runs those for mode, sync and
 * direction once so that the page starts consistent. After that, toggles decide which controls are
 * visible or enabled, and a slow timer keeps Repel in step with the two other cursor modes.
 */
#include "editor/pages/HexagonParametersPanel.h"

#include "afw_gui/ButtonText.h"
#include "afw_gui/ComponentProperties.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "editor/lookandfeel/Fonts.h"
#include "editor/lookandfeel/Icon.h"
#include "editor/lookandfeel/Tooltips.h"
#include "editor/pages/PathPageLayout.h"
#include "editor/shell/EngineLink.h"

namespace
{
namespace sl = timeline;

void setFlag (juce::Component& component, const juce::Identifier& id)
{
    component.getProperties().set (id, true);
}
} // namespace

HexagonParametersPanel::HexagonParametersPanel (EngineLink& link)
    : solvaneGui (link.getConfiguration().solvane, link.getState(), this, {})
    , timelineGui (link.getConfiguration().timeline, link.getState(), this, {})
    , timelineView (std::make_shared<TimelineView>())
{
    using namespace afw::gui;
    auto& engine = link.getHexagonEngine();
    // The engine gets the same view object that this page lays out and enables, so there is one
    // timeline, not a copy for each side.
    engine.setTimelineSurface (timelineView);

    setOpaque (false);
    const std::pair<const char*, const char*> titles[] = {
        { "Cursor & Hexagon", tooltips::cursorSection },
        { "Path", tooltips::pathSection },
        { "Timeline", tooltips::timelineSection },
    };
    // The order of the titles matters: resized() places them by index, 0 for the cursor section, 1
    // for the path and 2 for the timeline.
    for (const auto& [text, tooltip] : titles)
    {
        auto* title = sectionTitles.add (new juce::Label (text, text));
        title->setTooltip (tooltip);
        title->setFont (getNexaBold().withHeight (16.0f).withExtraKerningFactor (0.03f));
        title->setJustificationType (juce::Justification::centredLeft);
        title->setBorderSize ({});
        addAndMakeVisible (title);
    }

    // Cursor & Hexagon.
    auto& select = solvaneButton (solvane::select);
    auto& attract = solvaneButton (solvane::attract);
    repelButton.setButtonText ("Repel");
    repelButton.setName ("Repel");
    repelButton.setClickingTogglesState (true);
    addAndMakeVisible (repelButton);
    // The side bar's icon toggles: as drawn by default, orange when on, faint orange under the pointer.
    const std::tuple<juce::Button*, IconStates, const char*> cursorModes[] = {
        { &select, { Icon::pointer, Icon::pointerOrange, Icon::pointerFaintOrange }, tooltips::selectMode },
        { &attract, { Icon::attract, Icon::attractOrange, Icon::attractFaintOrange }, tooltips::attractMode },
        { &repelButton, { Icon::repel, Icon::repelOrange, Icon::repelFaintOrange }, tooltips::repel },
    };
    for (const auto& [button, icons, tooltip] : cursorModes)
    {
        setIcons (*button, icons);
        button->setTooltip (tooltip);
        // In a JUCE radio group, switching one button on switches its siblings with the same id
        // off, and a click on a button that is already on leaves it on. This is how Repel, which
        // comes from no control set, turns Select and Attract off. The other groups on the page
        // use the ids 1, 4 and 9, so they do not disturb this one.
        button->setRadioGroupId (2, juce::sendNotification);
        cursorModeButtons.addButton (button);
    }

    const std::tuple<int, IconStates, const char*> magnetModes[] = {
        { solvane::constantMagnet,
          { Icon::magnetConstant, Icon::magnetConstantOrange, Icon::magnetConstantFaintOrange },
          tooltips::constantMagnet },
        { solvane::clickOffMagnet,
          { Icon::magnetOffClick, Icon::magnetOffClickOrange, Icon::magnetOffClickFaintOrange },
          tooltips::magnetOffClick },
        { solvane::clickOnMagnet,
          { Icon::magnetOnClick, Icon::magnetOnClickOrange, Icon::magnetOnClickFaintOrange },
          tooltips::magnetOnClick },
    };
    for (const auto& [index, icons, tooltip] : magnetModes)
    {
        auto& button = solvaneButton (index);
        setIcons (button, icons);
        button.setTooltip (tooltip);
        button.setRadioGroupId (1, juce::sendNotification);
        magnetModeButtons.addButton (&button);
    }
    addAndMakeVisible (cursorModeButtons);
    addAndMakeVisible (magnetModeButtons);

    const std::pair<int, const char*> magnetSliders[] = {
        { solvane::range, tooltips::magnetRange },
        { solvane::strength, tooltips::magnetStrength },
        { solvane::hold, tooltips::hold },
        { solvane::release, tooltips::release },
    };
    for (const auto& [index, tooltip] : magnetSliders)
    {
        setFlag (*solvaneGui.sliders[index], sDisplayNameIdentifier);
        solvaneGui.sliders[index]->setTooltip (tooltip);
    }

    // Path.
    auto& draw = timelineButton (sl::draw);
    draw.setName ("Draw/Record modes");
    setIcons (draw, { Icon::drawRecordDefault, Icon::drawRecordOn, Icon::drawRecordHover, Icon::drawRecordOnHover });
    draw.setTooltip (tooltips::drawOrRecord);
    // JUCE also calls onClick when setToggleState() sends a notification, so the page follows a
    // mode set that way as well as one set with the mouse.
    draw.onClick = [this] { modeChanged(); };

    // Two buttons that look alike share one place on the page. modeChanged() shows one of them at
    // a time, so a click deletes the path of the mode in view and leaves the other mode's path
    // alone.
    for (auto* button : { &deleteDrawnPathButton, &deleteRecordingButton })
    {
        button->setButtonText ("DELETE PATH");
        button->setName ("Delete Path");
        setFlag (*button, sBordersIdentifier);
        button->setClickingTogglesState (false);
        button->setTooltip (tooltips::deletePath);
        addAndMakeVisible (button);
    }
    deleteDrawnPathButton.onClick = [&engine] { engine.deleteDrawPath(); };
    deleteRecordingButton.onClick = [&engine] { engine.deleteRecordedPath(); };

    auto& shape = *timelineGui.nonAudioButtons[sl::pathLineOrCircle];
    setButtonTextOnAndOff (&shape, "Circle", "Line");
    setFlag (shape, sDualToggleIdentifier);
    setFlag (shape, sDisplayNameIdentifier);
    // Off means Line and on means Circle, so the icons light up in opposition: off shows an orange
    // line beside a plain circle, on shows a plain line beside an orange circle.
    setIcon (shape, sDrawableLeftDefaultIdentifier, Icon::lineOrange);
    setIcon (shape, sDrawableLeftOnIdentifier, Icon::line);
    setIcon (shape, sDrawableRightDefaultIdentifier, Icon::circle);
    setIcon (shape, sDrawableRightOnIdentifier, Icon::circleOrange);
    shape.setTooltip (tooltips::lineOrCircle);

    const std::tuple<int, IconStates, const char*> tools[] = {
        { sl::drawToolMagnet,
          { Icon::magnetConstant, Icon::magnetConstantOrange, Icon::magnetConstantFaintOrange },
          tooltips::magnetTool },
        { sl::drawToolSelect,
          { Icon::moveTool, Icon::moveToolOrange, Icon::moveToolFaintOrange },
          tooltips::selectTool },
        { sl::drawToolAdd,
          { Icon::addPointTool, Icon::addPointToolOrange, Icon::addPointToolFaintOrange },
          tooltips::addTool },
        { sl::drawToolDelete,
          { Icon::removePointTool, Icon::removePointToolOrange, Icon::removePointToolFaintOrange },
          tooltips::removeTool },
        { sl::drawToolCircle,
          { Icon::scaleTool, Icon::scaleToolOrange, Icon::scaleToolFaintOrange },
          tooltips::scaleTool },
    };
    for (const auto& [index, icons, tooltip] : tools)
    {
        auto& button = *timelineGui.nonAudioButtons[index];
        setIcons (button, icons);
        button.setTooltip (tooltip);
        button.setRadioGroupId (4, juce::sendNotification);
        drawToolButtons.addButton (&button);
    }
    addAndMakeVisible (drawToolButtons);

    auto& record = timelineButton (sl::armRecord);
    auto& play = timelineButton (sl::play);
    record.setName ("Record");
    setIcons (record,
              { Icon::recordDefault, Icon::recordOn, Icon::recordHover, Icon::recordOnHover, Icon::recordDisabled });
    record.setTooltip (tooltips::record);

    trimSlider.setName ("Trim Recording");
    setFlag (trimSlider, sDisplayNameIdentifier);
    trimSlider.setSliderStyle (juce::Slider::TwoValueHorizontal);
    trimSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    trimSlider.setRange (0.0, 1.0);
    trimSlider.setTooltip (tooltips::trim);
    auto& trimStart = timelineSlider (sl::trimRecordingStart);
    auto& trimEnd = timelineSlider (sl::trimRecordingEnd);
    setFlag (trimStart, sDisplayNameIdentifier);
    setFlag (trimEnd, sDisplayNameIdentifier);
    // Takes over the current trim values silently and before the handlers below exist, so opening
    // the page writes nothing back.
    trimSlider.setMinAndMaxValues (trimStart.getValue(), trimEnd.getValue(), juce::dontSendNotification);
    trimSlider.onValueChange = [this, &trimStart, &trimEnd]
    {
        // Values that came from the parameters are not written back: a host's start above its end stays as it is.
        if (followingTrim)
            return;
        // Both ends are written although a drag usually moves one; a JUCE slider ignores a value
        // equal to its own. When the two sliders report back, the trim slider already holds their
        // values, so the exchange ends there.
        trimStart.setValue (trimSlider.getMinValue(), juce::sendNotificationAsync);
        trimEnd.setValue (trimSlider.getMaxValue(), juce::sendNotificationAsync);
    };
    // Raises followingTrim just for the duration of the call. The callers must notify
    // synchronously: an asynchronous notification would reach the trim slider's handler after the
    // flag had dropped, and the value would be written back.
    const auto followTrim = [this] (auto&& apply)
    {
        const juce::ScopedValueSetter<bool> following (followingTrim, true);
        apply();
    };
    // Without nudging, the start thumb stops at the end thumb instead of pushing it. If the start
    // becomes 0.8 while the end is 0.5, the thumb shows 0.5, and followingTrim keeps that 0.5 from
    // overwriting the 0.8.
    trimStart.onValueChange = [this, followTrim, &trimStart]
    { followTrim ([&] { trimSlider.setMinValue (trimStart.getValue(), juce::sendNotificationSync, false); }); };
    trimEnd.onValueChange = [this, followTrim, &trimEnd]
    { followTrim ([&] { trimSlider.setMaxValue (trimEnd.getValue(), juce::sendNotificationSync, false); }); };
    addAndMakeVisible (trimSlider);

    cutRecordingButton.setName ("Cut Recording");
    cutRecordingButton.setClickingTogglesState (false);
    // The button lies over the trim slider's lower right corner: the slider spans x 112 to 459 and
    // y 371 to 431, the button starts at 435, 409. Staying on top keeps it visible and clickable
    // there.
    cutRecordingButton.setAlwaysOnTop (true);
    setIcons (cutRecordingButton, { Icon::cutRecording, Icon::cutRecordingOrange, Icon::cutRecordingFaintOrange });
    cutRecordingButton.setTooltip (tooltips::cutRecording);
    cutRecordingButton.onClick = [&link] { link.consolidateRecording(); };
    addAndMakeVisible (cutRecordingButton);

    // Timeline.
    auto& loop = timelineButton (sl::loop);
    // Like the direction toggles below, this button sits within the bounds of the Timeline title,
    // which reaches from x 38 to 459, so it has to stay above that label.
    loop.setAlwaysOnTop (true);
    setIcons (loop, { Icon::loopDefault, Icon::loopOn });
    loop.setTooltip (tooltips::loop);

    const std::tuple<juce::ToggleButton*, const char*, IconStates, const char*> directions[] = {
        { &forwardButton, "Forward", { Icon::forwardDefault, Icon::forwardOn }, tooltips::forward },
        { &backwardsButton, "Backwards", { Icon::backwardsDefault, Icon::backwardsOn }, tooltips::backwards },
        { &pendulumButton, "Pendulum", { Icon::pendulumDefault, Icon::pendulumOn }, tooltips::pendulum },
    };
    // Counts the toggles to give each its item index in the direction box: 0 forward, 1 backwards,
    // 2 pendulum. directionChanged() lists the buttons in the same order, so the two must change
    // together.
    int item = 0;
    for (const auto& [button, name, icons, tooltip] : directions)
    {
        button->setName (name);
        button->setClickingTogglesState (true);
        button->setRadioGroupId (9, juce::sendNotification);
        button->setAlwaysOnTop (true);
        setIcons (*button, icons);
        button->setTooltip (tooltip);
        // Captures the item by value, since the counter moves on. The radio group also sends a
        // click from the button it switches off, and the toggle check keeps that one from
        // selecting its own item.
        button->onClick = [this, item, button = button]
        {
            if (button->getToggleState())
                directionBox().setSelectedItemIndex (item, juce::sendNotificationAsync);
        };
        addAndMakeVisible (button);
        ++item;
    }
    // The box leaves the page but still holds the choice: a toggle selects an item in it, and its
    // onChange brings the toggles in line, wherever the change came from.
    removeChildComponent (&directionBox());
    directionBox().onChange = [this] { directionChanged(); };

    play.setName ("Play");
    setIcons (play, { Icon::sidebarPlayDefault, Icon::sidebarPlayOn, Icon::sidebarPlayHover, Icon::sidebarPlayOnHover,
                      Icon::sidebarPlayDisabled });
    play.setTooltip (tooltips::play);
    // Recording and playing exclude each other when the user switches one on; a host's own combination is left as
    // it is. Bound to the clicks rather than to onClick, which the hexagon takes for Play.
    const auto switchesOff = [] (juce::Button& clicked, juce::Button& other)
    {
        // Acts in one direction only: switching a button on turns the other off, while switching
        // it off leaves the other alone, so both can be off. The notification lets the other
        // button's listeners learn of the change.
        return [&clicked, &other]
        {
            if (clicked.getToggleState())
                other.setToggleState (false, juce::sendNotification);
        };
    };
    timelineGui.buttonAttachments[sl::armRecord]->onUserClick = switchesOff (record, play);
    timelineGui.buttonAttachments[sl::play]->onUserClick = switchesOff (play, record);

    addAndMakeVisible (*timelineView);

    auto& freeDuration = timelineButton (sl::freeDuration);
    setButtonTextOnAndOff (&freeDuration, "Free", "Fixed");
    setFlag (freeDuration, sDualToggleIdentifier);
    setFlag (freeDuration, sDisplayNameIdentifier);
    freeDuration.setTooltip (tooltips::freeDuration);
    freeDuration.onClick = [this] { updateEnablement(); };

    auto& speed = timelineButton (sl::speed);
    setButtonTextOnAndOff (&speed, "Recorded", "Timeline");
    setFlag (speed, sDualToggleIdentifier);
    setFlag (speed, sDisplayNameIdentifier);
    speed.setTooltip (tooltips::speed);

    auto& retrigger = *timelineGui.comboBoxes[sl::retrigger];
    setFlag (retrigger, sDisplayNameIdentifier);
    retrigger.setTooltip (tooltips::retrigger);

    auto& sync = timelineButton (sl::sync);
    setFlag (sync, sDisplayNameIdentifier);
    setFlag (sync, sTextOnOffIdentifier);
    sync.setTooltip (tooltips::sync);
    sync.onClick = [this] { syncChanged(); };

    const std::pair<int, const char*> timingSliders[] = {
        { sl::lengthValue, tooltips::duration },
        { sl::syncValue, tooltips::duration },
        { sl::multiplier, tooltips::multiplier },
        { sl::offset, tooltips::offset },
    };
    for (const auto& [index, tooltip] : timingSliders)
    {
        auto& slider = timelineSlider (index);
        setFlag (slider, sDisplayNameIdentifier);
        setFlag (slider, sTextRotarySliderIdentifier);
        slider.setTooltip (tooltip);
    }

    // The handlers otherwise run only on a change, so these calls apply the present toggle and box
    // states to the page. modeChanged() includes updateEnablement().
    modeChanged();
    syncChanged();
    directionChanged();

    startTimerHz (2);
}

// Relies on the order of declaration in the class: timelineGui comes before the trim slider and
// the direction toggles, so C++ destroys it after them.
HexagonParametersPanel::~HexagonParametersPanel()
{
    // The control sets outlive this page's own members: their handlers that reach those members go first.
    directionBox().onChange = nullptr;
    timelineSlider (timeline::trimRecordingStart).onValueChange = nullptr;
    timelineSlider (timeline::trimRecordingEnd).onValueChange = nullptr;
}

juce::ComboBox& HexagonParametersPanel::directionBox() const
{
    return *timelineGui.comboBoxes[timeline::direction];
}

// A disabled view draws its hint in place of the curve, so the button and the view have to change
// together. The play button's toggle state is left as it is.
void HexagonParametersPanel::canPressPlay (bool canPlay)
{
    timelineButton (timeline::play).setEnabled (canPlay);
    timelineView->setEnabled (canPlay);
}

void HexagonParametersPanel::modeChanged()
{
    // Despite the index name, the toggle being on means recording and off means drawing.
    const auto recording = timelineButton (timeline::draw).getToggleState();
    // Leaving the recording mode also disarms recording; otherwise it could stay armed behind a
    // button that is about to be hidden.
    if (!recording)
        timelineButton (timeline::armRecord).setToggleState (false, juce::sendNotification);

    for (auto* component : std::initializer_list<juce::Component*>{ &timelineButton (timeline::armRecord), &trimSlider,
                                                                    &cutRecordingButton, &deleteRecordingButton })
        component->setVisible (recording);
    for (auto* component : std::initializer_list<juce::Component*>{
             timelineGui.nonAudioButtons[timeline::pathLineOrCircle], &drawToolButtons, &deleteDrawnPathButton })
        component->setVisible (!recording);

    updateEnablement();
}

// Free duration and speed apply to recordings only. The timing controls are disabled in just one
// case, a recording with free duration: with a fixed duration they are enabled, and when drawing
// they are enabled even if the free toggle was left on. Called when either the mode or the free
// toggle changes, as the result depends on both.
void HexagonParametersPanel::updateEnablement()
{
    const auto recording = timelineButton (timeline::draw).getToggleState();
    const auto free = timelineButton (timeline::freeDuration).getToggleState();

    timelineButton (timeline::freeDuration).setEnabled (recording);
    timelineButton (timeline::speed).setEnabled (recording);
    const auto timingEnabled = !recording || !free;
    for (auto index : { timeline::syncValue, timeline::lengthValue, timeline::multiplier })
        timelineSlider (index).setEnabled (timingEnabled);
    timelineButton (timeline::sync).setEnabled (timingEnabled);
    timelineSlider (timeline::offset).setEnabled (true);
}

// The synced and the unsynced duration slider occupy the same rectangle, so exactly one of them
// may be visible.
void HexagonParametersPanel::syncChanged()
{
    const auto sync = timelineButton (timeline::sync).getToggleState();
    timelineSlider (timeline::syncValue).setVisible (sync);
    timelineSlider (timeline::lengthValue).setVisible (!sync);
}

// Mirrors the box into the toggles. With no item selected the index is -1, which matches no
// button, so all three go off. The notification runs the toggles' own handlers, but this does not
// loop: for item 2, Pendulum goes on and selects item 2 again, which the box already holds and so
// does not report.
void HexagonParametersPanel::directionChanged()
{
    juce::ToggleButton* const buttons[] = { &forwardButton, &backwardsButton, &pendulumButton };
    const auto index = directionBox().getSelectedItemIndex();
    for (int i = 0; i < 3; ++i)
        buttons[i]->setToggleState (i == index, juce::sendNotification);
}

// Repel comes on only when two ticks in a row find all three modes off, which takes between half a
// second and a second at 2 Hz. The first such tick sets repelPending and the second switches Repel
// on. If Attract comes on in between, repelPending drops again. Acting at once could catch a
// change from Select to Attract halfway, and the radio group would then switch modes off for
// Repel's sake.
void HexagonParametersPanel::timerCallback()
{
    const auto noneOn = !repelButton.getToggleState() && !solvaneButton (solvane::attract).getToggleState() &&
                        !solvaneButton (solvane::select).getToggleState();
    if (noneOn && repelPending)
    {
        repelButton.setToggleState (true, juce::sendNotification);
        repelPending = false;
    }
    else
        repelPending = noneOn;
}

void HexagonParametersPanel::paint (juce::Graphics& g)
{
    g.setColour (colors::greyLinesColor.withAlpha (0.15f));
    for (const auto& rule : pathpagelayout::rules)
        g.fillRect (rule);
}

void HexagonParametersPanel::resized()
{
    // The editor scales as a whole, so the page shows only at its design size: its places are fixed.
    namespace layout = pathpagelayout;
    sectionTitles[0]->setBounds (layout::cursorTitle);
    sectionTitles[1]->setBounds (layout::pathTitle);
    sectionTitles[2]->setBounds (layout::timelineTitle);

    // Grouped buttons are placed as a whole through their MultiButton; this method sets no bounds
    // for the single buttons.
    cursorModeButtons.setBounds (layout::cursorModes);
    magnetModeButtons.setBounds (layout::magnetModes);
    solvaneGui.sliders[solvane::range]->setBounds (layout::range);
    solvaneGui.sliders[solvane::strength]->setBounds (layout::strength);
    solvaneGui.sliders[solvane::hold]->setBounds (layout::hold);
    solvaneGui.sliders[solvane::release]->setBounds (layout::release);

    timelineButton (timeline::draw).setBounds (layout::drawOrRecord);
    deleteDrawnPathButton.setBounds (layout::deletePath);
    deleteRecordingButton.setBounds (layout::deletePath);
    timelineGui.nonAudioButtons[timeline::pathLineOrCircle]->setBounds (layout::lineOrCircle);
    drawToolButtons.setBounds (layout::drawTools);
    timelineButton (timeline::armRecord).setBounds (layout::record);
    // The two single trim sliders get no place here, since they only carry the values that this
    // slider shows.
    trimSlider.setBounds (layout::trim);
    cutRecordingButton.setBounds (layout::cutRecording);

    forwardButton.setBounds (layout::forward);
    backwardsButton.setBounds (layout::backwards);
    pendulumButton.setBounds (layout::pendulum);
    timelineButton (timeline::loop).setBounds (layout::loop);
    timelineButton (timeline::play).setBounds (layout::play);
    timelineView->setBounds (layout::timelineView);
    timelineButton (timeline::freeDuration).setBounds (layout::freeDuration);
    timelineButton (timeline::speed).setBounds (layout::speed);
    timelineGui.comboBoxes[timeline::retrigger]->setBounds (layout::retrigger);
    timelineButton (timeline::sync).setBounds (layout::sync);
    timelineSlider (timeline::lengthValue).setBounds (layout::duration);
    timelineSlider (timeline::syncValue).setBounds (layout::duration);
    timelineSlider (timeline::multiplier).setBounds (layout::multiplier);
    timelineSlider (timeline::offset).setBounds (layout::offset);
}
