#pragma once
// The attribute filter of a vector layer (TgobFilter): conditions (TfilterItem) on columns
// or pseudo-columns, and their result as a selection: selG, a layer that views the passing
// objects, with their positions in the layer in selected.
//
// - selG never owns, takes over or renumbers the objects it shows: their g, index and uid
//   stay those of their layer. While the filter has a layer, selG uses the layer's column
//   list, which it never frees.
// - selected holds one layer position per object of selG, in selG's order; a delete through
//   the filter keeps the positions current, other changes to the layer do not.
// - Comparison types are field-type codes: text (1), integer (3), Boolean (5), number (6);
//   a column's type is its field type, text for any type but those.
// - Stored values of number and integer columns are read with the point; the values of
//   conditions and of the lists given to selectRows, which users type, in the user's form.
// - A condition on a name that is neither a pseudo-column nor a column (noColumn) passes
//   no object; the sorts, lists and lookups find no value on it.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "vector/i_Dra_layer.h"

// The pseudo-columns: values every object has, named by negative codes.
namespace pseudoColumn {
constexpr int caption = -1;      // "caption", text
constexpr int styleNumber = -2;  // "style number", integer
constexpr int objectType = -3;   // "object type", integer
constexpr int id = -4;           // "qv_id", text
constexpr int area = -5;         // number
constexpr int length = -6;       // number
constexpr int z = -7;            // "z", number
constexpr int noColumn = -99;    // any other name that is no column
}  // namespace pseudoColumn

namespace compareType {
constexpr int text = 1;
constexpr int integer = 3;
constexpr int boolean = 5;
constexpr int number = 6;
}  // namespace compareType

class TfilterItem : public TqvObject {
public:
    // The comparison type of colIndex in layer g (which may be none); operator "=".
    TfilterItem(const TgobArray* g, int colIndex);

    int type() const { return ftType; }
    int column() const { return colIndex; }
    // Reads the comparison value into the field of the item's type.
    void setValue(const std::string& value);
    // The object's value compared with the item's by op; an operator the type does not
    // know passes every object.
    bool passes(Tgob& g) const;

    std::string strValue;
    double dValue = 0;
    bool bValue = false;
    int iValue = 0;
    int op;  // a criterionOp code

private:
    int ftType;
    int colIndex;
};

class TgobFilter : public TqvObject {
public:
    // A filter of layer g (none: a filter for Sort by values and getUniqueValues only); the
    // selection holds all of g's objects.
    explicit TgobFilter(TgobArray* g = nullptr);
    TgobFilter(const TgobFilter&) = delete;
    TgobFilter& operator=(const TgobFilter&) = delete;

    TgobArray* g() const { return fg; }
    // The layer's column names in order, refilled on each call.
    const TStringList& fields();
    // Frees the conditions; with a layer, the selection holds all its objects again.
    void clear();
    TfilterItem& add(int colIndex);
    // A pseudo-column code for its name (exact), else the position of the column of that
    // name (ignoring case), else noColumn.
    int colIndex(const std::string& name) const;
    // Replaces the conditions by one a line: name, "=", an operator word ("<>", ">", ">=",
    // "<", "<=", "LIKE"; any other word is "="), a blank and the value; a text value in
    // single quotes loses them.
    void setFilter(const TStringList& lines);
    // The objects that pass every condition (only those in state 3 with selectionOnly);
    // true when there are any.
    bool search();
    // Deletes the object of selection row from the layer.
    void Delete(int row);
    // Sets a value of every selected object (z, id, style number, caption or a column's
    // value, which an empty value leaves) and marks their layer changed.
    void setAll(int colIndex, const std::string& value);
    // target becomes a copy of the selected objects.
    void saveSelection(TgobArray& target) const;
    // The selected objects get state 3, all others state 0.
    void SelectSelection();
    // Reorders g by a column: numbers (integer and number types) by value, other types by
    // their text, ignoring case; equal values keep their order (reversed when descending).
    void Sort(TgobArray& g, int colIndex, bool Ascending);
    // The selection becomes g's objects whose value text is one of Values (ignoring case),
    // grouped from the last value to the first, each group in g's order.
    void Sort(TgobArray& g, int colIndex, const TStringList& Values);
    // The smallest and largest value over the selection of an integer or number column;
    // both 0 for other types or no selection.
    void getMinMax(int colIndex, double& min, double& max);
    // The distinct value texts of g (ignoring case): numbers in ascending order when all
    // read as numbers (0 decimals, or 3 when any has a fraction), else the texts sorted.
    void getUniqueValues(TgobArray& g, int colIndex, TStringList& values);
    // Frees the conditions; selects the objects whose value is one of values; true when
    // there are any.
    bool selectRows(int colindex, const TStringList& values);

    std::vector<std::unique_ptr<TfilterItem>> a;  // the conditions
    TiList selected;
    TgobArray selG;
    bool selectionOnly = false;

private:
    void emptySelection();
    void select(Tgob* g, int position);
    void selectAll();  // of fg, which is there

    TgobArray* fg;
    TStringList ffields;
};
