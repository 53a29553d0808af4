/*
 * Keeps the marker list and turns it into text or a drawing and back. New markers pass through
 * addMarker, which makes sure the columns exist before the point is added; the callers then fill
 * or replace its caption and columns. The project section and the table file share markerLine, so
 * a change to its field order reaches both formats. Their readers differ: loadFrom takes fields by
 * position, loadTable by header name.
 */
#include "project/p_markers.h"

#include <cstdint>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_date.h"
#include "project/p_project.h"
#include "style/i_style_colour.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

// Matches markerLine field for field after the id. loadTable looks up x, y, caption, colour and
// scale by these names, so renaming one here alone would make files written here lose that field
// on reading.
constexpr const char* csvHeader = "id,x,y,caption,time,colour,scale";
constexpr const char* defaultColour = "yellow:20";
constexpr double defaultScale = 10000;

// Example: the caption 5" pipe becomes "5"" pipe". The quotes also keep its blank from splitting
// it in two, since items separates at blanks as well as commas.
std::string quoted(const std::string& s) { return "\"" + replaceAll(s, "\"", "\"\"") + "\""; }

std::string now() { return TdateMan::SQLtimestampDT(dateman->LocalTime()); }

std::string scaleText(double scale) { return Tos::DoubleToStr(scale, 0, u'.'); }

// The items of a comma text: separated by commas or blanks, a double-quoted item kept whole
// without its quotes, a doubled quote inside it read as one.
TStringList items(const std::string& text) {
    TStringList list;
    list.setCommaText(text);
    return list;
}

// A line with too few fields yields empty texts instead of an index past the end.
std::string item(const TStringList& list, int index) { return index < list.count() ? list[index] : std::string(); }


}  // namespace

Tmarkers::Tmarkers() { makeColumns(); }

// The order of the calls gives the positions that dateColumn, colourColumn and scaleColumn (0, 1,
// 2) stand for.
void Tmarkers::makeColumns() {
    addColumn("date", "", 11);
    addColumn("colour", "", 1);
    addColumn("scale", "", 6);
}

int Tmarkers::addMarker(double x, double y) {
    if (getColumns().count() == 0) makeColumns();
    const int index = addPoint(x, y);
    getItem(index)->setCaption(std::to_string(index + 1));
    return index;
}

int Tmarkers::add(double x, double y, double scale, TColor colour) {
    const int index = addMarker(x, y);
    Tgob& g = *getItem(index);
    g.setcol(dateColumn, now());
    g.setcol(colourColumn, styleColours::colourNameFromRGB(colour));
    g.setcol(scaleColumn, scaleText(scale));
    return index;
}

// The index goes to getItem unchecked, so the caller keeps it in range. Without a project the text
// is returned unexpanded, even when tokens are asked for.
std::string Tmarkers::drawText(int index, bool withTokens) const {
    const Tgob& g = *getItem(index);
    const std::string text = g.caption().empty() ? std::to_string(index + 1) : g.caption();
    if (!withTokens || !project) return text;
    return project->ProcessTokens(text, g.xy[0][0].x, g.xy[0][0].y);
}

std::string Tmarkers::markerLine(int index) const {
    const Tgob& g = *getItem(index);
    const xyrec& p = g.xy[0][0];
    return Tos::DoubleToStringUK(p.x, 3) + "," + Tos::DoubleToStringUK(p.y, 3) + "," + quoted(g.caption()) + "," +
           quoted(g.getcol(dateColumn)) + "," + quoted(g.getcol(colourColumn)) + "," + g.getcol(scaleColumn);
}

void Tmarkers::saveTo(TStringList& list) const {
    if (getcount() == 0) return;
    list.add("[markers]");
    for (int i = 0; i < getcount(); ++i) list.add(std::to_string(i) + "=" + markerLine(i));
    list.add("");
}

void Tmarkers::loadFrom(const TQVini& ini) {
    // Clearing comes before the lookup, so a project without the section ends with an empty list,
    // not the previous project's markers.
    clear();
    const TStringList* section = ini.getSection("markers");
    if (!section) return;
    for (int i = 0; i < section->count(); ++i) {
        const std::string& line = (*section)[i];
        // Only the first equals sign splits the line, so a caption such as "a=b" stays whole. The
        // number before it is dropped: markers are indexed by their order in the section.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const TStringList f = items(line.substr(eq + 1));
        Tgob& g = *getItem(addMarker(Tos::StrToDoubleUK(item(f, 0)), Tos::StrToDoubleUK(item(f, 1))));
        g.setCaption(item(f, 2));
        g.setcol(dateColumn, item(f, 3));
        g.setcol(colourColumn, item(f, 4));
        g.setcol(scaleColumn, item(f, 5));
    }
}

bool Tmarkers::saveTo(const std::string& filename) {
    if (getcount() == 0) return false;
    const int type = os->getFileType(filename);
    if (type == 1) {
        TwriteDra writer;
        writer.withPercent = false;
        if (writer.write(*this, filename)) return true;
        setErr("saveTo " + filename);
        return false;
    }
    if (type != 2 && type != 27) return false;
    TStringList lines;
    lines.add(csvHeader);
    for (int i = 0; i < getcount(); ++i) lines.add(std::to_string(i) + "," + markerLine(i));
    if (os->WriteTextFile(filename, lines.text())) return true;
    setErr("saveTo " + filename);
    return false;
}

bool Tmarkers::loadfrom(const std::string& filename, bool clearFirst) {
    // With clearFirst the old markers are gone even if the type is then refused or the reading
    // fails.
    if (clearFirst) clear();
    const int type = os->getFileType(filename);
    if (type == 1) return loadDrawing(filename);
    if (type == 2 || type == 27) return loadTable(filename);
    return false;
}

bool Tmarkers::loadDrawing(const std::string& filename) {
    TreadDra reader;
    reader.withPercent = false;
    TgobArray source;
    if (!reader.read(source, filename)) {
        setErr("loadfrom " + filename);
        return false;
    }
    const Tcolumns* columns = source.columns();
    const auto columnOf = [&](const char* name) { return columns ? columns->indexOf(name) : -1; };
    // Listed in the order of the marker columns, so c below indexes both. A drawing whose only
    // match is "scale" at column 4 gives {-1, -1, 4}, and the other two are written as empty text.
    const int from[3] = {columnOf("date"), columnOf("colour"), columnOf("scale")};
    for (int i = 0; i < source.getcount(); ++i) {
        Tgob& s = *source.getItem(i);
        if (s.xy.empty() || s.xy[0].empty()) continue;
        double x = s.xy[0][0].x, y = s.xy[0][0].y;
        // These types are placed at their seed, which getseed has to work out before seedx and
        // seedy are read; type 1 uses its first point.
        if (s.obType() == 2 || s.obType() == 6) {
            source.getseed(s);
            x = s.seedx();
            y = s.seedy();
        } else if (s.obType() != 1) {
            continue;
        }
        Tgob& g = *getItem(add(x, y, defaultScale));
        g.setCaption(s.caption());
        for (int c = 0; c < 3; ++c) {
            const std::string value = from[c] >= 0 ? s.getcol(from[c]) : std::string();
            g.setcol(c, value);
        }
    }
    return true;
}

bool Tmarkers::loadTable(const std::string& filename) {
    TStringList lines;
    if (!lines.loadFromFile(filename)) {
        setErr("loadfrom " + filename);
        return false;
    }
    if (lines.count() == 0) return true;
    const TStringList header = items(lines[0]);  // names found ignoring case
    const int xAt = header.indexOf("x"), yAt = header.indexOf("y"), captionAt = header.indexOf("caption");
    const int colourAt = header.indexOf("colour"), scaleAt = header.indexOf("scale");
    // Taken once, so all rows of one import carry the same moment; the file's own time column is
    // not read.
    const std::string stamp = now();
    for (int i = 1; i < lines.count(); ++i) {
        if (Tos::Trim(lines[i]).empty()) continue;
        const TStringList f = items(lines[i]);
        // The fallback covers a column missing from the header, a row too short to reach it and an
        // empty field.
        const auto field = [&](int at, const std::string& fallback) {
            return at >= 0 && at < f.count() && !f[at].empty() ? f[at] : fallback;
        };
        double scale = defaultScale;
        // Set again on failure, so the result doesn't depend on what the call left in scale.
        if (!Tos::StrToDoubleUK(field(scaleAt, ""), scale)) scale = defaultScale;
        Tgob& g = *getItem(addMarker(Tos::StrToDoubleUK(field(xAt, "0")), Tos::StrToDoubleUK(field(yAt, "0"))));
        g.setcol(dateColumn, stamp);
        g.setcol(colourColumn, field(colourAt, defaultColour));
        g.setcol(scaleColumn, scaleText(scale));
        // Replaces the number addMarker gave, even with empty text; drawText then shows the number
        // by itself.
        g.setCaption(field(captionAt, ""));
    }
    return true;
}
