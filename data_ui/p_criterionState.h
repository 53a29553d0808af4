#pragma once
// The criterion page's state without its controls: the field items (id = category x 10000 +
// column type), the operations a field offers, the object types and ticked styles, which
// controls show, whether OK is enabled, and the criterion written on OK. The form
// (p_criterionPage in the drawing tier) shows this state and hands it the user's clicks.
//
// Also the text a criteria list shows for a criterion (criterionListText). Design pixels:
// the page is 310 high, 410 with the style list of a "Style name" field.
#include <string>
#include <vector>

class Tcriterion;
class Tcriteria;

struct TcriterionItem {
    std::string text;
    int id = 0;
    bool operator==(const TcriterionItem&) const = default;
};

// Criterion kinds the page sets (the criterion's dataType).
enum TcriterionCategory : int {
    catInternal = 0,
    catExternal = 1,
    catCoordinates = 2,
    catArea = 3,
    catLength = 4,
    catStyleNumber = 6,
    catCaption = 7,
    catObjectType = 8,
    catSeed = 9,
    catStyleName = 18,
    catPlaceholder = 99
};

constexpr int fieldCategory(int id) { return id / 10000; }
constexpr int fieldColumnType(int id) { return id % 10000; }

// What the page offers fields of: nothing without a live layer or layer.
struct TcriterionSource {
    bool present = false;
    std::vector<TcriterionItem> columns;   // the layer's attribute columns: name, column type
    std::vector<TcriterionItem> external;  // the linked table's fields: name, field type
    std::vector<TcriterionItem> styles;    // the live layer's styles: name, style number
};

// The eight fixed items (with a source), then the columns, then the external fields.
std::vector<TcriterionItem> criterionFieldItems(const TcriterionSource& source);
// The operations of a field: text (group "data") and operator code.
std::vector<TcriterionItem> criterionOperations(int category, int columnType);
// The object-type box: "point" 1, "line" 2, "polygon" 6, "text" 20.
std::vector<TcriterionItem> criterionObjectTypes();

class TcriterionState {
public:
    // Fills the lists; with a criterion to edit, takes its field, operator and value.
    void fill(const TcriterionSource& source, const Tcriterion* editing = nullptr);
    // A click on the field list (-1: none chosen).
    void chooseField(int index) { fieldClicked(index, false); }
    void chooseOperation(int index);
    void setValueText(const std::string& text);
    void setStyleTicked(int index, bool ticked);
    void chooseObjectType(int index);
    void setQueryFile(const std::string& name);

    // Writes the page's values into a criterion (on OK).
    void writeInto(Tcriterion& c) const;

    bool valueVisible() const;
    bool objectTypeVisible() const { return category == catObjectType; }
    bool styleListVisible() const { return category == catStyleName; }
    bool queryButtonVisible() const { return spatial(); }
    bool okEnabled() const { return !spatial() || !queryFile.empty(); }
    int pageHeight() const { return styleListVisible() ? 410 : 310; }

    const std::vector<TcriterionItem>& fieldItems() const { return fields; }
    const std::vector<TcriterionItem>& operations() const { return ops; }
    const std::vector<TcriterionItem>& objectTypes() const { return obTypes; }
    const std::vector<TcriterionItem>& styles() const { return styleItems; }
    bool styleTicked(int index) const { return ticks[static_cast<std::size_t>(index)]; }
    int fieldIndex() const { return fieldSel; }
    int operationIndex() const { return opSel; }
    int objectTypeIndex() const { return obTypeSel; }
    const std::string& valueText() const { return editText; }

    int dataType = 0;  // the column type of the chosen item
    std::string fieldname;
    int opCode = -1;
    int category = 0;
    std::string valueStr;
    std::string queryFile;

private:
    bool spatial() const { return category == catCoordinates || category == catSeed; }
    void fieldClicked(int index, bool keepOperation);
    void selectOperation(int code);

    std::vector<TcriterionItem> fields, ops, obTypes, styleItems;
    std::vector<bool> ticks;
    int fieldSel = -1, opSel = -1, obTypeSel = -1;
    std::string editText;
};

// The criteria list's text of a criterion: its kind's word, then operator, field, value or
// query file as the kind asks.
std::string criterionListText(const Tcriterion& c);
