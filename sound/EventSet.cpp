// Auto-reset events on one mutex and condition variable.
#include "sound/EventSet.h"

#include <algorithm>

namespace torivela {

// Keeps one flag per event under a single mutex, with one condition variable for both the thread
// in WaitAny and callers of WaitIdle. Signals do not add up: two before a wait cause one wake.
EventSet::EventSet(size_t count) : set(count, false) {}

void EventSet::Signal(size_t index) {
    {
        std::lock_guard guard(lock);
        if (index >= set.size()) return;
        set[index] = true;
    }
    // Both kinds of waiter share the variable, so waking just one could pick the wrong one.
    changed.notify_all();
}

EventSet::Wake EventSet::WaitAny() {
    std::unique_lock guard(lock);
    waiting = true;
    // Tells WaitIdle that the waiter is back; it can check only once the wait releases the lock.
    changed.notify_all();
    changed.wait(guard, [&] { return std::find(set.begin(), set.end(), true) != set.end(); });
    waiting = false;
    const size_t index = static_cast<size_t>(std::find(set.begin(), set.end(), true) - set.begin());
    set[index] = false;
    return {index, generation};
}

std::optional<EventSet::Wake> EventSet::TryTakeAny() {
    std::lock_guard guard(lock);
    const auto found = std::find(set.begin(), set.end(), true);
    if (found == set.end()) return std::nullopt;
    *found = false;
    return Wake{static_cast<size_t>(found - set.begin()), generation};
}

void EventSet::Reset() {
    {
        std::lock_guard guard(lock);
        std::fill(set.begin(), set.end(), false);
        // Wakes taken before the reset carry the older number.
        ++generation;
    }
    changed.notify_all();
}

uint64_t EventSet::Generation() const {
    std::lock_guard guard(lock);
    return generation;
}

void EventSet::WaitIdle() {
    std::unique_lock guard(lock);
    changed.wait(guard,
                 [&] { return waiting && std::find(set.begin(), set.end(), true) == set.end(); });
}

} // namespace torivela
