/*
 * Holds the choices behind the criterion editor without touching a control, and words a finished
 * criterion for a list. A chosen field gives a category and a column type, these give the
 * operations on offer, and the first operation and a starting value follow from them. Edits, style
 * ticks and object types then replace the value, and writeInto copies the result into a criterion.
 * When an existing criterion is edited, fill first runs the same field choice and then puts the
 * stored value, name and operation back over its defaults.
 */
#include "data_ui/p_criterionState.h"

#include "foundation/i_base_os.h"
#include "project/p_criteria.h"
#include "style/i_style_keywords.h"

namespace {

struct TfixedField {
    const char* term;
    int id;
};
constexpr TfixedField fixedFields[] = {
    {"Object type", 80001}, {"Coordinates", 20067}, {"Area", 30006},        {"Length", 40006},
    {"Seed", 90061},        {"Style number", 60003}, {"Style name", 180001}, {"Default caption", 70001}};

// The order of rows in the tables below matters: a newly chosen field starts with the first one,
// and an operation index counts in this order.
struct Top {
    const char* term;
    int code;
};
constexpr Top styleNameOps[] = {{"equals", 4}, {"not equal to", 5}};
constexpr Top textOps[] = {
    {"equals", 4}, {"not equal to", 5}, {"is empty", 0}, {"is not empty", 15}, {"contains", 1}};
constexpr Top booleanOps[] = {{"is true", 4}, {"is false", 5}};
constexpr Top coordinateOps[] = {{"inside", 20},
                                 {"entirely inside", 21},
                                 {"distance less than", 22},
                                 {"distance not less than", 23},
                                 {"intersects", 24}};
constexpr Top seedOps[] = {{"inside", 20}, {"distance less than", 22}, {"distance not less than", 23}};
constexpr Top numberOps[] = {{"equals", 10},      {"not equal to", 5},          {"greater than", 11},
                             {"greater than or equal to", 12}, {"less than", 13}, {"less than or equal to", 14}};

template <std::size_t N>
std::vector<TcriterionItem> opItems(const Top (&table)[N]) {
    std::vector<TcriterionItem> out;
    for (const Top& t : table) out.push_back({os->wd("data", t.term), t.code});
    return out;
}

constexpr int objectTypeIds[] = {1, 2, 6, 20};

// A value edit starts at "0" for integers, decimals and geometry.
bool startsAtZero(int columnType) {
    return columnType == 3 || columnType == 6 || columnType == 61 || columnType == 67;
}

// Gives at least one part: "a|b" yields "a" and "b", and an empty text yields one empty part.
std::vector<std::string> splitAtBars(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        parts.push_back(text.substr(start, bar - start));
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

std::vector<TcriterionItem> criterionFieldItems(const TcriterionSource& source) {
    std::vector<TcriterionItem> items;
    if (!source.present) return items;
    for (const TfixedField& f : fixedFields) items.push_back({os->wd("general", f.term), f.id});
    // The category is packed above the source's own id, so that id must stay below 10000 or it
    // would run into the category.
    for (const TcriterionItem& c : source.columns) items.push_back({c.text, catInternal * 10000 + c.id});
    for (const TcriterionItem& e : source.external) items.push_back({e.text, catExternal * 10000 + e.id});
    return items;
}

// The column type picks the table; the category only separates style names from other text, and
// coordinates from other geometry. Types not named here get the number comparisons.
std::vector<TcriterionItem> criterionOperations(int category, int columnType) {
    switch (columnType) {
        case 1: return category == catStyleName ? opItems(styleNameOps) : opItems(textOps);
        case 5: return opItems(booleanOps);
        case 61:
        case 67: return category == catCoordinates ? opItems(coordinateOps) : opItems(seedOps);
        default: return opItems(numberOps);
    }
}

std::vector<TcriterionItem> criterionObjectTypes() {
    std::vector<TcriterionItem> out;
    for (int id : objectTypeIds) out.push_back({os->wd("general", styleKeywords::ObjectName(id)), id});
    return out;
}

void TcriterionState::fill(const TcriterionSource& source, const Tcriterion* editing) {
    obTypes = criterionObjectTypes();
    obTypeSel = 0;
    fields = criterionFieldItems(source);
    styleItems = source.styles;
    ticks.assign(styleItems.size(), false);
    if (!fields.empty()) chooseField(0);
    if (!editing) return;
    // Both are set before fieldClicked: the loop below matches on the category, and fieldClicked
    // saves the operation it finds in opCode.
    category = editing->dataType;
    opCode = editing->opcode;
    int last = -1;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fieldCategory(fields[i].id) == category) last = static_cast<int>(i);
    fieldClicked(last, true);
    // Restored only now, since fieldClicked has just replaced the value, name and perhaps the
    // operation with the field's defaults.
    valueStr = editing->value;
    fieldname = editing->field;
    queryFile = editing->queryFile();
    opCode = editing->opcode;
    selectOperation(opCode);
    if (category == catStyleName) {
        for (const std::string& part : splitAtBars(valueStr))
            for (std::size_t i = 0; i < styleItems.size(); ++i)
                if (styleItems[i].text == part) ticks[i] = true;
        return;
    }
    editText = valueStr;
    // The value holds the untranslated object name, as chooseObjectType stores it, so the
    // comparison avoids the translated text shown in the box.
    for (std::size_t i = 0; i < obTypes.size(); ++i)
        if (styleKeywords::ObjectName(obTypes[i].id) == valueStr) obTypeSel = static_cast<int>(i);
}

// The old operation is saved before chooseOperation(0) overwrites it. With keepOperation and a
// saved code of 12 on a number field, opCode first becomes 10, then selectOperation finds 12 at
// index 3 and restores it. A saved 20 is not among the number operations, so 10 stays. An index
// out of range leaves no field and no operations.
void TcriterionState::fieldClicked(int index, bool keepOperation) {
    fieldSel = index;
    if (index >= 0 && index < static_cast<int>(fields.size())) {
        fieldname = fields[static_cast<std::size_t>(index)].text;
        const int id = fields[static_cast<std::size_t>(index)].id;
        category = fieldCategory(id);
        dataType = fieldColumnType(id);
        ops = criterionOperations(category, dataType);
    } else {
        fieldSel = -1;
        ops.clear();
    }
    editText = startsAtZero(dataType) ? "0" : "";
    const int kept = opCode;
    chooseOperation(ops.empty() ? -1 : 0);
    valueStr = editText;
    // An object-type field starts with the box's chosen type as its value.
    if (category == catObjectType && obTypeSel >= 0) chooseObjectType(obTypeSel);
    if (keepOperation) selectOperation(kept);
}

// Looks an operation up by code, where chooseOperation goes by index. If the code is not on offer,
// nothing is selected and opCode keeps its previous value.
void TcriterionState::selectOperation(int code) {
    opSel = -1;
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (ops[i].id == code) opSel = static_cast<int>(i);
    if (opSel >= 0) opCode = code;
}

void TcriterionState::chooseOperation(int index) {
    opSel = index >= 0 && index < static_cast<int>(ops.size()) ? index : -1;
    if (opSel >= 0) opCode = ops[static_cast<std::size_t>(opSel)].id;
}

// editText is the text of the edit and valueStr is what writeInto stores. Typing sets both, while
// style ticks and object types change valueStr alone.
void TcriterionState::setValueText(const std::string& text) {
    editText = text;
    valueStr = text;
}

// The value is rebuilt from all ticks in list order, whatever the order of clicking: with styles
// A, B and C, ticking C and then A gives "A|C".
void TcriterionState::setStyleTicked(int index, bool ticked) {
    if (index < 0 || index >= static_cast<int>(styleItems.size())) return;
    ticks[static_cast<std::size_t>(index)] = ticked;
    valueStr.clear();
    for (std::size_t i = 0; i < styleItems.size(); ++i) {
        if (!ticks[i]) continue;
        if (!valueStr.empty()) valueStr += '|';
        valueStr += styleItems[i].text;
    }
}

void TcriterionState::chooseObjectType(int index) {
    if (index < 0 || index >= static_cast<int>(obTypes.size())) return;
    obTypeSel = index;
    valueStr = styleKeywords::ObjectName(obTypes[static_cast<std::size_t>(index)].id);
}

void TcriterionState::setQueryFile(const std::string& name) { queryFile = name; }

bool TcriterionState::valueVisible() const {
    // These three compare with the query drawing alone; the distance operations 22 and 23 also
    // need a number, so they keep the edit.
    if (opCode == 20 || opCode == 21 || opCode == 24) return false;
    return dataType != 5 && category != catObjectType && category != catStyleName;
}

// The criterion's dataType takes the category, not this state's own dataType, which is the column
// type; fill reads it back the same way. The query file is passed on only for a spatial choice
// with a file name, otherwise the criterion's own is left as it is.
void TcriterionState::writeInto(Tcriterion& c) const {
    c.value = valueStr;
    c.v = os->StrToDouble(valueStr);
    c.field = fieldname;
    c.dataType = category;
    c.opcode = opCode;
    if (spatial() && !queryFile.empty()) c.setQueryFile(queryFile);
}

namespace {

std::string kindWord(int dataType) {
    switch (dataType) {
        case catInternal: return os->wd("data", "Internal data");
        case catExternal: return os->wd("data", "External data");
        case catCoordinates: return os->wd("general", "Coordinates");
        case catArea: return os->wd("general", "Area");
        case catLength: return os->wd("general", "Length");
        case catStyleNumber: return os->wd("general", "Style number");
        case catCaption: return os->wd("general", "Default caption");
        case catObjectType: return os->wd("general", "Object type");
        case catSeed: return os->wd("general", "Seed");
        case catStyleName: return os->wd("general", "Style name");
        case catPlaceholder: return os->wd("general", "No objects selected");
        default: return "";
    }
}

std::string operatorWord(int opcode) {
    switch (opcode) {
        case 0: return os->wd("data", "is empty");
        case 1: return os->wd("data", "contains");
        case 4:
        case 10: return "=";
        case 5: return "<>";
        case 11: return ">";
        case 12: return ">=";
        case 13: return "<";
        case 14: return "<=";
        case 15: return os->wd("data", "is not empty");
        case 20: return os->wd("data", "inside");
        case 21: return os->wd("data", "entirely inside");
        case 22: return os->wd("data", "distance less than");
        case 23: return os->wd("data", "distance not less than");
        case 24: return os->wd("data", "intersects");
        default: return "";
    }
}

}  // namespace

// Only internal and external data name their field, since the other kinds are fully named by their
// category. In English, an internal field width with code 12 and value 5 reads "Internal data:
// width >= 5". Spatial operations put the query file in brackets, after the distance if there is
// one.
std::string criterionListText(const Tcriterion& c) {
    const std::string t = kindWord(c.dataType);
    if (c.dataType == catPlaceholder) return t;
    const std::string o = operatorWord(c.opcode);
    switch (c.opcode) {
        case 20:
        case 21:
        case 24: return t + ": " + o + " (" + c.queryFile() + ")";
        case 22:
        case 23: return t + ": " + o + " " + c.value + " (" + c.queryFile() + ")";
        default: break;
    }
    if (c.opcode == 0 || c.opcode == 15) {
        // An emptiness test has no value to show.
        if (c.dataType == catInternal || c.dataType == catExternal) return t + ": " + c.field + " " + o;
        return t + ": " + o;
    }
    if (c.dataType == catInternal || c.dataType == catExternal) return t + ": " + c.field + " " + o + " " + c.value;
    return t + ": " + o + " " + c.value;
}
