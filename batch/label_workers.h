#pragma once
// Label jobs on worker threads, handed out and collected by the window's thread.
#include "batch/batch_printing.h"

#include <chrono>
#include <functional>
#include <vector>

namespace batch {

// A job that reads only what it holds, so that it may run on any thread.
using WorkerJob = std::function<JobOutcome()>;

// Threads for a run's jobs: one per core, at most 8.
int workerThreadCount();

// Runs the jobs that `next` hands out on up to `threads` worker threads. `next` runs on the
// calling thread and hands out one job per call, an empty job when there are no more; it is
// called only while few jobs wait, so what the jobs hold stays small however long the run.
// While the jobs run, the calling thread calls `whileWaiting` every few milliseconds.
// Returns the outcome of every job in the order they were handed out; a job that throws is
// a failed job. When no thread can be started, the jobs run on the calling thread.
std::vector<JobOutcome> runOnWorkers(int threads, const std::function<WorkerJob()>& next,
                                     const std::function<void()>& whileWaiting);

// Lets the windows repaint during a long run on their thread: each call handles the
// events waiting, at most every 25 ms. The user's input is handled too, not held back: the
// run keeps its window's commands disabled, so a click meanwhile is gone, where held-back
// input would reach the enabled commands once the run ended.
class KeepWindowsPainted {
public:
    void operator()();

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace batch
