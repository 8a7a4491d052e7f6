/*
 * Shows one preset as a row whose contents can be replaced, so the list can reuse the component
 * for another preset. The setters store state and request a repaint, paint() picks icons from that
 * state, and resized() fixes the columns both rely on. A timer supplies the hover state.
 */
#include "editor/presets/PresetListComp.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/Fonts.h"
#include "editor/presets/PresetIcons.h"
#include "presets/TorvelPresetManager.h"

PresetListComp::PresetListComp (const PresetManager::Preset& p, FavoritesManager& favorites)
    : preset (p)
    , heart (p, favorites)
    , tick (preseticons::image ("preset_checkmark_png"))
    , pathIcon (preseticons::create ("pathpreseticon_svg"))
    , effectIcon (preseticons::create ("fxpresetsicon_svg"))
{
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (heart);
    // The row lets its children take clicks, so the label must decline them itself or it would
    // block clicks on the name.
    nameLabel.setInterceptsMouseClicks (false, false);
    setInterceptsMouseClicks (false, true);

    // The orange versions are made once, so switching a filter only changes which drawable is
    // painted.
    orangePathIcon = preseticons::createOrangeCopy (*pathIcon);
    orangeEffectIcon = preseticons::createOrangeCopy (*effectIcon);
    // Fills the label and the content flags, which the initialiser list leaves unset.
    setPreset (p);
    updateFont();
    startTimerHz (20);
}

void PresetListComp::setPreset (const PresetManager::Preset& newPreset)
{
    preset = newPreset;
    heart.setPreset (preset);
    const auto kinds = TorvelPresetManager::getPresetTypeOfFile (preset.getPresetFile());
    // The kinds are separate bits, so a preset with both passes both tests and shows two icons.
    hasPath = (kinds & TorvelPresetManager::pathAndCursor) != 0;
    hasEffects = (kinds & TorvelPresetManager::effectMapping) != 0;
    nameLabel.setText (preset.getPresetName().toString(), juce::dontSendNotification);
    repaint();
}

void PresetListComp::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    updateFont();
    nameLabel.setColour (juce::Label::textColourId, selected ? colors::sidebarOrange : colors::mainControl);
    repaint();
}

void PresetListComp::setHovered (bool isHovered)
{
    hovered = isHovered;
    updateFont();
    repaint();
}

void PresetListComp::setFilters (bool pathFilter, bool effectFilter)
{
    pathFilterOn = pathFilter;
    effectFilterOn = effectFilter;
    repaint();
}

void PresetListComp::updateFont()
{
    nameLabel.setFont (hovered || selected ? getLabelsBoldFont() : getLabelsFont());
}

void PresetListComp::timerCallback()
{
    const auto now = getLocalBounds().contains (getMouseXYRelative());
    // A pointer that stays inside or outside causes no font change or repaint.
    if (now != hovered)
        setHovered (now);
}

void PresetListComp::paint (juce::Graphics& g)
{
    if (selected && tick.isValid())
        g.drawImageAt (tick, tickArea.getCentreX() - tick.getWidth() / 2, tickArea.getCentreY() - tick.getHeight() / 2);
    if (hasPath)
        preseticons::drawCentred (g, pathFilterOn ? *orangePathIcon : *pathIcon, pathArea);
    if (hasEffects)
        preseticons::drawCentred (g, effectFilterOn ? *orangeEffectIcon : *effectIcon, effectArea);
}

void PresetListComp::resized()
{
    auto area = getLocalBounds();
    // Each column is cut from what the previous ones left, so the order here is the order on
    // screen.
    tickArea = area.removeFromLeft (22);
    nameArea = area.removeFromLeft (146);
    pathArea = area.removeFromLeft (137);
    effectArea = area.removeFromLeft (137);
    nameLabel.setBounds (nameArea);

    const auto column = juce::jmin (area.getWidth(), 56);
    // The 16-pixel heart is centred in a last column of at most 56. In a row of 500 by 32 the
    // columns before it end at 442, and the heart sits at x = 462, y = 9.
    heart.setBounds (effectArea.getRight() + (column - 16) / 2, (getHeight() - 16) / 2 + 1, 16, 16);
}
