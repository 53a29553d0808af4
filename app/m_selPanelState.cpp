/*
 * Works out what a selection panel shows for a list of objects and writes its edits back to them,
 * without touching a widget. The values shown come from the first object, the others being
 * compared with it only to find where they differ. Filling also clears the touched flags, so it
 * has to come before the user's changes, and applying the pending edits reads those flags to
 * decide what to write. The layout depends on the filled type and memo choice as well.
 */
#include "app/m_selPanelState.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

bool isText(const Tgob& g) { return g.obType() == 20; }

// The first object is the yardstick: values 5, 5, 7 differ, while one object or none never does.
// Callers name Value explicitly, because it cannot be deduced from a lambda passed for a function
// pointer.
template <class Value>
bool differ(const std::vector<Tgob*>& selection, Value (*of)(const Tgob&)) {
    return std::any_of(selection.begin(), selection.end(), [&](const Tgob* g) { return of(*g) != of(*selection[0]); });
}

// The search resumes behind the inserted text, so a replacement containing the searched text is
// not replaced again. An empty search text would match without end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

const std::vector<TjustifyItem>& justifyItems() {
    static const std::vector<TjustifyItem> items{{"left justified", 1, false},
                                                 {"centre justified", 0, false},
                                                 {"right justified", 2, false},
                                                 {"stretched between two points", 1000, true},
                                                 {"as defined by style", 9999, false}};
    return items;
}

// Rows count only the items offered, so 9999 is row 4 for a text but row 3 for other objects,
// where the stretched item is skipped. Id 1000 on a non-text matches nothing and also gives row 3.
int justifyRow(int id, bool forText) {
    int row = 0, last = 0;
    for (const TjustifyItem& item : justifyItems()) {
        if (item.textOnly && !forText) continue;
        if (item.id == id) return row;
        last = row++;
    }
    return last;
}

// Assigning a fresh state first drops the touched flags and values of the previous selection; an
// empty selection ends there with count 0.
void TselState::fill(const std::vector<Tgob*>& selection, bool multiLine) {
    *this = TselState{};
    count = static_cast<int>(selection.size());
    if (selection.empty()) return;
    const Tgob& first = *selection[0];
    obType = first.obType();
    useMemo = multiLine && !isText(first);
    captionText = first.caption();
    captionVarious = differ<std::string>(selection, [](const Tgob& g) { return g.caption(); });
    justifyId = first.labelJustify();
    styleNumber = first.styleNumber;
    styleVarious = differ<int>(selection, [](const Tgob& g) { return static_cast<int>(g.styleNumber); });
    zText = decimals(first.z(), 2);
    zVarious = differ<double>(selection, [](const Tgob& g) { return g.z(); });
    idText = first.id();
    idVarious = differ<std::string>(selection, [](const Tgob& g) { return g.id(); });
    rotation = decimals(first.textrotation(), 1);
}

// y runs down the panel, and a row left out keeps its -1. For a point with a one-line caption and
// z shown: caption 26, style 50 to 90, buttons 98, rotation and delete 112, z 136, dataY 160.
TselLayout TselState::layout(bool showZ, bool showId, int textPageHeight, int attributeHeight) const {
    TselLayout l;
    int y = titleHeight + 4;
    l.captionTop = y;
    l.captionHeight = useMemo ? 60 : 20;
    y += useMemo ? 64 : 24;
    if (useMemo) {
        l.justifyTop = y;
        y += 24;
    }
    l.styleTop = y;
    l.styleBottom = y + 40;
    y += 48;
    if (obType == 20 && textPageHeight > 0) {
        l.textPageTop = y;
        y += textPageHeight + 4;
    }
    l.buttonsTop = l.deleteTop = y;
    if (obType == 1) {
        l.rotationTop = l.deleteTop = y + 14;
        y += 14;
    }
    y += 24;
    if (showZ) {
        l.zTop = y;
        y += 24;
    }
    if (showId) {
        l.idTop = y;
        y += 24;
    }
    l.dataY = y;
    // One pixel is added before the cap: an attribute height of 120 adds 121, 299 or more adds
    // 300, and 0 adds nothing.
    l.fullHeight = y + (attributeHeight > 0 ? std::min(attributeHeight + 1, maxAttributeHeight) : 0);
    return l;
}

std::string TselState::caption(int count, int obType) {
    const std::string word = typeWord(obType);
    return count > 1 ? std::to_string(count) + " " + word + "s" : word;
}

std::string TselState::deleteCaption(int count, int obType) {
    return "Delete " + typeWord(obType) + (count > 1 ? "s" : "");
}

// The pair "\r\n" must go first: replaced singly, its two characters would give "||" for one line
// break.
std::string TselState::storedCaption(const std::string& memoText) {
    return replaced(replaced(replaced(memoText, "\r\n", "|"), "\n", "|"), "\r", "|");
}

std::string TselState::shownCaption(const std::string& stored) { return replaced(stored, "|", "\n"); }

// Works without os too, falling back on the static UK reading; infinity and NaN count as
// unreadable.
double TselState::number(const std::string& text) {
    double value = 0;
    const bool read = os ? os->StrToDouble(text, value) : Tos::StrToDoubleUK(text, value);
    return read && std::isfinite(value) ? value : 0;
}

std::string TselState::decimals(double value, int places) {
    if (!std::isfinite(value)) return "0";
    const double scale = std::pow(10.0, places);
    std::string text = Tos::DoubleToStrUK(std::round(value * scale) / scale, places);
    // Zeros are stripped only behind a decimal point, so "100" keeps its own.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

std::string TselState::rotationText(double radians, double pointRotation) {
    return decimals(radians * kDegreesPerRadian + pointRotation, 1);
}

// Each object is tested by its own type, so in a mixed selection rotation reaches only the points
// and justification skips the texts.
void TselState::applyPending(const std::vector<Tgob*>& selection, const std::string& editText,
                             const std::string& memoText, int justify, const std::string& rotationField) const {
    const double turned = number(rotationField);
    for (Tgob* g : selection) {
        if (rotationTouched && g->obType() == 1) g->setTextrotation(turned);
        if (captionTouched) g->setCaption(useMemo && !isText(*g) ? storedCaption(memoText) : editText);
        if (justifyTouched && !isText(*g)) g->setLabelJustify(justify);
    }
}

// The objects get the number before any test, so false means only that no default changed, not
// that nothing was applied.
bool TselState::applyStyle(const std::vector<Tgob*>& selection, int number, bool isNew, Tstylesetrec* set) {
    for (Tgob* g : selection) g->styleNumber = number;
    if (!isNew || !set || selection.empty()) return false;
    std::string* key = nullptr;
    switch (selection[0]->obType()) {
        case 1: key = &set->pointstyleID; break;
        case 2: key = &set->linestyleID; break;
        case 6: key = &set->polystyleID; break;
        case 20: key = &set->textstyleID; break;
        default: return false;
    }
    *key = std::to_string(number);
    return true;
}

void TselState::applyZ(const std::vector<Tgob*>& selection, const std::string& text) {
    const double z = number(text);
    for (Tgob* g : selection) g->setZ(z);
}

void TselState::applyId(const std::vector<Tgob*>& selection, const std::string& text) {
    for (Tgob* g : selection) g->setId(text);
}
