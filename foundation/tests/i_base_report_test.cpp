/*
 * Follows reports from the code that makes them to whoever shows them. On the interface thread a
 * report reaches the reporter at once; from another thread it waits until deliverReports() runs,
 * and a question holds its caller until it is answered. TreportRecorder takes the place of the
 * user interface, keeping reports in order and answering questions with a preset value. With no
 * reporter set, texts go to the log and questions count as no.
 */
#include "foundation/i_base_report.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/i_base_longjob.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"

namespace {

// A sender whose class name should appear before the error text.
class Tclipper : public TObject {};

}  // namespace

TEST(Reports, ReachTheReporterInTheSystemsWords) {
    TreportRecorder recorder;
    reportError("insertResults: b");
    reportError(Tclipper(), "find cuts");
    reportWarning("Stitch lines error");
    reportNotice("a1");
    reportSound();
    reportCaption("Conic error: c3");
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::error, "insertResults: b"},
                                                      {TreportKind::error, "Tclipper find cuts"},
                                                      {TreportKind::warning, "Stitch lines error"},
                                                      {TreportKind::notice, "a1"},
                                                      {TreportKind::sound, ""},
                                                      {TreportKind::caption, "Conic error: c3"}}));
}

TEST(Reports, OnlyAQuestionAnsweredYesIsTrue) {
    TreportRecorder recorder;
    EXPECT_FALSE(reportQuestion("Run it?"));
    recorder.answer = true;
    EXPECT_TRUE(reportQuestion("Run it?"));
    // The recorder is still set to answer yes, so the false here comes from the kind of report.
    EXPECT_FALSE(report(TreportKind::warning, "not a question"));
}

TEST(Reports, NumbersStandOneALineUnderTheirTitle) {
    // Carriage returns only separate: none follows the last number, none comes before the first
    // when there is no title, and 3 is written without decimals.
    EXPECT_EQ(numbersText("split chain", {3, 1.5, -0.25}), "split chain\r3\r1.5\r-0.25");
    EXPECT_EQ(numbersText("", {0.5, 0.5}), "0.5\r0.5");
    EXPECT_EQ(numbersText("Join error 1", {}), "Join error 1");
}

TEST_F(FoundationTest, WithoutAReporterTextsGoToTheLogAndQuestionsAreAnsweredNo) {
    startOs();
    // setReporter returns the reporter it replaces, which is put back below so that later tests
    // are not left without it.
    const Treporter kept = setReporter(nullptr);
    reportError("Adjacent error");
    const bool answer = reportQuestion("Save the layer?");
    setReporter(kept);
    EXPECT_FALSE(answer);
    const std::string log = readFileBytes(os->configdir() + "log.txt");
    EXPECT_NE(log.find(" Adjacent error\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" Save the layer?\r\n"), std::string::npos) << log;
}

TEST(Reports, ThoseOfAnotherThreadWaitForTheInterfaceThread) {
    TreportRecorder recorder;
    // Joining at once also shows that a warning does not hold up its thread: nothing is delivered
    // before the join, so a waiting worker would hang the test.
    std::thread([] { reportWarning("from the worker"); }).join();
    EXPECT_TRUE(recorder.reports.empty());  // never shown on the worker
    deliverReports();
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::warning, "from the worker"}}));
    // A second delivery finds the queue empty and must not repeat the report.
    deliverReports();
    EXPECT_EQ(recorder.reports.size(), 1u);
}

TEST(Reports, AQuestionOfAnotherThreadWaitsForItsAnswer) {
    TreportRecorder recorder;
    recorder.answer = true;
    std::atomic<bool> done = false;
    // This can be a plain bool because it is read only after the join.
    bool answer = false;
    std::thread worker([&] {
        answer = reportQuestion("Go on?");
        done = true;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The worker is held inside reportQuestion, so this thread has to keep delivering; joining
    // first would leave each waiting for the other.
    while (!done && std::chrono::steady_clock::now() < until) {
        deliverReports();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    EXPECT_TRUE(answer);
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::question, "Go on?"}}));
}

TEST(Reports, TheWorkerThreadJobShowsWhatItsJobReported) {
    TreportRecorder recorder;
    // LongJob returns once the job has ended and its reports are delivered, so no deliverReports()
    // is needed here. The second report, made just before the job ends, must not be lost.
    LongJob([](TObject*) {
        reportWarning("first");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // past one round
        reportError("last");
    });
    EXPECT_EQ(recorder.reports,
              (std::vector<Treport>{{TreportKind::warning, "first"}, {TreportKind::error, "last"}}));
}
