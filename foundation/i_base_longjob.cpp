#include "foundation/i_base_longjob.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include "platform/application.h"

void LongJob(const TNotifyEvent& onStart) {
    std::atomic<bool> done = false;
    std::exception_ptr failure;
    plat::Application::setBusyCursor(true);
    std::thread worker([&] {
        try {
            if (onStart) onStart(nullptr);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    });
    // The interface thread only waits: it dispatches nothing while the job may use its objects.
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    worker.join();
    plat::Application::setBusyCursor(false);
    if (failure) std::rethrow_exception(failure);
}
