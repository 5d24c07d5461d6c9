#include "batch/label_workers.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace batch {

int workerThreadCount() { return std::clamp(QThread::idealThreadCount(), 1, 8); }

namespace {

// What the calling thread and the workers share, every member under `mutex`. Standard
// threads and locks throughout, so that a thread sanitizer sees every hand-over.
struct Shared {
    std::mutex mutex;
    std::condition_variable jobQueued;  // to the workers: a job waits, or the run ends
    std::condition_variable jobDone;    // to the calling thread
    std::deque<std::pair<std::size_t, WorkerJob>> queue;
    std::vector<JobOutcome> outcomes;   // by the order the jobs were handed out
    std::size_t finished = 0;
    bool closing = false;
};

void work(Shared& s)
{
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.jobQueued.wait(lock, [&] { return !s.queue.empty() || s.closing; });
        if (s.queue.empty())
            return;
        auto [index, job] = std::move(s.queue.front());
        s.queue.pop_front();
        lock.unlock();
        JobOutcome outcome = jobOutcome(job);
        job = nullptr;  // what the job held goes now, outside the lock
        lock.lock();
        s.outcomes[index] = std::move(outcome);
        ++s.finished;
        s.jobDone.notify_one();
    }
}

// Ends the workers however the run ends: the jobs handed out are finished first.
struct Workers {
    explicit Workers(Shared& shared) : s(shared) {}
    ~Workers()
    {
        {
            std::lock_guard lock(s.mutex);
            s.closing = true;
        }
        s.jobQueued.notify_all();
        for (std::thread& t : threads)
            t.join();
    }
    Shared& s;
    std::vector<std::thread> threads;
};

}  // namespace

std::vector<JobOutcome> runOnWorkers(int threads, const std::function<WorkerJob()>& next,
                                     const std::function<void()>& whileWaiting)
{
    Shared s;
    Workers workers(s);
    for (int i = 0; i < std::max(threads, 1); ++i) {
        try {
            workers.threads.emplace_back(work, std::ref(s));
        } catch (const std::system_error&) {
            break;
        }
    }
    if (workers.threads.empty()) {
        std::vector<JobOutcome> outcomes;
        while (const WorkerJob job = next()) {
            outcomes.push_back(jobOutcome(job));
            whileWaiting();
        }
        return outcomes;
    }

    // Every worker busy and one more job waiting for each: enough to keep them going.
    const std::size_t mostOut = 2 * workers.threads.size();
    std::size_t handedOut = 0;
    bool more = true;
    std::unique_lock lock(s.mutex);
    for (;;) {
        while (more && handedOut - s.finished < mostOut) {
            lock.unlock();
            WorkerJob job = next();
            lock.lock();
            if (!job) {
                more = false;
                break;
            }
            s.outcomes.emplace_back();
            s.queue.emplace_back(handedOut++, std::move(job));
            s.jobQueued.notify_one();
        }
        if (!more && s.finished == handedOut)
            break;
        const std::size_t before = s.finished;
        s.jobDone.wait_for(lock, std::chrono::milliseconds(10),
                           [&] { return s.finished != before; });
        lock.unlock();
        whileWaiting();
        lock.lock();
    }
    return std::move(s.outcomes);
}

void KeepWindowsPainted::operator()()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(25))
        return;
    last_ = now;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

}  // namespace batch
