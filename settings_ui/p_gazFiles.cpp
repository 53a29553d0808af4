/*
 * Turns gazetteers into CSV text, and CSV lines, project sections or drawing objects into
 * gazetteers. Each import first collects entry lines in a list of its own and then hands them to
 * addUnique, which adds them under a free name and makes that gazetteer the last used. For a CSV,
 * gazReadLines supplies the lines, gazFields splits them, and gazImportCsv takes them with the
 * chosen columns. Names built from several fields pass through joined, so they fit in front of the
 * "=" of an entry.
 */
#include "settings_ui/p_gazFiles.h"

#include <algorithm>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "project/p_gaz.h"
#include "settings_ui/p_gazState.h"
#include "vector/i_Dra_layer.h"

namespace {

// Doubles inner quotes, so that The "Old" Inn becomes "The ""Old"" Inn".
std::string quoted(const std::string& s) {
    std::string q = "\"";
    for (const char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

std::string joined(const std::vector<std::string>& parts) {
    std::string name;
    // The separator depends on whether anything was collected yet, so leading empty parts vanish:
    // an empty part and Bank give Bank, while Bank, an empty part and London give "Bank, ,
    // London".
    for (const std::string& p : parts) name += (name.empty() ? "" : ", ") + p;
    return gazCleanName(name);
}

TStringList groupNames(Tgaz& gaz) {
    TStringList names;
    for (int i = 0; i < gaz.size(); ++i) names.add(gaz.getname(i));
    return names;
}

// The name is compared with taken, which the caller collects before adding. lastGaz is read back
// by index, so it matches the store's own form of the name.
int addUnique(Tgaz& gaz, const std::string& rawName, const TStringList& taken, const TStringList& entries) {
    const std::string name = Tos::UniqueName(&taken, rawName);
    const int index = gaz.addGazetteer(name, &entries);
    gaz.lastGaz = gaz.getname(index);
    return index;
}

std::string nameOf(const Tgob& g, int code) {
    switch (code) {
        case -1: return g.caption();
        case -2: return std::to_string(g.uid);
        case -3: return g.id();
        default: {
            std::string v = g.getcol(code);
            // Takes off one surrounding pair of quotes; the size test keeps a lone quote character
            // from counting as both ends.
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            return v;
        }
    }
}

}  // namespace

bool gazExportCsv(Tgaz& gaz, int group, const std::string& filename) {
    // A group outside the store returns false without a report; only a failed write is reported.
    if (group < 0 || group >= gaz.getCount()) return false;
    gazSortGroup(gaz, group);
    const TStringList& entries = *gaz.getgaz(group);
    std::string text = "x,y,name\r\n";
    for (int i = 0; i < entries.count(); ++i) {
        const TgazEntry e = gazEntry(entries[i]);
        text += e.x + "," + e.y + "," + quoted(e.name) + "\r\n";
    }
    if (saveFileAtomically(filename, text)) return true;
    report(TreportKind::error, os->wd("navigate", "The gazetteer could not be written to") + " " + filename);
    return false;
}

bool gazReadLines(const std::string& filename, TStringList& lines) { return lines.loadFromFile(filename); }

std::vector<std::string> gazFields(const std::string& line) {
    TStringList fields;
    fields.setCommaText(line);
    std::vector<std::string> out;
    for (int i = 0; i < fields.count(); ++i) out.push_back(fields[i]);
    return out;
}

bool gazStandardHeading(const std::string& line) { return line == "x,y,name"; }

std::string gazUniqueName(Tgaz& gaz, const std::string& filename) {
    const TStringList taken = groupNames(gaz);
    return Tos::UniqueName(&taken, Tos::ExtractFilePrefix(filename));
}

int gazImportCsv(Tgaz& gaz, const TStringList& lines, const std::string& filename, const TgazColumns& columns,
                 int& skipped) {
    skipped = 0;
    // complete() also guarantees at least one name column, without which max_element below would
    // have nothing to point at.
    if (lines.count() < 2 || !columns.complete(false)) return -1;
    // The highest column in use. With x 0, y 1 and name columns 2 and 4 it is 4, so a line needs
    // at least 5 fields and one with 4 is skipped.
    const int needed = std::max({columns.xcol, columns.ycol, *std::max_element(columns.namecols.begin(),
                                                                               columns.namecols.end())});
    TStringList entries;
    for (int i = 1; i < lines.count(); ++i) {
        const std::vector<std::string> f = gazFields(lines[i]);
        if (static_cast<int>(f.size()) <= needed) {
            ++skipped;
            continue;
        }
        std::vector<std::string> names;
        for (const int c : columns.namecols) names.push_back(f[static_cast<std::size_t>(c)]);
        entries.add(joined(names) + "=" + f[static_cast<std::size_t>(columns.xcol)] + "," +
                    f[static_cast<std::size_t>(columns.ycol)] + ",10000");
    }
    const TStringList taken = groupNames(gaz);
    // Runs even when every line was skipped, so the result can be an empty gazetteer.
    const int index = addUnique(gaz, gazUniqueName(gaz, filename), taken, entries);
    if (skipped > 0)
        report(TreportKind::warning, std::to_string(skipped) + " " +
                                         os->wd("navigate", "lines without the chosen columns were left out"));
    return index;
}

bool gazImportProject(Tgaz& gaz, TQVini& ini) {
    std::string group;
    // "map 1" is tried first; "Map" counts only when the first section gives no gazetteers.
    for (const char* section : {"map 1", "Map"})
        if (ini.readInteger(section, "gazetteers", 0) >= 1) {
            group = section;
            break;
        }
    if (group.empty()) return false;
    // Loaded into a separate store, so the target changes only through addUnique.
    Tgaz read;
    read.loadfromIni(group, ini);
    const TStringList taken = groupNames(gaz);
    for (int i = 0; i < read.size(); ++i) {
        TStringList entries;
        const TStringList& source = *read.getgaz(i);
        for (int j = 0; j < source.count(); ++j)
            if (!source[j].empty()) entries.add(source[j]);
        addUnique(gaz, read.getname(i), taken, entries);
    }
    return read.size() > 0;
}

std::vector<TgazNameSource> gazDrawingSources(const TgobArray& drawing, bool withQV3id) {
    std::vector<TgazNameSource> sources = {{"default caption", -1, true}, {"Quorvale ID", -2, false}};
    if (withQV3id) sources.push_back({"QV3 ID", -3, false});
    // Column codes start at 0 and so cannot clash with the negative built-in codes; nameOf reads
    // them the same way.
    if (const Tcolumns* columns = drawing.columns())
        for (int i = 0; i < columns->count(); ++i) sources.push_back({columns->getName(i), i, false});
    return sources;
}

int gazImportDrawing(Tgaz& gaz, TgobArray& drawing, const std::string& filename, const std::vector<int>& codes) {
    if (codes.empty()) return -1;
    TStringList entries;
    for (int i = 0; i < drawing.getcount(); ++i) {
        Tgob* g = drawing.getItem(i);
        if (!g) continue;
        // Called before seedx and seedy are read, which give the location's point.
        drawing.getseed(*g);
        std::vector<std::string> names;
        for (const int code : codes) names.push_back(nameOf(*g, code));
        // Commas separate the fields of an entry, so the numbers must be written without a decimal
        // comma.
        entries.add(joined(names) + "=" + Tos::DoubleToStrUK(g->seedx(), 6) + "," + Tos::DoubleToStrUK(g->seedy(), 6) +
                    ",10000");
    }
    const TStringList taken = groupNames(gaz);
    return addUnique(gaz, gazUniqueName(gaz, filename), taken, entries);
}
