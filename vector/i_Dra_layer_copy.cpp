// Copies of layers: a layer made a copy of (part of) another, and objects appended from
// another layer.
#include <vector>

#include "vector/i_Dra_layer.h"

// Fills a layer from another by copying objects or, in take, by moving the pointers. The copy and
// take paths clear this layer, assign the source's columns, bring in the objects and then set box,
// definition, data id counter and version. They return at once when the source is this layer,
// since clearing would destroy what is to be copied. append keeps what is there and arranges the
// new values by this layer's columns.
Tgob* TgobArray::appendCopy(const Tgob& source) {
    Tgob* g = new Tgob;
    g->uid = g->index = static_cast<std::uint32_t>(a.size());
    g->g = this;
    a.push_back(g);
    g->assign(source);
    return g;
}

void TgobArray::takeBox(const TgobArray& source) {
    x1 = source.x1;
    y1 = source.y1;
    x2 = source.x2;
    y2 = source.y2;
}

void TgobArray::copy(const TgobArray& source, bool selectionOnly) {
    if (&source == this) return;
    clear();
    if (source.fcolumns) getColumns().assign(*source.fcolumns);
    for (const Tgob* g : source.a)
        if (g && (!selectionOnly || g->state == 3)) appendCopy(*g);
    // A selection may fill less than the source's box, so its box is computed; a full copy takes
    // the source's as it stands.
    if (selectionOnly)
        updateBounds();
    else
        takeBox(source);
    projectionDef = source.projectionDef;
    highestDataId = source.highestDataId;
    version = source.version;
}

void TgobArray::copy(const TgobArray& source, const TiList& idList) {
    if (&source == this) return;
    clear();
    if (source.fcolumns) getColumns().assign(*source.fcolumns);
    // Flags by position make the result follow source order and take a repeated id once: ids 4, 1,
    // 4 copy objects 1 and 4.
    std::vector<bool> listed(source.a.size());
    for (std::int32_t id : idList)
        if (id >= 0 && id < source.getcount()) listed[static_cast<std::size_t>(id)] = true;
    for (std::size_t i = 0; i < source.a.size(); ++i)
        if (listed[i] && source.a[i]) appendCopy(*source.a[i]);
    updateBounds();
    projectionDef = source.projectionDef;
    highestDataId = source.highestDataId;
    version = source.version;
}

void TgobArray::take(TgobArray& source) {
    if (&source == this) return;
    if (!source.owned) return copy(source);
    clear();
    if (source.fcolumns) getColumns().assign(*source.fcolumns);
    // clear has emptied this array, so the swap leaves the source with no objects and they are not
    // freed twice.
    a.swap(source.a);
    arena = std::move(source.arena);
    for (Tgob* g : a)
        if (g) g->g = this;
    takeBox(source);
    projectionDef = source.projectionDef;
    highestDataId = source.highestDataId;
    version = source.version;
}

void TgobArray::append(const TgobArray& source, bool appendData, bool selectionOnly) {
    const Tcolumns* from = source.fcolumns.get();
    // Missing columns have to be added before the name map below is built, or their values would
    // be dropped.
    if (appendData && from && from != fcolumns.get())
        for (int i = 0; i < from->count(); ++i)
            if (getColumns().indexOf(from->getName(i)) < 0) getColumns().Add()->assign(*from->getitem(i));
    // For each column of this layer, the source's column of the same name (-1 for none).
    std::vector<int> sourceColumn;
    for (int i = 0; fcolumns && i < fcolumns->count(); ++i)
        sourceColumn.push_back(from ? from->indexOf(fcolumns->getName(i)) : -1);
    const int n = source.getcount();  // the source may be this layer
    for (int i = 0; i < n; ++i) {
        const Tgob* s = source.getItem(i);
        if (!s || (selectionOnly && s->state != 3)) continue;
        Tgob* g = appendCopy(*s);
        g->dataid = ++highestDataId;
        TgobValues& values = g->dataList;
        // The assigned values stand in source column order, so they are rebuilt: with sourceColumn
        // 2, -1, 0 the copy gets source value 2, an empty one, then source value 0.
        values.clear();
        values.reserve(static_cast<int>(sourceColumn.size()));
        for (int column : sourceColumn)
            values.add(column >= 0 && column < s->dataList.count() ? s->dataList.view(column) : std::string_view());
    }
    updateBounds();
    setChanged(true);
}
