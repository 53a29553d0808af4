#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/i_base_parts.h"

namespace {

Txyvalues ring(double at, int points) {
    Txyvalues r;
    for (int i = 0; i < points; ++i) r.push_back({at + i, at - i});
    return r;
}

TpolyXyValues rings(int count) {
    TpolyXyValues made;
    for (int i = 0; i < count; ++i) made.push_back(ring(10.0 * i, i + 1));
    return made;
}

enum class Edit {
    pushCopy, pushMove, pushOwnPart, emplace, emplaceOwnPart, insertFirst, insertMiddle, insertLast, insertOwnPart,
    eraseFirst, eraseLast, eraseRange, eraseNone, popBack, resizeSmaller, resizeLarger, resizeSame, reserve, clear,
    assignCopy, assignMove, assignOne, assignNone, assignList, copyOver, moveOver, selfCopy, swapWithThree,
    clearRing, growRing  // the last
};

// The edit on a list of either kind, so that TgobParts is held to what a std::vector does.
template <class List>
void apply(List& list, Edit edit) {
    const Txyvalues extra = ring(99, 3);
    switch (edit) {
        case Edit::pushCopy: list.push_back(extra); break;
        case Edit::pushMove: list.push_back(ring(77, 2)); break;
        case Edit::pushOwnPart: if (!list.empty()) list.push_back(list[0]); break;
        case Edit::emplace: list.emplace_back(4, xyrec{1, 2}); break;
        case Edit::emplaceOwnPart: if (!list.empty()) list.emplace_back(list.back()); break;
        case Edit::insertFirst: list.insert(list.begin(), extra); break;
        case Edit::insertMiddle: list.insert(list.begin() + static_cast<long>(list.size() / 2), ring(5, 1)); break;
        case Edit::insertLast: list.insert(list.end(), extra); break;
        case Edit::insertOwnPart: if (!list.empty()) list.insert(list.begin(), list.back()); break;
        case Edit::eraseFirst: if (!list.empty()) list.erase(list.begin()); break;
        case Edit::eraseLast: if (!list.empty()) list.erase(list.end() - 1); break;
        case Edit::eraseRange: if (list.size() > 1) list.erase(list.begin(), list.begin() + 2); break;
        case Edit::eraseNone: list.erase(list.begin(), list.begin()); break;
        case Edit::popBack: if (!list.empty()) list.pop_back(); break;
        case Edit::resizeSmaller: list.resize(list.size() / 2); break;
        case Edit::resizeLarger: list.resize(list.size() + 2); break;
        case Edit::resizeSame: list.resize(list.size()); break;
        case Edit::reserve: list.reserve(8); break;
        case Edit::clear: list.clear(); break;
        case Edit::assignCopy: { const TpolyXyValues source = rings(3); list = source; break; }
        case Edit::assignMove: list = rings(2); break;
        case Edit::assignOne: list = rings(1); break;
        case Edit::assignNone: list = TpolyXyValues(); break;
        case Edit::assignList: list = {ring(1, 2), ring(2, 1)}; break;
        case Edit::copyOver: { const List other(rings(4)); list = other; break; }
        case Edit::moveOver: { List other(rings(1)); list = std::move(other); break; }
        case Edit::selfCopy: { const List& self = list; list = self; break; }
        case Edit::swapWithThree: { List other(rings(3)); using std::swap; swap(list, other); break; }
        case Edit::clearRing: if (!list.empty()) list.front().clear(); break;
        case Edit::growRing: if (!list.empty()) list.front().push_back({-1, -1}); break;
    }
}

std::vector<Edit> allEdits() {
    std::vector<Edit> edits;
    for (int e = 0; e <= static_cast<int>(Edit::growRing); ++e) edits.push_back(static_cast<Edit>(e));
    return edits;
}

bool heldInPlace(const TgobParts& parts) {
    const auto* at = reinterpret_cast<const std::byte*>(parts.data());
    const auto* self = reinterpret_cast<const std::byte*>(&parts);
    return at >= self && at < self + sizeof parts;
}

// A list in one of its states: parts made, then edited, and the capacity that leaves.
struct Tstart {
    int parts;
    std::vector<Edit> edits;
    std::size_t capacity;
};

const Tstart kStarts[] = {
    {0, {}, 1},                                  // no part
    {0, {Edit::reserve}, 8},                     // a block of no part
    {1, {}, 1},                                  // a part in place, its ring in place
    {1, {Edit::clearRing}, 1},                   // a part in place, of no vertex
    {1, {Edit::growRing, Edit::growRing}, 1},    // a part in place, its ring on the heap
    {2, {Edit::eraseRange}, 2},                  // a block its parts were erased from
    {2, {Edit::popBack}, 2},                     // a block of one part
    {2, {}, 2},
    {3, {}, 3},
};

template <class List>
List started(const Tstart& start) {
    List list(rings(start.parts));
    for (const Edit edit : start.edits) apply(list, edit);
    return list;
}

// What the list holds and where it holds it agree.
::testing::AssertionResult consistent(const TgobParts& parts, const TpolyXyValues& expected) {
    if (!(parts == expected)) return ::testing::AssertionFailure() << "other parts";
    if (parts.size() != expected.size() || parts.empty() != expected.empty() ||
        parts.end() - parts.begin() != static_cast<std::ptrdiff_t>(expected.size()))
        return ::testing::AssertionFailure() << "size " << parts.size() << ", " << expected.size() << " expected";
    if (parts.size() > parts.capacity() || heldInPlace(parts) != (parts.capacity() == 1))
        return ::testing::AssertionFailure() << "capacity " << parts.capacity() << " for " << parts.size();
    return ::testing::AssertionSuccess();
}

}  // namespace

// Every edit, and every pair of edits, from lists in each state leaves the same parts as in
// a std::vector of rings.
TEST(GobParts, EditsLeaveWhatAVectorOfRingsHolds) {
    const std::vector<Edit> edits = allEdits();
    for (std::size_t start = 0; start < std::size(kStarts); ++start) {
        ASSERT_EQ(started<TgobParts>(kStarts[start]).capacity(), kStarts[start].capacity) << start;
        for (const Edit first : edits)
            for (const Edit second : edits) {
                TpolyXyValues expected = started<TpolyXyValues>(kStarts[start]);
                TgobParts parts = started<TgobParts>(kStarts[start]);
                ASSERT_TRUE(consistent(parts, expected)) << start;
                apply(expected, first);
                apply(parts, first);
                ASSERT_TRUE(consistent(parts, expected)) << start << " " << static_cast<int>(first);
                apply(expected, second);
                apply(parts, second);
                ASSERT_TRUE(consistent(parts, expected))
                    << start << " " << static_cast<int>(first) << " " << static_cast<int>(second);
            }
    }
}

TEST(GobParts, OnePartLiesInPlaceAndASecondMovesBothIntoABlock) {
    TgobParts parts;
    parts.push_back(ring(1, 4));
    EXPECT_TRUE(heldInPlace(parts));
    EXPECT_EQ(parts.capacity(), 1u);
    const xyrec* vertices = parts[0].data();
    parts.push_back(ring(2, 2));
    EXPECT_FALSE(heldInPlace(parts));
    EXPECT_EQ(parts[0].data(), vertices);  // the ring moved, its vertices did not
    parts.erase(parts.begin() + 1);
    EXPECT_FALSE(heldInPlace(parts));  // erase keeps the block, as a vector keeps its room
    parts = rings(1);
    EXPECT_TRUE(heldInPlace(parts));  // an assignment of one part frees it
    parts.reserve(3);
    parts.clear();
    EXPECT_EQ(parts.capacity(), 1u);
}

TEST(GobParts, CopiesAndMovesKeepOrGiveUpTheParts) {
    for (int count = 0; count <= 3; ++count) {
        TgobParts source(rings(count));
        const TgobParts copy(source);
        EXPECT_EQ(copy, rings(count)) << count;
        TgobParts moved(std::move(source));
        EXPECT_EQ(moved, rings(count)) << count;
        EXPECT_TRUE(source.empty()) << count;  // NOLINT(bugprone-use-after-move): a moved list is empty
        TgobParts& self = moved;
        moved = std::move(self);  // a list moved onto itself keeps its parts
        EXPECT_EQ(moved, rings(count)) << count;
        EXPECT_EQ(moved.take(), rings(count)) << count;
        EXPECT_TRUE(moved.empty()) << count;
    }
}

TEST(GobParts, ReadsAsAViewOfTheRingsWhereTheyLie) {
    for (int count = 0; count <= 3; ++count) {
        const TgobParts parts(rings(count));
        const TpolyXyView view = parts;
        EXPECT_EQ(view.size(), parts.size());
        EXPECT_EQ(view.data(), parts.data());
        std::size_t seen = 0;
        for (const Txyvalues& r : parts) EXPECT_EQ(r, rings(count)[seen++]);
        EXPECT_EQ(seen, static_cast<std::size_t>(count));
    }
    const TgobParts two(rings(2));
    EXPECT_EQ(two.at(1), ring(10, 2));
    EXPECT_THROW(two.at(2), std::out_of_range);
    EXPECT_EQ(two.front(), ring(0, 1));
    EXPECT_EQ(two.back(), ring(10, 2));
    EXPECT_EQ(*two.rbegin(), ring(10, 2));
    EXPECT_FALSE(two == TgobParts(rings(3)));
    EXPECT_FALSE(two == rings(1));
}

// Lent parts come back whole, also when the change throws, and a change that adds no part
// takes them back into their own block (so that the way back cannot run out of memory).
TEST(GobParts, LentPartsComeBackIntoTheirBlock) {
    for (int count = 0; count <= 3; ++count) {
        TgobParts parts(rings(count));
        const Txyvalues* block = parts.data();
        const std::size_t lent = parts.lend([](TpolyXyValues& r) { return r.size(); });
        EXPECT_EQ(lent, static_cast<std::size_t>(count));
        EXPECT_EQ(parts, rings(count)) << count;
        if (count > 1) {
            EXPECT_EQ(parts.data(), block) << count;
        }
        EXPECT_THROW(parts.lend([](TpolyXyValues& r) {
            if (!r.empty()) r.front().push_back({-1, -1});
            throw std::runtime_error("change failed");
        }),
                     std::runtime_error);
        TpolyXyValues changed = rings(count);
        if (count) changed.front().push_back({-1, -1});
        EXPECT_EQ(parts, changed) << count;
        parts.lend([](TpolyXyValues& r) { r.push_back(ring(7, 2)); });
        changed.push_back(ring(7, 2));
        EXPECT_EQ(parts, changed) << count;
    }
}
