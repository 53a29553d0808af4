#pragma once
// One job on a worker thread while the interface thread waits with a busy cursor.
#include <atomic>
#include <exception>
#include <thread>

#include "foundation/i_base_types.h"

// A worker thread for one job; the job must leave the interface alone.
class TlongThread : public TObject {
public:
    // Made suspended: the job runs once start is called.
    explicit TlongThread(TNotifyEvent job);
    // Waits for the thread to end.
    ~TlongThread() override;
    TlongThread(const TlongThread&) = delete;
    TlongThread& operator=(const TlongThread&) = delete;

    void start();
    bool finished() const { return done; }
    // What the job threw; null when it ended normally.
    std::exception_ptr failure() const { return ffailure; }

private:
    // On the worker: calls the job with no sender when one is set, then sets done.
    void Execute();

    std::atomic<bool> done = false;
    TNotifyEvent onStart;
    std::exception_ptr ffailure;
    std::thread thread;
};

// Runs the job (called with no sender) on a worker thread and returns when it has finished,
// at the earliest 200 milliseconds after it began; an exception of the job is thrown again here.
void LongJob(const TNotifyEvent& onStart);
