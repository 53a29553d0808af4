// Ownership faults show up under the address sanitizer: a record freed twice, used after
// it was freed, or never freed.
#include <gtest/gtest.h>

#include "foundation/i_base_hitlist.h"

namespace {

// Adds owned records with the given object types; uids count from 100.
void fill(ThitList& list, std::initializer_list<int> obTypes) {
    for (int obType : obTypes) {
        // The list allocates this record and owns it, so no test that uses fill frees anything
        // itself.
        Thitrec* h = list.getitem(list.add());
        h->obType = obType;
        // The count already includes the new record, so the first gets uid 100 and index 10, and
        // the third uid 102 and index 30.
        h->uid = 100 + list.count() - 1;
        h->index = 10 * list.count();
    }
}

// Reads the records in list order, so one comparison checks both which records are left and how
// they are ordered.
std::vector<int> uids(const ThitList& list) {
    std::vector<int> result;
    for (const Thitrec* h : list.a) result.push_back(h->uid);
    return result;
}

}  // namespace

TEST(Hitrec, ClearResetsTheHitButKeepsThePosition) {
    Thitrec h;
    h.x = 1, h.y = 2, h.u = 0.5, h.vertex = 3, h.loop = 4, h.index = 5, h.tag = 6, h.styleDef = 7;
    h.newvertex = true, h.hittype = 8, h.uid = 9, h.obType = 6, h.isNewVertex = true, h.isControl = true;
    h.closest = 1;
    h.allhits = {{1, 1, 1}};
    h.xy = {{{0, 0}}};
    h.clear();
    EXPECT_EQ(h.uid, -1);
    EXPECT_EQ(h.hittype, 0);
    EXPECT_EQ(h.obType, 0);
    EXPECT_EQ(h.closest, 0);
    EXPECT_FALSE(h.isNewVertex || h.isControl);
    EXPECT_TRUE(h.allhits.empty() && h.xy.empty());
    EXPECT_EQ(h.x, 1);
    EXPECT_EQ(h.u, 0.5);
    EXPECT_EQ(h.vertex, 3);
    EXPECT_EQ(h.loop, 4);
    EXPECT_EQ(h.index, 5);
    EXPECT_EQ(h.tag, 6);
    EXPECT_EQ(h.styleDef, 7);
    EXPECT_TRUE(h.newvertex);
    Thitrec other;
    other.clear();
    // h still has styleDef 7 and newvertex true where other has 0 and false, so isSame does not
    // look at these; hittype below does count.
    EXPECT_TRUE(h.isSame(other));
    other.hittype = 1;
    EXPECT_FALSE(h.isSame(other));
}

TEST(Hitrec, AssignCopiesAllButStyleAndNewVertex) {
    Thitrec source;
    source.tag = 1, source.x = 2, source.y = 3, source.u = 0.25, source.hittype = 4, source.vertex = 5;
    source.loop = 6, source.index = 7, source.uid = 8, source.obType = 2, source.closest = 1;
    source.isControl = true, source.isNewVertex = true, source.styleDef = 10001, source.newvertex = true;
    source.allhits = {{1, 2, 3}, {4, 5, 6}};
    source.xy = {{{1, 1}, {2, 2}}};
    Thitrec target;
    target.assign(source);
    // Emptied after the copy, so that a target sharing the inner vector would show size 0 below.
    source.xy[0].clear();
    EXPECT_EQ(target.tag, 1);
    EXPECT_EQ(target.x, 2);
    EXPECT_EQ(target.y, 3);
    EXPECT_EQ(target.u, 0.25);
    EXPECT_EQ(target.hittype, 4);
    EXPECT_EQ(target.vertex, 5);
    EXPECT_EQ(target.loop, 6);
    EXPECT_EQ(target.index, 7);
    EXPECT_EQ(target.uid, 8);
    EXPECT_EQ(target.obType, 2);
    EXPECT_EQ(target.closest, 1);
    EXPECT_TRUE(target.isControl && target.isNewVertex);
    EXPECT_EQ(target.allhits.size(), 2u);
    EXPECT_EQ(target.xy[0].size(), 2u);  // an independent copy
    // The two fields that assign passes over keep the target's own defaults, not 10001 and true.
    EXPECT_EQ(target.styleDef, 0);
    EXPECT_FALSE(target.newvertex);
}

TEST(HitList, SearchesByUidObjectIndexAndType) {
    ThitList list;
    fill(list, {2, 6, 1});
    // Position 2 had uid 102; now positions 1 and 2 both hold 101.
    list.getitem(2)->uid = 101;  // held twice: the first wins
    EXPECT_EQ(list.IndexOf(101), 1);
    EXPECT_EQ(list.IndexOf(999), -1);
    // fill gave position 1 the index 10 * 2 = 20. Position 1 exists, but no record has index 1, so
    // the next check fails to find it.
    EXPECT_TRUE(list.inList(20));  // an object index, not a position
    EXPECT_FALSE(list.inList(1));
    EXPECT_TRUE(list.IncludesObType(6));
    EXPECT_FALSE(list.IncludesObType(20));
    EXPECT_EQ(list.getitem(3), nullptr);
    EXPECT_EQ(list.getitem(-1), nullptr);
}

TEST(HitList, CommonestKindIsKept) {
    struct Case {
        std::initializer_list<int> obTypes;
        int kept;
        int count;
    } const cases[] = {
        {{20, 20, 2, 2}, 2, 2},     // lines win a tie with texts
        {{1, 6, 1, 6}, 6, 2},       // polygons win a tie with points
        {{20, 20, 2, 6}, 20, 2},
        {{2, 1, 1, 21, 6}, 1, 2},
        {{21}, 0, 0},               // nothing counted: polygons kept, so none
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        ThitList list;
        fill(list, c.obTypes);
        // In {2, 1, 1, 21, 6} type 1 occurs twice and the others once, so the two points stay. In
        // {21} no counted type occurs, type 6 is kept by default, and the list ends up empty.
        list.PurgeAllButCommonest();
        ASSERT_EQ(list.count(), c.count);
        // The loop checks nothing for an emptied list; there the count above is the whole test.
        for (const Thitrec* h : list.a) EXPECT_EQ(h->obType, c.kept);
    }
}

TEST(HitList, PurgeKeepsTheOrderOfTheRest) {
    ThitList list;
    fill(list, {6, 2, 6, 1, 6});
    list.PurgeAllBut(6);
    EXPECT_EQ(uids(list), (std::vector<int>{100, 102, 104}));
}

TEST(HitList, ClearAllButFirstCanKeepTheSecond) {
    ThitList list;
    fill(list, {1, 2, 6});
    // With true and at least two records the second is the sole survivor, so uids 100 and 102 go.
    // A list of one has no second and keeps its first.
    list.clearAllButFirst(true);
    EXPECT_EQ(uids(list), std::vector<int>{101});
    ThitList single;
    fill(single, {1});
    single.clearAllButFirst(true);
    EXPECT_EQ(uids(single), std::vector<int>{100});
    ThitList empty;
    empty.clearAllButFirst(false);
    EXPECT_EQ(empty.count(), 0);
}

TEST(HitList, RecordsAddedByReferenceAreNotFreed) {
    // Declared outside the block so that they outlive the list; freeing a stack address there
    // would be a memory fault.
    Thitrec first, second;
    first.uid = 1;
    second.uid = 2;
    {
        ThitList list;
        EXPECT_EQ(list.add(&first), 0);
        EXPECT_EQ(list.add(&second), 1);
        EXPECT_EQ(list.add(nullptr), -1);
        list.Delete(0);
        // Only position 0 is left by now, and a position out of range is ignored.
        list.Delete(5);
        EXPECT_EQ(uids(list), std::vector<int>{2});
        list.clearAllButFirst(false);
    }
    EXPECT_EQ(first.uid, 1);  // still alive on the stack
}

TEST(HitList, AppendCopiesOrMovesTheRecords) {
    ThitList source;
    fill(source, {1, 2});
    ThitList copies;
    copies.append(source);
    source.getitem(0)->uid = 7;
    EXPECT_EQ(uids(copies), (std::vector<int>{100, 101}));
    EXPECT_EQ(source.count(), 2);

    ThitList moved;
    // Taken before the move, because source is empty afterwards and could no longer give the
    // address.
    Thitrec* record = source.getitem(1);
    moved.append(source, true);
    EXPECT_EQ(source.count(), 0);
    EXPECT_EQ(moved.getitem(1), record);  // the same record, alive and now owned by moved
    EXPECT_EQ(record->uid, 101);
    // Frees the record, so the pointer taken above must not be used from here on.
    moved.Delete(1);
    EXPECT_EQ(uids(moved), std::vector<int>{7});
}

TEST(HitList, AppendingByReferenceRecordsMakesOwnedCopies) {
    Thitrec onStack;
    onStack.uid = 5;
    ThitList byReference;
    byReference.add(&onStack);
    ThitList copies;
    copies.append(byReference);
    copies.clear();  // frees the copies only
    EXPECT_EQ(onStack.uid, 5);
}

TEST(HitList, AssignReplacesTheRecords) {
    ThitList list;
    fill(list, {1, 2, 6});
    ThitList empty;
    list.assign(empty);
    EXPECT_EQ(list.count(), 0);
    Thitrec onStack;
    list.add(&onStack);  // owns is false again after assigning an empty list
    // onStack is declared after list and so is destroyed before it; clearing takes its address out
    // of the list in time.
    list.clear();

    ThitList source;
    fill(source, {20});
    list.assign(source, true);
    EXPECT_EQ(uids(list), std::vector<int>{100});
    EXPECT_EQ(source.count(), 0);
    list.assign(list);  // assigning a list to itself keeps it
    EXPECT_EQ(uids(list), std::vector<int>{100});
    // Moving a list into itself leaves its one record, while copying it into itself doubles the
    // records present at the start and then stops.
    list.append(list, true);
    EXPECT_EQ(list.count(), 1);
    list.append(list);
    EXPECT_EQ(uids(list), (std::vector<int>{100, 100}));
}
