#include "presets/Preferences.h"

Preferences::Preferences (const juce::String& path, juce::TimeSliceThread* t)
    : filePath (path)
    , thread (t)
{
    tree.addListener (this);
    createTree();
    loadFromDisk();

    // Loading does not record the bytes, so the first poll reloads an existing
    // file once more: that is when the favourites build their lists.
    if (thread != nullptr)
        thread->addTimeSliceClient (this, 1000);
}

Preferences::~Preferences()
{
    if (thread != nullptr)
        thread->removeTimeSliceClient (this);

    const juce::ScopedWriteLock sl (lock);
    tree.removeListener (this);
}

//==============================================================================
juce::var Preferences::getProperty (const juce::String& name) const
{
    const juce::ScopedReadLock sl (lock);
    return tree.getProperty (name);
}

void Preferences::setProperty (const juce::String& name, const juce::var& value)
{
    const juce::ScopedWriteLock sl (lock);
    tree.setProperty (name, value, nullptr);
}

void Preferences::setPropertyDefault (const juce::String& name, const juce::var& value)
{
    const juce::ScopedWriteLock sl (lock);
    if (!tree.hasProperty (name))
        tree.setProperty (name, value, nullptr);
}

juce::ValueTree Preferences::getChildWithName (const juce::Identifier& type) const
{
    const juce::ScopedReadLock sl (lock);
    return tree.getChildWithName (type);
}

juce::ValueTree Preferences::getOrCreateChildWithName (const juce::Identifier& type)
{
    const juce::ScopedWriteLock sl (lock);
    return tree.getOrCreateChildWithName (type, nullptr);
}

void Preferences::addTreeListener (juce::ValueTree::Listener* listener)
{
    const juce::ScopedWriteLock sl (lock);
    tree.addListener (listener);
}

void Preferences::removeTreeListener (juce::ValueTree::Listener* listener)
{
    const juce::ScopedWriteLock sl (lock);
    tree.removeListener (listener);
}

//==============================================================================
void Preferences::createTree()
{
    const juce::ScopedWriteLock sl (lock);
    tree = juce::ValueTree (treeType);
}

bool Preferences::loadFromDisk()
{
    const juce::File file (filePath);

    if (!file.existsAsFile())
        return file.create().wasOk() && saveToDisk();

    juce::MemoryBlock bytes;
    return file.loadFileAsData (bytes) && loadFromBytes (bytes);
}

bool Preferences::loadFromBytes (const juce::MemoryBlock& bytes)
{
    auto loaded = juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
    if (!loaded.isValid() || loaded.getType() != treeType)
        return false;

    // A truncated stream still reads as a tree, with whatever came before the
    // cut; only a stream that writes back to exactly its own bytes is whole.
    juce::MemoryOutputStream rewritten;
    loaded.writeToStream (rewritten);
    if (rewritten.getMemoryBlock() != bytes)
        return false;

    const juce::ScopedWriteLock sl (lock);
    tree = loaded;
    return true;
}

bool Preferences::saveToDisk()
{
    const juce::File file (filePath);
    if (!file.existsAsFile() || !file.hasWriteAccess())
        return false;

    // Written beside the file and renamed over it, so that another instance's
    // poll, or a crash, never meets a half-written file.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    juce::MemoryOutputStream bytes;
    {
        const juce::ScopedReadLock sl (lock);
        tree.writeToStream (bytes);

        juce::FileOutputStream out (temporary.getFile(), 16384);
        if (!out.openedOk() || !out.write (bytes.getData(), bytes.getDataSize()))
            return false;

        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    if (!temporary.overwriteTargetFileWithTemporary())
        return false;

    setLastSaved (bytes.getMemoryBlock());
    return true;
}

int Preferences::useTimeSlice()
{
    const juce::File file (filePath);

    // A missing file is created and saved, which records its own bytes.
    if (!file.existsAsFile())
    {
        loadFromDisk();
        return 500;
    }

    juce::MemoryBlock bytes;
    if (!file.loadFileAsData (bytes))
        return 500;

    bool changed = false;
    {
        const juce::ScopedLock sl (lastSavedLock);
        changed = bytes != lastSaved;
    }

    // Bytes that do not load are remembered too, so they are not read again
    // and again.
    if (changed)
    {
        loadFromBytes (bytes);
        setLastSaved (bytes);
    }

    return 500;
}

//==============================================================================
void Preferences::setLastSaved (const juce::MemoryBlock& bytes)
{
    const juce::ScopedLock sl (lastSavedLock);
    lastSaved = bytes;
}

void Preferences::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    saveToDisk();
}

void Preferences::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&)
{
    saveToDisk();
}

void Preferences::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int)
{
    saveToDisk();
}

void Preferences::valueTreeChildOrderChanged (juce::ValueTree&, int, int)
{
    saveToDisk();
}
