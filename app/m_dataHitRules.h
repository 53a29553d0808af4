#pragma once
// The data-hit box's decisions, free of widgets: its size kept in the preferences "data box
// width" and "data box height", the parts of the panel under the mouse, resizing by a grip,
// when the cut button shows, and the hits it holds (TdataHits).
//
// Rules:
// - Sizes are scaled pixels: title bar 18, at least 200 x 100, by default 450 x 450; a stored
//   size that does not read as a whole number, or is below 1, takes the default; any size is
//   held between the least and maxLength.
// - The hits are objects of their arrays, not owned. They hold only while every array is the
//   one its layer had when they were taken, with as many objects, and every object is still
//   at its index: a deleted layer or a changed array drops them (stale).
#include <functional>
#include <string>
#include <vector>

class Tgob;
class TgobArray;

namespace dataBox {

constexpr int titleHeight = 18, minWidth = 200, minHeight = 100, defaultLength = 450, grip = 5;
constexpr int maxLength = 16384;

// The parts of the panel: 0 none, 1 title bar, 2 close box, 3 lower right corner, 4 right
// edge, 5 bottom edge.
enum Part { none = 0, title = 1, closeBox = 2, corner = 3, rightEdge = 4, bottomEdge = 5 };

// The stored length in pixels: the text read as a whole number, else the default.
int storedLength(const std::string& text, int scaledDefault);

struct Tsize {
    int width = 0, height = 0;
    bool operator==(const Tsize&) const = default;
};
// The size from the two stored texts; gp turns scaled pixels into pixels.
Tsize storedSize(const std::string& width, const std::string& height, const std::function<int(double)>& gp);
// The size held to the least (scaled) and, above it, to maxHeight (none when below 1).
Tsize heldSize(Tsize size, int maxHeight, const std::function<int(double)>& gp);

// The part at (x, y) of a panel of that size, with title bar height h0.
Part partAt(int x, int y, int width, int height, int h0);
// The size after a drag of the part by (dx, dy).
Tsize resized(Part part, Tsize start, int dx, int dy);

// The cut button: one hit, a line or polygon, and for a click layer a live layer with objects.
bool cutButtonShown(int hitCount, int obType, bool clickLayer, int liveCount);

}  // namespace dataBox

class TdataHits {
public:
    struct Thit {
        TgobArray* array = nullptr;
        Tgob* ob = nullptr;
        int index = 0;
    };
    // The arrays of the source now (a layer's drawings by file, or the live layer alone); the
    // hits name their array by its position here.
    using Tarrays = std::vector<TgobArray*>;

    void clear();
    // Takes the object at index of the array in position file of arrays.
    void add(const Tarrays& arrays, int file, int index);
    void take(const Tarrays& arrays) { arrays_ = arrays, counts_ = countsOf(arrays); }
    int count() const { return static_cast<int>(hits_.size()); }
    bool empty() const { return hits_.empty(); }
    const Thit& at(int i) const { return hits_[static_cast<std::size_t>(i)]; }
    // True when the arrays now are not those the hits were taken from, or one changed.
    bool stale(const Tarrays& now) const;

    int current = 0;  // the row shown as current

private:
    static std::vector<int> countsOf(const Tarrays& arrays);
    std::vector<Thit> hits_;
    Tarrays arrays_;
    std::vector<int> counts_;
};
