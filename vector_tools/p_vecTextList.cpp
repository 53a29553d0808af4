/*
 * Applies three kinds of rules to the objects of a layer: marking those whose text is in a list,
 * setting style numbers from name=number lines, and writing style names into the caption or a
 * column. Each kind offers its choices through fields, and its field member is an index into that
 * list. The fixed entries come first, so the methods subtract their count to get a column index.
 * Adding or moving a fixed entry therefore means changing these offsets too.
 */
#include "vector_tools/p_vecTextList.h"

#include <cmath>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

constexpr int kTextColumn = 1;
constexpr int kDrawing = 1;

bool sameText(const std::string& a, const std::string& b) { return lowerAscii(a) == lowerAscii(b); }

void addColumns(const TgobArray& g, TStringList& list) {
    if (const Tcolumns* columns = g.columns())
        for (int i = 0; i < columns->count(); ++i) list.add(columns->getName(i));
}

// The value of column index, empty when the layer has none.
std::string columnValue(const Tgob& gob, int index) {
    const Tcolumns* columns = gob.g ? gob.g->columns() : nullptr;
    return columns && index >= 0 && index < columns->count() ? gob.getcol(index) : std::string();
}

}  // namespace

// Moves a style number into the band of its object type, keeping the last four digits. Number
// 20012 on type 2 becomes 12 + 10000 = 10012. Applying it twice gives the same result for such
// numbers.
int bandedStyle(int obType, int number) {
    const int place = number % 10000;
    switch (obType) {
        case 1: return place + 20000;
        case 2: return place + 10000;
        case 20: return place + 30000;
        default: return place;
    }
}

// ---------------------------------------------------------------- text list

TStringList TvecTextRules::fields(const TgobArray& g) {
    TStringList list;
    list.add(os->wd("general", "caption"));
    list.add(os->wd("general", "style number"));
    addColumns(g, list);
    return list;
}

std::string TvecTextRules::value(const Tgob& gob) const {
    if (field == 0) return gob.caption();
    if (field == 1) return std::to_string(gob.styleNumber);
    return columnValue(gob, field - 2);
}

void TvecTextRules::mark(Tgob& gob) const {
    const std::string v = value(gob);
    // Cleared first, so an object that no longer matches loses its mark, and an empty list unmarks
    // everything.
    gob.state = 0;
    for (int i = 0; i < lines.count(); ++i)
        if (sameText(lines[i], v)) {
            gob.state = 3;
            return;
        }
}

void TvecTextRules::markAll(TgobArray& g) const {
    for (int i = 0; i < g.getcount(); ++i) mark(*g.getItem(i));
}

// ---------------------------------------------------------------- name=number list

TStringList TvecStyleNumRules::fields(const TgobArray& g) {
    TStringList list;
    list.add(os->wd("general", "caption"));
    addColumns(g, list);
    return list;
}

// The first line with a matching name decides, even if its number is unusable and the result is 0.
// The name is everything before the first equals sign, spaces included, and lines without the sign
// are skipped.
int TvecStyleNumRules::lookup(const std::string& key) const {
    for (int i = 0; i < lines.count(); ++i) {
        const std::string& line = lines[i];
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || !sameText(line.substr(0, eq), key)) continue;
        double d = 0;
        // The limit of 2e9 lies below the int maximum of 2147483647, so the rounded value fits the
        // cast.
        if (!os->StrToDouble(line.substr(eq + 1), d) || !std::isfinite(d) || std::fabs(d) > 2e9) return 0;
        return static_cast<int>(std::lround(d));
    }
    return 0;
}

void TvecStyleNumRules::apply(TgobArray& g) const {
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& gob = *g.getItem(i);
        const std::string key = field == 0 ? gob.caption() : columnValue(gob, field - 1);
        // A key that is not found gives 0, so an object of type 1 gets 20000.
        gob.styleNumber = bandedStyle(gob.obType(), lookup(key));
    }
}

// ---------------------------------------------------------------- style names

TvecStyleNamesRules::TvecStyleNamesRules() = default;
TvecStyleNamesRules::~TvecStyleNamesRules() = default;

TStringList TvecStyleNamesRules::fields(const TgobArray& g) {
    TStringList list;
    list.add(os->wd("general", "new attribute"));
    list.add(os->wd("general", "caption"));
    addColumns(g, list);
    return list;
}

bool TvecStyleNamesRules::chooseSet(const std::string& file) {
    if (os->getFileType(file) == kDrawing) {
        TreadDraIni reader;
        reader.setFilename(file);
        TQVini* ini = reader.ini();
        TStringList keys;
        if (ini) ini->ReadSection("styles", keys);
        if (keys.empty()) {
            // Returns before ssr and setFile are touched, so the set chosen earlier stays in use.
            reportError(os->wd("styles", "This DRA file does not conatin a style set"));
            return false;
        }
        ssr = std::make_unique<Tstylesetrec>(*ini, true);
    } else if (ssr) {
        ssr->loadFromFile(file);
    } else {
        ssr = std::make_unique<Tstylesetrec>(file);
    }
    setFile = file;
    return true;
}

void TvecStyleNamesRules::chooseField(int index, const TStringList& fieldList) {
    field = index;
    if (index == 0)
        newName = os->wd("styles", "style name");
    else if (index > 0 && index < fieldList.count())
        newName = fieldList[index];
}

// A typed name that equals an existing entry selects that entry, so apply writes there instead of
// adding a column. The search starts at 1 because entry 0 stands for the new attribute.
void TvecStyleNamesRules::typeName(const std::string& text, const TStringList& fieldList) {
    newName = text;
    field = 0;
    for (int i = 1; i < fieldList.count(); ++i)
        if (sameText(fieldList[i], text)) {
            field = i;
            return;
        }
}

void TvecStyleNamesRules::apply(TgobArray& g) const {
    if (!ssr) return;
    // Field 2 is column 0. For the caption, field 1, this gives -1, which is not used below.
    int column = field - 2;
    if (field == 0) column = g.addColumn(newName, "", kTextColumn);
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& gob = *g.getItem(i);
        // The style is looked up by its banded number, while the object's own number stays as it
        // is. A style missing from the set writes an empty name over the old value.
        const int index = ssr->IndexOf(static_cast<std::int64_t>(bandedStyle(gob.obType(), gob.styleNumber)));
        const std::string name = index >= 0 ? ssr->getname(index) : std::string();
        if (field == 1)
            gob.setCaption(name);
        else
            gob.setcol(column, name);
    }
}
