// The preset components as the hexagon view places them: the bar with its buttons, the open browser over a small
// library with a few favourites and the current preset highlighted, and the save window below them, refusing a name.
// A damaged preset in the library was just clicked: the bar names it, and the tick stays on the current preset.
#include "SnapshotView.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DoraviriLookAndFeel.h"
#include "editor/presets/PresetCombo.h"
#include "engine/PluginProcessor.h"

namespace
{
// Made empty and removed with everything in it.
struct ScratchFolder
{
    ScratchFolder() { file.createDirectory(); }
    ~ScratchFolder() { file.deleteRecursively(); }

    const juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("torvel-presets-view", {}, false);
};

juce::Image renderPresets (const SnapshotOptions& options)
{
    // A library of its own in a temporary folder, so the user's presets and settings stay untouched.
    const ScratchFolder folder;
    const auto root = folder.file.getChildFile ("Presets");
    root.createDirectory();

    auto processor = createPluginAudioProcessor();
    Preferences preferences (folder.file.getChildFile ("settings.pref").getFullPathName(), nullptr);
    TorvelPresetManager manager (*processor, processor->valueTreeState, root, nullptr);
    FavoritesManager favorites (preferences, manager);

    const std::pair<const char*, TorvelPresetManager::PresetTypeFlags> library[] = {
        { "Bass/Deep Sub.qva", 6 },      { "Bass/Wobble Lane.qve", 4 },  { "Ambient/Slow Orbit.qvp", 2 },
        { "Ambient/Glass Rain.qva", 6 }, { "User/First Sketch.qva", 6 }, { "Drums/Tight Room.qve", 4 },
    };
    for (const auto& [path, type] : library)
    {
        manager.setSaveType (type);
        manager.savePreset (root.getChildFile (path));
    }
    const auto broken = root.getChildFile ("Ambient/Broken Tape.qva");
    broken.replaceWithText ("not a preset");
    manager.rescanAndUpdate();
    favorites.initFavorites();
    for (const auto& preset : manager.getPresetsInCategory (PresetManager::AllCat))
        if (preset.getPresetName().toString().containsAnyOf ("GD"))
            favorites.setFavorite (preset, true);
    manager.loadPreset (manager.createPresetFromFile (root.getChildFile ("Ambient/Glass Rain.qva")));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    DrawableHolder holder;
    DoraviriLookAndFeel lookAndFeel (&holder);
    juce::Component view;
    view.setLookAndFeel (&lookAndFeel);
    view.setSize (800, 1060);

    PresetWindow browser (manager, favorites);
    PresetSaveWindow saveWindow (manager);
    PresetCombo bar (manager, favorites, preferences, browser, saveWindow);
    for (auto* child : std::initializer_list<juce::Component*>{ &bar, &browser, &saveWindow })
        view.addChildComponent (child);
    bar.setBounds (190, 45, 440, 32);
    browser.setBounds (2, 82, 796, 688);
    saveWindow.setBounds (214, 790, 372, 260);
    bar.setVisible (true);
    browser.setVisible (true);
    saveWindow.setVisible (true);
    browser.getPathFilter().setToggleState (true, juce::sendNotificationSync);
    // A refused name, as the dialog shows it.
    saveWindow.getNameField().setText ("../Glass Rain", false);
    saveWindow.savePreset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    manager.loadFirstLoadable ({ manager.createPresetFromFile (broken) }, 0, true);
    // As the pointer over the bar would show them.
    for (auto* button : { &bar.getPreviousButton(), &bar.getNextButton(), &bar.getBrowserButton(), &bar.getSaveButton(),
                          &bar.getTooltipButton() })
        button->setVisible (true);

    auto image = SnapshotView::paintComponent (view, options.scale, colors::white);
    view.setLookAndFeel (nullptr);
    return image;
}

const SnapshotView presetsView ("presets", renderPresets);
} // namespace
