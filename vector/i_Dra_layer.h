#pragma once
// One vector layer in memory (TgobArray): an ordered array of objects with the layer's
// attribute columns, settings store, metadata, embedded files, coordinate-system
// definition, box, hit list and change events. Position 0 is drawn first (bottom).
//
// Invariants the operations keep:
// - every object's g is this layer, and its index its position, except after Exchange
//   (which swaps two objects and leaves their index) and after updateBounds removed empty
//   slots; a layer that views another's objects (place) leaves them to that layer;
// - an object's uid is the position it had when the layer made or took it, or for a copy
//   made by copy or append the uid of the object it copies;
// - a slot is empty only between setlengthOfArray and the filling of that slot;
// - the layer frees its objects while owned, which add(g) and place turn off for good;
// - after reserveObjects the objects it makes come from its arena while it has room (the
//   arena goes with clearObjects and the layer, or later with the last of its objects);
// - layers that share a column list (shareColumns) free it with the last of them.
//
// Lazy loading: while ReadAtOnce is false a drawing-file reader may hold objects with a
// file record and without parts, values or attachments; users call onGet with such an
// object before they read it, and onGet without object ends lazy use. The layer only
// keeps the hook.
//
// The folder, unit by unit:
// - The layer: this unit with i_Dra_layer_columns, i_Dra_layer_copy, i_Dra_layer_files (embedded and
//   attached files), i_Dra_layer_csv (attribute export) and i_Dra_layer_hits (hit tests); its objects in
//   i_Dra_gob (Tgob) with i_Dra_gobarena (TgobArena: objects made in bulk) and i_Dra_values
//   (TgobValues: an object's values in one block), its columns in
//   i_Data_columns (Tcolumn, Tcolumns), CSV writing in i_Data_csv.
// - Around it: i_Data_filter (TgobFilter: conditions on columns and pseudo-columns, the selection, sorts,
//   distinct values, row lookups), i_Dra_layers (TgobArrays, lists of layers and their hit tests),
//   i_Dra_predicates (TgobHit: spatial predicates, selection by gesture), i_Dra_extract (TgobExtract),
//   i_criteria_codes.
// - Drawing files: i_Dra_format, i_Dra_read with i_Dra_read_records (TreadDra, whole or lazily) and
//   i_Dra_records (TdraRecords, the records one by one from memory or a file's windows),
//   i_Dra_write (TwriteDra), i_Dra_index (the .drx index TdraIndex), i_Dra_real48, i_Dra_styleband (the
//   band of style numbers of each object type).
// - dBase tables: i_dbase (TdbfMake, Tdbf) with i_dbase_make, i_dbase_columns (restructuring),
//   i_dbase_extracts (extracts, CSV export), i_dbase_cells and i_dbase_codepage.
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_hitlist.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_gob.h"

class TgobArena;
class TlineMan;

// A set of object type codes 0 to 255.
using TobTypes = std::bitset<256>;
TobTypes obTypeSet(std::initializer_list<int> types);

class TgobArray : public TqvObject {
public:
    TgobArray() = default;
    ~TgobArray() override;
    TgobArray(const TgobArray&) = delete;
    TgobArray& operator=(const TgobArray&) = delete;

    // --- construction and clearing ---
    // No objects, box 0, no definition, version 3.0, no hits, embedded files, settings or
    // columns; metadata, highestDataId, owned, ReadAtOnce and isQV3 stay.
    void clear();
    // Frees the objects when owned, empties the array and marks the layer changed.
    void clearObjects();
    // New slots are empty until add(index, ...) fills them or updateBounds drops them.
    void setlengthOfArray(int value);
    bool changed() const { return fchanged; }
    // Stores the flag; true fires onChanged.
    void setChanged(bool value);
    int getcount() const { return static_cast<int>(a.size()); }
    // No range check.
    Tgob* getItem(int index) const { return a[static_cast<std::size_t>(index)]; }
    // The columns, made empty on first use; columns() is none until then.
    Tcolumns& getColumns();
    const Tcolumns* columns() const { return fcolumns.get(); }
    // The settings store, made on a new temporary file on first use.
    TQVini& getIni();
    // The settings store; none until getIni or setIni.
    TQVini* ini() const { return fini.get(); }
    void setIni(std::unique_ptr<TQVini> value) { fini = std::move(value); }
    ThitList& hits() { return fhits; }

    // --- adding: each gives the new object's position (-1 for an occupied slot). An object
    //     the layer makes gets its position as uid and index and the columns' defaults as
    //     values; onAdd fires once its type, parts and box are set ---
    int add();
    // Into slot index: past the end the array grows to it; below 0 at the end.
    int add(int index);
    int add(int obType, const Txyvalues& xy);
    int add(int obType, TpolyXyView xy) { return add(-1, obType, xy); }
    int add(int index, int obType, TpolyXyView xy);
    int add(int index, int obType, TpolyXyValues&& xy);
    int addPoint(double x, double y);
    // Takes the caller's object itself at the end; the layer stops owning its objects.
    int add(Tgob* g);
    // Room for count more objects in the layer's arena, which the adds after it use until
    // the room is taken (for readers that make many objects).
    void reserveObjects(std::size_t count);
    // The objects a reader that does not know their number makes room for at a time.
    static constexpr int kObjectBlock = 4096;
    // Appends another layer's object without taking it (its g, index and uid stay), for a
    // layer that views objects of another; the layer stops owning its objects.
    void place(Tgob* g);
    // Uses source's column list (made when missing) as its own, until clear; the list lives
    // while a layer uses it.
    void shareColumns(TgobArray& source);

    // --- deleting and ordering ---
    // Nothing out of range; fires onDelete, frees the object when owned, renumbers.
    void Delete(int index);
    int IndexOf(const Tgob* g) const;
    // Puts the objects in the order given, order[i] being the position of the object that
    // goes to position i, and renumbers them; nothing unless order names every position once.
    void reorder(const TiList& order);
    // Swaps two slots and leaves their index fields.
    void Exchange(int index1, int index2);
    // Nothing for equal or out-of-range positions.
    void MoveItem(int fromIndex, int toIndex);
    int Bringtotop(int index);
    int SendToBack(int index);
    // index + 1 and index - 1, also when the move is refused.
    int UpOne(int index);
    int BackOne(int index);
    // Empties the object's cached area and fires onChangeArea.
    void ChangeArea(int index);

    // --- columns, with the objects' values kept in step ---
    void DeleteColumn(int index);
    void swapColumns(int indexA, int indexB);
    // Appends a column of the type; a default that is not empty replaces the type's. Every
    // object gets exactly one more value, the default given. The result is its position.
    int addColumn(const std::string& name, const std::string& Default, int ftType);
    // Inserts a column whose default is the one given (even when empty), and that value at
    // index in every object.
    void insertColumn(int index, const std::string& name, const std::string& Default, int ftType);

    // --- lookups, bounds and seeds ---
    // The first object whose id (col -3), caption (-2) or stored value in column col equals
    // value exactly; -1 when none.
    int FindFromDataValue(int col, const std::string& value) const;
    // By key "caption", "qv_id" or a column name (ignoring case); -1 when none.
    int FindFromDataValue(const std::string& key, const std::string& value) const;
    void updateBounds() { updateBounds(false); }
    // The box of the objects (0 when empty), each object's box made when missing; drops
    // empty slots. Objects left out: below 0 in x or y with excludeNegative, and objects
    // without parts while ReadAtOnce.
    void updateBounds(bool excludeNegative);
    // Every object's box made again, then the layer's.
    void repairBounds();
    // Computes the object's label seed when it is not computed and it has parts.
    void getseed(Tgob& g);

    // --- embedded and attached files (index < 0: the layer's, else object index's) ---
    // The position of the entry whose original is filename; -1 when none.
    int FindFile(int index, const std::string& filename) const;
    // The path of the private copy of filename, made when there is none; with
    // updateIfExists an existing copy is refreshed. Empty when the file cannot be copied.
    std::string FindOrAddFile(int index, const std::string& filename, bool updateIfExists);

    // --- copies ---
    // This layer becomes a copy of source's objects (the selected ones only), columns, box,
    // definition, highestDataId and version; metadata, files, settings and attachments
    // are not copied.
    void copy(const TgobArray& source) { copy(source, false); }
    void copy(const TgobArray& source, bool selectionOnly);
    // The same for the objects at the positions listed, in source order.
    void copy(const TgobArray& source, const TiList& idList);
    // This layer takes source's objects themselves (states and attachments as they are), a
    // copy of its columns, its box, definition, highestDataId and version; source keeps no
    // objects. A source that does not own its objects is copied instead.
    void take(TgobArray& source);
    // Adds copies of source's objects (the selected ones only), each with a new data id and
    // its values moved to this layer's columns of the same names; with appendData the
    // columns this layer lacks are added first.
    void append(const TgobArray& source, bool appendData, bool selectionOnly);

    // --- hit tests (i_Dra_layer_hits.cpp). The point tests clear their hit list, skip
    //     objects in state -1, and are true when the list is not empty; hit types add 1
    //     inside, 2 on a segment, 4 at a vertex, 8 first vertex, 16 last vertex, 32 a point
    //     object, 64 a text object ---
    bool hit(double x, double y, double snap);
    // The position of the object of the first hit, or -1.
    int hitOne(double x, double y, double snap);
    int hitPoly(double x, double y);
    bool hitEdge(double x, double y, double snap);
    bool hitEdge(double x, double y, double snap, bool justOne);
    bool hitEdge(ThitList& hits, double x, double y, double snap);
    bool hitEdge(ThitList& hits, double x, double y, double snap, const TobTypes& obTypes);
    // Only vertex hits (and point objects) are recorded.
    bool hitVertex(double x, double y, double snap, bool justOne);
    // The common routine: objects of the types whose box meets the square of half side snap.
    bool doHit(ThitList& fhits, double x, double y, double snap, bool withInside, bool justOne,
               const TobTypes& obTypes);
    // The same over the objects at the positions of among only (ascending), the others taken
    // as missing the square: the candidates of an index of the objects' boxes.
    bool doHit(ThitList& fhits, const TiList& among, double x, double y, double snap, bool withInside,
               bool justOne, const TobTypes& obTypes);
    // The first object of any type and state whose box and first part hold the point; -1
    // when none. The hit list is not touched.
    int hitPolyOuterLoop(double x, double y);
    // Gesture hits: every object (all types and states) that meets the box, circle, line or
    // polygon goes into the layer's own hit list with its index and type.
    bool BoxHit(double x1, double y1, double x2, double y2);
    bool CircleHit(double x, double y, double radius);
    bool LineHit(const Txyvalues& linexy, double snap);
    bool PolyHit(TpolyXyView poly);

    // The attribute table as CSV (UTF-8, CR LF, through a temporary file beside it); with
    // includeIntrinsicAttributes the type, caption, area, length and style number first.
    // False when there is nothing to write or the file could not be written.
    bool SaveAttributes(const std::string& csvFile, bool includeIntrinsicAttributes, bool onlyselected);

    bool owned = true;
    bool ReadAtOnce = true;
    bool isQV3 = false;  // read from a drawing file of the older release
    double version = 3.0;
    std::uint32_t highestDataId = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int32_t hittest = 0;  // hit types of the last point hit test
    std::int32_t polyIn = -1;  // the last polygon that held the point of that test
    TNotifyEvent onChanged;     // sender: the layer
    TNotifyEvent onDelete;      // sender: the object about to go
    TNotifyEvent onAdd;         // sender: the new object
    TNotifyEvent onChangeArea;  // sender: the object
    TNotifyEvent onGet;         // the lazy-load hook
    TStringList metadata;
    TfileList fileList;  // embedded files
    std::string projectionDef;

private:
    friend class Tgob;  // area marks the layer changed without the event
    // A new object in slot index (see add(index)); none for an occupied slot.
    Tgob* doAdd(int index);
    // The object made by an add: onAdd, and the layer marked changed.
    int added(Tgob* g);
    // Takes a copy of source at the end.
    Tgob* appendCopy(const Tgob& source);
    void freeObjects();
    void renumber(int from, int to);
    void takeBox(const TgobArray& source);
    // Every object's values padded with empty ones or cut back to count.
    void fitValues(int count);
    const TfileList* filesOf(int index) const;
    // The gesture hit routine over the query box, with the toolbox test of one object.
    template <class Test>
    bool gestureHit(double qx1, double qy1, double qx2, double qy2, Test meets);
    // The point hit test of the object at position i, its hits appended.
    void hitAt(ThitList& hitList, int i, double x, double y, double snap, bool withInside,
               const TobTypes& obTypes, TlineMan& tools);

    std::vector<Tgob*> a;
    // The arena's hold; its deleter releases it.
    struct TarenaRelease {
        void operator()(TgobArena* arena) const;
    };
    std::unique_ptr<TgobArena, TarenaRelease> arena;
    ThitList fhits;
    bool fchanged = false;
    bool hitVertexOnly = false;  // set by the vertex hit test for its duration
    std::unique_ptr<TQVini> fini;
    std::shared_ptr<Tcolumns> fcolumns;  // shared by views of the layer (shareColumns)
};
