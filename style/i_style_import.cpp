// The style table read back into a set or a style file, and the default [styles] section of
// a new store.
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "style/i_style.h"
#include "style/i_styleset.h"

namespace {

using Tfields = std::vector<std::string>;

struct TtableRow {
    std::string number;
    Tfields fields;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The field that starts at `at`, trimmed; `at` is left on the comma after it or the end. A
// double-quoted part keeps its commas and blanks and reads a doubled quote as one.
std::string nextField(std::string_view line, std::size_t& at) {
    while (at < line.size() && isBlank(line[at])) ++at;
    std::string field;
    if (at < line.size() && line[at] == '"') {
        for (++at; at < line.size(); ++at) {
            if (line[at] != '"') field += line[at];
            else if (at + 1 < line.size() && line[at + 1] == '"') field += line[++at];
            else break;
        }
        if (at < line.size()) ++at;  // the closing quote
    }
    const std::size_t comma = std::min(line.find(',', at), line.size());
    field += Tos::Trim(std::string(line.substr(at, comma - at)));
    at = comma;
    return field;
}

// A trailing comma gives a last, empty field.
Tfields fieldsOf(std::string_view line) {
    Tfields fields;
    std::size_t at = 0;
    fields.push_back(nextField(line, at));
    while (at < line.size()) fields.push_back(nextField(line, ++at));
    return fields;
}

// A style number that fits the set's numbering.
bool isTableNumber(const std::string& text) { return text.size() <= 10 && isStyleNumber(text); }

// The record's type and lines become those of the row: the type column sets the type, the
// other non-empty fields under a key make its lines.
void fillRecord(TstyleMan& sm, Tstylerec& rec, const Tfields& header, const Tfields& fields) {
    rec.obType = sm.ObjectCode(fields[1]);
    rec.a.beginUpdate();
    rec.a.clear();
    for (std::size_t k = 2; k < fields.size(); ++k)
        if (!header[k].empty() && !fields[k].empty()) rec.a.add(header[k] + "=" + fields[k]);
    rec.a.endUpdate();
}

// Rows whose number the set holds replace that style; the others are appended.
void storeRows(TstyleMan& sm, Tstylesetrec& set, const Tfields& header, const std::vector<TtableRow>& rows) {
    std::unordered_map<std::string, int> positions;
    for (int i = set.getcount() - 1; i >= 0; --i) positions[set.list[i]] = i;  // the first wins
    set.list.beginUpdate();
    for (const TtableRow& row : rows) {
        Tstylerec* rec = nullptr;
        if (const auto found = positions.find(row.number); found != positions.end()) {
            rec = set.getrec(found->second);
        } else {
            rec = new Tstylerec(&set);
            rec->uid = row.number;
            rec->globalUid = sm.newGlobalUid();
            positions.emplace(row.number, set.list.count());
            set.list.add(row.number, reinterpret_cast<std::intptr_t>(rec));
        }
        fillRecord(sm, *rec, header, row.fields);
    }
    set.list.endUpdate();
    set.changed = true;
}

}  // namespace

bool TstyleMan::importStyles(const std::string& source, Tstylesetrec& target) {
    TStringList lines;
    lines.setText(os->ReadTextFile(source));
    const Tfields header = lines.count() >= 2 ? fieldsOf(lines[0]) : Tfields{};
    if (header.size() < 2 || header[0] != "id" || header[1] != "type") {
        setErr("not a style table: " + source);
        return false;
    }
    std::vector<TtableRow> rows;
    rows.reserve(lines.count() - 1);
    bool read = true;
    for (int i = 1; i < lines.count() && read; ++i) {
        if (lines[i].empty()) continue;
        setProgress(static_cast<double>(i) / lines.count());
        os->ClearNull();
        Tfields fields = fieldsOf(lines[i]);
        read = fields.size() == header.size() && isTableNumber(fields[0]);
        if (read) rows.push_back({fields[0], std::move(fields)});
        else setErr("style table line " + std::to_string(i + 1) + " not read: " + source);
    }
    if (read) storeRows(*this, target, header, rows);
    setProgress(0);
    return read;
}

bool TstyleMan::importStyles(const std::string& source, const std::string& target) {
    TQVini ini(target, true);
    Tstylesetrec set(ini, true);
    if (!importStyles(source, set)) {
        set.changed = false;
        return false;
    }
    return set.savetofile(target);
}

void TstyleMan::SaveDefaultStyles(TQVini& ini) {
    constexpr const char* kStyles = "styles";
    ini.EraseSection(kStyles);
    std::string file = defaultStylefile;
    if (file.empty() || !os->FileExists(file)) file = os->basedir() + "default styles.QVstyles";
    TStringList lines;
    if (os->FileExists(file)) {
        TQVini defaults(file, true);
        defaults.ReadSectionValues(kStyles, lines);
    } else {
        const std::pair<const char*, const char*> basic[] = {
            {"1", "polygon"}, {"10001", "line"}, {"20001", "point"}, {"30001", "text"}};
        for (const auto& [number, type] : basic) {
            lines.add(std::string(number) + ".type=" + type);
            lines.add(std::string(number) + ".name=" + os->wd("styles", std::string("default ") + type));
        }
    }
    TStringList& section = *ini.getOrCreateSection(kStyles);
    section.beginUpdate();
    for (int i = 0; i < lines.count(); ++i) {
        const std::string& line = lines[i];
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        section.add(Tos::Trim(line.substr(0, equals)) + "=" + Tos::Trim(line.substr(equals + 1)));
    }
    section.endUpdate();
    ini.changed = true;
}
