// The style manager's draw objects, made on first use, and the reporting of draw failures.
#include "foundation/i_base_blend.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_report.h"
#include "style/i_filldraw.h"
#include "style/i_style.h"
#include "style/i_style_linedraw.h"
#include "style/i_style_rgnmake.h"
#include "style/i_symboldraw.h"

struct TstyleMan::Tdrawers {
    TfillDraw fill;
    TlineDraw line;
    TsymbolDraw symbol;
    TrgnMake rm;
    Tblend blend;
};

TstyleMan::Tdrawers& TstyleMan::drawers() {
    if (!drawers_) drawers_ = {new Tdrawers, [](Tdrawers* d) { delete d; }};
    return *drawers_;
}

TfillDraw& TstyleMan::fill() { return drawers().fill; }
TlineDraw& TstyleMan::line() { return drawers().line; }
TsymbolDraw& TstyleMan::symbol() { return drawers().symbol; }
TrgnMake& TstyleMan::rm() { return drawers().rm; }
Tblend& TstyleMan::blend() { return drawers().blend; }

void TstyleMan::drawFailed(const std::string& text, const std::string& detail) {
    log(detail.empty() ? text : text + ": " + detail);
    if (failureShown_) return;
    failureShown_ = true;
    reportError(text);
}
