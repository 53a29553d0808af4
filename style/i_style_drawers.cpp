// The style manager's draw objects, made on first use.
#include "foundation/i_base_blend.h"
#include "style/i_hierarchylines.h"
#include "style/i_style.h"
#include "style/i_style_objects.h"

// The three are built together, so asking for the blend or the hierarchy lines alone also makes
// the object drawers.
struct TstyleMan::Tdrawers {
    TobjectDrawers objects;
    Tblend blend;
    ThierarchyLines hierarchy;
};

TstyleMan::Tdrawers& TstyleMan::drawers() {
    // The deleter is given here, where Tdrawers is complete. drawers_ stays empty until new
    // returns, so no constructor run by it may come back through drawers(), and styleman must
    // already be set because TobjectDrawers takes its context from it.
    if (!drawers_) drawers_ = {new Tdrawers, [](Tdrawers* d) { delete d; }};
    return *drawers_;
}

TobjectDrawers& TstyleMan::objectDrawers() { return drawers().objects; }
TfillDraw& TstyleMan::fill() { return objectDrawers().fill; }
TlineDraw& TstyleMan::line() { return objectDrawers().line; }
TsymbolDraw& TstyleMan::symbol() { return objectDrawers().symbol; }
TtextDraw& TstyleMan::text() { return objectDrawers().text; }
TrgnMake& TstyleMan::rm() { return objectDrawers().rm; }
Tblend& TstyleMan::blend() { return drawers().blend; }
ThierarchyLines& TstyleMan::LineHierarchy() { return drawers().hierarchy; }
TcaptionDraw& TstyleMan::caption() { return objectDrawers().caption; }
