#pragma once

#include "presets/PostedTaskGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>

// The library of preset files under the preset root folder, filed into
// categories by top-level folder, and the preset that is current. A rescan runs
// once a second (by default) on the shared file-watcher thread; listeners hear about changes
// on the message thread. Saving and loading belong to the concrete manager.
class PresetManager : public juce::ValueTree::Listener, public juce::TimeSliceClient
{
public:
    // Orders names by their text, character code by character code.
    struct TextOrder
    {
        bool operator() (const juce::Identifier& a, const juce::Identifier& b) const
        {
            return a.toString().compare (b.toString()) < 0;
        }
    };

    class Preset
    {
    public:
        // The empty preset: no file, named and filed as "No Preset".
        Preset();
        Preset (const juce::File& file, const juce::Identifier& category);

        const juce::File& getPresetFile() const noexcept { return file; }
        const juce::Identifier& getPresetName() const noexcept { return name; }
        const juce::Identifier& getPresetCategory() const noexcept { return category; }

        bool operator== (const Preset& other) const { return file == other.file; }
        bool operator!= (const Preset& other) const { return !operator== (other); }

    private:
        juce::File file;
        juce::Identifier name;
        juce::Identifier category;
    };

    struct Category
    {
        juce::Identifier name;
        std::map<juce::Identifier, Preset, TextOrder> presets;
    };

    class PresetManagerListener
    {
    public:
        virtual ~PresetManagerListener() = default;
        virtual void presetChanged (const Preset& preset) = 0;
        virtual void presetListChanged() = 0;
        // A load the user asked for found no preset it could load, so the current preset stayed; the preset is the
        // one asked for (when stepping, the first tried).
        virtual void presetLoadFailed (const Preset&) {}
    };

    static const juce::Identifier UserCat;
    static const juce::Identifier AllCat;
    static const juce::Identifier Invalid;
    static const juce::Identifier CurrPresetTreeId;
    static const juce::Identifier CurrPresetFileId;
    static const juce::Identifier CurrPresetCatId;

    // The thread may be null: there is then no periodic rescan.
    PresetManager (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& state,
                   const juce::File& presetRoot, juce::TimeSliceThread* thread, int rescanIntervalMs = 1000);
    ~PresetManager() override;

    // Adds the listener once and tells it the current preset at once, on the
    // calling thread.
    void addListener (PresetManagerListener* listener);
    void removeListener (PresetManagerListener* listener);

    // Message thread only.
    const Preset& getCurrentPreset() const noexcept { return currentPreset; }

    juce::StringArray getCategories() const;
    int getNumCategories() const;
    juce::Array<Preset> getPresetsInCategory (const juce::Identifier& category) const;
    int getNumPresetsInCategory (const juce::Identifier& category) const;

    Preset createPresetFromFile (const juce::File& file) const;
    juce::Identifier getCatFromLocation (const juce::File& file) const;
    Preset findMatchingPreset (const Preset& preset) const;

    // Loads the next or previous preset of the library, wrapping around and stepping over presets that cannot be
    // loaded.
    void incrementPreset (bool next);

    // Loads the preset at the index or, when it cannot be loaded, the next one that can in the direction given,
    // wrapping around. The current preset is never tried again as a fallback: when nothing else loads, it stays and
    // the listeners hear which preset failed. Whether a preset was loaded. Message thread.
    bool loadFirstLoadable (const juce::Array<Preset>& presets, int first, bool forward);

    bool search();
    bool pruneDeleted();
    void rescanAndUpdate();
    int useTimeSlice() override;

    bool isCurrentlySavingPreset() const noexcept { return saving.load(); }

    // Writes the current-preset record into the parameter state; its handler
    // makes the matching preset current.
    void setCurrentPreset (const juce::File& file, const juce::String& category);

    const juce::File& getPresetRoot() const noexcept { return presetRoot; }

    // The scan pattern (forScan true) or the extension that a save writes.
    virtual juce::String getPresetExtension (bool forScan) = 0;
    // Loading is the concrete manager's; a load ends by writing the record.
    virtual bool loadPreset (const Preset& preset) = 0;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

protected:
    // Stops rescans, record callbacks and posted tasks, waiting for any that is
    // running. They call the concrete manager's overrides, so its destructor
    // calls this first; the base destructor calls it again harmlessly.
    void stopWatching();

    juce::AudioProcessorValueTreeState& state;
    juce::AudioProcessor& processor;

    // Set by saving and loading around the record they write.
    std::atomic<bool> saving{ false };
    std::atomic<bool> loading{ false };
    bool exactCurrent = false;

private:
    void recordChanged (const juce::ValueTree& tree);
    void handleRecordChange (const juce::String& path, const juce::String& category);
    juce::Array<juce::File> findPresetFiles();

    juce::TimeSliceThread* thread;
    const int rescanIntervalMs;
    juce::ListenerList<PresetManagerListener, juce::Array<PresetManagerListener*, juce::CriticalSection>> listeners;
    juce::ReadWriteLock mapLock;
    std::map<juce::Identifier, Category, TextOrder> categories;
    Preset currentPreset;
    juce::File presetRoot;

    // Keeps a rescan on the file-watcher thread and one on the message thread
    // apart, so two prune passes never wait on each other's read lock.
    juce::CriticalSection rescanLock;
    PostedTaskGuard tasks;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};

bool operator<(const PresetManager::Preset& a, const PresetManager::Preset& b);
