// Rows of a drawing database and symbols made from any bytes, drawn by the renderer: the
// text before the first zero byte is a symbol definition (read by the style model) drawn at
// a size and rotation of the bytes; the rest makes one row of a layer table in memory (its
// kind, point, text height and gap, rotation, justifications, caption and XY blob), drawn
// row by row on a small canvas. Nested symbols are looked up in a small set of the run.
// Nothing may crash or hang, whatever numbers come (NaN, huge coordinates, sizes or font
// heights), and every draw leaves the canvas untransformed.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "database/i_sqlite_base.h"
#include "database/i_sqlite_db.h"
#include "database/i_sqlite_read.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "raster/i_Render.h"
#include "style/i_styleset.h"
#include "style/i_symbol.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;
const char* const kKinds[] = {"point", "symbol", "line", "polygon", "text", "other"};

// A literal SQLite reads back as the double: not-a-number as NULL.
std::string literal(double d) {
    if (std::isnan(d)) return "NULL";
    if (std::isinf(d)) return d > 0 ? "9e999" : "-9e999";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", d);
    return text;
}

TliteDB& layerDatabase() {
    static TliteDB* db = [] {
        auto* made = new TliteDB();
        made->setfile(":memory:");
        fuzzCheck(made->valid(), "the in-memory database cannot be opened");
        made->ExecSQL("CREATE TABLE layer (id INTEGER PRIMARY KEY, kind TEXT, qv_x REAL, qv_y REAL, qv_xy BLOB,"
                      " qv_style TEXT, qv_labely REAL, qv_labelx REAL, qv_hjustify INTEGER, qv_vjustify INTEGER,"
                      " qv_rotation REAL, qv_caption TEXT)");
        return made;
    }();
    return *db;
}

// A set whose symbols a definition may nest: 40001 nests itself, 40002 nests 40001.
Tstylesetrec& nestingSet() {
    static Tstylesetrec* set = [] {
        TStringList lines;
        lines.setText("[styles]\r\n40001.type=symbol\r\n40001.name=self\r\n40001.count=1\r\n"
                      "40001.element.0.type=symbol\r\n40001.element.0.symbol=40001\r\n"
                      "40002.type=symbol\r\n40002.name=outer\r\n40002.count=2\r\n"
                      "40002.element.0.type=symbol\r\n40002.element.0.symbol=40001\r\n"
                      "40002.element.1.type=circle\r\n40002.element.1.radius=50\r\n");
        TQVini ini(lines);
        auto* made = new Tstylesetrec();
        made->loadFromFile(ini);
        return made;
    }();
    return *set;
}

void drawSymbol(plat::Canvas& canvas, const std::string& definition, Tbytes& in) {
    Tsymbol symbol;
    symbol.setdef(definition);
    symbol.ssr = &nestingSet();
    symbol.uid = in.take<std::uint8_t>() % 4 == 0 ? Tsymbol::kSplitCircle : 0;
    const double size = in.take<double>(), rotation = in.take<double>();
    renderMan->symbolRender.PlotSymbol(canvas, symbol, 32, 32, size, rotation, 255);
    fuzzCheck(canvas.worldTransform() == plat::Transform{}, "a symbol left the canvas transformed");
}

void drawRow(Tview& view, Tbytes& in) {
    const std::string kind = kKinds[in.take<std::uint8_t>() % 6];
    const double x = in.take<double>(), y = in.take<double>(), labely = in.take<double>(),
                 labelx = in.take<double>(), rotation = in.take<double>();
    const int hj = in.take<std::int16_t>(), vj = in.take<std::int16_t>();
    const std::size_t captionLength = in.take<std::uint8_t>();
    std::string rest = in.rest();
    const std::string caption = rest.substr(0, std::min(captionLength, rest.size()));
    TmemStream blob;
    blob.assign(rest.begin() + std::ptrdiff_t(caption.size()), rest.end());
    TliteDB& db = layerDatabase();
    db.ExecSQL("DELETE FROM layer");
    db.ExecSQL("INSERT INTO layer (kind, qv_x, qv_y, qv_xy, qv_labely, qv_labelx, qv_hjustify, qv_vjustify,"
               " qv_rotation, qv_caption) VALUES (" + TsqlBase::q(kind) + ", " + literal(x) + ", " + literal(y) +
                   ", ?, " + literal(labely) + ", " + literal(labelx) + ", " + std::to_string(hj) + ", " +
                   std::to_string(vj) + ", " + literal(rotation) + ", " + TsqlBase::q(caption) + ")",
               memArray{&blob});
    TliteRead reader(&db, "layer");
    renderMan->StartDraw(view);
    if (reader.StartRead())
        while (reader.nextRow()) renderMan->DrawCurrentObject(view, reader);
    renderMan->FinishDraw(view);
    fuzzCheck(view.canvas->worldTransform() == plat::Transform{}, "a row left the canvas transformed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    makeRenderMan();
    const std::size_t zero = bytes.find('\0');
    const std::string definition = bytes.substr(0, zero);
    const std::string tail = zero == std::string::npos ? std::string() : bytes.substr(zero + 1);
    Tbytes in{tail};
    plat::Bitmap bm(64, 64);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    bm.fill(0xFFFFFF);
    plat::Canvas canvas(bm);
    drawSymbol(canvas, definition, in);
    Tview view;
    view.canvas = &canvas;
    view.box = {0, 0, 64, 64};
    view.setppmm(4);
    view.setmp(in.take<std::uint8_t>() + 1);
    drawRow(view, in);
    return 0;
}
