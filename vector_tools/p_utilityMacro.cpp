// The utilities manager's macro entry point: the commands that work on files, attribute
// tables and style sets, each reading its keys from the macro's "key=value" lines.
#include <filesystem>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "raster/i_BitCalibrate.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_attributeMacro.h"
#include "vector_tools/p_utility.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecSave.h"

namespace {

std::string valueOf(const TStringList& list, const std::string& name, const std::string& fallback = "") {
    return Tos::ReadS(&list, name, fallback);
}

// Two names of one file: the same path, or paths the disk resolves to one file.
bool sameFile(const std::string& a, const std::string& b) {
    // The form with an error code returns false when a path cannot be resolved, such as a target
    // that does not exist yet, where the other form would throw.
    std::error_code e;
    return a == b || std::filesystem::equivalent(a, b, e);
}

// Cuts the value at each semicolon after lowering its ASCII letters: "Caption;Type" gives
// "caption" and "type". The loop relies on GetnextEx removing what it returns from the front of
// value.
TStringList lowerItems(std::string value) {
    TStringList items;
    value = lowerAscii(value);
    while (!value.empty()) items.add(Tos::GetnextEx(value, ';'));
    return items;
}

void convertFile(const TStringList& list, TQVini* ini, const TutilityDesk& desk) {
    const std::string from = valueOf(list, "source"), to = valueOf(list, "target");
    if (!os->FileExists(from) || to.empty()) return;
    const int fromType = os->getFileType(from), toType = os->getFileType(to);
    // Files of one type are copied as they are, and the other keys of the macro have no effect. A
    // file is not copied onto itself.
    if (fromType == toType) {
        if (!sameFile(from, to)) os->copyfile(from, to);
        return;
    }
    switch (Tos::FileClass(fromType)) {
        case 1: {
            TvecAct& act = vecActor();
            act.ini = ini;
            // The actor is shared between commands, so all four link settings are assigned each
            // time. A key missing from this macro becomes empty instead of keeping the value of an
            // earlier one.
            act.dataFile = valueOf(list, "database");
            act.table = valueOf(list, "table");
            act.extLink = valueOf(list, "ext field");
            act.intLink = valueOf(list, "int field");
            if (Tos::FileClass(toType) == 1) {
                act.convertfile(list);
            } else if (Tos::FileClass(toType) == 3) {
                std::string table = valueOf(list, "target table");
                // Without an "attributes" key the table gets the caption, type and style number.
                act.ExportToTable(from, to, table, lowerItems(valueOf(list, "attributes", "caption;type;style number")));
            }
            return;
        }
        case 2:
            if (desk.convertImage) desk.convertImage(from, to);
            return;
        default: return;
    }
}

// Writes the image's calibration as a small text file with one section. It returns false before
// writing when a name is empty, the image is missing or it has no calibration; the last result is
// that of the write itself.
bool getCalibration(const TStringList& list, TrasterCalibration* calibration) {
    const std::string image = valueOf(list, "filename"), target = valueOf(list, "target");
    if (!calibration || image.empty() || !os->FileExists(image) || target.empty()) return false;
    int width = 0, height = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    if (!calibration->calibrated(image, width, height, x1, y1, x2, y2, mp)) return false;
    TStringList lines;
    lines.add("[calibration]");
    lines.add("x1=" + Tos::DoubleToStrUK(x1, 6));
    lines.add("y1=" + Tos::DoubleToStrUK(y1, 6));
    lines.add("metres per pixel=" + Tos::DoubleToStrUK(mp, 6));
    lines.add("width=" + std::to_string(width));
    lines.add("height=" + std::to_string(height));
    return os->WriteTextFile(target, lines.text());
}

// The layer of an attribute macro: the live layer for "live", else the drawing read into
// layer; none when there is neither.
TgobArray* macroLayer(const std::string& file, TgobArray& layer) {
    // The live layer belongs to the actor and is returned directly, so changes to it take effect
    // at once. The layer argument stays unused in that case.
    if (file == "live") return vecActor().live ? vecActor().live->liveLayer() : nullptr;
    return readDra(layer, file) ? &layer : nullptr;
}

}  // namespace

// For most codes true means that the code is known, not that something was changed: a drawing that
// cannot be read still gives true. Only 46 and 58 report their outcome.
bool TutilityMan::runMacro(int code, const TStringList& list) {
    switch (code) {
        case 22: doStyles(code, list); return true;
        case 38: convertFile(list, ini, desk); return true;
        case 44: case 55: case 56: case 57: {
            const std::string file = valueOf(list, "filename", "live");
            // Has to outlive the call to macroLayer, since the returned pointer may point to it.
            TgobArray read;
            TgobArray* layer = macroLayer(file, read);
            if (!layer) return true;
            doAttribute(code, *layer, list);
            // Only a drawing read from disk is written, to "target" or back over its source. The
            // live layer has already been changed in place.
            if (layer == &read) TwriteDra().write(read, valueOf(list, "target", file));
            return true;
        }
        case 46: return getCalibration(list, calibration);
        case 53: {
            const std::string file = valueOf(list, "filename");
            TgobArray layer;
            if (!readDra(layer, file)) return true;
            importAttributes(layer, list);
            // Without a "target" the drawing is written back under its own name.
            TwriteDra().write(layer, valueOf(list, "target", file));
            return true;
        }
        case 54: {
            TgobArray layer;
            if (readDra(layer, valueOf(list, "source"))) exportAttributes(layer, list);
            return true;
        }
        case 58: {
            const std::string file = valueOf(list, "filename");
            TgobArray layer;
            if (file.empty() || !os->FileExists(file) || !readDra(layer, file)) return false;
            const bool selected = doAttribute(58, layer, list);
            // The source drawing is not changed. With a selection but no "target", the macro only
            // reports that something was selected.
            if (const std::string target = valueOf(list, "target"); selected && !target.empty())
                TwriteDra().writeState(layer, target, 3);
            return selected;
        }
        default: return false;
    }
}
