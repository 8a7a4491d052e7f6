#include "PresetTestSupport.h"

#include "presets/FavoritesManager.h"

#include <atomic>
#include <memory>

using namespace tf::presets;

namespace
{
struct CountingListener : PresetManager::PresetManagerListener, FavoritesManager::FavoritesListener
{
    void presetChanged (const PresetManager::Preset&) override { ++calls; }
    void presetListChanged() override { ++calls; }
    void favoriteChanged (const juce::Identifier&, bool) override { ++calls; }
    std::atomic<int> calls{ 0 };
};

// One instance's preset objects, owned the way the processor owns them and
// destroyed in the processor's order.
struct Owners
{
    Owners (const juce::File& root, const juce::File& settings, CountingListener& listener)
    {
        watcher = std::make_unique<juce::TimeSliceThread> ("File Watcher Thread");
        processor = std::make_unique<TestProcessor>();
        preferences = std::make_unique<Preferences> (settings.getFullPathName(), watcher.get());
        library = std::make_unique<TestPresetManager> (*processor, root, watcher.get());
        favorites = std::make_unique<FavoritesManager> (*preferences, *library);
        library->addListener (&listener);
        favorites->addListener (&listener);
        watcher->startThread();
    }

    void destroy()
    {
        favorites.reset();
        library.reset();
        preferences.reset();
        watcher.reset();
        processor.reset();
    }

    std::unique_ptr<juce::TimeSliceThread> watcher;
    std::unique_ptr<TestProcessor> processor;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<TestPresetManager> library;
    std::unique_ptr<FavoritesManager> favorites;
};
} // namespace

// Every round leaves work in flight: rescans running on the watcher thread,
// list and record notifications and a favourites rebuild posted to the message
// thread. The owners then go, on the message thread or on another thread while
// the message loop runs; what was posted must find them gone and do nothing.
TEST (PresetLifetime, DestroyingOwnersWithScansAndPostedTasksPendingIsSafe)
{
    TempFolder folder;
    const auto root = folder.get().getChildFile ("Presets");
    const auto settings = folder.get().getChildFile ("settings.pref");
    folder.writeBanks (20, 4);

    for (int round = 0; round < 40; ++round)
    {
        CountingListener listener;
        Owners owners (root, settings, listener);

        // Changes for the scans to find, and for the favourites to rebuild on.
        const auto file = folder.write ("Presets/Churn/C" + juce::String (round) + ".qva");
        root.getChildFile ("Churn/C" + juce::String (round - 1) + ".qva").deleteFile();
        {
            Preferences outside (settings.getFullPathName(), nullptr);
            outside.setProperty ("round", round);
        }

        owners.favorites->setFavorite (owners.library->createPresetFromFile (file), true);
        owners.library->rescanAndUpdate();
        std::thread recordWriter ([&] { owners.library->setCurrentPreset (file, "Churn"); });
        recordWriter.join();
        owners.watcher->moveToFrontOfQueue (owners.library.get());
        owners.watcher->moveToFrontOfQueue (owners.preferences.get());
        juce::Thread::sleep (round % 5);

        if (round % 2 == 0)
        {
            owners.destroy();
        }
        else
        {
            std::atomic<bool> done{ false };
            std::thread destroyer (
                [&]
                {
                    owners.destroy();
                    done = true;
                });
            while (!done)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            destroyer.join();
        }

        // Whatever is still queued runs now, against owners that are gone.
        const auto callsAtDestruction = listener.calls.load();
        EXPECT_TRUE (pumpPostedMessages());
        EXPECT_EQ (listener.calls.load(), callsAtDestruction) << "round " << round;
    }
}
