// A small set of auto-reset events that one thread waits on, like a wait for
// any of several events: signalling sets an event, a wait takes the first set
// one and clears it. Resetting clears them all and starts a new generation,
// so that a waiter can tell a signal that came before the reset.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace torivela {

class EventSet {
public:
    explicit EventSet(size_t count);

    void Signal(size_t index);
    struct Wake {
        size_t index;
        uint64_t generation; // the generation in which the event was taken
    };
    // Blocks until an event is set; takes the lowest-numbered one.
    Wake WaitAny();
    // Takes the lowest-numbered set event without blocking, if one is set.
    std::optional<Wake> TryTakeAny();
    void Reset();
    uint64_t Generation() const;
    // Blocks until no event is set and the waiter is back in WaitAny: every
    // signal so far has been handled.
    void WaitIdle();

private:
    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<bool> set;
    uint64_t generation = 0;
    bool waiting = false;
};

} // namespace torivela
