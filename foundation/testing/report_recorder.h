#pragma once
// Reports in tests: by default any report fails the test that made it; a recorder in a test
// keeps the reports of its scope instead, and answers questions as the test says.
#include <vector>

#include "foundation/i_base_report.h"

class TreportRecorder {
public:
    // Makes every report that no recorder takes fail the running test; the test mains do.
    static void failUnrecorded();

    TreportRecorder();
    ~TreportRecorder();
    TreportRecorder(const TreportRecorder&) = delete;
    TreportRecorder& operator=(const TreportRecorder&) = delete;

    std::vector<Treport> reports;
    bool answer = false;  // to every question

private:
    Treporter previous_;
};
