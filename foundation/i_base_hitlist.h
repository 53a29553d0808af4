#pragma once
// Hit-test results: one record per hit, and the list the hit searches fill.
#include <cstdint>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class Thitrec : public TObject {
public:
    std::intptr_t tag = 0;      // free for the owner
    std::int32_t styleDef = 0;  // style number of the object hit
    double x = 0, y = 0;        // world position of the hit
    double u = 0;               // position along the segment that starts at vertex
    bool newvertex = false;
    std::int32_t hittype = 0;  // what was hit; 0 is no hit
    std::int32_t vertex = 0;
    std::int32_t loop = 0;   // the ring hit
    std::int32_t index = 0;  // the object's index in its layer
    std::int32_t obType = 0;
    std::int32_t uid = 0;  // the object's unique id; -1 after clear
    bool isNewVertex = false;
    bool isControl = false;
    std::int32_t closest = 0;  // index into allhits of the closest candidate
    Txyzvalues allhits;        // every candidate found: x, y and a measure
    TpolyXyValues xy;          // geometry kept with the hit

    // Empties the geometry and resets what was hit; position, vertex, ring, index, tag,
    // style and newvertex stay.
    void clear();
    // Copies everything but styleDef and newvertex.
    void assign(const Thitrec& source);
    // The same kind of hit on the same object.
    bool isSame(const Thitrec& source) const;
};

// Records in insertion order. One flag covers all records: a list that created or took
// over its records frees them all on clear and Delete, so a list holds either records it
// created or records added by reference, not both.
class ThitList : public TObject {
public:
    ThitList() = default;
    ~ThitList() override;
    ThitList(const ThitList&) = delete;
    ThitList& operator=(const ThitList&) = delete;

    bool changed = false;
    std::int32_t mostRelevant = 0;
    double newx = 0, newy = 0;
    std::vector<Thitrec*> a;

    int getcount() const { return static_cast<int>(a.size()); }
    int count() const { return getcount(); }
    // The record at index; nullptr outside the list.
    Thitrec* getitem(int index) const;
    // The position of the first record with that uid; -1 when none.
    int IndexOf(std::int32_t uid) const;
    // Whether a record has that object index.
    bool inList(std::int32_t index) const;

    // Appends a new empty record that the list owns; returns its position.
    int add();
    // Appends h by reference; returns its position (-1 for no record).
    int add(Thitrec* h);
    void Delete(int index);
    // Frees the records when owned and empties the list.
    void clear();
    // Keeps only the first record, or the second when chooseSecond and there are two.
    void clearAllButFirst(bool chooseSecond);
    // Copies of source's records, or with clearSource its records themselves, which
    // source then gives up.
    void append(ThitList& source, bool clearSource);
    void append(ThitList& source) { append(source, false); }
    void assign(ThitList& source, bool clearSource);
    void assign(ThitList& source) { assign(source, false); }

    bool IncludesObType(std::int32_t obType) const;
    // Deletes every record of another object type.
    void PurgeAllBut(std::int32_t obType);
    // Keeps the records of the commonest of text, line, point and polygon; ties go to
    // polygon over point over line over text.
    void PurgeAllButCommonest();

private:
    bool owns = false;
};
