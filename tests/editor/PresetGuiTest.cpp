// The preset bar, browser, list and save window on the product's own processor, with real files in the test
// process's preset folder and settings file.
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DoraviriLookAndFeel.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "editor/lookandfeel/Icon.h"
#include "editor/presets/PresetCombo.h"
#include "editor/presets/PresetListComp.h"
#include "support/ImageProbes.h"
#include "support/MessageLoop.h"
#include "support/ProductPresets.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
using tf::product::Instance;
using Preset = PresetManager::Preset;

using tf::pumpPostedMessages;
using tf::pumpUntil;

// A button's click is posted: this delivers it. What its handler posts in turn is still on its way.
void press (juce::Button& button)
{
    button.triggerClick();
    EXPECT_TRUE (pumpPostedMessages());
}

juce::File settingsFile()
{
    // One file serves all instances in the test process, which is how a second or later instance
    // sees what the first one stored.
    return DataFolders::getDataDirectory().getChildFile ("settings.pref");
}

// No presets and no settings: every test starts on a fresh machine.
struct CleanMachine
{
    // The presets member is built before this body runs, so both the folder and the settings are
    // clean once construction ends. A CleanMachine therefore has to be declared before any
    // Instance that would read them.
    CleanMachine() { settingsFile().deleteFile(); }
    ~CleanMachine() { settingsFile().deleteFile(); }
    tf::product::CleanPresetRoot presets;
};

// One editor's preset components, placed as the hexagon view places them.
struct PresetComponents
{
    // The bar keeps working with the browser and the save window it is given here, so both are
    // declared ahead of it in the class. Members are initialised in declaration order, whatever
    // the order of this list.
    explicit PresetComponents (Instance& instance)
        : browser (instance.manager, *instance.processor.getFavoritesManager())
        , saveWindow (instance.manager)
        , bar (instance.manager, *instance.processor.getFavoritesManager(), instance.processor.getPreferences(),
               browser, saveWindow)
    {
        // Set on the view alone; the children below inherit it through their parent.
        view.setLookAndFeel (&lookAndFeel);
        view.setSize (800, 800);
        // A plain component that fills the view behind the others. Clicks on it are the ones that
        // count as outside the browser.
        view.addAndMakeVisible (hexagon);
        hexagon.setBounds (view.getLocalBounds());
        for (auto* child : std::initializer_list<juce::Component*>{ &bar, &browser, &saveWindow })
        {
            // addChildComponent() leaves a child hidden, so the browser and save window start
            // closed and just the bar is shown at the end.
            view.addChildComponent (child);
            child->setAlwaysOnTop (true);
        }
        // The tests with real pointer events rely on these places: (400, 60) is in the bar's text
        // area, and (10, 790) is below the browser, which ends at y = 770.
        bar.setBounds (190, 45, 440, 32);
        browser.setBounds (2, 82, 796, 688);
        saveWindow.setBounds (234, 282, 372, 260);
        bar.setVisible (true);
    }

    // Detached here while the view and the look and feel both still exist; the members are
    // destroyed after this body.
    ~PresetComponents() { view.setLookAndFeel (nullptr); }

    // The row of the preset list that shows the named preset, or null.
    PresetListComp* row (const juce::String& name)
    {
        auto& list = browser.getPresetList();
        // A ListBox has components just for rows it currently displays, so null can also mean that
        // the list is hidden or not yet updated. Callers show the browser and pump until the row
        // turns up. Names are compared without extension, and the first match wins.
        for (int r = 0; r < browser.getPresetModel().getNumRows(); ++r)
            if (auto* comp = dynamic_cast<PresetListComp*> (list.getComponentForRowNumber (r)))
                if (comp->getPreset().getPresetName().toString() == name)
                    return comp;
        return nullptr;
    }

    juce::StringArray rowNames()
    {
        juce::StringArray names;
        // Read from the model, not from row components, so this also works while the browser is
        // hidden.
        for (const auto& preset : browser.getPresetModel().getDisplayedPresets())
            names.add (preset.getPresetName().toString());
        return names;
    }

    // A click on a row's name, through the list's own row component.
    void clickRow (const juce::String& name)
    {
        auto* comp = row (name);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE (comp, nullptr) << name;
        auto& listRow = *comp->getParentComponent();
        // Right of the tick and left of the kind icons and the heart, so the press belongs to the
        // row itself.
        const juce::Point<float> at (40.0f, 10.0f);
        listRow.mouseDown (tf::mouseEvent (listRow, at, juce::ModifierKeys::leftButtonModifier, false, at));
        listRow.mouseUp (tf::mouseEvent (listRow, at, {}, false, at));
        EXPECT_TRUE (pumpPostedMessages());
    }

    bool save (const juce::String& name, bool path, bool effects)
    {
        // Showing comes first because it resets the name and both toggles; values set earlier
        // would be lost.
        saveWindow.setVisible (true);
        saveWindow.getNameField().setText (name);
        // The synchronous notification makes the window's save type follow the toggle before the
        // save button is pressed.
        saveWindow.getPathAndCursorToggle().setToggleState (path, juce::sendNotificationSync);
        saveWindow.getEffectMappingToggle().setToggleState (effects, juce::sendNotificationSync);
        press (saveWindow.getSaveButton());
        // The window closes on success and stays open with a message on refusal, so its visibility
        // is the result.
        return !saveWindow.isVisible();
    }

    DrawableHolder holder;
    DoraviriLookAndFeel lookAndFeel{ &holder };
    juce::Component view, hexagon;
    PresetWindow browser;
    PresetSaveWindow saveWindow;
    PresetCombo bar;
};

// A parameter that every kind of preset carries, to tell loads apart.
juce::RangedAudioParameter& sharedParameter (PluginAudioProcessor& processor)
{
    // The first parameter in processor order that passes both conditions is used. Throwing when
    // there is none ends the test at once, since there would be no reference to return.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (tf::product::kindOf (ranged->paramID) == 0 && !ranged->paramID.startsWith ("Channel "))
                return *ranged;
    throw std::runtime_error ("no parameter of every preset");
}

// Member order matters: the files are cleaned before the instance starts, and the components refer
// to the instance. Destruction runs the other way, so the components go first and the files last.
struct PresetGui : ::testing::Test
{
    CleanMachine machine;
    Instance instance;
    PresetComponents gui{ instance };
    juce::File root = tf::product::CleanPresetRoot::get();

    // Delivers what the test left posted while the components and the instance still exist to
    // receive it.
    void TearDown() override { EXPECT_TRUE (pumpPostedMessages()); }
};

juce::Array<juce::File> filesUnder (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, true, "*");
}
} // namespace

//==============================================================================
TEST_F (PresetGui, SavedKindsAppearInTheListAndAClickLoadsThem)
{
    struct Case
    {
        const char* name;
        bool path, effects;
        const char* extension;
        bool listedWithPathFilter, listedWithEffectFilter;
    };
    // With both toggles off the preset is saved as if both were on: the same extension, and listed
    // under either filter.
    const Case cases[] = {
        { "Both", true, true, ".qva", true, true },
        { "Path Only", true, false, ".qvp", true, false },
        { "Effects Only", false, true, ".qve", false, true },
        { "Neither", false, false, ".qva", true, true },
    };

    auto& parameter = sharedParameter (instance.processor);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Set before each save so that all four files hold 0.25.
        parameter.setValueNotifyingHost (0.25f);
        ASSERT_TRUE (gui.save (c.name, c.path, c.effects)) << gui.saveWindow.getMessage();
        EXPECT_TRUE (root.getChildFile (juce::String (c.name) + c.extension).existsAsFile());
        EXPECT_EQ (gui.bar.getShownPreset().getPresetName().toString(), c.name);

        // Shown under "All" once the library's change is posted, with the icons of its kinds.
        gui.browser.setVisible (true);
        ASSERT_TRUE (pumpUntil ([&] { return gui.row (c.name) != nullptr; }));
        auto* row = gui.row (c.name);
        // Bit 2 marks a preset that carries the path and bit 4 one that carries effects. "Both"
        // has 2 + 4 = 6, so it passes either test, while "Path Only" gives 2 here and 0 on the
        // next line.
        EXPECT_EQ (PresetModel::getFlagsFromPreset (row->getPreset()) & 2, c.listedWithPathFilter ? 2 : 0);
        EXPECT_EQ (PresetModel::getFlagsFromPreset (row->getPreset()) & 4, c.listedWithEffectFilter ? 4 : 0);
        gui.browser.setVisible (false);
    }

    // A click on a row loads it: the shared value comes back and the bar names it.
    parameter.setValueNotifyingHost (0.9f);
    gui.browser.setVisible (true);
    gui.clickRow ("Path Only");
    // The parameter stood at 0.9 just before the click, so 0.25 can have come only from the file.
    EXPECT_NEAR (parameter.getValue(), 0.25f, 1e-4f);
    EXPECT_EQ (gui.bar.getShownPreset().getPresetName().toString(), "Path Only");
    EXPECT_EQ (gui.browser.getPresetList().getSelectedRow(), gui.rowNames().indexOf ("Path Only"));
    // Loading by a click leaves the browser open, ready for the next choice.
    EXPECT_TRUE (gui.browser.isVisible());
}

TEST_F (PresetGui, RefusedNamesKeepTheWindowOpenWithTheReason)
{
    ASSERT_TRUE (gui.save ("Kept", true, true));
    EXPECT_TRUE (pumpPostedMessages());
    const auto current = instance.manager.getCurrentPreset();
    // Listed from the parent of the data directory, so a file that climbed out beside that
    // directory would change the count too.
    const auto before = filesUnder (DataFolders::getDataDirectory().getParentDirectory());

    // These cover climbing out, both kinds of slash, an absolute path, empty and blank names, and
    // a control character.
    const juce::StringArray names{ "../x", "a/b", "", "  ", "/tmp/abs", "bell" + juce::String::charToString (7),
                                   "..",   "x\\y" };
    for (const auto& name : names)
    {
        SCOPED_TRACE (name.quoted());
        EXPECT_FALSE (gui.save (name, true, true));
        EXPECT_TRUE (gui.saveWindow.isVisible());
        // The expected text comes from the name check itself, so rewording a reason does not break
        // this test. The next line rules out a match between two empty strings.
        EXPECT_EQ (gui.saveWindow.getMessage(), TorvelPresetManager::checkPresetName (name).getErrorMessage());
        EXPECT_NE (gui.saveWindow.getMessage(), "");
    }

    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (filesUnder (DataFolders::getDataDirectory().getParentDirectory()).size(), before.size());
    // A refused save must leave the current preset alone, and the bar must go on naming it.
    EXPECT_TRUE (instance.manager.getCurrentPreset() == current);
    EXPECT_EQ (gui.bar.getShownPreset().getPresetName().toString(), "Kept");

    // Typing again clears the reason (the field posts its change); a good name then saves and closes.
    gui.saveWindow.getNameField().setText ("Fine Name", true);
    EXPECT_TRUE (pumpUntil ([this] { return gui.saveWindow.getMessage().isEmpty(); })) << gui.saveWindow.getMessage();
    EXPECT_TRUE (gui.save ("Fine Name", true, true));
}

TEST_F (PresetGui, AFailedWriteKeepsTheWindowOpenAndChangesNothing)
{
    ASSERT_TRUE (gui.save ("Kept", true, true));
    EXPECT_TRUE (pumpPostedMessages());
    const auto current = instance.manager.getCurrentPreset();
    // Kept as a measure of the saved file, to show at the end that the failed saves left it alone.
    const auto keptBytes = root.getChildFile ("Kept.qva").getSize();

    // A folder where the file would go: no user, root included, can replace it with a file.
    root.getChildFile ("Blocked.qva").createDirectory();
    // The name itself is valid, so the refusal comes from the write and brings its own message,
    // not one from the name check.
    EXPECT_FALSE (gui.save ("Blocked", true, true));
    EXPECT_TRUE (gui.saveWindow.isVisible());
    EXPECT_EQ (gui.saveWindow.getMessage(), "The preset could not be written to the preset folder.");
    EXPECT_TRUE (root.getChildFile ("Blocked.qva").isDirectory());

    // A read-only preset folder (permissions bind every user but root).
    if (geteuid() != 0)
    {
        // Not applied recursively: the folder refuses new entries while the files in it keep their
        // own permissions.
        ASSERT_TRUE (root.setReadOnly (true, false));
        // EXPECT, not ASSERT, from here on: leaving the test early would skip the line that makes
        // the folder writable again, and the cleanup needs that.
        EXPECT_FALSE (gui.save ("Denied", true, true));
        EXPECT_TRUE (gui.saveWindow.isVisible());
        EXPECT_FALSE (root.getChildFile ("Denied.qva").exists());
        // With just the effects toggle on, this save would go to a .qve file, so it too needs a
        // new entry in the folder.
        EXPECT_FALSE (gui.save ("Kept", false, true));
        root.setReadOnly (false, false);
    }

    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_TRUE (instance.manager.getCurrentPreset() == current);
    EXPECT_EQ (root.getChildFile ("Kept.qva").getSize(), keptBytes);
    EXPECT_EQ (gui.bar.getShownPreset().getPresetName().toString(), "Kept");
}

TEST_F (PresetGui, TheSaveWindowResetsOnShowAndIgnoresReturnAndEscape)
{
    // Saving with effects off leaves that toggle off, so finding it on after the next show proves
    // a reset and not a leftover.
    ASSERT_TRUE (gui.save ("Current", true, false));
    EXPECT_TRUE (pumpPostedMessages());

    gui.saveWindow.setVisible (true);
    EXPECT_EQ (gui.saveWindow.getNameField().getText(), "Current");
    EXPECT_TRUE (gui.saveWindow.getPathAndCursorToggle().getToggleState());
    EXPECT_TRUE (gui.saveWindow.getEffectMappingToggle().getToggleState());
    // The save type adds 2 for the path and 4 for effects: 6 with both on, and 2 once effects are
    // switched off below.
    EXPECT_EQ (instance.manager.getSaveType(), 6);

    gui.saveWindow.getEffectMappingToggle().setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (instance.manager.getSaveType(), 2);

    auto& field = gui.saveWindow.getNameField();
    field.setText ("Typed");
    field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Either key could plausibly save or close a dialog; here the window must stay open and write
    // nothing.
    field.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_TRUE (gui.saveWindow.isVisible());
    // .qvp is the extension to look for because the save type is 2 at this point.
    EXPECT_FALSE (root.getChildFile ("Typed.qvp").exists());

    press (gui.saveWindow.getCancelButton());
    EXPECT_FALSE (gui.saveWindow.isVisible());
    EXPECT_FALSE (root.getChildFile ("Typed.qvp").exists());
    // Cancelling puts the save type back to 6, so the choice made in an abandoned window does not
    // carry over to the next save.
    EXPECT_EQ (instance.manager.getSaveType(), 6);
}

TEST (PresetSaveWindowLayout, FollowsTheScaleFactor)
{
    CleanMachine machine;
    Instance instance;
    PresetSaveWindow window (instance.manager);
    window.setBounds (0, 0, 372, 260);

    using R = juce::Rectangle<int>;
    // The left edge is the fixed 20 plus 28, and the width is 372 - 2 * 48 = 276. The two toggles
    // split that width into halves of 138.
    EXPECT_EQ (window.getNameField().getBounds(), R (48, 80, 276, 36));
    EXPECT_EQ (window.getPathAndCursorToggle().getBounds(), R (48, 136, 138, 20));
    EXPECT_EQ (window.getEffectMappingToggle().getBounds(), R (186, 136, 138, 20));
    // Placed from the bottom right: the cancel button ends at 324, where the name field ends, and
    // a gap of 10 separates it from the save button.
    EXPECT_EQ (window.getSaveButton().getBounds(), R (170, 188, 72, 24));
    EXPECT_EQ (window.getCancelButton().getBounds(), R (252, 188, 72, 24));

    // At 1.5 in a window scaled alike: the inner sizes and gaps scale, the 20-px margin does not.
    window.setScaleFactor (1.5f);
    window.setBounds (0, 0, 558, 390);
    // The left edge is now 20 + 28 * 1.5 = 62, and the top is 20 + 60 * 1.5 = 110. The width
    // follows as 558 - 2 * 62 = 434.
    EXPECT_EQ (window.getNameField().getBounds(), R (62, 110, 434, 54));
    EXPECT_EQ (window.getPathAndCursorToggle().getBounds(), R (62, 194, 217, 30));
    EXPECT_EQ (window.getEffectMappingToggle().getBounds(), R (279, 194, 217, 30));
    // The gap between the buttons has grown to 388 - (265 + 108) = 15, which is 10 * 1.5.
    EXPECT_EQ (window.getSaveButton().getBounds(), R (265, 292, 108, 36));
    EXPECT_EQ (window.getCancelButton().getBounds(), R (388, 292, 108, 36));
}

//==============================================================================
TEST_F (PresetGui, TheBarLaysOutItsButtonsAndNamesItself)
{
    using R = juce::Rectangle<int>;
    // One button with everything expected of it. An empty "on" means that the button must not have
    // an icon for that state.
    struct Row
    {
        juce::Button& button;
        const char* name;
        R bounds;
        Icon normal, hover;
        std::optional<Icon> on;
        bool toggles;
    };
    const Row rows[] = {
        { gui.bar.getPreviousButton(),
          "Previous Preset",
          R (0, -5, 24, 32),
          Icon::previousPreset,
          Icon::previousPresetHover,
          {},
          false },
        { gui.bar.getNextButton(),
          "Next Preset",
          R (24, -5, 24, 32),
          Icon::nextPreset,
          Icon::nextPresetHover,
          {},
          false },
        { gui.bar.getBrowserButton(),
          "Preset Browser",
          R (48, -5, 24, 32),
          Icon::presetBrowser,
          Icon::presetBrowserHover,
          {},
          false },
        { gui.bar.getSaveButton(),
          "Save Preset",
          R (380, -5, 30, 32),
          Icon::savePreset,
          Icon::savePresetHover,
          {},
          false },
        { gui.bar.getTooltipButton(), "Tooltip On/Off", R (410, -6, 30, 32), Icon::tooltipsDefault, Icon::tooltipsHover,
          Icon::tooltipsOn, true },
    };
    // -1 stands for a property that was never set, so a missing icon cannot be mistaken for the
    // icon with index 0.
    const auto iconOf = [] (juce::Button& button, const juce::Identifier& property)
    { return (int)button.getProperties().getWithDefault (property, -1); };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        EXPECT_EQ (r.button.getName(), r.name);
        EXPECT_EQ (r.button.getBounds(), r.bounds);
        EXPECT_EQ (iconOf (r.button, sDrawableDefaultIdentifier), indexOf (r.normal));
        EXPECT_EQ (iconOf (r.button, sDrawableHoverIdentifier), indexOf (r.hover));
        EXPECT_EQ (iconOf (r.button, sDrawableOnIdentifier), r.on ? indexOf (*r.on) : -1);
        EXPECT_EQ (r.button.getClickingTogglesState(), r.toggles);
    }
    EXPECT_EQ (gui.bar.getName(), "Preset Browser");
    // The text starts 10 after the third button, at 72 + 10, and ends at 360, which is 20 before
    // the save button.
    EXPECT_EQ (gui.bar.getTextArea(), R (82, 2, 278, 32));
    // Buttons and gaps take 440 - 278 = 162, so at this width nothing is left for the text. The
    // width must come out as zero, not negative.
    gui.bar.setSize (162, 32);
    EXPECT_EQ (gui.bar.getTextArea().getWidth(), 0);
}

// The bar's buttons show from the move that brings the pointer onto the bar, so a press at once after that move lands
// on the button beneath it, not on the bar (which would open the browser).
TEST_F (PresetGui, APressRightAfterTheMoveOntoTheBarHitsTheButtonThere)
{
    // Moved away before the window opens, so that the real pointer cannot hover over the bar and
    // show the buttons early.
    tf::PeerMouse::parkDisplayPointer();
    // Gives the view a native window; the pointer events below are sent through it.
    gui.view.addToDesktop (0);
    gui.view.setVisible (true);
    ASSERT_TRUE (tf::PeerMouse::waitForDisplayPointer (gui.view));
    EXPECT_FALSE (gui.bar.getSaveButton().isVisible());

    tf::PeerMouse mouse (gui.view);
    auto& save = gui.bar.getSaveButton();
    // In the view's coordinates this is (585, 56): the bar's origin (190, 45) plus the button's
    // centre (395, 11).
    const auto onSave = gui.view.getLocalPoint (&save, save.getLocalBounds().getCentre());
    mouse.send (gui.view, onSave, {});
    EXPECT_TRUE (save.isVisible());
    // No messages are pumped between the move and this press, so the button must already have
    // become visible during the move itself.
    mouse.send (gui.view, onSave, juce::ModifierKeys::leftButtonModifier);
    mouse.send (gui.view, onSave, {});
    EXPECT_TRUE (gui.saveWindow.isVisible());
    EXPECT_FALSE (gui.browser.isVisible());

    // Below both the bar and the open save window, so the pointer is over neither.
    mouse.send (gui.view, { 400, 700 }, {});
    EXPECT_FALSE (save.isVisible());
    EXPECT_FALSE (gui.bar.isHovered());
}

TEST_F (PresetGui, BarAndBrowserToggleAndOutsideClicksInTheSameEditorClose)
{
    gui.bar.mouseDown (tf::mouseEvent (gui.bar, { 200.0f, 10.0f }));
    EXPECT_TRUE (gui.browser.isVisible());

    // The browser hears every click of the program: the bar's own click is not "outside".
    gui.browser.mouseDown (tf::mouseEvent (gui.bar, { 200.0f, 10.0f }));
    EXPECT_TRUE (gui.browser.isVisible());
    // The filters and the category list are inside the browser, so using them must not close it.
    gui.browser.mouseDown (tf::mouseEvent (gui.browser.getPathFilter(), { 5.0f, 5.0f }));
    gui.browser.mouseDown (tf::mouseEvent (gui.browser.getCategoryList(), { 5.0f, 5.0f }));
    EXPECT_TRUE (gui.browser.isVisible());

    // A click in another instance's editor leaves this one alone.
    juce::Component otherEditor, otherHexagon;
    // These two share no ancestor with this view, and that is what sets a click on them apart from
    // one on gui.hexagon below.
    otherEditor.addAndMakeVisible (otherHexagon);
    gui.browser.mouseDown (tf::mouseEvent (otherHexagon, { 5.0f, 5.0f }));
    EXPECT_TRUE (gui.browser.isVisible());

    gui.browser.mouseDown (tf::mouseEvent (gui.hexagon, { 5.0f, 5.0f }));
    EXPECT_FALSE (gui.browser.isVisible());

    press (gui.bar.getBrowserButton());
    EXPECT_TRUE (gui.browser.isVisible());
    press (gui.browser.getCloseButton());
    EXPECT_FALSE (gui.browser.isVisible());
}

TEST_F (PresetGui, PreviousAndNextStepThroughTheShownCategory)
{
    // The preset in "Keys" is there to show that stepping stays inside "Bass" and does not run on
    // into the next category.
    for (const auto* path : { "Bass/B1.qva", "Bass/B2.qva", "Bass/B3.qva", "Keys/K1.qva" })
    {
        const auto file = root.getChildFile (path);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (instance.manager.savePreset (file));
    }
    ASSERT_TRUE (
        instance.manager.loadPreset (instance.manager.createPresetFromFile (root.getChildFile ("Bass/B1.qva"))));
    // Loading B1 moves the browser to its category, and this has to arrive before stepping has the
    // right list to go through.
    ASSERT_TRUE (pumpUntil ([this] { return gui.rowNames() == juce::StringArray ("B1", "B2", "B3"); }))
        << gui.rowNames().joinIntoString (",");

    const auto shown = [this] { return gui.bar.getShownPreset().getPresetName().toString(); };
    press (gui.bar.getNextButton());
    EXPECT_EQ (shown(), "B2");
    press (gui.bar.getNextButton());
    // The second of these presses wraps round: B2 to B3, then B3 to B1. The step back afterwards
    // wraps the other way, to B3 at row 2.
    press (gui.bar.getNextButton());
    EXPECT_EQ (shown(), "B1");
    press (gui.bar.getPreviousButton());
    EXPECT_EQ (shown(), "B3");
    EXPECT_EQ (gui.browser.getPresetList().getSelectedRow(), 2);

    // With no row highlighted, next takes the first and previous the last.
    gui.browser.getPresetList().deselectAllRows();
    // The argument false steps forward. This call does not go through press(), so the result is
    // awaited below.
    gui.browser.incrementPreset (false);
    EXPECT_TRUE (pumpUntil ([&] { return shown() == "B1"; })) << shown();
}

// A preset file that cannot be loaded neither stops previous and next nor takes the browser's tick; the bar names it
// in its own colour until another preset loads or its time is up.
TEST_F (PresetGui, ABrokenPresetIsSteppedOverAndAFailedClickSaysSoInTheBar)
{
    for (const auto* path : { "Bass/B1.qva", "Bass/B3.qva" })
    {
        const auto file = root.getChildFile (path);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (instance.manager.savePreset (file));
    }
    juce::MemoryBlock random (3000);
    // A fixed seed gives the same unreadable bytes in every run. The file still has a preset's
    // name and extension, so the browser lists it.
    juce::Random (52).fillBitsRandomly (random.getData(), random.getSize());
    ASSERT_TRUE (root.getChildFile ("Bass/B2.qva").replaceWithData (random.getData(), random.getSize()));
    ASSERT_TRUE (
        instance.manager.loadPreset (instance.manager.createPresetFromFile (root.getChildFile ("Bass/B1.qva"))));
    gui.browser.setVisible (true);
    ASSERT_TRUE (pumpUntil ([this] { return gui.rowNames() == juce::StringArray ("B1", "B2", "B3"); }))
        << gui.rowNames().joinIntoString (",");

    const auto textColour = [this]
    { return tf::mostOpaqueIn (tf::paintedImage (gui.bar), gui.bar.getTextArea()).withAlpha ((juce::uint8)255); };
    const auto ticked = [this] { return gui.browser.getPresetList().getSelectedRow(); };

    press (gui.bar.getNextButton());
    EXPECT_EQ (gui.bar.getShownText(), "B3");
    // The tick goes from row 0 to row 2 in one press, past the broken file at row 1.
    EXPECT_EQ (ticked(), 2);
    press (gui.bar.getPreviousButton());
    EXPECT_EQ (gui.bar.getShownText(), "B1");
    EXPECT_TRUE (tf::sameColour (textColour(), colors::mainControl, 40));

    // A click on the broken row: nothing loads, the tick stays on B1 and the bar says why.
    gui.clickRow ("B2");
    EXPECT_EQ (instance.manager.getCurrentPreset().getPresetName().toString(), "B1");
    // The list would normally select the clicked row, so the selection has to end up back on the
    // preset that is really loaded.
    EXPECT_EQ (ticked(), 0);
    EXPECT_TRUE (gui.row ("B1")->isSelected());
    EXPECT_FALSE (gui.row ("B2")->isSelected());
    EXPECT_EQ (gui.bar.getShownText(), "Could not load \"B2\"");
    EXPECT_TRUE (tf::sameColour (textColour(), colors::sidebarOrange, 40));

    // The next load ends the message.
    press (gui.bar.getNextButton());
    EXPECT_EQ (gui.bar.getShownText(), "B3");
    EXPECT_TRUE (tf::sameColour (textColour(), colors::mainControl, 40));

    // With no other preset that loads, stepping keeps B3 and names the one asked for, until the message's time is up.
    ASSERT_TRUE (root.getChildFile ("Bass/B1.qva").deleteFile());
    instance.manager.rescanAndUpdate();
    ASSERT_TRUE (pumpUntil ([this] { return gui.rowNames() == juce::StringArray ("B2", "B3"); }));
    // From B3 the step back tries B2, which fails, and there is no other preset left to try.
    press (gui.bar.getPreviousButton());
    EXPECT_EQ (instance.manager.getCurrentPreset().getPresetName().toString(), "B3");
    EXPECT_EQ (gui.bar.getShownText(), "Could not load \"B2\"");
    // B3 is at row 1 now that B1 has gone from the list.
    EXPECT_EQ (ticked(), 1);
    // The wait gets ten seconds beyond the message's own time, to leave room for a slow machine.
    EXPECT_TRUE (pumpUntil ([this] { return !gui.bar.isShowingFailure(); }, (int)PresetCombo::failureShownMs + 10000));
    EXPECT_EQ (gui.bar.getShownText(), "B3");
}

TEST_F (PresetGui, TheTooltipSwitchSurvivesThroughTheSettingsFile)
{
    // The switch is on when there is no settings file, so finding it off later can only be a
    // stored value.
    EXPECT_TRUE (gui.bar.getTooltipButton().getToggleState());
    EXPECT_EQ (instance.processor.getPreferences().getProperty ("TooltipsEnabled").toString(), "true");

    press (gui.bar.getTooltipButton());
    EXPECT_FALSE ((bool)instance.processor.getPreferences().getProperty ("TooltipsEnabled"));

    // Another instance, open at the same time, follows within its poll; nothing different is written back.
    {
        Instance other;
        PresetComponents otherGui (other);
        // The poll is called by hand, so the test need not wait for the timer.
        otherGui.bar.timerCallback();
        EXPECT_FALSE (otherGui.bar.getTooltipButton().getToggleState());

        // Switches it on again from the second instance; the first must then pick that up from the
        // shared settings.
        press (otherGui.bar.getTooltipButton());
        EXPECT_TRUE (pumpUntil (
            [this]
            {
                // Polled repeatedly, because the other instance's change may not be readable on
                // the first try.
                gui.bar.timerCallback();
                return gui.bar.getTooltipButton().getToggleState();
            }));
        EXPECT_TRUE ((bool)other.processor.getPreferences().getProperty ("TooltipsEnabled"));
        // Leaves the setting off as the last word. Were it on, the new instance at the end would
        // pass by its default without reading anything.
        press (gui.bar.getTooltipButton());
    }
    EXPECT_TRUE (pumpPostedMessages());

    // A new instance reads the last word from the file.
    Instance later;
    PresetComponents laterGui (later);
    laterGui.bar.timerCallback();
    EXPECT_FALSE (laterGui.bar.getTooltipButton().getToggleState());
}

//==============================================================================
TEST_F (PresetGui, CategoriesAreOrderedAndFollowTheCurrentPreset)
{
    for (const auto* path : { "Bass/Low.qva", "ambient/Air.qvp", "Favourites/Fav.qve", "User/Mine.qva" })
    {
        const auto file = root.getChildFile (path);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (instance.manager.savePreset (file));
    }
    // "All", "Favourites" and "User" come first in fixed places, and the rest are sorted with
    // capitals first, so "Bass" precedes "ambient". The folder called "Favourites" does not add a
    // second entry of that name.
    const juce::StringArray ordered ("All", "Favourites", "User", "Bass", "ambient");
    EXPECT_TRUE (pumpUntil ([&] { return gui.browser.getCategoryModel().getShownCategories() == ordered; }))
        << gui.browser.getCategoryModel().getShownCategories().joinIntoString (",");

    auto& categories = gui.browser.getCategoryList();
    const auto load = [this] (const char* path)
    {
        ASSERT_TRUE (instance.manager.loadPreset (instance.manager.createPresetFromFile (root.getChildFile (path))));
        // The browser follows a load through posted messages, so the selection is current only
        // after this.
        EXPECT_TRUE (pumpPostedMessages());
    };
    const auto selectedCategory = [&]
    { return gui.browser.getCategoryModel().getShownCategories()[categories.getSelectedRow()]; };

    load ("Bass/Low.qva");
    EXPECT_EQ (selectedCategory(), "Bass");
    EXPECT_EQ (gui.rowNames(), juce::StringArray ("Low"));
    EXPECT_EQ (gui.browser.getPresetList().getSelectedRow(), 0);

    load ("ambient/Air.qvp");
    EXPECT_EQ (selectedCategory(), "ambient");

    // "All" stays "All", and highlights whatever loads.
    categories.selectRow (0);
    load ("User/Mine.qva");
    EXPECT_EQ (selectedCategory(), "All");
    EXPECT_EQ (gui.browser.getPresetList().getSelectedRow(), gui.rowNames().indexOf ("Mine"));

    // "Favourites" stays only for a favourite.
    categories.selectRow (1);
    // "Low" is marked before it loads, so it belongs to the selected category and the browser has
    // no reason to leave. "Air" is not marked, so loading it moves the browser to that preset's
    // own folder.
    instance.processor.getFavoritesManager()->setFavorite (
        instance.manager.createPresetFromFile (root.getChildFile ("Bass/Low.qva")), true);
    EXPECT_TRUE (pumpPostedMessages());
    load ("Bass/Low.qva");
    EXPECT_EQ (selectedCategory(), "Favourites");
    load ("ambient/Air.qvp");
    EXPECT_EQ (selectedCategory(), "ambient");
}

TEST_F (PresetGui, FiltersNarrowTheListAndSetTheLoadFilter)
{
    for (const auto* name : { "A.qva", "P.qvp", "E.qve", "L.qval" })
        ASSERT_TRUE (instance.manager.savePreset (root.getChildFile (name)));
    ASSERT_TRUE (instance.manager.loadPreset (instance.manager.createPresetFromFile (root.getChildFile ("A.qva"))));
    // Row 0 is "All", so the filters alone decide which rows are left.
    gui.browser.getCategoryList().selectRow (0);
    auto& favorites = *instance.processor.getFavoritesManager();
    favorites.setFavorite (instance.manager.createPresetFromFile (root.getChildFile ("P.qvp")), true);
    EXPECT_TRUE (pumpPostedMessages());

    struct Case
    {
        bool favourites, path, effects;
        int loadFilter;
        juce::StringArray rows;
    };
    // The load filter adds 2 for path and 4 for effects, and a preset must carry every kind asked
    // for: "P" passes 2 but not 6, while "A" and "L" pass both. The favourites switch narrows the
    // rows without changing that number.
    const Case cases[] = {
        { false, false, false, 0, { "A", "E", "L", "P" } },
        { false, true, false, 2, { "A", "L", "P" } },
        { false, false, true, 4, { "A", "E", "L" } },
        { false, true, true, 6, { "A", "L" } },
        { true, true, false, 2, { "P" } },
        { true, false, true, 4, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rows.joinIntoString (","));
        gui.browser.getFavouritesFilter().setToggleState (c.favourites, juce::sendNotificationSync);
        gui.browser.getPathFilter().setToggleState (c.path, juce::sendNotificationSync);
        gui.browser.getEffectFilter().setToggleState (c.effects, juce::sendNotificationSync);
        EXPECT_EQ (instance.manager.getLoadFilter(), c.loadFilter);
        EXPECT_EQ (gui.rowNames(), c.rows);
    }

    // An empty list: stepping and clicking do nothing.
    const auto current = instance.manager.getCurrentPreset();
    gui.browser.incrementPreset (true);
    // Row 0 does not exist now, so the model has to check the index before it uses it.
    gui.browser.getPresetModel().listBoxItemClicked (0, tf::mouseEvent (gui.browser, {}));
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_TRUE (instance.manager.getCurrentPreset() == current);
}

TEST_F (PresetGui, AHeartTogglesTheFavouriteOnlyAndSurvivesANewInstance)
{
    ASSERT_TRUE (gui.save ("Loved", true, true));
    // Saved second, so it is the current preset when the heart of "Loved" is pressed.
    ASSERT_TRUE (gui.save ("Other", true, true));
    gui.browser.setVisible (true);
    ASSERT_TRUE (pumpUntil ([this] { return gui.row ("Loved") != nullptr && gui.row ("Other") != nullptr; }));

    auto* loved = gui.row ("Loved");
    EXPECT_FALSE (loved->getHeart().getToggleState());
    press (loved->getHeart());
    // press() delivers the click; this delivers what the click's handler posted in turn.
    EXPECT_TRUE (pumpPostedMessages());

    // Neither loaded nor selected: "Other" stays current and highlighted.
    EXPECT_EQ (instance.manager.getCurrentPreset().getPresetName().toString(), "Other");
    EXPECT_EQ (gui.browser.getPresetList().getSelectedRow(), gui.rowNames().indexOf ("Other"));
    EXPECT_TRUE (instance.processor.getFavoritesManager()->isFavorite (loved->getPreset()));
    EXPECT_TRUE (loved->getHeart().getToggleState());
    EXPECT_EQ (loved->getHeart().getName(), "Favourite Preset");

    // A heart follows changes made elsewhere, by name.
    FavoriteButton sameName (loved->getPreset(), *instance.processor.getFavoritesManager());
    EXPECT_TRUE (sameName.getToggleState());
    sameName.favoriteChanged ("Other", false);
    EXPECT_TRUE (sameName.getToggleState());

    Instance later;
    PresetComponents laterGui (later);
    laterGui.browser.setVisible (true);
    // The favourites are read in a posted task.
    ASSERT_TRUE (pumpUntil (
        [&] { return laterGui.row ("Loved") != nullptr && laterGui.row ("Loved")->getHeart().getToggleState(); }));
    // Checked after the favourites have arrived, so an unset heart here means "not a favourite"
    // and not "not yet read".
    EXPECT_FALSE (laterGui.row ("Other")->getHeart().getToggleState());
}

TEST_F (PresetGui, ASecondInstanceSeesASavedPresetWithoutAClick)
{
    Instance other;
    PresetComponents otherGui (other);
    otherGui.browser.setVisible (true);
    // Settles the second browser first, so that the check below starts from a finished list.
    EXPECT_TRUE (pumpPostedMessages());
    ASSERT_EQ (otherGui.rowNames().indexOf ("Fresh"), -1);

    // The open list follows its library's rescan (once a second, on the file-watching thread) without a click.
    ASSERT_TRUE (gui.save ("Fresh", true, true));
    // The test asks for no rescan and no refresh of the second instance; it just keeps the message
    // loop running until the name appears.
    EXPECT_TRUE (pumpUntil ([&] { return otherGui.rowNames().contains ("Fresh"); }));
    ASSERT_NE (otherGui.row ("Fresh"), nullptr);
}

TEST_F (PresetGui, RowsShowTheTickAndTheirKinds)
{
    for (const auto* name : { "Both.qva", "Path.qvpl" })
        ASSERT_TRUE (instance.manager.savePreset (root.getChildFile (name)));
    ASSERT_TRUE (instance.manager.loadPreset (instance.manager.createPresetFromFile (root.getChildFile ("Both.qva"))));
    gui.browser.setVisible (true);
    ASSERT_TRUE (pumpUntil ([this] { return gui.row ("Both") != nullptr && gui.row ("Path") != nullptr; }));

    auto* both = gui.row ("Both");
    auto* path = gui.row ("Path");
    // Selection follows the loaded preset, though neither row was clicked. The selected row is
    // also the one with the orange name.
    EXPECT_TRUE (both->isSelected());
    EXPECT_FALSE (path->isSelected());
    EXPECT_EQ (both->getNameLabel().findColour (juce::Label::textColourId), colors::sidebarOrange);
    EXPECT_EQ (path->getNameLabel().findColour (juce::Label::textColourId), colors::mainControl);
    EXPECT_EQ (both->getHeart().getBounds(), juce::Rectangle<int> (462, 8, 16, 16));

    // Ink in an area: anything but the transparent ground.
    const auto inked = [] (juce::Component& c, juce::Rectangle<int> area)
    {
        // Taken at scale 1, so pixel positions in the image equal the component's own coordinates,
        // in which the areas are given.
        const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 100)
                    return true;
        return false;
    };
    // The tick has the first 22 pixels, and only the loaded preset shows one.
    EXPECT_TRUE (inked (*both, { 0, 0, 22, 31 }));
    EXPECT_FALSE (inked (*path, { 0, 0, 22, 31 }));
    // Two columns of 137 pixels follow the name: the path icon from 168 and the effect icon from
    // 305. "Path" has ink in the first but not in the second.
    EXPECT_TRUE (inked (*both, { 305, 0, 137, 31 }));
    EXPECT_TRUE (inked (*path, { 168, 0, 137, 31 }));
    EXPECT_FALSE (inked (*path, { 305, 0, 137, 31 }));
}

//==============================================================================
TEST (PresetBrowserLifetime, RealPointerEventsReachTheBrowserOnlyWhileItLives)
{
    CleanMachine machine;
    Instance instance;
    tf::PeerMouse::parkDisplayPointer();
    // Held by pointer so that the test can destroy the editor while the rest of the program goes
    // on.
    auto gui = std::make_unique<PresetComponents> (instance);
    gui->view.addToDesktop (0);
    gui->view.setVisible (true);
    auto* peer = gui->view.getPeer();
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (tf::PeerMouse::waitForDisplayPointer (gui->view));

    // Events as the window system delivers them, in the window's coordinates.
    auto time = juce::Time::currentTimeMillis();
    const auto send = [&] (juce::ComponentPeer& target, juce::Point<float> at, juce::ModifierKeys mods)
    {
        // The time moves on by 50 ms with every event, so they arrive in order and no two share a
        // time.
        target.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, time += 50);
    };
    const auto click = [&] (juce::ComponentPeer& target, juce::Point<float> at)
    {
        // A press is an event with the left button down, and the release is one at the same place
        // with no buttons.
        send (target, at, juce::ModifierKeys::leftButtonModifier);
        send (target, at, {});
    };
    const auto browserShown = [&] (bool shown)
    { return pumpUntil ([&] { return gui->browser.isVisible() == shown; }); };
    const auto hoverRow = [&] (int row)
    { return pumpUntil ([&] { return gui->browser.getCategoryModel().getMouseOverRow() == row; }); };

    // The bar's name area opens the browser; a move over the second category row is that row's hover.
    click (*peer, { 400.0f, 60.0f });
    ASSERT_TRUE (browserShown (true));
    // y is the browser's top 82, then 80 down to the first row, one row of 32 and half of the
    // next: 210, the middle of row 1.
    send (*peer, { 66.0f, 82.0f + 80.0f + 32.0f + 16.0f }, {});
    EXPECT_TRUE (hoverRow (1));
    send (*peer, { 400.0f, 400.0f }, {});
    // -1 means that no row is hovered, so leaving the list has to clear the last value.
    EXPECT_TRUE (hoverRow (-1));

    // A click on the view below the browser closes it; the bar opens and closes it.
    click (*peer, { 10.0f, 790.0f });
    EXPECT_TRUE (browserShown (false));
    click (*peer, { 400.0f, 60.0f });
    EXPECT_TRUE (browserShown (true));
    // The browser also hears this press. If it took the bar for outside, it would close first and
    // the bar would open it again.
    click (*peer, { 400.0f, 60.0f });
    EXPECT_TRUE (browserShown (false));

    // Gone with its editor: pointer events elsewhere reach nothing of it.
    juce::Component other;
    other.setSize (100, 100);
    // A window of its own, opened before the editor goes, so there is still somewhere for pointer
    // events to arrive.
    other.addToDesktop (0);
    other.setVisible (true);
    // The browser listens to clicks all over the program, so its destruction has to end that;
    // otherwise the events below would call into a deleted object. The peer fetched above is gone
    // too and must not be used after this.
    gui.reset();
    EXPECT_TRUE (pumpPostedMessages());
    ASSERT_NE (other.getPeer(), nullptr);
    send (*other.getPeer(), { 50.0f, 50.0f }, {});
    click (*other.getPeer(), { 50.0f, 50.0f });
    EXPECT_TRUE (pumpPostedMessages());
}
