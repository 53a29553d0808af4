#pragma once
// The list operations on geometry records and growable arrays, and the named colours
// (global util).
//
// Adding a point to a chain (Txyvalues, Tpoints, Txyzvalues) does not repeat the chain's
// last point while allowduplicates is false; every operation that ends in adding a point
// follows that rule. Indices outside a list change nothing.
#include <algorithm>
#include <concepts>
#include <iterator>
#include <string>

#include "foundation/i_base_ondemand.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

template <class T, class... Ts>
concept OneOf = (std::same_as<T, Ts> || ...);

class Tutil : public TObject {
public:
    // When false, a point equal to a chain's last point is not added again.
    bool allowduplicates = false;

    // --- clear, copy, delete, count, reverse, swap ---
    template <class L>
        requires OneOf<L, TiList, TcList, Tdlist, Ttlist, TpolyIlist, TpolyDlist, Txyvalues, Txyzvalues, Tpoints,
                       TpolyPoints, TpolyXyValues, TpolyPolyXYvalues, TpolyXyzValues>
    void clear(L& list) {
        list = L();
    }

    // target becomes an independent (deep) copy of source.
    template <class L>
        requires OneOf<L, Tdlist, Ttlist, TiList, TcList, Tpoints, TpolyIlist, Txyvalues, TpolyXyValues, Txyzvalues,
                       TpolyXyzValues>
    void copy(const L& source, L& target) {
        target = source;
    }

    template <class L>
        requires OneOf<L, TiList, Tdlist, Ttlist, Tpoints, TpolyPoints, Txyvalues, Txyzvalues, TpolyXyValues,
                       TpolyPolyXYvalues, TpolyIlist>
    void Delete(L& list, int index) {
        if (index >= 0 && index < std::ssize(list)) list.erase(list.begin() + index);
    }

    template <class L>
        requires OneOf<L, TiList, Txyvalues, TpolyXyValues>
    int count(const L& list) const {
        return static_cast<int>(list.size());
    }
    // The number of points of ring index; 0 for a ring the list does not have.
    int count(int index, TpolyXyView list) const;

    template <class L>
        requires OneOf<L, TiList, Tdlist, Ttlist, Tpoints, Txyvalues, Txyzvalues>
    void reverse(L& list) {
        std::reverse(list.begin(), list.end());
    }

    // Elements a and b exchange places.
    template <class L>
        requires OneOf<L, TpolyXyValues, Txyvalues, Txyzvalues, TpolyIlist, Tdlist, TiList>
    void swap(L& list, int a, int b) {
        const auto n = std::ssize(list);
        if (a >= 0 && b >= 0 && a < n && b < n) std::swap(list[a], list[b]);
    }
    void swap(double& a, double& b);
    void swap(std::int32_t& a, std::int32_t& b);

    // --- adding: the result is the index of the element that now ends the list ---
    int add(TiList& list, std::int32_t value);
    int add(TcList& list, std::uint32_t value);
    int add(Tdlist& list, double value);
    int add(Ttlist& list, TDateTime value);
    int add(TpolyIlist& list, const TiList& value);
    int add(Tpoints& list, std::int32_t x, std::int32_t y);
    int add(Txyvalues& list, double x, double y);
    // The point counts as the last one when both differences are less than tolerance.
    int add(Txyvalues& list, double x, double y, double tolerance);
    int add(Txyvalues& list, const xyrec& xy);
    int add(Txyzvalues& list, double x, double y, double z);
    int add(TpolyXyValues& list, const Txyvalues& xy);
    void add(TpolyPoints& list, const Tpoints& xy);
    void add(TpolyPoints& list, const Tpoints& xy, bool reverse);
    // Adds the point to ring index, first adding empty rings up to it.
    void add(TpolyXyValues& list, int index, double x, double y);
    void add(TpolyXyValues& list, const Txyvalues& xy, bool reverse);
    void add(TpolyXyValues& list, TpolyXyView xy);
    void add(TpolyPolyXYvalues& list, TpolyXyView xy);
    void add(TpolyXyzValues& list, const Txyzvalues& xyz);

    // --- inserting after prior (-1 puts the element first) ---
    // Chains: at or past the last index the point is added by the adding rule.
    void insert(Txyvalues& list, int prior, double x, double y);
    void insert(Tpoints& list, int prior, std::int32_t x, std::int32_t y);
    void insert(Txyzvalues& list, int prior, double x, double y, double z);
    void insert(TpolyXyValues& list, int prior, const Txyvalues& xy);
    void insert(TiList& list, int prior, std::int32_t value);
    void insert(Tdlist& list, int prior, double value);
    void insert(Ttlist& list, int prior, TDateTime value);

    // --- sorted insertion: a value equal to existing ones goes after them ---
    int addSorted(Tdlist& list, double value, bool lowestFirst);
    // Without duplicates a value equal to its neighbour-to-be is refused; the result is
    // then the index of that neighbour.
    int addSorted(Tdlist& list, double value, bool lowestFirst, bool allowDuplicates);
    int addSorted(Ttlist& list, TDateTime value, bool lowestFirst);
    int addSorted(TiList& list, std::int32_t value, bool lowestFirst);
    // (x, y, u) in ascending order of z = u.
    int addSorted(Txyzvalues& xyu, double x, double y, double u);
    // (x, u) in ascending order of y = u, without duplicates.
    int addSorted(Txyvalues& xu, double x, double u);
    // The same; allowduplicates takes the argument for the call's duration.
    int addSorted(Txyvalues& xu, double x, double u, bool allowDuplicates);

    // --- searching: the first match from index 0; -1 when none ---
    bool inList(const TiList& list, std::int32_t value) const;
    bool inList(const Tdlist& list, double value) const;
    bool inList(const Tdlist& list, double value, double tolerance) const;
    bool inList(const Txyvalues& list, double x, double y) const;
    bool inList(const Txyvalues& list, double x, double y, double snap) const;

    int indexOf(const TiList& list, std::int32_t value) const;
    int indexOf(const TcList& list, std::uint32_t value) const;
    int indexOf(const Tdlist& list, double value) const;
    int indexOf(const Ttlist& list, TDateTime value) const;
    int indexOf(const Txyvalues& list, const xyrec& value) const;
    int indexOf(const Txyvalues& list, double x, double y) const;
    // Within snap in x and in y: a square window.
    int indexOf(const Txyvalues& list, double x, double y, double snap) const;
    int indexOf(const Txyzvalues& list, double x, double y, double z) const;
    int indexOf(const Txyzvalues& list, double x, double y, double z, double xysnap) const;
    int indexOf(const Tpoints& list, std::int32_t x, std::int32_t y) const;
    // The first point with that x.
    int indexOf(const Tpoints& list, std::int32_t x) const;
    int indexOf(const TpolyIlist& list, const TiList& value) const;

    // --- appending and comparing chains ---
    // Joins source to the end of list (backwards with reverse); a start equal to list's
    // last element is not repeated.
    template <class L>
        requires OneOf<L, Txyvalues, Tpoints, TiList, Tdlist>
    L& append(L& list, const L& source, bool reverse) {
        if (source.empty()) return list;
        L ordered = source;  // a copy, so that a list may be appended to itself
        if (reverse) std::reverse(ordered.begin(), ordered.end());
        auto from = ordered.cbegin();
        if (!list.empty() && list.back() == ordered.front()) ++from;
        list.insert(list.end(), from, ordered.cend());
        return list;
    }
    void append(Txyvalues& list, const Txyvalues& source);
    // Adds item to a comma-separated text; an item holding a comma is put in double quotes.
    void append(std::string& commaStr, const std::string& item) const;

    // The chains hold the same points, in the same order or reversed.
    bool duplicate(const Txyvalues& a, const Txyvalues& b) const;
    // The same, reporting whether b runs against a.
    bool duplicate(const Txyvalues& a, const Txyvalues& b, bool& reverse) const;

    // --- named colours (codes 2001 to 2023) and colour texts ---
    // Colour values hold red in the low byte, then green, then blue; -1 is no colour.
    int colourCodeFromName(const std::string& name) const;
    TColor colourFromCode(int code) const;
    std::string colourNameFromCode(int code) const;
    std::string colourNameFromRGB(TColor rgb) const;
    int colourCodeFromRGB(TColor rgb) const;
    // Reads a colour text: "none", a number, "red,green,blue" or a name, each optionally
    // followed by ":" and a tint percent. Always true.
    bool colourFromName(const std::string& name, TColor& colour, int& tint) const;
    // The colour of a colour text with its tint applied (faded towards white).
    TColor colourFromName(const std::string& name) const;
};

extern TonDemand<Tutil> util;

// Sets allowduplicates of a Tutil for a scope and restores the value it found.
class TallowDuplicatesGuard : public TscopedValue<bool> {
public:
    TallowDuplicatesGuard(Tutil& owner, bool value) : TscopedValue(owner.allowduplicates, value) {}
    // Works on the global util.
    explicit TallowDuplicatesGuard(bool value) : TallowDuplicatesGuard(*util, value) {}
};
