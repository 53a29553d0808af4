/*
 * Puts a recorder in place as the global reporter for its lifetime and restores the one it
 * replaced, so nested recorders must end in reverse order.
 */
#include "foundation/testing/report_recorder.h"

#include <gtest/gtest.h>

void TreportRecorder::failUnrecorded() {
    setReporter([](const Treport& report) {
        ADD_FAILURE() << "unrecorded report: " << report.text;
        return false;
    });
}

TreportRecorder::TreportRecorder()
    : previous_(setReporter([this](const Treport& report) {
          reports.push_back(report);
          return report.kind == TreportKind::question && answer;
      })) {}

TreportRecorder::~TreportRecorder() { setReporter(previous_); }
