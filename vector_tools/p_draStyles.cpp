/*
 * Builds a style set from a drawing and saves it as a style-set file or back into that drawing.
 * The constructor reads the drawing; both savers then pass through AttachStyleset, which loads the
 * optional source set, to GenerateStyleset, which gathers sorted keys, makes styles from them and
 * writes the result. The choices in field, sourceStyles and includeUnused are read at that moment,
 * so they must be set before saving. keyOf ties the two halves together: the key that made a style
 * later finds its number for each object.
 */
#include "vector_tools/p_draStyles.h"

#include <map>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_text.h"
#include "style/i_styleset.h"
#include "style_ui/p_styleSource.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

// Colour numbers hold red in the lowest byte, then green, then blue, so yellow is 255 + 65280 =
// 65535.
constexpr int kRed = 255, kYellow = 65535, kGreen = 65280, kBlue = 16711680;

const char* const kSymbols[] = {"solid circle", "empty circle",   "solid square", "empty square",
                                "solid triangle", "empty triangle", "solid star",   "empty star"};
const char* const kColours[] = {"", "red", "green", "blue", "orange", "dark red", "dark green", "dark blue"};

// The lines of the k-th generated point style.
void pointLines(TStringList& a, int k) {
    // The symbol changes with each k and the colour after every eight: k = 10 gives symbol 2,
    // "solid square", and colour 1, "red". The first eight have no colour line, and from 64 on the
    // colours have run out, so the plain symbols repeat.
    if (k != 0) a.add("based on=20001");
    a.add(std::string("symbol.type=") + kSymbols[k % 8]);
    if (k < 64 && k / 8 > 0) a.add(std::string("symbol.colour=") + kColours[k / 8]);
}

}  // namespace

std::string colourstr(double d) {
    int colour;
    // Each branch scales its part of the range to 0 to 100 for FadeColour: 0.2 gives 50 between
    // red and yellow, 0.5 gives 50 between yellow and green.
    if (d <= 0.4)
        colour = Tos::FadeColour(kRed, kYellow, d * 250);
    else if (d <= 0.6)
        colour = Tos::FadeColour(kYellow, kGreen, (d - 0.4) * 500);
    else
        colour = Tos::FadeColour(kGreen, kBlue, (d - 0.6) * 250);
    return std::to_string(colour);
}

TDraStyles::TDraStyles(const std::string& file) : drawing(file) { readDra(g, file); }

TDraStyles::~TDraStyles() = default;

TStringList TDraStyles::sources() const {
    TStringList list;
    list.add(os->wd("general", "style number"));
    list.add(os->wd("general", "caption"));
    if (const Tcolumns* columns = g.columns())
        for (int i = 0; i < columns->count(); ++i) list.add(columns->getName(i));
    return list;
}

std::string TDraStyles::value(const Tgob& gob) const {
    if (field == -2) return std::to_string(gob.styleNumber);
    if (field == -1) return gob.caption();
    const Tcolumns* columns = g.columns();
    // A drawing without columns, or a column index past the end, yields an empty value, which
    // makes no style.
    return columns && field < columns->count() ? gob.getcol(field) : std::string();
}

std::string TDraStyles::keyOf(const Tgob& gob) const { return std::to_string(gob.obType()) + "|" + value(gob); }

bool TDraStyles::saveToFile(const std::string& target) {
    fname = target;
    return AttachStyleset(target, false);
}

bool TDraStyles::saveToDrawing() {
    fname = drawing;
    return AttachStyleset(drawing, true);
}

bool TDraStyles::AttachStyleset(const std::string& target, bool intoDrawing) {
    if (sourceStyles.empty()) return GenerateStyleset(target, intoDrawing, nullptr);
    const std::unique_ptr<Tstylesetrec> source = readStyleSource(sourceStyles);
    // A source set that was chosen but cannot be read stops the operation; it does not fall back
    // to generated styles.
    return source && GenerateStyleset(target, intoDrawing, source.get());
}

bool TDraStyles::GenerateStyleset(const std::string& target, bool intoDrawing, Tstylesetrec* source) {
    const bool unused = source && includeUnused;
    TStringList keys;
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& gob = *g.getItem(i);
        if (unused && source->IndexOf(gob.obType(), value(gob)) >= 0) continue;
        const std::string key = keyOf(gob);
        if (keys.indexOf(key) < 0) keys.add(key);
    }
    if (!source && keys.empty()) {
        reportError(os->wd("styles", "The drawing holds no objects to make styles for") + ": " + drawing);
        return false;
    }
    // Sorting makes the symbols and ramp colours follow the order of the keys and not that of the
    // objects in the drawing.
    keys.sort();
    int polygonKeys = 0;
    for (int i = 0; i < keys.count(); ++i)
        if (keys[i].rfind("6|", 0) == 0) ++polygonKeys;

    Tstylesetrec set;
    if (unused) set.assign(*source);
    std::map<std::string, std::string> numbers;  // folded key: the style number
    int k = 0, j = 0;
    for (int i = 0; i < keys.count(); ++i) {
        const std::size_t bar = keys[i].find('|');
        const int type = std::stoi(keys[i].substr(0, bar));
        const std::string name = keys[i].substr(bar + 1);
        if (name.empty()) continue;
        Tstylerec* sr = set.add(type);
        // The number is filed under the folded key because keys keeps only the first spelling met;
        // the lookup below folds in the same way.
        numbers[lowerAscii(keys[i])] = sr->uid;
        const int copied = source ? source->IndexOf(type, name) : -1;
        if (copied >= 0) {
            sr->assign(*source->getrec(copied));
            continue;
        }
        sr->a.add("name=" + name);
        // k and j advance for generated styles only, so a style copied from the source uses up no
        // symbol and no ramp step.
        if (type == 1) {
            pointLines(sr->a, k++);
        } else if (type == 6 && polygonKeys >= 2) {
            // Three named polygon keys without a source set get 0, 0.5 and 1, thus red, the middle
            // of the ramp and blue. At least two keys are required, or the divisor would be zero.
            sr->a.add("fill.colour=" + colourstr(static_cast<double>(j) / (polygonKeys - 1)) + ":15");
            if (j != 0) sr->a.add("based on=1");
            ++j;
        }
    }

    if (!intoDrawing) {
        TQVini store;
        set.savetofile(store);
        TStringList lines;
        store.saveToList(lines);
        if (!saveFileAtomically(target, lines.text())) {
            reportError(os->wd("general", "writing file failed") + ": " + target);
            return false;
        }
        return true;
    }
    TreadDra layer;
    const bool read = layer.read(layer, target);
    layer.readOnly = true;  // freeing the reader writes nothing back
    // The drawing is about to be replaced by what was read, so an incomplete read or dropped
    // objects would lose data; the operation ends before anything is written.
    if (!read || !layer.complete() || layer.dropped() > 0) {
        reportError(os->wd("general", "writing file failed") + ": " + target);
        return false;
    }
    TQVini& ini = layer.getIni();
    // The old section goes first, so that no earlier style stays among the new ones.
    ini.EraseSection("styles");
    set.savetofile(ini);
    for (int i = 0; i < layer.getcount(); ++i) {
        Tgob& gob = *layer.getItem(i);
        // The key must be taken before styleNumber is changed, since with field -2 the old number
        // is itself the value.
        const std::string key = keyOf(gob);
        auto number = numbers.find(lowerAscii(key));
        if (number != numbers.end()) {
            gob.styleNumber = std::stoi(number->second);
        } else {
            // No key means an empty value or, with unused styles included, one naming a style
            // copied from the source; the latter is looked up in the new set.
            const int kept = unused ? set.IndexOf(gob.obType(), value(gob)) : -1;
            gob.styleNumber = kept >= 0 ? std::stoi(set.list[kept]) : 0;
        }
    }
    return TwriteDra().write(layer, target);
}
