/*
 * Keeps the metadata grid as one flat list of lines. build lays out computed lines, then the
 * stored metadata, then a blank one; the grid's edits arrive through setLine, add and remove, and
 * keep copies the result back. The boundary in fixed is set by build, so build must run before
 * keep or remove. Import and export work on a metadata list directly and do not touch lines.
 */
#include "manager/p_metaRows.h"

#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"

namespace {

// Just the last extension goes: "maps/town.v2.txt" gives "town.v2". A name whose sole dot comes
// first, such as ".town", stays whole.
std::string stem(const std::string& file) {
    const std::size_t slash = file.find_last_of("/\\");
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string folder(const std::string& file) {
    const std::size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// An equals sign counts as blank, so " = " is dropped while "key=" is kept.
bool blank(const std::string& line) { return line.find_first_not_of(" \t\r=") == std::string::npos; }

}  // namespace

void TmetaRows::build(const TaboutFacts& facts, const TStringList& metadata) {
    lines.beginUpdate();
    lines.clear();
    lines.add("project name=" + (facts.projectFile.empty() ? std::string() : stem(facts.projectFile)));
    lines.add("project location=" + folder(facts.projectFile));
    lines.add("scale=");
    lines.add("long date=" + facts.longDate);
    lines.add("short date=" + facts.shortDate);
    lines.add("projection=" + facts.projection);
    lines.add("centre xy=" + Tos::DoubleToStringUK(facts.centreX, 0) + ", " + Tos::DoubleToStringUK(facts.centreY, 0));
    // This must equal the number of lines added above, or keep would store computed lines as
    // metadata or lose stored ones.
    fixed = 7;
    if (facts.isUK) {
        lines.add("os4=" + facts.os4);
        lines.add("os6=" + facts.os6);
        lines.add("os8=" + facts.os8);
        fixed = 10;
    }
    for (int i = 0; i < metadata.count(); ++i) lines.add(metadata[i]);
    lines.add("");
    lines.endUpdate();
}

void TmetaRows::keep(TStringList& metadata) const {
    metadata.beginUpdate();
    metadata.clear();
    for (int i = fixed; i < lines.count(); ++i)
        if (!blank(lines[i])) metadata.add(lines[i]);
    metadata.endUpdate();
}

int TmetaRows::add() { return lines.add("new="); }

bool TmetaRows::remove(int line) {
    if (!selectable(line)) return false;
    lines.remove(line);
    return true;
}

// The first equals sign splits the line: "a=b=c" has key "a" and value "b=c". A line without one
// is all key.
std::string TmetaRows::keyOf(const std::string& line) {
    const std::size_t eq = line.find('=');
    return eq == std::string::npos ? line : line.substr(0, eq);
}

std::string TmetaRows::valueOf(const std::string& line) {
    const std::size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

void TmetaRows::setLine(int line, const std::string& key, const std::string& value) {
    // Clearing both cells leaves an empty line, not "=", and keep later drops it.
    const std::string text = key.empty() && value.empty() ? std::string() : key + "=" + value;
    if (line >= 0 && line < lines.count()) lines.set(line, text);
}

bool TmetaRows::importFile(const std::string& filename, TStringList& metadata) {
    // Reading into a local list first leaves the metadata untouched when the file cannot be read.
    TStringList read;
    if (!read.loadFromFile(filename)) return false;
    metadata.beginUpdate();
    metadata.clear();
    for (int i = 0; i < read.count(); ++i) {
        std::string line = read[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!blank(line)) metadata.add(line);
    }
    metadata.endUpdate();
    return true;
}

bool TmetaRows::exportFile(const std::string& filename, const TStringList& metadata) {
    std::string bytes;
    for (int i = 0; i < metadata.count(); ++i) bytes += metadata[i] + "\n";
    return saveFileAtomically(filename, bytes);
}
