/*
 * Holds Txyvalues to the behaviour of std::vector by doing the same operations to both and
 * comparing the results. Equal starting lists come from one generator, a single templated function
 * performs a chosen edit on either type, and a comparison checks the vertices after each edit.
 * Running the edits in pairs lets a second edit meet the storage state that the first one left.
 * Separate tests cover the positions that insert returns, construction and moving, the switch
 * between in-place and heap storage, and the refusal of bad indexes and sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/i_base_ring.h"

// Named apart, as the folder's tests compile together.
namespace ring_test {
namespace {

using Tvector = std::vector<xyrec>;

// Gives each vertex its own coordinates, so that a misplaced or doubled one shows in a comparison:
// points(3, 50) makes (50, 50), (51, 48) and (52, 46).
template <class List>
List points(int count, double at = 0) {
    List made;
    for (int i = 0; i < count; ++i) made.push_back({at + i, at - 2.0 * i});
    return made;
}

// What a std::vector cannot take of its own elements (a range of them) is given to it as a
// copy, so that it shows what the ring must hold after taking them where they lie.
template <class List>
auto ownRange(List& list, std::size_t from, std::size_t to) {
    if constexpr (std::is_same_v<List, Txyvalues>) {
        // The ring gets iterators into itself, so its edit must cope with a source that shifts or
        // is reallocated while room is made.
        return std::pair(list.begin() + from, list.begin() + to);
    } else {
        // Static, so that the returned iterators stay valid after the return. They last until the
        // next call on the same thread refills the copy, so use them before asking for another
        // range.
        static thread_local Tvector copy;
        copy.assign(list.begin() + from, list.begin() + to);
        return std::pair(copy.begin(), copy.end());
    }
}

// The values must run from 0 without gaps and reverse must stay last, because allEdits counts up
// to it. An edit added after reverse would not be tested.
enum class Edit {
    pushCopy, pushOwn, emplaceBack, emplaceOwn, popBack, insertFirst, insertOwnLast, insertCount, insertCountOwn,
    insertRange, insertListRange, insertOwnRange, insertOwnReversed, insertBraced, emplaceMiddle, eraseFirst,
    eraseMiddle, eraseRange, eraseAll, eraseNone, resizeSmaller, resizeLarger, resizeWithValue, resizeWithOwn,
    reserve, shrink, clear, assignCount, assignCountOwn, assignRange, assignListRange, assignOwnTail, assignBraced,
    copyOver, moveOver, selfCopy, selfMove, swapInPlace, swapHeap, reverse  // the last
};

// The edit on a list of either kind, so that the ring is held to what a std::vector does.
template <class List>
void apply(List& list, Edit edit) {
    const xyrec extra{99, -99};
    const std::size_t size = list.size();
    // Half the size, rounded down, lies between begin and end for every size: 0 for an empty list,
    // 2 for five vertices.
    const auto middle = static_cast<std::ptrdiff_t>(size / 2);
    switch (edit) {
        case Edit::pushCopy: list.push_back(extra); break;
        // The argument refers into the list itself, so its value must survive the growth that
        // push_back may cause. An empty list has no such element and skips the edit; both kinds
        // skip alike, as their sizes agree.
        case Edit::pushOwn: if (size) list.push_back(list[0]); break;
        case Edit::emplaceBack: list.emplace_back(3.5, 4.5); break;
        case Edit::emplaceOwn: if (size) list.emplace_back(list.back()); break;
        case Edit::popBack: if (size) list.pop_back(); break;
        case Edit::insertFirst: list.insert(list.begin(), extra); break;
        // The referenced vertex is itself shifted as room is made at the front, so reading it
        // after the shift could give a different one.
        case Edit::insertOwnLast: if (size) list.insert(list.begin(), list.back()); break;
        case Edit::insertCount: list.insert(list.begin() + middle, 3, extra); break;
        case Edit::insertCountOwn: if (size) list.insert(list.end(), 2, list[0]); break;
        case Edit::insertRange: { const Tvector more = points<Tvector>(3, 50); list.insert(list.begin() + middle, more.begin(), more.end()); break; }
        // List iterators cannot be subtracted, so the ring has to take a range whose length is not
        // given by last - first.
        case Edit::insertListRange: { const std::list<xyrec> more{{7, 7}, {8, 8}, {9, 9}}; list.insert(list.end(), more.begin(), more.end()); break; }
        // The source lies on both sides of the insertion point. With vertices a b c d and middle
        // 2, the result must be a b a b c d c d.
        case Edit::insertOwnRange: { const auto [first, last] = ownRange(list, 0, size); list.insert(list.begin() + middle, first, last); break; }
        case Edit::insertOwnReversed: {
            // Taken before the insertion, so the vector gets from a separate copy what the ring
            // reads through its own reverse iterators.
            const Tvector reversed(list.rbegin(), list.rend());
            if constexpr (std::is_same_v<List, Txyvalues>) list.insert(list.end(), list.rbegin(), list.rend());
            else list.insert(list.end(), reversed.begin(), reversed.end());
            break;
        }
        case Edit::insertBraced: list.insert(list.begin(), {{1, 1}, {2, 2}}); break;
        case Edit::emplaceMiddle: list.emplace(list.begin() + middle, -1.0, -2.0); break;
        case Edit::eraseFirst: if (size) list.erase(list.begin()); break;
        case Edit::eraseMiddle: if (size) list.erase(list.begin() + middle); break;
        // Needs three vertices, as begin() + 3 would otherwise lie past the end.
        case Edit::eraseRange: if (size > 2) list.erase(list.begin() + 1, list.begin() + 3); break;
        case Edit::eraseAll: list.erase(list.begin(), list.end()); break;
        case Edit::eraseNone: list.erase(list.begin() + middle, list.begin() + middle); break;
        case Edit::resizeSmaller: list.resize(size / 2); break;
        case Edit::resizeLarger: list.resize(size + 3); break;
        case Edit::resizeWithValue: list.resize(size + 2, extra); break;
        // The fill value is the list's own last vertex, which a reallocation would move before the
        // three new places are filled.
        case Edit::resizeWithOwn: if (size) list.resize(size + 3, list[size - 1]); break;
        case Edit::reserve: list.reserve(9); break;
        case Edit::shrink: list.shrink_to_fit(); break;
        case Edit::clear: list.clear(); break;
        case Edit::assignCount: list.assign(4, extra); break;
        case Edit::assignCountOwn: if (size) list.assign(5, list.back()); break;
        case Edit::assignRange: { const Tvector other = points<Tvector>(6, 20); list.assign(other.begin(), other.end()); break; }
        case Edit::assignListRange: { const std::list<xyrec> other{{3, 3}}; list.assign(other.begin(), other.end()); break; }
        // Source and destination overlap by all but one place: a b c must become b c. With one
        // vertex the range is empty and so is the result.
        case Edit::assignOwnTail: if (size) { const auto [first, last] = ownRange(list, 1, size); list.assign(first, last); } break;
        case Edit::assignBraced: list = {{4, 4}, {5, 5}, {6, 6}}; break;
        case Edit::copyOver: { const List other = points<List>(5, 30); list = other; break; }
        // The source dies at the end of the case, so the list must by then own whatever it took
        // over.
        case Edit::moveOver: { List other = points<List>(1, 40); list = std::move(other); break; }
        case Edit::selfCopy: { const List& self = list; list = self; break; }
        case Edit::selfMove: {  // a vector so moved is left unspecified; the ring keeps its vertices
            List& self = list;
            if constexpr (std::is_same_v<List, Txyvalues>) list = std::move(self);
            break;
        }
        // The using declaration lets the unqualified call pick a swap found beside the type, or
        // else std::swap. The next case goes through the member instead.
        case Edit::swapInPlace: { List other = points<List>(1, 60); using std::swap; swap(list, other); break; }
        case Edit::swapHeap: { List other = points<List>(7, 70); list.swap(other); break; }
        case Edit::reverse: std::reverse(list.begin(), list.end()); break;
    }
}

std::vector<Edit> allEdits() {
    std::vector<Edit> edits;
    for (int e = 0; e <= static_cast<int>(Edit::reverse); ++e) edits.push_back(static_cast<Edit>(e));
    return edits;
}

// Compares sizes and vertices, but not capacities with each other: the ring may grow by other
// steps than the vector, and needs only room for what it holds.
bool same(const Txyvalues& ring, const Tvector& expected) {
    return ring.size() == expected.size() && ring.empty() == expected.empty() &&
           std::equal(ring.begin(), ring.end(), expected.begin(), expected.end()) &&
           ring.capacity() >= ring.size();
}

// Tells whether the vertices lie within the bytes of the ring object itself, from its address up
// to, but not including, address + sizeof ring.
bool heldInPlace(const Txyvalues& ring) {
    const auto* at = reinterpret_cast<const std::byte*>(ring.data());
    const auto* self = reinterpret_cast<const std::byte*>(&ring);
    return at >= self && at < self + sizeof ring;
}

}  // namespace

// Every edit, and every pair of edits, from rings in place and on the heap leaves the same
// vertices as in a std::vector.
TEST(Ring, EditsLeaveWhatAVectorHolds) {
    const std::vector<Edit> edits = allEdits();
    for (int start = 0; start <= 5; ++start)
        for (const Edit first : edits)
            for (const Edit second : edits) {
                // Both lists are made afresh for each pair, so the start size and the two edit
                // numbers in a failure message are enough to repeat it.
                Tvector expected = points<Tvector>(start);
                Txyvalues ring = points<Txyvalues>(start);
                apply(expected, first);
                apply(ring, first);
                // Checked before the second edit too, so that a difference is charged to the edit
                // that made it. The assertion ends the test, since later edits would start from
                // unlike lists.
                ASSERT_TRUE(same(ring, expected)) << start << " " << static_cast<int>(first);
                apply(expected, second);
                apply(ring, second);
                ASSERT_TRUE(same(ring, expected))
                    << start << " " << static_cast<int>(first) << " " << static_cast<int>(second);
            }
}

// A vertex, a count of one and a range inserted at every position of rings across the room
// in place.
TEST(Ring, InsertsAtEveryPosition) {
    const Tvector more = points<Tvector>(3, 80);
    for (int start = 0; start <= 5; ++start)
        for (int at = 0; at <= start; ++at)
            for (int kind = 0; kind < 3; ++kind) {
                Tvector expected = points<Tvector>(start);
                Txyvalues ring = points<Txyvalues>(start);
                const auto insert = [&](auto& list) {
                    const auto where = list.begin() + at;
                    const auto inserted = kind == 0   ? list.insert(where, xyrec{-5, 5})
                                          : kind == 1 ? list.insert(where, 2, xyrec{-6, 6})
                                                      : list.insert(where, more.begin(), more.end());
                    // begin() is asked for again because the insertion may have moved the
                    // vertices. The offset, unlike the iterators, can be compared between the two
                    // kinds of list.
                    return inserted - list.begin();
                };
                EXPECT_EQ(insert(ring), insert(expected)) << start << " " << at << " " << kind;
                EXPECT_TRUE(same(ring, expected)) << start << " " << at << " " << kind;
            }
}

TEST(Ring, ConstructsAsAVectorDoes) {
    const Tvector source = points<Tvector>(5, 1);
    const std::list<xyrec> linked(source.begin(), source.end());
    // Each row pairs a ring with a vector built by the same form of constructor. Txyvalues(3)
    // against Tvector(3) also requires that vertices made without a value equal value-initialised
    // ones.
    const struct {
        Txyvalues ring;
        Tvector expected;
    } cases[] = {
        {Txyvalues(), Tvector()},
        {Txyvalues(3), Tvector(3)},
        {Txyvalues(4, xyrec{1, 2}), Tvector(4, xyrec{1, 2})},
        {Txyvalues(source.begin(), source.end()), source},
        {Txyvalues(source.begin(), source.begin() + 2), Tvector(source.begin(), source.begin() + 2)},
        {Txyvalues(linked.begin(), linked.end()), source},
        {Txyvalues{{1, 2}}, Tvector{{1, 2}}},
        {Txyvalues{{1, 2}, {3, 4}, {5, 6}}, Tvector{{1, 2}, {3, 4}, {5, 6}}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(same(c.ring, c.expected)) << c.expected.size();
        const Txyvalues copy(c.ring);
        EXPECT_TRUE(same(copy, c.expected)) << c.expected.size();
        EXPECT_EQ(copy, c.ring);
        // A second copy is made to be moved from, as the rings in the table and the first copy are
        // const.
        Txyvalues from(copy);
        const Txyvalues moved(std::move(from));
        EXPECT_TRUE(same(moved, c.expected)) << c.expected.size();
        EXPECT_TRUE(from.empty());  // NOLINT(bugprone-use-after-move): a moved ring is empty
        // Capacity back at the in-place room shows that the emptied ring no longer counts a heap
        // block as its own.
        EXPECT_EQ(from.capacity(), Txyvalues::kInPlace);
    }
}

// Short rings hold their vertices in place; a longer one keeps its block until shrunk.
TEST(Ring, ShortRingsHoldTheirVerticesInPlace) {
    Txyvalues ring;
    for (std::uint32_t i = 0; i < Txyvalues::kInPlace; ++i) {
        ring.push_back({1.0 * i, 0});
        EXPECT_TRUE(heldInPlace(ring));
    }
    EXPECT_EQ(ring.capacity(), Txyvalues::kInPlace);
    // One vertex more than fits in place, which forces the move to a heap block.
    ring.push_back({9, 9});
    EXPECT_FALSE(heldInPlace(ring));
    const xyrec* block = ring.data();
    const Txyvalues moved(std::move(ring));
    EXPECT_EQ(moved.data(), block);  // a block moves with the ring, its vertices stay
    Txyvalues shortened(moved);
    shortened.resize(1);
    EXPECT_FALSE(heldInPlace(shortened));  // shortening keeps the block, as a vector keeps its room
    shortened.shrink_to_fit();
    EXPECT_TRUE(heldInPlace(shortened));
    EXPECT_EQ(shortened, Txyvalues{moved.front()});
    // Still one vertex too many to go back in place, so shrinking from room for 50 must end in a
    // block of exactly the ring's size.
    Txyvalues fitted(moved);
    fitted.reserve(50);
    fitted.shrink_to_fit();
    EXPECT_EQ(fitted.capacity(), moved.size());
    EXPECT_EQ(fitted, moved);
}

TEST(Ring, ReadsAndRefusesAsAVectorDoes) {
    Txyvalues ring{{1, 2}, {3, 4}, {5, 6}};
    EXPECT_EQ(ring.at(2), (xyrec{5, 6}));
    // With three vertices, 3 is the first index out of range. The next line repeats this through
    // the const overload.
    EXPECT_THROW(ring.at(3), std::out_of_range);
    EXPECT_THROW(std::as_const(ring).at(3), std::out_of_range);
    EXPECT_EQ(ring.front(), (xyrec{1, 2}));
    EXPECT_EQ(ring.back(), (xyrec{5, 6}));
    EXPECT_EQ(*ring.rbegin(), (xyrec{5, 6}));
    EXPECT_EQ(ring.end() - ring.begin(), 3);
    EXPECT_FALSE(ring == (Txyvalues{{1, 2}, {3, 4}}));
    EXPECT_FALSE(ring == (Txyvalues{{1, 2}, {3, 4}, {5, 7}}));
    // Sizes past 32 bits are refused before any memory is asked for, the ring left as it was.
    EXPECT_THROW(ring.reserve(Txyvalues::max_size() + 1), std::length_error);
    EXPECT_THROW(ring.resize(Txyvalues::max_size() + 1), std::length_error);
    // The count alone is within the limit; only added to the three vertices already held does it
    // pass it.
    EXPECT_THROW(ring.insert(ring.begin(), Txyvalues::max_size(), xyrec{}), std::length_error);
    // Added to the size of 3, this count wraps round to 2, so checking only the sum against the
    // limit would let it through.
    EXPECT_THROW(ring.insert(ring.end(), SIZE_MAX, xyrec{}), std::length_error);  // a count that wraps
    EXPECT_EQ(ring, (Txyvalues{{1, 2}, {3, 4}, {5, 6}}));
}

}  // namespace ring_test
