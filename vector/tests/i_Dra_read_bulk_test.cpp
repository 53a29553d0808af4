// The objects of a read layer, made in bulk: edited, grown, deleted and moved as any other
// object in each read mode (whole, lazy, through the index); and values read straight from
// the file's text, ASCII or not.
#include <gtest/gtest.h>

#include "dra_fixture.h"
#include "vector/i_Dra_index.h"

namespace {

constexpr int kBulkObjects = 5000;  // more than one block of a lazy scan

// Polygons (every seventh with a hole) with a name and a count, a few values not ASCII.
void fillBulkLayer(TgobArray& g) {
    g.addColumn("name", "", 1);
    g.addColumn("count", "", 3);
    g.addColumn("note", "", 1);
    for (int i = 0; i < kBulkObjects; ++i) {
        const double x = i % 100 * 20.0, y = i / 100 * 20.0;
        TpolyXyValues parts{square(x, y, 10)};
        if (i % 7 == 0) parts.push_back({{x + 2, y + 2}, {x + 4, y + 2}, {x + 4, y + 4}, {x + 2, y + 2}});
        Tgob& gob = *g.getItem(g.add(6, parts));
        gob.setcol(0, i % 3 == 0 ? "Zürich " + std::to_string(i) : "name " + std::to_string(i));
        gob.setcol(1, std::to_string(i));
        if (i % 5 == 0) gob.setcol(2, "東京");
    }
}

}  // namespace

class DraBulkTest : public DraTest {
protected:
    void SetUp() override {
        DraTest::SetUp();
        fillBulkLayer(layer);
        saved(layer);
    }
    void expectLikeWritten(const Tgob& read, int i) {
        const Tgob& source = *layer.getItem(i);
        EXPECT_EQ(read.xy, source.xy) << i;
        EXPECT_EQ(read.dataList.text(), source.dataList.text()) << i;
    }
    // Edits, grows, deletes and moves objects of the read layer, then writes it back and
    // reads the result.
    void editAndWriteBack(TreadDra& reader) {
        for (int i = 0; i < reader.getcount(); ++i) reader.onGet(reader.getItem(i));
        Tgob& grown = *reader.getItem(0);
        for (int k = 0; k < 500; ++k) grown.xy[0].insert(grown.xy[0].begin() + 1, {-0.01 * k, 1});
        grown.setcol(2, std::string(300, 'n'));
        grown.updateBounds();
        reader.Delete(1);
        taker.add(reader.getItem(9));  // the object read as the eleventh, now at 9
        taker.getItem(0)->setcol(0, "moved");
        reader.onGet(nullptr);
        TwriteDra writer;
        writer.write(reader, path("edited.dra"));
        reader.setChanged(false);
        TreadDra back;
        back.readOnly = true;
        back.setFilename(path("edited.dra"));
        ASSERT_EQ(back.getcount(), kBulkObjects - 1);
        EXPECT_EQ(back.getItem(0)->xy[0].size(), 505u);
        EXPECT_EQ(back.getItem(0)->getcol(2), std::string(300, 'n'));
        expectLikeWritten(*back.getItem(1), 2);
        EXPECT_EQ(back.getItem(9)->getcol(0), "moved");
        expectLikeWritten(*back.getItem(10), 11);
        expectLikeWritten(*back.getItem(kBulkObjects - 2), kBulkObjects - 1);
    }
    TgobArray taker;  // outlives the readers of the tests, whose objects it takes
};

TEST_F(DraBulkTest, AWholeReadGivesEveryVertexAndValueBack) {
    TreadDra reader;
    reader.readOnly = true;
    reader.setFilename(dra());
    ASSERT_EQ(reader.getcount(), kBulkObjects);
    for (int i = 0; i < kBulkObjects; ++i) expectLikeWritten(*reader.getItem(i), i);
    EXPECT_EQ(reader.getItem(3)->getcol(0), "Zürich 3");
    EXPECT_EQ(reader.getItem(5)->getcol(2), "東京");
    EXPECT_EQ(reader.getItem(7)->xy.size(), 2u);
}

TEST_F(DraBulkTest, AWholeReadTakesRecordsAcrossAndBeyondTheFilesWindows) {
    // A line of more vertices than a megabyte holds, amid megabytes of other objects.
    Txyvalues longLine;
    for (int k = 0; k < 100'000; ++k) longLine.push_back({k * 0.5, k % 7 * 1.0});
    layer.add(2, longLine);
    layer.MoveItem(layer.getcount() - 1, kBulkObjects / 2);
    const std::string bytes = saved(layer);
    ASSERT_GT(bytes.size(), 2u << 20);
    {
        TreadDra reader;
        reader.readOnly = true;
        reader.setFilename(dra());
        EXPECT_TRUE(reader.complete());
        ASSERT_EQ(reader.getcount(), kBulkObjects + 1);
        EXPECT_EQ(reader.getItem(kBulkObjects / 2)->xy, TpolyXyValues{longLine});
        for (int i = 0; i < reader.getcount(); ++i) expectLikeWritten(*reader.getItem(i), i);
    }
    // Cut short in its last record, which follows the objects: every object, and the damage
    // reported once.
    writeFileBytes(dra(), bytes.substr(0, bytes.size() - 5));
    TreportRecorder reports;
    TreadDra reader;
    reader.readOnly = true;
    reader.setFilename(dra());
    EXPECT_FALSE(reader.complete());
    EXPECT_EQ(reports.reports.size(), 1u);
    ASSERT_EQ(reader.getcount(), kBulkObjects + 1);
    expectLikeWritten(*reader.getItem(kBulkObjects), kBulkObjects);
}

TEST_F(DraBulkTest, TheObjectsOfAWholeReadAreEditedDeletedAndMoved) {
    TreadDra reader;
    reader.readOnly = true;
    reader.setFilename(dra());
    editAndWriteBack(reader);
}

TEST_F(DraBulkTest, TheObjectsOfALazyReadAreEditedDeletedAndMoved) {
    TreadDra reader;
    reader.readOnly = true;
    reader.ReadAtOnce = false;
    reader.forcereadAtOnce = true;
    reader.setFilename(dra());
    ASSERT_EQ(reader.getcount(), kBulkObjects);
    Tgob& last = *reader.getItem(kBulkObjects - 1);
    EXPECT_TRUE(last.xy.empty());
    reader.onGet(&last);
    expectLikeWritten(last, kBulkObjects - 1);
    editAndWriteBack(reader);
}

TEST_F(DraBulkTest, TheObjectsOfAnIndexedReadAreEditedDeletedAndMoved) {
    TdraIndex index;
    ASSERT_TRUE(index.save(dra()));
    TreadDra reader;
    reader.readOnly = true;
    reader.ReadAtOnce = false;
    reader.forcereadAtOnce = true;
    reader.useIndex = true;
    reader.setFilename(dra());
    ASSERT_EQ(reader.getcount(), kBulkObjects);
    EXPECT_EQ(reader.getItem(4)->filerec()->att.size(), 1u);  // the index was used
    reader.onGet(reader.getItem(4));
    expectLikeWritten(*reader.getItem(4), 4);
    editAndWriteBack(reader);
}
