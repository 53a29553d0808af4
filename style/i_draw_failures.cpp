/*
 * Logs each failure with its detail, but shows only the plain text of the first.
 */
#include "style/i_draw_failures.h"

#include "foundation/i_base_log.h"
#include "foundation/i_base_report.h"

void TdrawFailures::failed(const std::string& text, const std::string& detail) {
    log(detail.empty() ? text : text + ": " + detail);
    if (shown_) return;
    shown_ = true;
    reportError(text);
}
