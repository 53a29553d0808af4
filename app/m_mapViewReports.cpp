/*
 * Keeps the set of texts already seen, which turns repeats into log lines, and a queue of first
 * failures that is emptied when the nesting depth reaches zero.
 */
#include "app/m_mapViewReports.h"

#include "foundation/i_base_log.h"

void TredrawReports::fail(TreportKind kind, const std::string& text) {
    if (!shown_.insert(text).second) {
        log("** " + text);
        return;
    }
    held_.push_back({kind, text});
    if (depth_ == 0) end();
}

void TredrawReports::end() {
    if (depth_ > 0) --depth_;
    if (depth_ > 0 || held_.empty()) return;
    std::vector<Treport> now;
    // Emptied before reporting, so a redraw that runs during a report does not report the same
    // entries again.
    now.swap(held_);
    for (const Treport& r : now) report(r.kind, r.text);
}
