/*
 * Applies a list of "key=value" lines to a style set. A key with a dot sets a property, the value
 * "delete" removes a style, and a plain number as value copies that style's contents. styleMacro
 * chooses the set: the caller's when no file name is given, else one read from a drawing, project
 * or style set file. It runs the lines in order, so later ones see the results of earlier ones,
 * and a file is written only when the set's `changed` flag is up.
 */
#include "vector_tools/p_styleMacro.h"

#include <memory>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "style/i_style_keywords.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_styleband.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr int kDrawing = 1, kProject = 17, kStyleSet = 181;

// The type a style the macro makes for a number gets, by its band.
int typeOfBand(std::int64_t number) {
    // The counterpart of correctID: band 2 gives type 1, just as type 1 gets 20000 added there.
    switch (number / styleBand::size) {
        case 0: return 6;
        case 1: return 2;
        case 2: return 1;
        case 3: return 20;
        case 4: return 17;
        case 5: return 14;
        case 7: return 16;
        default: return styleBand::typeOfNumber(static_cast<int>(number % 1000000));
    }
}

// Style number made in the set, of the type, when the set lacks it.
void ensureStyle(Tstylesetrec& set, const std::string& number, int obType) {
    if (set.IndexOf(styleNumberOf(number)) >= 0) return;
    set.setProperty(number + ".type", styleKeywords::ObjectName(obType));
}

void copyStyle(Tstylesetrec& set, const std::string& key, const std::string& value) {
    const int at = set.IndexOf(styleNumberOf(key));
    if (at < 0) return;
    Tstylerec& target = *set.getrec(at);
    const std::int64_t from = styleNumberOf(value);
    // The source number is moved into the band of the target's type: value 7 for a target of type
    // 1 means style 20007, which is made if it is missing.
    const std::string number = std::to_string(correctID(static_cast<int>(from % 1000000), target.obType));
    ensureStyle(set, number, target.obType);
    const int source = set.IndexOf(styleNumberOf(number));
    // Looked up again because ensureStyle may have added a style, after which the earlier index
    // and reference can be stale.
    Tstylerec* rec = set.getrec(set.IndexOf(styleNumberOf(key)));
    if (source < 0 || !rec || set.getrec(source) == rec) return;
    const std::string lines = set.getrec(source)->a.text();
    rec->a.setText(lines);
    // The text was set on the record directly, so the flag is raised here; without it styleMacro
    // would skip the save.
    set.changed = true;
}

}  // namespace

int correctID(int id, int obType) {
    // Keeps the place within the band and replaces the band: type 2 turns 7 into 10007. Types not
    // listed, 6 among them, get the bare place.
    const int place = id % styleBand::size;
    switch (obType) {
        case 1: return place + 20000;
        case 2: return place + 10000;
        case 14: return place + 50000;
        case 16: return place + 70000;
        case 17: return place + 40000;
        case 20: return place + 30000;
        default: return place;
    }
}

void applyStyleMacroLine(Tstylesetrec& set, const std::string& key, const std::string& value) {
    // The file name is an entry of the same list but names the target, not a style.
    if (key.empty() || lowerAscii(key) == "filename") return;
    const std::size_t dot = key.find('.');
    if (dot != std::string::npos) {
        const std::string v = value == "default" ? std::string() : value;
        const std::string number = key.substr(0, dot);
        if (!v.empty() && isStyleNumber(number) && set.IndexOf(styleNumberOf(number)) < 0)
            ensureStyle(set, number, typeOfBand(styleNumberOf(number)));
        // An empty value, which "default" also becomes, is not passed on for a style number the
        // set lacks, so resetting a property never brings in a new style.
        if (!isStyleNumber(number) || set.IndexOf(styleNumberOf(number)) >= 0 || !v.empty()) set.setProperty(key, v);
        return;
    }
    if (value == "delete") {
        const int at = isStyleNumber(key) ? set.IndexOf(styleNumberOf(key)) : -1;
        if (at >= 0) set.deleteStyle(at);
        return;
    }
    if (!value.empty() && value.find('.') == std::string::npos && isStyleNumber(key) && isStyleNumber(value))
        copyStyle(set, key, value);
}

bool styleMacro(const TStringList& list, Tstylesetrec* mapSet, const std::function<void()>& redraw) {
    const std::string file = Tos::ReadS(&list, "filename", "");
    const auto applyAll = [&list](Tstylesetrec& set) {
        for (int i = 0; i < list.count(); ++i) {
            std::string line = list[i];
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            // Split at the first equals sign, so a value may contain more of them; lines without
            // one are skipped.
            applyStyleMacroLine(set, line.substr(0, eq), line.substr(eq + 1));
        }
    };
    if (file.empty()) {
        if (!mapSet) return false;
        // The caller's set is changed in memory only, and its `changed` flag is left for the
        // caller.
        applyAll(*mapSet);
        if (redraw) redraw();
        return true;
    }
    const int type = os->getFileType(file);
    if (type == kDrawing) {
        if (!os->FileExists(file)) return false;
        TreadDra reader;
        reader.withPercent = false;
        if (!reader.read(reader, file)) return false;
        Tstylesetrec set(reader.getIni(), true);
        applyAll(set);
        // With no change, or a read-only drawing, this ends in success without writing.
        if (!set.changed || reader.readOnly) return true;
        // The styles go back into the reader's ini first, since the writer takes the whole drawing
        // from the reader.
        set.savetofile(reader.getIni());
        set.changed = false;
        TwriteDra writer;
        writer.withPercent = false;
        return writer.write(reader, file);
    }
    // A project has to exist already; a style set file is not checked for.
    if (type == kProject && !os->FileExists(file)) return false;
    if (type != kProject && type != kStyleSet) return false;
    TQVini store(file, true);
    Tstylesetrec set(store, true);
    applyAll(set);
    if (!set.changed) return true;
    set.changed = false;
    return set.savetofile(file);  // the file's other sections kept, through a temporary
}
