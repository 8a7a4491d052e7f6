#include "EditorHarness.h"
#include "support/MessageLoop.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

// The window's size follows the stored scale and the panel; the height a host or the user gives it decides the scale,
// which the state keeps.
namespace
{
struct SizingCase
{
    const char* name;
    juce::var stored;
    bool panelSavedOpen;
    int width, height;
};

float contentScale (SolvaneAudioProcessorEditor& editor)
{
    return editor.getContent().getTransform().mat00;
}

// Lays the editor out over its whole area and fits itself to the editor when the editor changes size, as JUCE's
// standalone window does.
struct FittingWindow : juce::Component, private juce::ComponentListener
{
    explicit FittingWindow (juce::AudioProcessorEditor& editorToHold)
        : editor (editorToHold)
    {
        addAndMakeVisible (editor);
        editor.addComponentListener (this);
        componentMovedOrResized (editor, false, true);
    }
    ~FittingWindow() override { editor.removeComponentListener (this); }

    void resized() override
    {
        if (!fitting)
            editor.setBoundsConstrained (getLocalBounds());
    }
    void componentMovedOrResized (juce::Component&, bool, bool) override
    {
        const juce::ScopedValueSetter<bool> scope (fitting, true);
        setSize (editor.getWidth(), editor.getHeight());
    }

    juce::AudioProcessorEditor& editor;
    bool fitting = false;
};
} // namespace

TEST (EditorWindow, OpensAtTheStoredScaleWithinItsLimits)
{
    const SizingCase cases[] = {
        { "no stored scale", {}, false, 800, 800 },
        { "no stored scale, a page saved open", {}, true, 1297, 800 },
        { "2.0 opens at the largest scale", 2.0, false, 1200, 1200 },
        { "0.5 opens at the smallest scale", 0.5, false, 600, 600 },
        { "non-numeric text reads as 0", "abc", false, 600, 600 },
        { "NaN reads as no scale", std::numeric_limits<double>::quiet_NaN(), false, 800, 800 },
        { "1.5 with a page open", 1.5, true, 1945, 1200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorHarness harness;
        if (!c.stored.isVoid())
            harness.storeScale (c.stored);
        harness.storePage ("audioPanel", c.panelSavedOpen);

        auto editor = harness.open();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        EXPECT_FLOAT_EQ (contentScale (*editor), (float)c.height / 800.0f);
        EXPECT_EQ (editor->getContent().getWidth(), c.panelSavedOpen ? 1297 : 800);
        EXPECT_DOUBLE_EQ ((double)harness.storedScale(), c.height / 800.0);

        // The constrainer keeps the design's aspect ratio between 0.75 and 1.5.
        auto* limits = editor->getConstrainer();
        const auto designWidth = c.panelSavedOpen ? 1297 : 800;
        EXPECT_DOUBLE_EQ (limits->getFixedAspectRatio(), designWidth / 800.0);
        EXPECT_EQ (limits->getMinimumWidth(), (int)(0.75 * designWidth));
        EXPECT_EQ (limits->getMaximumWidth(), (int)(1.5 * designWidth));
        EXPECT_EQ (limits->getMinimumHeight(), 600);
        EXPECT_EQ (limits->getMaximumHeight(), 1200);
    }
}

TEST (EditorWindow, HeightDecidesTheScaleAndItSurvivesTheState)
{
    juce::MemoryBlock saved;
    {
        EditorHarness harness;
        auto editor = harness.open();

        // A host that sizes the window to nothing while creating it changes no stored scale.
        editor->setSize (0, 0);
        EXPECT_DOUBLE_EQ ((double)harness.storedScale(), 1.0);

        // The width follows the aspect ratio, whatever the host asked for.
        editor->setSize (900, 1000);
        EXPECT_EQ (editor->getWidth(), 1000);
        EXPECT_EQ (editor->getHeight(), 1000);
        EXPECT_DOUBLE_EQ ((double)harness.storedScale(), 1.25);
        EXPECT_FLOAT_EQ (contentScale (*editor), 1.25f);
        EXPECT_EQ (editor->getContent().getBounds(), juce::Rectangle<int> (0, 0, 800, 800));

        editor.reset();
        harness.processor->getStateInformation (saved);
    }

    EditorHarness restored;
    restored.processor->setStateInformation (saved.getData(), (int)saved.getSize());
    EXPECT_DOUBLE_EQ ((double)restored.storedScale(), 1.25);
    auto editor = restored.open();
    EXPECT_EQ (editor->getWidth(), 1000);
    EXPECT_EQ (editor->getHeight(), 1000);
}

TEST (EditorWindow, AStateRestoredWhileOpenAppliesItsScale)
{
    juce::MemoryBlock saved;
    {
        EditorHarness other;
        other.storeScale (1.5);
        other.processor->getStateInformation (saved);
    }

    EditorHarness harness;
    auto editor = harness.open();
    ASSERT_EQ (editor->getHeight(), 800);

    // On the message thread at once.
    harness.processor->setStateInformation (saved.getData(), (int)saved.getSize());
    EXPECT_EQ (editor->getHeight(), 1200);
    EXPECT_DOUBLE_EQ ((double)harness.storedScale(), 1.5);

    // From a host's worker thread: posted to the message thread.
    harness.storeScale (0.75);
    harness.processor->getStateInformation (saved);
    harness.storeScale (1.0);
    ASSERT_EQ (editor->getHeight(), 800);
    juce::Thread::launch ([&] { harness.processor->setStateInformation (saved.getData(), (int)saved.getSize()); });
    EXPECT_TRUE (tf::pumpUntil ([&] { return editor->getHeight() == 600; })) << editor->getHeight();
}

TEST (EditorWindow, CornerIsAnInvisibleGrabAreaThatIgnoresDoubleClicks)
{
    EditorHarness harness;
    harness.storeScale (1.25);
    auto editor = harness.open();

    ArdeenResizeCorner* corner = nullptr;
    for (auto* child : editor->getChildren())
        if (auto* c = dynamic_cast<ArdeenResizeCorner*> (child))
            corner = c;
    ASSERT_NE (corner, nullptr);
    EXPECT_EQ (corner->getBounds(), juce::Rectangle<int> (950, 950, 50, 50));
    EXPECT_EQ (editor->getIndexOfChildComponent (corner), editor->getNumChildComponents() - 1);

    juce::Image image (juce::Image::ARGB, 50, 50, true);
    {
        juce::Graphics g (image);
        corner->paintEntireComponent (g, false);
    }
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 50; x += 7)
            EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0);

    corner->mouseDoubleClick (tf::mouseEvent (*corner, { 25.0f, 25.0f }));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1000, 1000));
}

// The standalone program's window opens no larger than its screen's free area holds, title bar included, with a page
// open or not.
TEST (EditorWindow, TheStandaloneWindowOpensAtAScaleItsScreenHolds)
{
    const struct
    {
        float stored;
        int availableWidth, availableHeight;
        float expected;
    } cases[] = {
        { 1.0f, 1366, 768, 0.86f },  // a common laptop screen
        { 1.0f, 1920, 880, 1.0f },   // just room for scale 1
        { 1.5f, 1920, 1080, 1.25f }, // a stored scale larger than the screen holds
        { 1.2f, 2560, 2000, 1.2f },  // room to spare: the stored scale
        { 1.0f, 1024, 768, 0.777f }, // narrower than the open page at the scale the height allows
        { 1.0f, 1313, 2000, 1.0f },  // just room for the open page at scale 1
        { 1.0f, 800, 600, 0.75f },   // smaller than the smallest scale holds: the smallest
        { 0.75f, 1366, 768, 0.75f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (SolvaneAudioProcessorEditor::scaleToFit (c.stored, { c.availableWidth, c.availableHeight }),
                     c.expected, 0.0005f)
            << c.stored << " on " << c.availableWidth << " x " << c.availableHeight;
}

// A window manager that insists on a width (a window maximised across the screen) is asked twice for the editor's
// size, not on for as long as it insists; a size it gives later starts afresh.
TEST (EditorWindow, AWindowManagerThatInsistsIsAskedTwice)
{
    EditorHarness harness;
    harness.storeScale (1.0);
    auto editor = harness.open();
    FittingWindow window (*editor);
    const juce::Rectangle<int> editorSize (0, 0, 800, 800), insisted (0, 0, 1000, 800);

    // Pumps until a time the window manager's answer would have been asked again by then.
    const auto pastAnAnswer = []
    {
        auto past = std::make_shared<bool> (false);
        juce::Timer::callAfterDelay (EditorBoundsConstrainer::windowManagerAnswerMs + 50, [past] { *past = true; });
        return tf::pumpUntil ([past] { return *past; });
    };

    for (const auto* time : { "asked once", "asked twice" })
    {
        window.setSize (insisted.getWidth(), insisted.getHeight());
        ASSERT_TRUE (tf::pumpUntil ([&] { return window.getLocalBounds() == editorSize; })) << time;
    }

    window.setSize (insisted.getWidth(), insisted.getHeight());
    ASSERT_TRUE (pastAnAnswer());
    EXPECT_EQ (window.getLocalBounds(), insisted) << "not asked again";
    EXPECT_EQ (editor->getBounds(), editorSize);

    window.setSize (editorSize.getWidth(), editorSize.getHeight());
    window.setSize (insisted.getWidth(), insisted.getHeight());
    EXPECT_TRUE (tf::pumpUntil ([&] { return window.getLocalBounds() == editorSize; })) << "asked afresh";
}

// A page switch changes the width alone. A window manager may answer it late with the size before (a configure event
// of the old width), and the window hands the editor that size through its constrainer; a side edge of the window
// dragged asks the same. Neither changes the scale, at any scale, and the window gets the editor's size back; the
// resize corner still scales.
TEST (EditorWindow, AWidthAloneNeverChangesTheScale)
{
    for (const auto scale : { 0.75, 1.0, 1.5 })
    {
        SCOPED_TRACE (scale);
        EditorHarness harness;
        harness.storeScale (scale);
        auto editor = harness.open();
        FittingWindow window (*editor);

        const auto height = (int)(800.0 * scale);
        const auto widthOf = [&] (bool open) { return (int)((open ? 1297.0f : 800.0f) * (float)scale); };
        auto& effectsToggle = *editor->getContent().generalGui.nonAudioButtons[general::audioPanel];

        for (const auto open : { true, false, true, false })
        {
            SCOPED_TRACE (open ? "page opened" : "page closed");
            effectsToggle.triggerClick();
            ASSERT_TRUE (tf::pumpUntil ([&] { return effectsToggle.getToggleState() == open; }));
            const juce::Rectangle<int> expected (0, 0, widthOf (open), height);
            ASSERT_EQ (editor->getBounds(), expected);

            // The window takes the size before, and gets the editor's back.
            window.setSize (widthOf (!open), height);
            EXPECT_EQ (editor->getBounds(), expected) << "the size before, answered late";
            EXPECT_TRUE (tf::pumpUntil ([&] { return window.getLocalBounds() == expected; }))
                << "the window holds the editor again";

            for (const auto& [left, right] : { std::pair (false, true), std::pair (true, false) })
            {
                auto dragged = expected.withLeft (left ? -300 : 0)
                                   .withRight (right ? expected.getRight() + 300 : expected.getRight());
                editor->getConstrainer()->checkBounds (dragged, expected, window.getLocalBounds(), false, left, false,
                                                       right);
                EXPECT_EQ (dragged.getHeight(), height) << "a side edge dragged";
                EXPECT_EQ (dragged.getWidth(), widthOf (open));
            }

            EXPECT_DOUBLE_EQ ((double)harness.storedScale(), scale);
            EXPECT_FLOAT_EQ (contentScale (*editor), (float)scale);
        }

        // The corner, dragged sideways where there is room, scales the window.
        if (scale < 1.5)
        {
            auto* corner = editor->getChildComponent (editor->getNumChildComponents() - 1);
            const auto middle = corner->getLocalBounds().getCentre().toFloat();
            tf::dragComponent (*corner, middle, middle + juce::Point<float> (100.0f, 0.0f));
            EXPECT_GT ((double)harness.storedScale(), scale);
            EXPECT_GT (editor->getHeight(), height);
        }
    }
}
