#pragma once
// The deletion of a stretch of line work (TstretchDelete), as the flood fill's click on a line
// does it: the clicked chain loses the stretch between its neighbouring crossings with the
// other lines and polygon outlines of the layers, its outer pieces staying as lines of their
// own, and the crossing lines gaining a vertex at each crossing. One step of undo restores the
// clicked object's layer as it was (not the vertices added to other objects).
//
// Rules:
// - The target chain is the clicked ring of a polygon with several rings (its other rings stay
//   as lines) and the first part of any other object; crossings are taken from objects whose
//   box meets the clicked object's grown by 1 map unit.
// - Crossings at equal positions along the target count once; a piece starts or ends exactly
//   at its crossing.
// - Without crossings the whole target goes. On a closed ring clicked between its start and
//   its first crossing (or its last crossing and its end) the stretch runs through the start,
//   so the one piece from the first crossing to the last stays.
// - The layer held for undo is the caller's; forget it before that layer is freed.
#include "vector/i_Dra_layer.h"

class TgobArrays;
class Thitrec;

class TstretchDelete {
public:
    TstretchDelete();
    ~TstretchDelete();
    TstretchDelete(const TstretchDelete&) = delete;
    TstretchDelete& operator=(const TstretchDelete&) = delete;

    // Deletes the stretch of g under the hit (its vertex, fraction and ring) among the layers'
    // line work; g is freed. Plays the delete sound.
    void deleteStretch(TgobArrays& layers, Tgob& g, const Thitrec& hit);
    // The layer of the last deletion as it was before it; false when there is none.
    bool undo();
    bool canUndo() const { return lastG != nullptr; }
    void forget() { lastG = nullptr; }

private:
    struct Tcrossing {
        double x = 0, y = 0, position = 0;
    };
    std::vector<Tcrossing> crossings(TgobArrays& layers, const Tgob& g, const Txyvalues& target) const;
    static void addLine(TgobArray& layer, Txyvalues xy);

    TgobArray* lastG = nullptr;  // the caller's
    TgobArray lastGbackUp;
};
