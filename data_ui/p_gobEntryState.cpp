/*
 * Reads and writes the attribute values of drawing objects, by column position in each object's
 * dataList. Both the comparison and the writing first extend short lists with the column defaults,
 * so mixedColumns changes the objects it compares. The caller holds the selection as positions in
 * the layer, which therefore have to be taken again when the layer's objects change.
 */
#include "data_ui/p_gobEntryState.h"

#include <numeric>

#include "vector/i_Data_columns.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

void fillWithDefaults(Tgob& gob, const Tcolumns& columns) {
    // Starting at the present count leaves existing values alone: with 2 values and 5 columns, the
    // defaults of columns 2, 3 and 4 are added.
    for (int i = gob.dataList.count(); i < columns.count(); ++i) gob.dataList.add(storedValue(columns.getitem(i)->Default));
}

std::vector<int> selectedObjects(const TgobArray& layer) {
    std::vector<int> out;
    for (int i = 0; i < layer.getcount(); ++i)
        if (layer.getItem(i)->state == 3) out.push_back(i);
    return out;
}

std::vector<bool> mixedColumns(TgobArray& layer, const std::vector<int>& selection) {
    const Tcolumns* columns = layer.columns();
    if (!columns || selection.empty()) return std::vector<bool>(columns ? static_cast<std::size_t>(columns->count()) : 0);
    // All lists are completed before the loop below takes views into them, since adding a value
    // could invalidate a view.
    for (int i : selection) fillWithDefaults(*layer.getItem(i), *columns);
    std::vector<bool> mixed(static_cast<std::size_t>(columns->count()), false);
    for (int col = 0; col < columns->count(); ++col) {
        const std::string_view first = layer.getItem(selection.front())->dataList.view(col);
        for (int i : selection)
            if (layer.getItem(i)->dataList.view(col) != first) {
                mixed[static_cast<std::size_t>(col)] = true;
                break;
            }
    }
    return mixed;
}

namespace {

void writeOne(Tgob& gob, const Tcolumns* columns, int column, const std::string& stored) {
    // Without columns only the loop below makes room: for column 4, a list of 2 values gets three
    // empty ones.
    if (columns) fillWithDefaults(gob, *columns);
    while (gob.dataList.count() <= column) gob.dataList.add({});
    gob.dataList.set(column, stored);
}

}  // namespace

void writeAttribute(Tgob& shown, TgobArray* layer, const std::vector<int>& selection, int column,
                    const std::string& value) {
    if (column < 0) return;
    // Converted once, so that every selected object receives the same stored text.
    const std::string stored = storedValue(value);
    const Tcolumns* columns = layer ? layer->columns() : shown.g ? shown.g->columns() : nullptr;
    if (!layer || selection.empty()) {
        writeOne(shown, columns, column, stored);
    } else {
        for (int i : selection) writeOne(*layer->getItem(i), columns, column, stored);
    }
    if (TgobArray* owner = layer ? layer : shown.g) owner->setChanged(true);
}

int gobEntryNaturalHeight(int systemEdge, const std::vector<int>& fieldHeights) {
    if (fieldHeights.empty()) return 0;
    return 2 * systemEdge + std::accumulate(fieldHeights.begin(), fieldHeights.end(), 0);
}
