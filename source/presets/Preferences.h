#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The settings shared by every instance on the machine: a value tree kept in one
// file. Every change is written at once; the file-watcher thread polls the file
// so that another instance's change is taken over within about half a second.
class Preferences : public juce::ValueTree::Listener, public juce::TimeSliceClient
{
public:
    // The thread may be null: there is then no polling.
    Preferences (const juce::String& filePath, juce::TimeSliceThread* thread);
    ~Preferences() override;

    // A copy, read under the lock; void when absent.
    juce::var getProperty (const juce::String& name) const;
    void setProperty (const juce::String& name, const juce::var& value);
    // Sets the property only when the tree lacks it.
    void setPropertyDefault (const juce::String& name, const juce::var& value);

    juce::ValueTree getChildWithName (const juce::Identifier& type) const;
    juce::ValueTree getOrCreateChildWithName (const juce::Identifier& type);

    // Code that changes a child obtained from the store holds this for writing,
    // so a reload never replaces the tree in the middle of the change.
    const juce::ReadWriteLock& getLock() const noexcept { return lock; }

    // Listeners of the tree stay registered across reloads, which replace the
    // tree and tell them through valueTreeRedirected.
    void addTreeListener (juce::ValueTree::Listener* listener);
    void removeTreeListener (juce::ValueTree::Listener* listener);

    void createTree();
    bool loadFromDisk();
    bool saveToDisk();
    int useTimeSlice() override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override;
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree&) override {}

private:
    bool loadFromBytes (const juce::MemoryBlock& bytes);
    void setLastSaved (const juce::MemoryBlock& bytes);

    const juce::Identifier treeType{ "preferences" };
    juce::ReadWriteLock lock;
    juce::String filePath;
    // The file's bytes as this store last wrote or polled them. A change is
    // told by content: modification times can be whole seconds, or coarser
    // than two saves in a row.
    juce::CriticalSection lastSavedLock;
    juce::MemoryBlock lastSaved;
    juce::ValueTree tree;
    juce::TimeSliceThread* thread;

    JUCE_DECLARE_NON_COPYABLE (Preferences)
};
