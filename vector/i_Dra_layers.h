#pragma once
// An ordered list of layers for the vector utilities and topology tools: references to the
// caller's layers (add(g)) or layers of its own (add(), add(filename), copy). It frees only
// the layers it made, whatever else it holds.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_hitlist.h"
#include "foundation/i_base_object.h"

class TgobArray;
class Tgob;

class TgobArrays : public TqvObject {
public:
    TgobArrays() = default;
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
    std::vector<TgobArray*> a;
    std::vector<std::unique_ptr<TgobArray>> own;  // the layers this list made
};
