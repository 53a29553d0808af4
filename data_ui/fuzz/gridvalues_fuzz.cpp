// Value requests over row lists of any texts, through the table view's row cache, the grid's
// value cache, cell drawing, hover painting and hit test on the offscreen canvas, with columns
// of any widths, types, link roles and names: nothing fails, and every hit lies in the cell
// the layout puts at that point.
#include <cstdint>
#include <string>
#include <vector>

#include "data_ui/p_Table.h"
#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/bitmap.h"
#include "platform/event_hooks.h"
#include "platform/form.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 8192;
constexpr int kTypes[] = {1, 3, 5, 6, 9, 11, 69, 2, 15, 0};

// Cuts the next item, up to the record separator 0x1E, off the text.
std::string nextItem(std::string& rest) {
    const std::size_t at = rest.find('\x1e');
    std::string item = rest.substr(0, at);
    rest = at == std::string::npos ? std::string() : rest.substr(at + 1);
    return item;
}

}  // namespace

// Input: a byte of column count, per column a byte of width, of type, of role and flags and
// its name (an item); a byte of rows, one of the first row shown and one of the grid's height;
// then the values, items each, handed out row after row in lists of varying lengths.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.size() < 5) return 0;
    startDesktopServices();
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(i < bytes.size() ? bytes[i] : 0); };
    const int ncols = 1 + byte(0) % 8;
    std::size_t at = 1;
    Tcolumns columns;
    std::vector<int> widths;
    std::string rest;
    for (int c = 0; c < ncols; ++c, at += 3) {
        Tcolumn* column = columns.Add(kTypes[byte(at + 1) % std::size(kTypes)]);
        widths.push_back(byte(at));
        column->width = byte(at);
        column->tag = byte(at + 2) & 3;
        column->multiline = byte(at + 2) & 4;
        column->readOnly = byte(at + 2) & 8;
        column->isExternal = byte(at + 2) & 16;
    }
    const int rows = byte(at), top = byte(at + 1), height = 100 + byte(at + 2) * 2;
    rest = at + 3 < bytes.size() ? bytes.substr(at + 3) : std::string();
    for (int c = 0; c < ncols; ++c) columns.getitem(c)->name = nextItem(rest);
    std::vector<std::string> values;
    while (!rest.empty() && values.size() < 512) values.push_back(nextItem(rest));

    plat::Form form;
    form.setBounds(0, 0, 700, height + 80);
    TQVstrTable* table = new TQVstrTable(&form);
    table->setBounds(0, 0, 700, height + 60);
    TStringList list;
    table->onNeedRow = [&](TObject*) {
        const int r = table->g->pendingrow;
        list.clear();
        const std::size_t n = values.empty() ? 0 : (static_cast<std::size_t>(r) * 3 + values.size()) % (ncols + 3);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& v = values[(static_cast<std::size_t>(r) + i) % values.size()];
            list.add(v, static_cast<std::intptr_t>((v.size() + i) % 3));
        }
        if (r % 5 != 4) table->g->pendingList = &list;  // every fifth row cannot be supplied
    };
    table->setWithFilter(true);
    table->setCols(&columns);
    table->setRows(rows);
    TQVgrid& g = *table->g;
    g.scrollToRow(top);
    g.colwidths() = widths;  // any widths, 0 included
    g.setUpScrollBars();
    g.redraw();
    plat::Bitmap shot(g.width(), g.height());
    const TgridLayout& lay = g.layout();
    for (int y = 0; y < g.height(); y += 7)
        for (int x = 0; x < g.width(); x += 13) {
            int col = -1, row = -1;
            if (!g.cellFromXY(x, y, col, row)) continue;
            fuzzCheck(col >= lay.leftcol && col <= lay.maxcol && x >= lay.lefts[col] &&
                          x < lay.lefts[col] + lay.colwidths[col] && row == y / lay.rowHt + lay.toprow,
                      "a hit outside its cell");
        }
    for (int y = 3; y < g.height(); y += lay.rowHt) {
        plat::sendMouseMove(g, 20, y);
        g.renderTo(shot, false);
    }
    return 0;
}
