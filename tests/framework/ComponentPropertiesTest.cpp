/*
 * Pins the spelling of the property keys and two colour values. Keys are written through the
 * constants and read back through literals, so a changed spelling fails even if all users of the
 * constant follow it.
 */
#include "afw_gui/ComponentProperties.h"
#include "afw_gui/Colors.h"
#include "afw_parameters/NonAudioParametersId.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

TEST (ComponentProperties, KeysAreCaseSensitive)
{
    juce::Component component;
    auto& properties = component.getProperties();
    properties.set (afw::gui::sSelectedTab, 2);
    properties.set (afw::gui::sToggleButtonTypeIdentifier, 1);

    // The default of -1 differs from both stored values and so marks a key that was not found; a
    // capital first letter must already miss.
    EXPECT_EQ (static_cast<int> (properties.getWithDefault ("selectedTab", -1)), 2);
    EXPECT_EQ (static_cast<int> (properties.getWithDefault ("SelectedTab", -1)), -1);
    EXPECT_EQ (static_cast<int> (properties.getWithDefault ("toggleButtonType", -1)), 1);
    EXPECT_EQ (static_cast<int> (properties.getWithDefault ("ToggleButtonType", -1)), -1);

    EXPECT_EQ (afw::gui::sSliderTypeIdentifier, "sliderType");
    EXPECT_EQ (afw::gui::sShouldBeFilledIdentifier.toString(), "shouldBeFilled");
    EXPECT_EQ (afw::gui::sShouldNotDisplayTrackIdentifier.toString(), "shouldNotDisplayTrack");
    EXPECT_EQ (afw::parameters::sNonAudioParametersId.toString(), "NonAudioParameters");
}

TEST (ComponentProperties, OrangeIsTheSoftenedShade)
{
    EXPECT_EQ (afw::gui::colors::orange, juce::Colour (0xffeeb165));
    // States outright that the stronger shade must not come back.
    EXPECT_NE (afw::gui::colors::orange, juce::Colour (0xffeea243));
    EXPECT_EQ (afw::gui::colors::blue, juce::Colour (0xff3c7a89));
}
