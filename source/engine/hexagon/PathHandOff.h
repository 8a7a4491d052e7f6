#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

// The way an editor view hands the path it edits to the engine. Every record is stamped when it is made: edits when
// they are published, loads and deletes when the engine receives them (EnginePath). The engine keeps whichever is
// newest, and shows a view a record only when it is newer than what the view shows, so an older copy never replaces
// a newer one, in either direction, whatever order the threads run in.
template<typename Record>
class PathHandOff
{
public:
    // Any thread: a stamp later than every stamp of this kind of record handed out before it.
    static std::uint64_t nextGeneration() noexcept
    {
        static std::atomic<std::uint64_t> clock{ 0 };
        return ++clock;
    }

    // Message thread: hands the engine a finished record of the view's own edit. The view now shows it.
    void publish (std::unique_ptr<Record> record)
    {
        const auto generation = nextGeneration();
        shownGeneration = generation;
        waitingForLayout.reset();

        // Freed here, outside the lock: an edit the engine never took, and what it gave back.
        std::unique_ptr<Record> replaced, returned;
        {
            const juce::ScopedLock lock (mutex);
            replaced = std::move (pending);
            returned = std::move (given);
            pending = std::move (record);
            pendingGeneration = generation;
        }
    }

    // Message thread: whether a record of this stamp is newer than what the view shows.
    bool isNewer (std::uint64_t generation) const noexcept { return generation > shownGeneration; }

    // Message thread: the engine's record of a stamp, for the view to show with show (const Record&), unless the
    // view shows something newer (its own later edit). A view not laid out yet keeps a copy for its first layout.
    template<typename Show>
    void receive (const Record& record, std::uint64_t generation, bool laidOut, Show&& show)
    {
        if (!isNewer (generation))
            return;

        shownGeneration = generation;
        waitingForLayout.reset();
        if (laidOut)
            show (record);
        else
            waitingForLayout = std::make_unique<Record> (record);
    }

    // Message thread, once the view is laid out: shows a record that waited for it.
    template<typename Show>
    void showWaiting (Show&& show)
    {
        if (waitingForLayout == nullptr)
            return;

        const auto waiting = std::move (waitingForLayout);
        show (*waiting);
    }

    // Audio thread, never blocks or frees: when the view published an edit newer than current (stamped generation),
    // the edit becomes current. Whichever record is left over stays here, freed by the next publish. False when
    // nothing changed, also while the lock is busy (the edit waits for a later block).
    bool takeIfNewer (std::unique_ptr<Record>& current, std::uint64_t& generation)
    {
        const juce::ScopedTryLock lock (mutex);
        // Every publish empties the given slot, so it is free whenever an edit waits.
        if (!lock.isLocked() || pending == nullptr || given != nullptr)
            return false;

        if (pendingGeneration <= generation)
        {
            // A load or delete newer than the edit is in place: the edit is dropped.
            given = std::move (pending);
            return false;
        }

        given = std::move (current);
        current = std::move (pending);
        generation = pendingGeneration;
        return true;
    }

private:
    std::unique_ptr<Record> pending, given;
    std::uint64_t pendingGeneration = 0;
    // Message thread only.
    std::uint64_t shownGeneration = 0;
    std::unique_ptr<Record> waitingForLayout;
    juce::CriticalSection mutex;
};
