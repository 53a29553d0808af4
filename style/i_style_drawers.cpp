// The style manager's draw objects, made on first use.
#include "foundation/i_base_blend.h"
#include "style/i_captiondraw.h"
#include "style/i_filldraw.h"
#include "style/i_hierarchylines.h"
#include "style/i_style.h"
#include "style/i_style_linedraw.h"
#include "style/i_style_rgnmake.h"
#include "style/i_symboldraw.h"
#include "style/i_textdraw.h"

struct TstyleMan::Tdrawers {
    TfillDraw fill;
    TlineDraw line;
    TsymbolDraw symbol;
    TtextDraw text;
    TrgnMake rm;
    Tblend blend;
    ThierarchyLines hierarchy;
    TcaptionDraw caption;
};

TstyleMan::Tdrawers& TstyleMan::drawers() {
    if (!drawers_) {
        drawers_ = {new Tdrawers, [](Tdrawers* d) { delete d; }};
        drawers_->text.isTextObject = true;
    }
    return *drawers_;
}

TfillDraw& TstyleMan::fill() { return drawers().fill; }
TlineDraw& TstyleMan::line() { return drawers().line; }
TsymbolDraw& TstyleMan::symbol() { return drawers().symbol; }
TtextDraw& TstyleMan::text() { return drawers().text; }
TrgnMake& TstyleMan::rm() { return drawers().rm; }
Tblend& TstyleMan::blend() { return drawers().blend; }
ThierarchyLines& TstyleMan::LineHierarchy() { return drawers().hierarchy; }
TcaptionDraw& TstyleMan::caption() { return drawers().caption; }
