#pragma once
// An ordered list of layers for the vector utilities and topology tools: references to the
// caller's layers (add(g)) or layers of its own (add(), add(filename), copy). It frees only
// the layers it made, whatever else it holds.
//
// The searches scan every object, or, after buildIndex, only those whose box the index finds
// meeting the searched box: the same objects in the same order, while the layers and their
// objects' boxes stay as they were when it was built (an edit needs a new buildIndex). Any
// change of the list (add, copy, clear) drops the index.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_hitlist.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"

class TgobArray;
class Tgob;

class TgobArrays : public TqvObject {
public:
    TgobArrays();
    ~TgobArrays() override;
    TgobArrays(const TgobArrays&) = delete;
    TgobArrays& operator=(const TgobArrays&) = delete;

    int getcount() const { return static_cast<int>(a.size()); }
    // No range check.
    TgobArray* getitem(int index) const { return a[static_cast<std::size_t>(index)]; }
    // Appends a reference to the caller's layer.
    int add(TgobArray* g);
    // Appends a new empty layer of the list's own and sets owned.
    int add();
    // A new layer of the list's own holding the drawing file.
    int add(const std::string& filename);
    // New layers of the list's own, copies of g's layers (their selected objects only).
    void copy(const TgobArrays& g) { copy(g, false); }
    void copy(const TgobArrays& g, bool selectionOnly);
    // Frees the layers the list made and empties it; owned keeps its value.
    void clear();
    // The common box; a layer whose x1 equals its x2 computes its own first.
    void updateBounds();
    // A tree of each layer's object boxes for the searches below, until dropIndex.
    void buildIndex();
    void dropIndex();

    // Searches across the layers in order; found receives the object.
    bool hitPoly(double x, double y, Tgob*& found);
    bool hitEdge(double x, double y, double snap, Tgob*& found);
    // The first point object (state not -1) that touches gob within snap.
    bool hitPoint(const Tgob& gob, double snap, Tgob*& found);
    // The first line object (state not -1) that touches gob within snap.
    bool hitLine(const Tgob& gob, double snap, Tgob*& found);

    // Merges every layer into g: columns by name, objects but the consumed (state 2) ones,
    // with selectionOnly the selected (state 3) ones only.
    void saveTo(TgobArray& g) { saveTo(g, false); }
    void saveTo(TgobArray& g, bool selectionOnly);

    bool owned = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const Thitrec* hit = nullptr;  // the first hit of the layer that answered hitEdge

private:
    struct Tindex;
    // The objects of layer n whose box may meet the box, ascending; null: every object.
    const TiList* candidates(int n, double bx1, double by1, double bx2, double by2) const;
    // The first object of the type (state not -1, a vertex), layers and objects in order,
    // among those whose box meets the box, that passes the test.
    template <class Test>
    bool firstOfType(int obType, double bx1, double by1, double bx2, double by2, Tgob*& found, Test touches) const;

    std::vector<TgobArray*> a;
    std::unique_ptr<Tindex> index_;
    std::vector<std::unique_ptr<TgobArray>> own;  // the layers this list made
};
