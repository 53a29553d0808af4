// The column-list entry: a fixed label column as wide as the longest type label, then the name.
#include "database/i_sql_man_draw.h"

#include <string>

#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"

namespace {

constexpr TColor kSilver = 0xC0C0C0;

// The type label of a column type code, before translation.
std::string englishLabel(int code) {
    switch (code) {
    case 5:
        return "boolean (yes/no)";
    case 6:
        return "decimal number";
    case 9:
        return "date";
    case 11:
        return "date/time";
    default:
        return Tos::dataTypeStr(code);
    }
}

// The type label in the user's language.
std::string typeLabel(int code) { return os->wd("units", englishLabel(code)); }

}  // namespace

void DrawDataItem(plat::Canvas& canvas, const TStringList& columns, int index, const plat::Rect& rect) {
    const int labelWidth = canvas.textWidth(os->wd("units", "linear dimension"));
    const int x = rect.left + labelWidth + os->gp(8);
    canvas.fillRect(rect);
    if (index < 0 || index >= columns.count()) return;
    canvas.setTextAlign(plat::taLeft);
    fontman->VCentredText(canvas, x, rect.top, rect.bottom, columns[index]);
    canvas.setFontColour(kSilver);
    canvas.setTextAlign(plat::taRight);
    fontman->VCentredText(canvas, x - os->gp(4), rect.top, rect.bottom, typeLabel(static_cast<int>(columns.object(index))));
    canvas.setTextAlign(plat::taLeft);
}
