// The layer's columns, with every object's values kept in column order.
#include <algorithm>

#include "vector/i_Dra_layer.h"

// Changes the column list first and then every object's values, so that value i belongs to column
// i. Objects may hold fewer values than there are columns; fitValues evens them to a given count,
// and addColumn and insertColumn call it before placing the new value. Each column change ends by
// marking the layer changed.
void TgobArray::fitValues(int count) {
    for (Tgob* g : a) {
        if (!g) continue;
        TgobValues& values = g->dataList;
        while (values.count() > count) values.remove(values.count() - 1);
        while (values.count() < count) values.add("");
    }
}

void TgobArray::DeleteColumn(int index) {
    getColumns().Delete(index);
    for (Tgob* g : a)
        if (g && index < g->dataList.count()) g->dataList.remove(index);
    setChanged(true);
}

void TgobArray::swapColumns(int indexA, int indexB) {
    getColumns().Swap(indexA, indexB);
    const int larger = std::max(indexA, indexB);
    for (Tgob* g : a) {
        if (!g) continue;
        TgobValues& values = g->dataList;
        while (values.count() <= larger) values.add("");
        // A copy, because the next line overwrites that value.
        const std::string first = values[indexA];
        values.set(indexA, values[indexB]);
        values.set(indexB, first);
    }
    setChanged(true);
}

int TgobArray::addColumn(const std::string& name, const std::string& Default, int ftType) {
    Tcolumns& columns = getColumns();
    Tcolumn& column = *columns.Add(ftType);
    column.name = name;
    if (!Default.empty()) column.Default = Default;
    // Evened to the old column count: with 3 old columns, an object holding 1 value gets 2 empty
    // ones, and the default then lands at position 3.
    fitValues(columns.count() - 1);
    for (Tgob* g : a)
        if (g) g->dataList.add(storedValue(Default));
    setChanged(true);
    return columns.count() - 1;
}

void TgobArray::insertColumn(int index, const std::string& name, const std::string& Default, int ftType) {
    Tcolumns& columns = getColumns();
    Tcolumn& column = *columns.Insert(index, ftType);
    column.name = name;
    column.Default = Default;
    // The position is asked back from the list, so the values go in where the column really
    // stands.
    const int at = columns.indexOf(&column);
    fitValues(columns.count() - 1);
    for (Tgob* g : a)
        if (g) g->dataList.insert(at, storedValue(Default));
    setChanged(true);
}
