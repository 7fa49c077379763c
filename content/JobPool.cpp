// The content build's worker threads.
#include "content/JobPool.h"

#include <algorithm>
#include <utility>

namespace torivela::content {

// Workers take jobs from one queue in the order added and run them with the mutex released, so a
// job may itself call Add. That mutex guards the queue, the running count and the first stored
// exception, which Wait reads.
JobPool::JobPool(unsigned threads) {
    if (threads == 0) threads = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < threads; ++i)
        workers.emplace_back([this] { Work(); });
}

JobPool::~JobPool() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (auto& worker : workers)
        worker.join();
}

void JobPool::Add(std::function<void()> job) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(job));
    }
    wake.notify_one();
}

void JobPool::Wait() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return queue.empty() && running == 0; });
    if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
}

void JobPool::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        // The queue can be empty here only when stopping, so the destructor's joins last until the
        // queued jobs have run.
        if (queue.empty()) return;
        std::function<void()> job = std::move(queue.front());
        queue.pop_front();
        // Counted before unlocking, so Wait cannot mistake an empty queue for finished work.
        ++running;
        lock.unlock();
        std::exception_ptr thrown;
        try {
            job();
        } catch (...) {
            thrown = std::current_exception();
        }
        lock.lock();
        if (thrown && !failure) failure = thrown;
        --running;
        if (queue.empty() && running == 0) idle.notify_all();
    }
}

} // namespace torivela::content
