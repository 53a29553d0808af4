#include "foundation/i_base_longjob.h"

#include <chrono>
#include <utility>

#include "foundation/i_base_report.h"
#include "platform/event_loop.h"

TlongThread::TlongThread(TNotifyEvent job) : onStart(std::move(job)) {}

TlongThread::~TlongThread() {
    if (thread.joinable()) thread.join();
}

void TlongThread::start() {
    done = false;
    thread = std::thread([this] { Execute(); });
}

void TlongThread::Execute() {
    try {
        if (onStart) onStart(nullptr);
    } catch (...) {
        ffailure = std::current_exception();  // read by the interface thread once done is set
    }
    done = true;
}

void LongJob(const TNotifyEvent& onStart) {
    plat::setBusy(true);
    std::exception_ptr failure;
    {
        TlongThread worker(onStart);
        worker.start();
        // The interface thread only waits: it dispatches nothing while the job may use its
        // objects, but it shows what the job reported meanwhile.
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            deliverReports();
        } while (!worker.finished());
        failure = worker.failure();
    }
    deliverReports();  // the last ones, made after the last round
    plat::setBusy(false);
    if (failure) std::rethrow_exception(failure);
}
