#pragma once
// A sparse grid of square cells over boxes with small integer ids: it finds the boxes that
// may meet a given box without testing every box. Boxes are closed; a box is met by the
// query when their cells share a cell, so every box that meets the query is found (and
// some that do not).
#include <cstdint>
#include <unordered_map>
#include <vector>

class TboxGrid {
public:
    // cell > 0: the side of the cells.
    explicit TboxGrid(double cell);

    void insert(int id, double minx, double miny, double maxx, double maxy);
    // Takes out a box inserted with the same id and corners.
    void remove(int id, double minx, double miny, double maxx, double maxy);
    // Calls f(id) once for every box in a cell that the query box touches; f must not
    // change the grid.
    template <class F>
    void visit(double minx, double miny, double maxx, double maxy, F&& f);

private:
    struct Key {
        std::int64_t x = 0, y = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Range {
        Key low, high;
        double cells() const;
        bool holds(const Key& k) const;
    };
    Range range(double minx, double miny, double maxx, double maxy) const;
    std::int64_t index(double v) const;
    // The id's first visit in the current query.
    bool firstVisit(int id);

    double cell;
    std::unordered_map<Key, std::vector<int>, KeyHash> cells;
    std::vector<int> large;  // boxes over too many cells, met by every query
    std::vector<std::uint32_t> stamp;
    std::uint32_t query = 0;
};

template <class F>
void TboxGrid::visit(double minx, double miny, double maxx, double maxy, F&& f) {
    ++query;
    for (int id : large)
        if (firstVisit(id)) f(id);
    const Range r = range(minx, miny, maxx, maxy);
    const auto visitCell = [&](const std::vector<int>& ids) {
        for (int id : ids)
            if (firstVisit(id)) f(id);
    };
    if (r.cells() > static_cast<double>(cells.size())) {
        for (const auto& [key, ids] : cells)
            if (r.holds(key)) visitCell(ids);
        return;
    }
    for (std::int64_t x = r.low.x; x <= r.high.x; ++x) {
        for (std::int64_t y = r.low.y; y <= r.high.y; ++y) {
            const auto found = cells.find(Key{x, y});
            if (found != cells.end()) visitCell(found->second);
        }
    }
}
