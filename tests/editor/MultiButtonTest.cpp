#include "editor/lookandfeel/MultiButton.h"
#include "afw_gui/ComponentProperties.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DoraviriLookAndFeel.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "support/ImageProbes.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
// Icon toggles in a radio group, as the path page builds them; the icon table is empty, so the buttons draw
// nothing and only the multi-button's own frames and title show.
struct Row
{
    explicit Row (int count, juce::Rectangle<int> bounds = { 92, 60 })
    {
        multi = std::make_unique<MultiButton>();
        multi->setName ("Cursor");
        multi->setLookAndFeel (&lookAndFeel);
        multi->setBounds (bounds);
        const char* texts[] = { "Select", "Attract", "Repel", "Move", "Scale" };
        for (int i = 0; i < count; ++i)
        {
            auto* button = buttons.add (new juce::ToggleButton (texts[i]));
            button->getProperties().set (sDrawableDefaultIdentifier, 0);
            button->setRadioGroupId (1);
            multi->addButton (button);
        }
    }

    ~Row()
    {
        if (multi != nullptr)
            multi->setLookAndFeel (nullptr);
    }

    DrawableHolder holder;
    DoraviriLookAndFeel lookAndFeel{ &holder };
    juce::OwnedArray<juce::ToggleButton> buttons;
    std::unique_ptr<MultiButton> multi;
};

bool isOrange (juce::Colour c)
{
    return c.getAlpha() > 60 && c.getRed() > 200 && c.getGreen() < 150;
}
} // namespace

TEST (MultiButton, ButtonsShareTheWidthAboveTheTitle)
{
    struct Case
    {
        int count, width, height;
        std::vector<juce::Rectangle<int>> expected;
    };
    const Case cases[] = {
        { 3, 92, 60, { { 1, 1, 30, 38 }, { 31, 1, 30, 38 }, { 61, 1, 30, 38 } } },
        { 5,
          202,
          44,
          { { 1, 1, 40, 22 }, { 41, 1, 40, 22 }, { 81, 1, 40, 22 }, { 121, 1, 40, 22 }, { 161, 1, 40, 22 } } },
        { 3, 93, 20, { { 1, 1, 30, 0 }, { 31, 1, 30, 0 }, { 61, 1, 30, 0 } } }, // too low: no height
        { 1, 50, 50, { { 1, 1, 48, 28 } } },
        { 2, 1, 50, { { 1, 1, 0, 28 }, { 1, 1, 0, 28 } } },
    };
    for (const auto& c : cases)
    {
        Row row (c.count, { c.width, c.height });
        for (int i = 0; i < c.count; ++i)
        {
            EXPECT_EQ (row.buttons[i]->getBounds(), c.expected[(size_t)i])
                << c.count << " in " << c.width << " x " << c.height;
            EXPECT_EQ ((double)row.buttons[i]->getProperties()[afw::gui::sFloatWidthIdentifier], 20.0);
            EXPECT_EQ ((double)row.buttons[i]->getProperties()[afw::gui::sFloatHeightIdentifier], 20.0);
            EXPECT_TRUE (row.buttons[i]->isVisible());
            EXPECT_EQ (row.buttons[i]->getParentComponent(), row.multi.get());
        }
    }
}

TEST (MultiButton, ButtonAddedBeforeTheControlHasASizeWaitsForIt)
{
    Row row (3, {});
    EXPECT_TRUE (row.buttons[0]->getBounds().isEmpty());
    row.multi->setSize (92, 60);
    EXPECT_EQ (row.buttons[2]->getBounds(), juce::Rectangle<int> (61, 1, 30, 38));
}

TEST (MultiButton, DeletedButtonKeepsItsSlot)
{
    Row row (3);
    row.buttons.remove (1);
    row.multi->setSize (122, 60); // slots of 40
    EXPECT_EQ (row.buttons[0]->getBounds(), juce::Rectangle<int> (1, 1, 40, 38));
    EXPECT_EQ (row.buttons[1]->getBounds(), juce::Rectangle<int> (81, 1, 40, 38));
    row.buttons[1]->setToggleState (true, juce::dontSendNotification);
    const auto image = tf::paintedImage (*row.multi);
    EXPECT_TRUE (isOrange (tf::mostOpaqueIn (image, { 100, 0, 3, 3 }))); // the third slot is still the third
}

TEST (MultiButton, TitleNamesTheSelectedOptionElseTheControl)
{
    // The title strip of a multi-button whose second option is on reads like that of one named after the option.
    const auto titleStrip = [] (const juce::Image& image) { return image.getClippedImage ({ 0, 44, 92, 16 }); };
    const auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };

    Row selected (3);
    selected.buttons[1]->setToggleState (true, juce::dontSendNotification);
    Row named (3);
    named.multi->setName ("Attract");
    Row unnamed (3);

    const auto selectedTitle = titleStrip (tf::paintedImage (*selected.multi));
    EXPECT_FALSE (tf::inkBounds (selectedTitle, selectedTitle.getBounds()).isEmpty());
    EXPECT_TRUE (same (selectedTitle, titleStrip (tf::paintedImage (*named.multi))));
    EXPECT_FALSE (same (selectedTitle, titleStrip (tf::paintedImage (*unnamed.multi)))); // "Cursor"
}

TEST (MultiButton, SelectedSlotIsFramedInOrangeOverItsNeighbours)
{
    // 92 x 60: title 16, then 7 off the bottom and 1 all round: frames over (1, 1, 90, 36), slots 30 wide.
    Row row (3);
    row.buttons[1]->setToggleState (true, juce::dontSendNotification);
    const auto image = tf::paintedImage (*row.multi);
    EXPECT_TRUE (isOrange (tf::mostOpaqueIn (image, { 45, 0, 1, 3 })));  // top of the second slot
    EXPECT_TRUE (isOrange (tf::mostOpaqueIn (image, { 60, 15, 3, 1 }))); // the edge it shares with the third
    EXPECT_FALSE (isOrange (tf::mostOpaqueIn (image, { 15, 0, 1, 3 })));
    EXPECT_GT (tf::mostOpaqueIn (image, { 15, 0, 1, 3 }).getAlpha(), 10); // grey frame of the first slot
    EXPECT_FALSE (isOrange (tf::mostOpaqueIn (image, { 75, 35, 1, 4 })));
    // Only the outer corners are rounded: the first slot's top-left is clear, the second's is not.
    EXPECT_LT (tf::mostOpaqueIn (image, { 0, 0, 3, 3 }).getAlpha(), 10);
    EXPECT_TRUE (isOrange (tf::mostOpaqueIn (image, { 30, 0, 3, 3 })));
}

TEST (MultiButtonLifetime, ButtonsOutlivingTheControlNeverCallIntoIt)
{
    Row row (3);
    int clicks = 0;
    row.buttons[2]->onClick = [&clicks] { ++clicks; };
    row.multi.reset();
    // A click and a state change after the multi-button is gone: its listener and repaint callback must be gone
    // or harmless (the address sanitizer reports any call into the freed control).
    row.buttons[2]->setToggleState (true, juce::sendNotificationSync);
    row.buttons[0]->setToggleState (true, juce::sendNotificationSync);
    row.buttons[1]->triggerClick();
    EXPECT_TRUE (tf::pumpPostedMessages());
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (row.buttons[1]->getToggleState()); // the posted click arrived and toggled it
}

TEST (MultiButtonLifetime, ControlOutlivingItsButtonsPaintsLaysOutAndGoes)
{
    Row row (3);
    row.buttons[1]->setToggleState (true, juce::dontSendNotification);
    row.buttons.clear();
    row.multi->setSize (150, 70);
    const auto image = tf::paintedImage (*row.multi);
    EXPECT_FALSE (isOrange (tf::mostOpaqueIn (image, image.getBounds())));
    EXPECT_FALSE (tf::inkBounds (image, { 0, 54, 150, 16 }).isEmpty()); // its own name
    row.multi.reset();
}
