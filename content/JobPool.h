// A few worker threads running queued jobs; a job may queue further jobs.
// The content build uses it to make independent assets at the same time.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace torivela::content {

class JobPool {
public:
    // `threads` workers; 0 takes one per processor (at least two).
    explicit JobPool(unsigned threads = 0);
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    void Add(std::function<void()> job);
    // Returns once every job added so far, and every job those added, has
    // run; rethrows the first exception a job threw (later jobs still run).
    void Wait();

private:
    void Work();

    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::function<void()>> queue;
    std::vector<std::thread> workers;
    unsigned running = 0;
    bool stopping = false;
    std::exception_ptr failure;
};

} // namespace torivela::content
