#include "afw_gui/ScopedDefaultLookAndFeel.h"
#include "editor/lookandfeel/DoraviriLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// What each open editor owns, in the order its content component declares it.
struct Editor
{
    DrawableHolder holder;
    DoraviriLookAndFeel lookAndFeel{ &holder };
    ScopedDefaultLookAndFeel installer{ lookAndFeel };
};

bool isDefault (juce::LookAndFeel& lookAndFeel)
{
    return &juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel;
}
} // namespace

TEST (SharedDefaultLookAndFeelLifetime, ClosingOneEditorKeepsTheOthersLook)
{
    // A window outside every editor's tree (a popup menu, a tooltip) follows the process-wide default.
    juce::Component outside;
    auto first = std::make_unique<Editor>();
    auto second = std::make_unique<Editor>();
    auto third = std::make_unique<Editor>();
    EXPECT_TRUE (isDefault (third->lookAndFeel));

    // Closing an editor that is not the default changes nothing.
    second.reset();
    EXPECT_TRUE (isDefault (third->lookAndFeel));
    EXPECT_EQ (&outside.getLookAndFeel(), &third->lookAndFeel);

    // Closing the default's editor hands the default to the latest one still open, never to JUCE's own.
    third.reset();
    EXPECT_TRUE (isDefault (first->lookAndFeel));
    EXPECT_EQ (&outside.getLookAndFeel(), &first->lookAndFeel);

    // The last one gone, JUCE's own default is back.
    first.reset();
    auto& fallback = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V4*> (&fallback), nullptr);
    EXPECT_EQ (dynamic_cast<DoraviriLookAndFeel*> (&fallback), nullptr);
}

TEST (SharedDefaultLookAndFeelLifetime, ADefaultInstalledByOthersIsLeftAlone)
{
    juce::LookAndFeel_V4 other;
    {
        Editor editor;
        juce::LookAndFeel::setDefaultLookAndFeel (&other);
    }
    EXPECT_TRUE (isDefault (other));
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
