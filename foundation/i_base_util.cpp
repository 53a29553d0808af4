// The list operations of util: the chain adding rule, insertion, sorted insertion,
// searching, appending and chain comparison.
#include "foundation/i_base_util.h"

#include <cmath>
#include <utility>

// Runs the list operations through a few templates, while the public overloads pick the record
// type and pass on allowduplicates. Adding a point, inserting at a chain's end and sorted
// insertion past the last key share one rule for points, so a change to it reaches all of them.
// Searches share one scan from the front. The flag allowduplicates is state that calls have in
// common, so code that changes it for a while has to put it back, as the scoped guard does.
TonDemand<Tutil> util;

namespace {

// An empty list gives -1, the same number that stands for "before the first element" in the
// insertions.
int lastIndex(const auto& list) { return static_cast<int>(list.size()) - 1; }

// Taking the value as a copy keeps it valid when it is an element of the same list, since growing
// may move the elements.
int appendValue(auto& list, auto value) {
    list.push_back(std::move(value));
    return lastIndex(list);
}

// The adding rule of chains: the point is not added when equal to the last one, unless
// duplicates are allowed; the result is the index of the point that ends the chain.
template <class Chain, class Point>
int addPoint(Chain& chain, const Point& point, bool allowduplicates) {
    // The emptiness test comes first because back() needs an element. Only the last point is
    // compared, so A, B, A keeps both A points.
    if (!chain.empty() && !allowduplicates && chain.back() == point) return lastIndex(chain);
    return appendValue(chain, point);
}

// Inserting into a chain: at or past its last index by the adding rule, else after prior
// without a duplicate test.
template <class Chain, class Point>
void insertPoint(Chain& chain, int prior, const Point& point, bool allowduplicates) {
    // With three points, prior 2 or more follows the adding rule and may leave the chain as it
    // was, while prior 1 puts the point at index 2. An empty chain with prior -1 comes this way
    // too.
    if (prior >= lastIndex(chain)) {
        addPoint(chain, point, allowduplicates);
        return;
    }
    // A prior below -1 counts as -1, which keeps the position from falling before begin().
    chain.insert(chain.begin() + std::max(prior, -1) + 1, point);
}

// Inserting into a list of numbers or of chains; prior is kept within -1 .. count - 1.
// The value is taken by copy, so it may be an element of the list.
template <class L>
void insertValue(L& list, int prior, typename L::value_type value) {
    // clamp needs a lower bound not above the upper one; this holds for an empty list too, where
    // both are -1. With three elements, prior 9 becomes 2 and at is 3, an append; prior -4 becomes
    // -1 and at is 0.
    const int at = std::clamp(prior, -1, lastIndex(list)) + 1;
    list.insert(list.begin() + at, value);
}

// The position of the first element whose key lies beyond value in the list's order
// (greater when lowestFirst, smaller otherwise); the count when there is none.
template <class L, class Key>
int firstBeyond(const L& list, double value, bool lowestFirst, Key key) {
    // The strict comparison passes over equal keys: in 1, 3, 3, 5 the value 3 gives position 3,
    // behind its equals. The list must already be in the stated order, because the scan stops at
    // the first key beyond.
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const double k = key(list[i]);
        if (lowestFirst ? k > value : k < value) return i;
    }
    return static_cast<int>(list.size());
}

// In a sorted list equal values end right before p, so a look at that one neighbour finds a
// duplicate. In 1, 3, 5 the value 3 gives p = 2; without duplicates the result is 1 and the list
// stays unchanged, otherwise 3 goes in at index 2.
template <class L>
int insertSorted(L& list, typename L::value_type value, bool lowestFirst, bool allowDuplicates) {
    const int p = firstBeyond(list, value, lowestFirst, [](auto v) { return static_cast<double>(v); });
    if (!allowDuplicates && p > 0 && list[p - 1] == value) return p - 1;
    list.insert(list.begin() + p, value);
    return p;
}

template <class L, class Match>
int firstMatch(const L& list, Match match) {
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (match(list[i])) return i;
    return -1;
}

// Equality is exact, so a double that differs in its last bit is not found, and not a number never
// matches.
template <class L>
int indexOfValue(const L& list, typename L::value_type value) {
    return firstMatch(list, [&](const auto& v) { return v == value; });
}

// A difference equal to snap still counts, and a snap of 0 asks for equality. Not a number is
// never within.
bool within(double a, double b, double snap) { return std::fabs(a - b) <= snap; }

// Reads as many points from b as a has, so the sizes must have been compared before the call. The
// same holds for the backward test.
bool sameForwards(const Txyvalues& a, const Txyvalues& b) { return std::equal(a.begin(), a.end(), b.begin()); }

bool sameBackwards(const Txyvalues& a, const Txyvalues& b) { return std::equal(a.begin(), a.end(), b.rbegin()); }

}  // namespace

int Tutil::count(int index, TpolyXyView list) const {
    return index >= 0 && index < std::ssize(list) ? static_cast<int>(list[index].size()) : 0;
}

void Tutil::swap(double& a, double& b) { std::swap(a, b); }

void Tutil::swap(std::int32_t& a, std::int32_t& b) { std::swap(a, b); }

int Tutil::add(TiList& list, std::int32_t value) { return appendValue(list, value); }

int Tutil::add(TcList& list, std::uint32_t value) { return appendValue(list, value); }

int Tutil::add(Tdlist& list, double value) { return appendValue(list, value); }

int Tutil::add(Ttlist& list, TDateTime value) { return appendValue(list, value); }

int Tutil::add(TpolyIlist& list, const TiList& value) { return appendValue(list, value); }

int Tutil::add(Tpoints& list, std::int32_t x, std::int32_t y) { return addPoint(list, TPoint{x, y}, allowduplicates); }

int Tutil::add(Txyvalues& list, double x, double y) { return addPoint(list, xyrec{x, y}, allowduplicates); }

// The last kept point stays the reference, so small steps add up until one counts: after (0, 0)
// with tolerance 0.5, (0.4, 0) is dropped and (0.6, 0) is added.
int Tutil::add(Txyvalues& list, double x, double y, double tolerance) {
    if (!list.empty() && !allowduplicates && std::fabs(x - list.back().x) < tolerance &&
        std::fabs(y - list.back().y) < tolerance)
        return lastIndex(list);
    return appendValue(list, xyrec{x, y});
}

int Tutil::add(Txyvalues& list, const xyrec& xy) { return addPoint(list, xy, allowduplicates); }

int Tutil::add(Txyzvalues& list, double x, double y, double z) {
    return addPoint(list, xyzrec{x, y, z}, allowduplicates);
}

int Tutil::add(TpolyXyValues& list, const Txyvalues& xy) { return appendValue(list, xy); }

void Tutil::add(TpolyPoints& list, const Tpoints& xy) { list.push_back(xy); }

void Tutil::add(TpolyPoints& list, const Tpoints& xy, bool reverse) {
    list.push_back(xy);
    // Turns round the copy inside list, so xy keeps its order.
    if (reverse) std::reverse(list.back().begin(), list.back().end());
}

void Tutil::add(TpolyXyValues& list, int index, double x, double y) {
    // Has to come before the cast below, which would turn a negative index into a huge size.
    if (index < 0) return;
    // For two rings and index 4 the size becomes 5: rings 2 and 3 stay empty and the point goes
    // into ring 4.
    if (index >= std::ssize(list)) list.resize(static_cast<std::size_t>(index) + 1);
    add(list[index], x, y);
}

void Tutil::add(TpolyXyValues& list, const Txyvalues& xy, bool reverse) {
    list.push_back(xy);
    if (reverse) std::reverse(list.back().begin(), list.back().end());
}

void Tutil::add(TpolyXyValues& list, TpolyXyView xy) {
    const TpolyXyValues rings(xy);  // a copy, so that a list may be added to itself
    list.insert(list.end(), rings.begin(), rings.end());
}

void Tutil::add(TpolyPolyXYvalues& list, TpolyXyView xy) { list.emplace_back(xy); }

void Tutil::add(TpolyXyzValues& list, const Txyzvalues& xyz) { list.push_back(xyz); }

void Tutil::insert(Txyvalues& list, int prior, double x, double y) {
    insertPoint(list, prior, xyrec{x, y}, allowduplicates);
}

void Tutil::insert(Tpoints& list, int prior, std::int32_t x, std::int32_t y) {
    insertPoint(list, prior, TPoint{x, y}, allowduplicates);
}

void Tutil::insert(Txyzvalues& list, int prior, double x, double y, double z) {
    insertPoint(list, prior, xyzrec{x, y, z}, allowduplicates);
}

void Tutil::insert(TpolyXyValues& list, int prior, const Txyvalues& xy) { insertValue(list, prior, xy); }

void Tutil::insert(TiList& list, int prior, std::int32_t value) { insertValue(list, prior, value); }

void Tutil::insert(Tdlist& list, int prior, double value) { insertValue(list, prior, value); }

void Tutil::insert(Ttlist& list, int prior, TDateTime value) { insertValue(list, prior, value); }

int Tutil::addSorted(Tdlist& list, double value, bool lowestFirst) { return insertSorted(list, value, lowestFirst, true); }

int Tutil::addSorted(Tdlist& list, double value, bool lowestFirst, bool allowDuplicates) {
    return insertSorted(list, value, lowestFirst, allowDuplicates);
}

int Tutil::addSorted(Ttlist& list, TDateTime value, bool lowestFirst) {
    return insertSorted(list, value, lowestFirst, true);
}

int Tutil::addSorted(TiList& list, std::int32_t value, bool lowestFirst) {
    return insertSorted(list, value, lowestFirst, true);
}

int Tutil::addSorted(Txyzvalues& xyu, double x, double y, double u) {
    const int p = firstBeyond(xyu, u, true, [](const xyzrec& e) { return e.z; });
    // No stored key is beyond u, so the record goes to the end by the adding rule, which compares
    // x, y and u together.
    if (p == std::ssize(xyu)) return addPoint(xyu, xyzrec{x, y, u}, allowduplicates);
    // Before the end, a record with the same u stands directly in front of p; it stays, and its
    // index is the result.
    if (p > 0 && xyu[p - 1].z == u) return p - 1;
    xyu.insert(xyu.begin() + p, xyzrec{x, y, u});
    return p;
}

// Passes false, so the state of allowduplicates at the call has no influence.
int Tutil::addSorted(Txyvalues& xu, double x, double u) { return addSorted(xu, x, u, false); }

int Tutil::addSorted(Txyvalues& xu, double x, double u, bool allowDuplicates) {
    // The adding rule below is given the member, so the member has to carry the argument. The
    // guard puts the earlier value back on each way out.
    const TallowDuplicatesGuard guard(*this, allowDuplicates);
    const int p = firstBeyond(xu, u, true, [](const xyrec& e) { return e.y; });
    if (p == std::ssize(xu)) return addPoint(xu, xyrec{x, u}, allowduplicates);
    if (p > 0 && xu[p - 1].y == u && !allowDuplicates) return p - 1;
    xu.insert(xu.begin() + p, xyrec{x, u});
    return p;
}

bool Tutil::inList(const TiList& list, std::int32_t value) const { return indexOf(list, value) >= 0; }

bool Tutil::inList(const Tdlist& list, double value) const { return indexOf(list, value) >= 0; }

bool Tutil::inList(const Tdlist& list, double value, double tolerance) const {
    return firstMatch(list, [&](double v) { return within(v, value, tolerance); }) >= 0;
}

bool Tutil::inList(const Txyvalues& list, double x, double y) const { return indexOf(list, x, y) >= 0; }

bool Tutil::inList(const Txyvalues& list, double x, double y, double snap) const {
    return indexOf(list, x, y, snap) >= 0;
}

int Tutil::indexOf(const TiList& list, std::int32_t value) const { return indexOfValue(list, value); }

int Tutil::indexOf(const TcList& list, std::uint32_t value) const { return indexOfValue(list, value); }

int Tutil::indexOf(const Tdlist& list, double value) const { return indexOfValue(list, value); }

int Tutil::indexOf(const Ttlist& list, TDateTime value) const { return indexOfValue(list, value); }

int Tutil::indexOf(const Txyvalues& list, const xyrec& value) const { return indexOfValue(list, value); }

int Tutil::indexOf(const Txyvalues& list, double x, double y) const { return indexOfValue(list, xyrec{x, y}); }

// Gives the first point inside the window, which need not be the nearest: for (0.9, 0), (0, 0) and
// snap 1, a search for (0, 0) gives 0.
int Tutil::indexOf(const Txyvalues& list, double x, double y, double snap) const {
    return firstMatch(list, [&](const xyrec& p) { return within(p.x, x, snap) && within(p.y, y, snap); });
}

int Tutil::indexOf(const Txyzvalues& list, double x, double y, double z) const {
    return indexOfValue(list, xyzrec{x, y, z});
}

// Only x and y have a tolerance; z has to match exactly.
int Tutil::indexOf(const Txyzvalues& list, double x, double y, double z, double xysnap) const {
    return firstMatch(list, [&](const xyzrec& p) {
        return within(p.x, x, xysnap) && within(p.y, y, xysnap) && p.z == z;
    });
}

int Tutil::indexOf(const Tpoints& list, std::int32_t x, std::int32_t y) const { return indexOfValue(list, TPoint{x, y}); }

int Tutil::indexOf(const Tpoints& list, std::int32_t x) const {
    return firstMatch(list, [&](const TPoint& p) { return p.x == x; });
}

int Tutil::indexOf(const TpolyIlist& list, const TiList& value) const { return indexOfValue(list, value); }

void Tutil::append(Txyvalues& list, const Txyvalues& source) { append(list, source, false); }

// The text a with the item b,c becomes a,"b,c". The first item gets no comma in front.
void Tutil::append(std::string& commaStr, const std::string& item) const {
    const std::string quoted = item.find(',') == std::string::npos ? item : "\"" + item + "\"";
    commaStr = commaStr.empty() ? quoted : commaStr + "," + quoted;
}

bool Tutil::duplicate(const Txyvalues& a, const Txyvalues& b) const {
    bool reverse = false;
    return duplicate(a, b, reverse);
}

// Sets reverse on each path, so the caller need not give it a value first.
bool Tutil::duplicate(const Txyvalues& a, const Txyvalues& b, bool& reverse) const {
    reverse = false;
    // The comparisons below take their length from a alone, so unequal sizes must stop here. Two
    // empty chains count as the same.
    if (a.size() != b.size()) return false;
    // The forward order is tested first, so a chain that reads the same both ways, such as A, B,
    // A, reports reverse as false.
    if (sameForwards(a, b)) return true;
    reverse = sameBackwards(a, b);
    return reverse;
}
