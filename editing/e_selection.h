#pragma once
// The editing selection (Tselection): the ordered live-layer objects the user selected, the
// clipboard mode of Cut, Copy and Paste, and the interactive rotation and move of the
// selected objects. The editing controller owns one; the objects belong to their array.
//
// Rules:
// - a selected object carries state 3 in its own record; the operations below keep the
//   states in step (0 normal, 1 being rotated or moved, -1 cut and hidden until pasted);
// - the copy mode (0 none, 1 copy, 2 cut) survives Paste, so Paste can be repeated, and goes
//   back to 0 with clear, Delete and clear(index) of the only object;
// - rotations are held in radians rounded to quarter degrees; a value below -pi means that
//   no angle has been taken yet;
// - bearings are measured from the +y axis (atan2 of dx over dy).
#include <cstdint>
#include <vector>

#include "foundation/i_base_object.h"
#include "platform/input.h"
#include "vector/i_Dra_layer.h"

class TrgnUI;
class Tview;

class Tselection : public TqvObject {
public:
    Tselection() = default;
    Tselection(const Tselection&) = delete;
    Tselection& operator=(const Tselection&) = delete;

    // --- the list ---
    // setMode(0), then empties the list.
    void clear();
    // Outside the list nothing; the only object: clear(); else its state 0 and out of the list.
    void clear(int index);
    // Empties the list without touching its objects, which may be gone; the mode stays.
    void forget() { a.clear(); }
    // With two or more, all but the first get state 0 and leave the list.
    void clearAllButOne();
    // No range check.
    Tgob* getItem(int index) const { return a[static_cast<std::size_t>(index)]; }
    int getcount() const { return static_cast<int>(a.size()); }
    // Appends; the new position.
    int add(Tgob* g);

    // --- clipboard ---
    void setMode(int mode);
    int mode() const { return fCopyMode; }
    // Deletes every selected object from its array, empties the list, mode 0.
    void Delete();
    // By the mode: copies (1) or the objects themselves (2) moved by the down point less the
    // copy point, selected; the selection then holds the copies.
    void Paste();

    // --- order in the array ---
    void Swap();
    void sendToBack();
    void bringToFront();

    // --- exchange with other arrays ---
    // The objects of g in state 3, in array order.
    void importSel(TgobArray& g);
    // Copies of the selected objects appended to g; g's bounds updated.
    void saveTo(TgobArray& g) const;
    // Writes g's objects back over the selection (into the owner's array; nothing without one).
    void Replace(TgobArray& g, bool selectionOnly);

    // --- rotation and move ---
    void setRotate(bool value);
    bool rotating() const { return frotating; }
    void setMoving(bool value);
    bool moving() const { return fmoving; }
    // Rounded to quarter degrees.
    void setRotation(double value);
    double rotation() const { return frotation; }
    // Overlays of a rotation or move in progress, through the painter.
    void DrawRotation(Tview& view) const;
    void DrawMoving(Tview& view) const;
    // The vertex turned by frotation about (copyx, copyy), as the rotation applies it.
    xyrec rotated(const xyrec& p) const;

    std::vector<Tgob*> a;
    plat::ShiftState downShift = 0;
    double frotation = -99;
    double downx = 0, downy = 0;
    double copyx = 0, copyy = 0;
    double startA = 0;
    int fCopyMode = 0;
    bool frotating = false, fmoving = false;
    bool showvertices = false;

    // The controller that owns the selection: its view gives the metres per pixel of the
    // small-move test, its array takes Replace's objects, its painter draws the overlays.
    const TrgnUI* owner = nullptr;

private:
    void setStates(std::int32_t state);
    // Every vertex of the object moved by (dx, dy), bounds updated with the label moved.
    static void shift(Tgob& g, double dx, double dy);
};
