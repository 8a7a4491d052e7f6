/*
 * Checks that a button without stored texts reads back empty ones, and that storing both texts
 * also sets its TextOnOff property.
 */
#include <afw_gui/ButtonText.h>
#include <gtest/gtest.h>

TEST (ButtonText, StoresBothTextsAndFlagsTheButton)
{
    juce::TextButton button;
    EXPECT_EQ (afw::gui::getButtonTextOn (&button), juce::String());
    EXPECT_EQ (afw::gui::getButtonTextOff (&button), juce::String());

    afw::gui::setButtonTextOnAndOff (&button, "ON", "OFF");
    EXPECT_EQ (afw::gui::getButtonTextOn (&button), "ON");
    EXPECT_EQ (afw::gui::getButtonTextOff (&button), "OFF");
    EXPECT_TRUE (static_cast<bool> (button.getProperties()["TextOnOff"]));
}
