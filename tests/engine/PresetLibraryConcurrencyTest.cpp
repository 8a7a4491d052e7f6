#include "PresetTestSupport.h"

#include "presets/FavoritesManager.h"

#include <atomic>
#include <vector>

using namespace tf::presets;

// Rescans on the watcher thread, on worker threads and on the message thread
// (through record changes), while files come and go and other threads query
// the library: nothing may wait for ever, and the library ends up right.
TEST (PresetLibraryConcurrency, SimultaneousRescansAndQueriesNeverDeadlock)
{
    TempFolder folder;
    const auto root = folder.get().getChildFile ("Presets");
    const auto settings = folder.get().getChildFile ("settings.pref");
    folder.writeBanks (12, 3);

    juce::TimeSliceThread watcher ("File Watcher Thread");
    TestProcessor processor;
    Preferences preferences (settings.getFullPathName(), &watcher);
    TestPresetManager library (processor, root, &watcher);
    FavoritesManager favorites (preferences, library);
    watcher.startThread();

    std::atomic<bool> stop{ false };
    std::atomic<int> finished{ 0 };
    std::vector<std::thread> threads;

    for (int t = 0; t < 2; ++t)
        threads.emplace_back (
            [&]
            {
                while (!stop)
                {
                    library.rescanAndUpdate();
                    watcher.moveToFrontOfQueue (&library);
                }
                ++finished;
            });

    threads.emplace_back (
        [&]
        {
            while (!stop)
            {
                for (const auto& category : library.getCategories())
                    for (const auto& preset : library.getPresetsInCategory (category))
                        library.findMatchingPreset (preset);
                favorites.getFavorites();
            }
            ++finished;
        });

    threads.emplace_back (
        [&]
        {
            for (int i = 0; !stop; ++i)
            {
                const auto file =
                    folder.write ("Presets/Churn" + juce::String (i % 2) + "/C" + juce::String (i % 5) + ".qva");
                if (i % 3 == 0)
                    file.deleteFile();
                juce::Thread::sleep (1);
            }
            ++finished;
        });

    const auto end = juce::Time::getMillisecondCounter() + 1500;
    for (int i = 0; juce::Time::getMillisecondCounter() < end; ++i)
    {
        EXPECT_TRUE (pumpPostedMessages());
        // The parameter state belongs to the message thread: record changes,
        // and the rescans they cause, happen here.
        const auto bank = "Churn" + juce::String (i % 2);
        library.setCurrentPreset (root.getChildFile (bank + "/C" + juce::String (i % 5) + ".qva"), bank);
        favorites.setFavorite (
            PresetManager::Preset (root.getChildFile ("P" + juce::String (i % 12) + ".qva"), "Bank0"), i % 2 == 0);
    }

    stop = true;
    const auto allFinished = pumpUntil ([&] { return finished == (int)threads.size(); }, 5000);
    for (auto& thread : threads)
        thread.join();
    ASSERT_TRUE (allFinished);

    folder.get().getChildFile ("Presets/Churn0").deleteRecursively();
    folder.get().getChildFile ("Presets/Churn1").deleteRecursively();
    library.rescanAndUpdate();
    EXPECT_EQ (library.getCategories(), juce::StringArray ("All", "Bank0", "Bank1", "Bank2", "User"));
    EXPECT_EQ (library.getNumPresetsInCategory (PresetManager::AllCat), 12);
    EXPECT_TRUE (pumpPostedMessages());
}

// A thread that keeps writing the current-preset record while the message
// thread handles the records it already wrote: the handler must work from what
// was written, never read the record while that thread changes it.
TEST (PresetLibraryConcurrency, RecordWrittenOffTheMessageThreadIsHandledThere)
{
    TempFolder folder;
    const auto root = folder.get().getChildFile ("Presets");
    const auto files = folder.writeBanks (4, 2);

    TestProcessor processor;
    TestPresetManager library (processor, root, nullptr);

    std::atomic<bool> done{ false };
    std::thread writer (
        [&]
        {
            for (int i = 0; i < 200; ++i)
            {
                library.setCurrentPreset (files[i % 4], "Bank" + juce::String (i % 2));
                juce::Thread::sleep (1);
            }
            library.setCurrentPreset (files[1], "Bank1");
            done = true;
        });

    const auto written = pumpUntil ([&] { return done.load(); });
    writer.join();
    ASSERT_TRUE (written);

    EXPECT_TRUE (pumpUntil ([&] { return library.getCurrentPreset().getPresetFile() == files[1]; }));
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_EQ (library.getCurrentPreset().getPresetFile(), files[1]);
}
