#pragma once
// The plain records and growable arrays in which geometry and lists of numbers travel.
// Arrays are value types: an empty array and an absent one are the same, indices run
// from 0, and arrays of arrays own (and deep-copy) their inner arrays. A ring of points is
// a Txyvalues (foundation/i_base_ring.h).
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "foundation/i_base_ring.h"
#include "foundation/i_base_types.h"

// A point with a third value (height, sort key or any measure).
struct xyzrec {
    double x = 0, y = 0, z = 0;
    bool operator==(const xyzrec&) const = default;
};

// An extent in world units; in world use top is the larger y.
struct boxrec {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const boxrec&) const = default;
};

// A point in output pixels.
struct TPoint {
    std::int32_t x = 0, y = 0;
    bool operator==(const TPoint&) const = default;
};

using TpolyXyValues = std::vector<Txyvalues>;
using TpolyPolyXYvalues = std::vector<TpolyXyValues>;
// Rings read where they lie: those of a TpolyXyValues, of an object's parts (TgobParts) or of
// a braced list of rings. A parameter type: a view made of a braced list must not outlive the
// call it is passed to.
class TpolyXyView : public std::span<const Txyvalues> {
public:
    using std::span<const Txyvalues>::span;
    TpolyXyView(std::initializer_list<Txyvalues> rings) noexcept : span(rings.begin(), rings.size()) {}
    // A copy of the rings.
    explicit operator TpolyXyValues() const { return TpolyXyValues(begin(), end()); }
};
using Txyzvalues = std::vector<xyzrec>;
using TpolyXyzValues = std::vector<Txyzvalues>;
using Tdlist = std::vector<double>;
using TiList = std::vector<std::int32_t>;
using TcList = std::vector<std::uint32_t>;
using TboolList = std::vector<bool>;
using TbList = std::vector<std::uint8_t>;
using Tpoints = std::vector<TPoint>;
using TpolyPoints = std::vector<Tpoints>;
using TpolyIlist = std::vector<TiList>;
using TpolyDlist = std::vector<Tdlist>;
using PiList = TiList*;
using Ppoints = Tpoints*;
using bSet = std::bitset<256>;

// A list of date-times; a type of its own so that operations overload apart from Tdlist.
class Ttlist : public std::vector<TDateTime> {
public:
    using std::vector<TDateTime>::vector;
};
