/*
 * Checks when redraw failures reach the user. While a TredrawScope is open, fail only collects;
 * the end of the outermost scope shows the collected failures in order, and with no scope open
 * fail shows at once. TredrawReports remembers what it has shown across redraws.
 */
#include "app/m_mapViewReports.h"

#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"

namespace {

using RedrawReportsTest = FoundationTest;

TEST_F(RedrawReportsTest, FailuresWaitForTheOutermostRedrawAndShowOncePerKind) {
    startOs();
    TreportRecorder recorder;
    TredrawReports reports;
    {
        TredrawScope full(reports);
        {
            TredrawScope live(reports);
            reports.fail(TreportKind::warning, "Tmap doRedrawlivelayer");
        }
        reports.fail(TreportKind::error, "doRedraw: 6");
        EXPECT_TRUE(recorder.reports.empty()) << "nothing is shown while a redraw runs";
    }
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::warning, "Tmap doRedrawlivelayer"},
                                                      {TreportKind::error, "doRedraw: 6"}}));
    // Just the recorder is emptied: the memory of what was shown stays in reports, so three more
    // redraws with the same two failures show nothing.
    recorder.reports.clear();
    for (int i = 0; i < 3; ++i) {
        TredrawScope again(reports);
        reports.fail(TreportKind::error, "doRedraw: 6");
        reports.fail(TreportKind::warning, "Tmap doRedrawlivelayer");
    }
    EXPECT_TRUE(recorder.reports.empty()) << "repeats go to the log";
    {
        // An error was shown before, but with another text, so this one counts as new.
        TredrawScope other(reports);
        reports.fail(TreportKind::error, "doRedraw: Map redraw failed");
    }
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::error, "doRedraw: Map redraw failed"}}));
}

TEST_F(RedrawReportsTest, AFailureOutsideARedrawShowsAtOnce) {
    startOs();
    TreportRecorder recorder;
    TredrawReports reports;
    reports.fail(TreportKind::warning, "Tmap doRedrawlivelayer");
    EXPECT_EQ(recorder.reports.size(), 1u);
}

}  // namespace
