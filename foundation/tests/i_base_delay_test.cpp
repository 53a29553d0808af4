/*
 * Checks delayed events, delayed file deletion, blocking waits and worker-thread jobs against the
 * real steady clock. Each test calls startOs() first, then creates a timed object and pumps
 * plat::Application::processEvents, during which the callbacks run. Delayed objects are made with
 * new and never deleted here, because they free themselves after firing. Time checks are mainly
 * lower bounds, so a slow machine does not fail them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "foundation/i_base_delay.h"
#include "foundation/i_base_longjob.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/application.h"

using Clock = std::chrono::steady_clock;

namespace {

// The cast drops the fraction, so a check for at least 20 passes only once 20 full milliseconds
// are over.
int elapsedMs(Clock::time_point start) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

}  // namespace

TEST_F(FoundationTest, DelayedEventFiresOnceWithItselfAsSender) {
    startOs();
    int fired = 0;
    std::intptr_t tagSeen = 0;
    auto* delayed = new TDelayedEvent(1.5, [&](TObject* sender) {
        ++fired;
        tagSeen = static_cast<TDelayedEvent*>(sender)->tag;
    });
    // Setting the tag after construction is in time, since the callback waits for the event loop.
    // Past that loop the pointer is dead and must not be used.
    delayed->tag = 42;
    plat::Application::processEvents(200);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(tagSeen, 42);  // the object freed itself afterwards: the sanitizer checks no leak
}

TEST_F(FoundationTest, DelayedEventIntervalIsRoundedAndNeverCut) {
    startOs();
    const std::pair<double, int> cases[] = {{1.5, 2}, {2.5, 2}, {3.4, 3}};  // to the nearest, halves to even
    for (const auto& [interval, rounded] : cases) {
        // The zero time point stands for "not fired yet" and ends the polling loop below once it
        // changes.
        Clock::time_point firedAt{};
        const auto start = Clock::now();
        new TDelayedEvent(interval, [&](TObject*) { firedAt = Clock::now(); });
        while (firedAt == Clock::time_point{} && elapsedMs(start) < 500) plat::Application::processEvents(0);
        ASSERT_NE(firedAt, Clock::time_point{}) << interval;
        // For 1.5 the wait must reach 2000 microseconds, so an interval cut to 1 ms fails here.
        EXPECT_GE(std::chrono::duration_cast<std::chrono::microseconds>(firedAt - start).count(), rounded * 1000)
            << interval;
    }
}

TEST_F(FoundationTest, RestartRunsTheFullIntervalAgain) {
    startOs();
    Clock::time_point firedAt{};
    const auto start = Clock::now();
    auto* delayed = new TDelayedEvent(300, [&](TObject*) { firedAt = Clock::now(); });
    plat::Application::processEvents(150);
    // Restarting at about 150 ms moves the firing from 300 to about 450. That is why nothing has
    // fired after the next 150 ms, and why the last check asks for 450.
    delayed->restart();
    plat::Application::processEvents(150);
    EXPECT_EQ(firedAt, Clock::time_point{});
    plat::Application::processEvents(400);
    ASSERT_NE(firedAt, Clock::time_point{});
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(firedAt - start).count(), 450);
}

TEST_F(FoundationTest, OsDelayPassesTheSender) {
    startOs();
    TObject* seen = nullptr;
    // The last argument is what the callback receives as its sender.
    os->delay(5, [&](TObject* sender) { seen = sender; }, os);
    plat::Application::processEvents(200);
    EXPECT_EQ(seen, os);
}

TEST_F(FoundationTest, DelayedDeletion) {
    startOs();
    const auto file = root / "old.tmp";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // deletion is scheduled.
    std::ofstream(file) << "x";
    new TDelayedDeleteFile(30, file.string());
    EXPECT_TRUE(std::filesystem::exists(file));
    plat::Application::processEvents(300);
    EXPECT_FALSE(std::filesystem::exists(file));
    new TDelayedDeleteFile(10, (root / "never-there").string());  // a missing file is no error
    plat::Application::processEvents(50);
}

TEST_F(FoundationTest, DelayedDeletionWithoutAnIntervalWaitsTwoSeconds) {
    startOs();
    const auto file = root / "later.tmp";
    std::ofstream(file) << "x";
    // An interval of 0 selects the two-second default instead of deleting at once; 1900 ms stops
    // just short of it.
    new TDelayedDeleteFile(0, file.string());
    plat::Application::processEvents(1900);
    EXPECT_TRUE(std::filesystem::exists(file));
    // Soon after the two seconds; a loaded machine may take a little longer.
    for (int i = 0; i < 300 && std::filesystem::exists(file); ++i) plat::Application::processEvents(10);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(FoundationTest, BusyWaits) {
    startOs();
    auto start = Clock::now();
    // Without a callback, delay blocks the caller, so no events need to be pumped.
    os->delay(20);
    EXPECT_GE(elapsedMs(start), 20);
    start = Clock::now();
    os->delay(1.5);  // rounded to 2
    EXPECT_GE(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count(), 2000);
    start = Clock::now();
    os->delayEx(15);
    EXPECT_GE(elapsedMs(start), 15);
}

TEST_F(FoundationTest, LongJobRunsOnAWorkerAndWaitsInRounds) {
    startOs();
    const auto caller = std::this_thread::get_id();
    std::thread::id worker;
    const auto start = Clock::now();
    // LongJob returns only after the job has ended, so the job may capture locals by reference and
    // worker can be read right after.
    LongJob([&](TObject* sender) {
        EXPECT_EQ(sender, nullptr);
        worker = std::this_thread::get_id();
    });
    EXPECT_NE(worker, caller);
    EXPECT_GE(elapsedMs(start), 200);
    // An exception thrown on the worker comes out of LongJob in the calling thread.
    EXPECT_THROW(LongJob([](TObject*) { throw std::runtime_error("job failed"); }), std::runtime_error);
}

TEST_F(FoundationTest, AJobDoneAtOnceStillTakesARound) {
    startOs();
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        LongJob(nullptr);  // no job: done as soon as the thread runs
        EXPECT_GE(elapsedMs(start), 200);
    }
}

TEST_F(FoundationTest, ALongThreadRunsItsJobOnceStarted) {
    startOs();
    // Atomic because the worker increments it while this thread reads it.
    std::atomic<int> runs = 0;
    {
        TlongThread thread([&](TObject*) { ++runs; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(runs, 0);  // made suspended
        EXPECT_FALSE(thread.finished());
        thread.start();
    }  // freeing it waits for the thread
    EXPECT_EQ(runs, 1);
    // Unlike LongJob, the thread object keeps the exception for failure() to return, which is read
    // only after finished() turns true.
    TlongThread failing([](TObject*) { throw std::logic_error("bad"); });
    failing.start();
    while (!failing.finished()) std::this_thread::yield();
    EXPECT_TRUE(failing.failure() != nullptr);
}
