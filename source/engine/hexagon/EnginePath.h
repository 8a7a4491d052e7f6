#pragma once

#include "engine/hexagon/PathHandOff.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

// The engine's side of one editable path (the drawn path, the timeline curve): the record the audio thread plays, a
// record loaded for the next block to take over, and their stamps. A load (a state, a preset, a delete) replaces
// every edit made before it; an edit made after it replaces it in turn (PathHandOff).
//
// `lock` guards both records. The message thread enters it plainly to load and read; the audio thread only tries it
// and calls the take-over steps while it holds it.
template<typename Record>
class EnginePath
{
public:
    explicit EnginePath (std::unique_ptr<Record> initial = {})
        : current (std::move (initial))
        , currentGeneration (current != nullptr ? PathHandOff<Record>::nextGeneration() : 0)
    {
    }

    // Message thread (or a host's state thread): stamps a record for the next block to take over.
    void load (std::unique_ptr<Record> record)
    {
        const auto generation = PathHandOff<Record>::nextGeneration();
        // Freed here, outside the lock: a load no block took, or the record the last take-over replaced.
        std::unique_ptr<Record> released;
        {
            const juce::ScopedLock sl (lock);
            released = std::move (pending);
            pending = std::move (record);
            pendingGeneration = generation;
            loaded = true;
        }
    }

    // Holding the lock: the newest record (a load no block has taken yet counts) and its stamp; null while none.
    const Record* newest() const noexcept { return isLoadNewer() ? pending.get() : current.get(); }
    std::uint64_t newestGeneration() const noexcept { return isLoadNewer() ? pendingGeneration : currentGeneration; }

    // Audio thread, holding the lock: the record being played, or null.
    const Record* get() const noexcept { return current.get(); }

    // Audio thread, holding the lock, never frees: takes the view's edit when it is newer than the current record.
    void takeEdit (PathHandOff<Record>& view) { view.takeIfNewer (current, currentGeneration); }

    // Audio thread, holding the lock, never frees: takes a loaded record when it is newer than the current one. The
    // record it replaces, or a load older than the current record, waits in the loaded slot for the next load.
    void takeLoad() noexcept
    {
        if (!loaded.exchange (false))
            return;

        if (pendingGeneration > currentGeneration)
        {
            std::swap (current, pending);
            std::swap (currentGeneration, pendingGeneration);
        }
    }

    // Any thread: a load waits for a block. Read before trying the lock, so most blocks never try it.
    bool hasLoad() const noexcept { return loaded.load(); }

    mutable juce::CriticalSection lock;

private:
    bool isLoadNewer() const noexcept { return loaded && pendingGeneration > currentGeneration; }

    std::unique_ptr<Record> current, pending;
    std::uint64_t currentGeneration, pendingGeneration = 0;
    std::atomic<bool> loaded{ false };
};
