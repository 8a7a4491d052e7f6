#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The entries of the icon table, by name, in table order: the value of a name is its index in the DrawableHolder,
// and that order is fixed. A four-variant resource takes four names: as drawn, then Orange (mainControl turned
// sidebarOrange), FaintOrange (sidebarOrange at 0.4) and Grey (greyLinesButtons); Soft is the fifth entry, the grey
// one with greyLinesButtons turned mainControl at 0.65.
enum class Icon
{
    logo,
    globalSwitchOn,
    globalSwitchDefault,
    playDefault,
    playOn,
    playHover,
    playOnHover,
    playDisabled,
    sidebarPlayDefault,
    sidebarPlayOn,
    sidebarPlayHover,
    sidebarPlayOnHover,
    sidebarPlayDisabled,
    recordDefault,
    recordOn,
    recordHover,
    recordOnHover,
    recordDisabled,
    magnetConstant,
    magnetConstantOrange,
    magnetConstantFaintOrange,
    magnetConstantGrey,
    magnetOnClick,
    magnetOnClickOrange,
    magnetOnClickFaintOrange,
    magnetOnClickGrey,
    magnetOnClickSoft,
    magnetOffClick,
    magnetOffClickOrange,
    magnetOffClickFaintOrange,
    magnetOffClickGrey,
    magnetOffClickSoft,
    pointer,
    pointerOrange,
    pointerFaintOrange,
    pointerGrey,
    attract,
    attractOrange,
    attractFaintOrange,
    attractGrey,
    attractSoft,
    repel,
    repelOrange,
    repelFaintOrange,
    repelGrey,
    repelSoft,
    drawRecordDefault,
    drawRecordOn,
    drawRecordHover,
    drawRecordOnHover,
    moveTool,
    moveToolOrange,
    moveToolFaintOrange,
    moveToolGrey,
    addPointTool,
    addPointToolOrange,
    addPointToolFaintOrange,
    addPointToolGrey,
    removePointTool,
    removePointToolOrange,
    removePointToolFaintOrange,
    removePointToolGrey,
    scaleTool,
    scaleToolOrange,
    scaleToolFaintOrange,
    scaleToolGrey,
    loopDefault,
    loopOn,
    forwardDefault,
    forwardOn,
    backwardsDefault,
    backwardsOn,
    pendulumDefault,
    pendulumOn,
    line,
    lineOrange,
    circle,
    circleOrange,
    cutRecording,
    cutRecordingOrange,
    cutRecordingFaintOrange,
    cutRecordingGrey,
    effectsPageDefault,
    effectsPageOn,
    effectsPageHover,
    pathPageDefault,
    pathPageOn,
    pathPageHover,
    settingsDefault,
    settingsOn,
    settingsHover,
    settingsOnHover,
    trash,
    trashOrange,
    cross,
    crossOrange,
    limiterDefault,
    limiterOn,
    graphsDefault,
    graphsOn,
    graphsHover,
    graphsGrey,
    postFxOn,
    postFxDefault,
    postFxOnHover,
    postFxHover,
    postFxDisabled,
    crossoverDefault,
    crossoverDisabled,
    numberBadge,
    tooltipsDefault,
    tooltipsOn,
    tooltipsHover,
    tooltipsOnHover,
    modulationFieldArrows,
    numericFieldArrows,
    previousPreset,
    previousPresetHover,
    nextPreset,
    nextPresetHover,
    presetBrowser,
    presetBrowserHover,
    savePreset,
    savePresetHover,
    count // the number of entries, not an icon
};

constexpr int indexOf (Icon icon) noexcept
{
    return static_cast<int> (icon);
}

// A button's icons by state; a state without one falls back as the look-and-feel decides.
struct IconStates
{
    Icon normal;
    std::optional<Icon> on = {}, hover = {}, onHover = {}, disabled = {};
};

// Stores the icons of the states given in the component's properties ("DrawableDefault", "DrawableOn", ...), and
// leaves the other states' properties as they are.
void setIcons (juce::Component& component, const IconStates& icons);

// Stores one icon under one of those properties (a two-way toggle's halves, for instance).
void setIcon (juce::Component& component, const juce::Identifier& property, Icon icon);
