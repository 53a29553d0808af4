// The drawing-file writer: records byte for byte, the layer's settings, and replacing files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "dra_fixture.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_unicode.h"
#include "platform/testing/file_size_limit.h"
#include "vector/i_Dra_format.h"

// Later tests index into this layout: a 24-byte file header, then the object's record with a
// two-byte tag, its own size as a 32-bit little-endian number (54 is 84), a box and a 16-bit
// vertex offset. That offset counts from byte 24 of the record: 22 00 is 34, so the vertices start
// at byte 58.
TEST_F(DraTest, TheWorkedPointRecordByteForByte) {
    addWorkedPoint(layer);
    const std::string bytes = saved(layer);
    ASSERT_GE(bytes.size(), 24u + 84u);
    // Box corners are whole hundredths and the upper corner gets 1 added: x 100.5 gives 10050 (42
    // 27) and 10051 (43 27). The vertex itself is stored as six-byte reals, 87 00 00 00 00 49 for
    // 100.5 and 88 00 00 00 40 48 for 200.25, followed by a flag byte.
    EXPECT_EQ(hex(bytes.substr(24, 84)),
              "F0 03 54 00 00 00 "
              "42 27 00 00 39 4E 00 00 43 27 00 00 3A 4E 00 00 "
              "22 00 "
              "FE 00 11 00 00 00 05 00 00 00 01 "
              "13 FE 01 00 00 00 01 00 00 00 41 02 00 00 00 00 00 00 00 00 "
              "01 37 00 "
              "87 00 00 00 00 49 88 00 00 00 40 48 10 "
              "10 27 00 00 20 4E 00 00 00 00 00 64 40");
    // The file header: the layer box with nothing added, one object.
    EXPECT_EQ(hex(bytes.substr(0, 24)), "F0 08 18 00 00 00 42 27 00 00 39 4E 00 00 42 27 00 00 39 4E 00 00 01 00");
}

TEST_F(DraTest, AnEmptyLayerWithoutSettingsIsTheFileHeaderAlone) {
    std::string zeros;
    // The header's 24 bytes less the 6 of tag and size leave 18, so an empty layer has a zero box
    // and a zero count.
    for (int i = 0; i < 18; ++i) zeros += " 00";
    EXPECT_EQ(hex(saved(layer)), "F0 08 18 00 00 00" + zeros);
}

TEST_F(DraTest, TheSettingsPointerRecordIsLastAndPointsAtTheSettings) {
    layer.addPoint(1, 2);
    layer.addColumn("name", "", 1);
    const std::string bytes = saved(layer);
    ASSERT_GE(bytes.size(), 48u);
    const std::string pointer = bytes.substr(bytes.size() - 24);
    const std::int32_t offset = int32At(pointer, 6);
    EXPECT_EQ(hex(pointer.substr(0, 6)), "F0 44 18 00 00 00");
    EXPECT_EQ(hex(pointer.substr(10)), "00 00 00 00 00 00 00 00 00 00 F0 44 F0 44");
    // The offset counts from the start of the file. It is checked before use because substr throws
    // on a position past the end.
    ASSERT_LT(offset, static_cast<std::int32_t>(bytes.size()));
    EXPECT_EQ(hex(bytes.substr(offset, 2)), "F0 41");
    // The settings record must end exactly where the 24-byte pointer record begins, with nothing
    // between them.
    EXPECT_EQ(offset + int32At(bytes, offset + 2), static_cast<std::int32_t>(bytes.size()) - 24);
    const std::string text = bytes.substr(offset + 28, bytes.size() - 24 - offset - 28);
    EXPECT_NE(text.find("[columns]"), std::string::npos);
    EXPECT_NE(text.find("version=3.000000"), std::string::npos);
    EXPECT_NE(text.find("highest id=1"), std::string::npos);
}

// A layer's coordinate system goes into the file with no other settings, and comes back in
// the layer it is read into.
TEST_F(DraTest, TheProjectionDefinitionIsKeptWithoutOtherSettings) {
    layer.addPoint(1, 2);
    layer.projectionDef = "epsg,27700";
    saved(layer);
    TgobArray back;
    ASSERT_TRUE(readDra(back, dra()));
    EXPECT_EQ(back.projectionDef, "epsg,27700");
}

TEST_F(DraTest, VersionZeroIsWrittenAsThree) {
    layer.getIni();
    layer.version = 0;
    saved(layer);
    EXPECT_EQ(layer.ini()->readString("settings", "version", ""), "3");
}

TEST_F(DraTest, TheLayersStoreSavesItsFileOnceAndOnlyWhenTheWriteChangedIt) {
    layer.addPoint(1, 2);
    layer.addColumn("name", "", 1);
    TQVini& store = layer.getIni();
    ASSERT_FALSE(store.filename().empty());
    // The steps run in order on one layer and build on each other: "nothing changed" expects no
    // save only because the first write has already brought the store and its file up to date.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool saved;
    } const steps[] = {
        {"first write", [] {}, true},
        {"nothing changed", [] {}, false},
        {"a new version", [&] { layer.version = 4.5; }, true},
        {"a new projection", [&] { layer.projectionDef = "+proj=longlat"; }, true},
        {"the store's own change", [&] { store.changed = true; }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        std::filesystem::remove(store.filename());  // back only when saved
        step.change();
        saved(layer);
        ASSERT_EQ(std::filesystem::exists(store.filename()), step.saved);
        if (step.saved) {
            EXPECT_EQ(readFileBytes(store.filename()), store.asText());
        }
    }
    EXPECT_NE(store.asText().find("version=4.500000"), std::string::npos);
}

TEST_F(DraTest, PartEndsAndPartBreaksAreFlagged) {
    layer.add(6, TpolyXyValues{square(0, 0, 10), {{2, 2}, {4, 2}, {4, 4}, {2, 2}}});
    layer.getItem(0)->setId("p");
    const std::string bytes = saved(layer);
    const std::size_t record = 24;
    // The casts matter where char is signed: an offset byte of 80 hex or more would otherwise be
    // sign-extended and spoil the sum.
    const int vertexOffset = static_cast<unsigned char>(bytes[record + 22]) | (static_cast<unsigned char>(bytes[record + 23]) << 8);
    std::string flags;
    // Each vertex block is 13 bytes, two six-byte reals and then the flag at byte 12. Five
    // vertices of the square, four of the inner ring and the label make ten blocks.
    for (int i = 0; i < 10; ++i) flags += bytes[record + 24 + vertexOffset + 13 * i + 12];
    // 10 marks the first and the last vertex of a part, and 80 is added on a last vertex when
    // another part follows. The square therefore ends in 90, while the inner ring, being the last
    // part, ends in 10.
    EXPECT_EQ(hex(flags), "10 00 00 00 90 10 00 00 10 40");  // the last block is the label's
}

TEST_F(DraTest, CaptionsChangeToTheLongFormAt236Bytes) {
    for (int length : {235, 236}) {
        SCOPED_TRACE(length);
        TgobArray g;
        g.addPoint(0, 0);
        g.getItem(0)->setCaption(std::string(static_cast<std::size_t>(length), 'c'));
        g.getItem(0)->setId("xy");
        const std::string bytes = saved(g);
        // The caption block starts at byte 35 of the record, after the 24-byte head and 11 bytes
        // of style fields.
        const std::size_t p = 24 + 35;
        // The stored count is the caption plus 18. 235 bytes give 253 (FD), which still fits the
        // single count byte; 236 give 254, and FE is the mark of the long form, so the count moves
        // to the two bytes after it.
        const int n = length + 18;
        if (length == 235) {
            EXPECT_EQ(hex(bytes.substr(p, 2)), "FD FE");
        } else {
            EXPECT_EQ(hex(bytes.substr(p, 3)), "FE FE 00");
        }
        // One formula serves both forms, because the long form's two count bytes are themselves
        // part of the n bytes that follow the first one.
        EXPECT_EQ(bytes[p + 1 + n], 2);  // the id's length byte
        EXPECT_EQ(bytes.substr(p + 2 + n, 2), "xy");
    }
}

TEST_F(DraTest, GeometryRecordsHoldTheStyleWithoutItsBandAndTheAttributeRecordTheWholeNumber) {
    addWorkedPoint(layer);
    const int text = layer.add(20, Txyvalues{{1, 1}});
    layer.getItem(text)->styleNumber = 30300;
    const std::string bytes = saved(layer);
    EXPECT_EQ(int32At(bytes, 24 + 26), 17);
    const std::size_t attributes = 24 + 84;
    EXPECT_EQ(hex(bytes.substr(attributes, 2)), "F0 36");
    // Elements start at byte 24 as a code and its value. The first takes 8 bytes, so the style's
    // code stands at 32 and its value at 36.
    EXPECT_EQ(int32At(bytes, attributes + 36), 20017);
    // Records are chained by size: adding a record's own size to its start gives the next record.
    const std::size_t textRecord = attributes + int32At(bytes, attributes + 2);
    EXPECT_EQ(hex(bytes.substr(textRecord, 2)), "F0 04");
    // Style 30300 without its band is 300, and the low byte of 300 is 44. Had the band been left
    // in, the low byte would be 92.
    EXPECT_EQ(static_cast<unsigned char>(bytes[textRecord + 24]), 44);
}

TEST_F(DraTest, TheAttributeRecordHoldsExactlyItsElevenElements) {
    addWorkedPoint(layer);
    layer.addColumn("a", "", 1);
    layer.addColumn("b", "", 1);
    layer.getItem(0)->dataList.set(0, "x");
    layer.getItem(0)->dataList.set(1, "é");
    layer.getItem(0)->setCaption("Ω");  // no Windows-1252 character
    const std::string bytes = saved(layer);
    const std::string caption = "?";  // the geometry record's copy
    EXPECT_EQ(bytes.substr(24 + 45, 1), caption);
    const std::size_t at = 24 + 84;
    const std::u16string values = u"x\r\n\u00e9\r\n";
    // 24 is the record head. The other fixed bytes are four elements of 8, four of 12 and three
    // texts with 8 bytes of code and count each, 104 in all, written here as 96 + 8. The id and
    // the caption add one UTF-16 unit each and the values six, so the size is 144.
    const std::int32_t size = 24 + 96 + 2 * (1 + 1) + 8 + 2 * static_cast<std::int32_t>(values.size());
    ASSERT_EQ(int32At(bytes, at + 2), size);
    std::vector<std::int32_t> codes;
    std::size_t p = at + 24;
    // The code alone tells how long its value is: 4 bytes below 20, 8 bytes below 40, and from
    // there on a count of UTF-16 units followed by the units. A wrong length anywhere throws off
    // every code after it, so the list and the end position together check the whole record.
    for (int i = 0; i < 11; ++i) {
        const std::int32_t code = int32At(bytes, p);
        codes.push_back(code);
        p += 4;
        if (code < 20) p += 4;
        else if (code < 40) p += 8;
        else p += 4 + 2 * static_cast<std::size_t>(int32At(bytes, p));
    }
    EXPECT_EQ(codes, (std::vector<std::int32_t>{10, 2, 4, 5, 22, 27, 28, 33, 51, 50, 54}));
    EXPECT_EQ(p, at + size);
    const std::string tail = bytes.substr(at + size - 2 * values.size(), 2 * values.size());
    EXPECT_EQ(hex(tail), "78 00 0D 00 0A 00 E9 00 0D 00 0A 00");
}

TEST_F(DraTest, AnObjectWithoutIdStoresItsUidInTheGeometryRecordOnly) {
    layer.addPoint(0, 0);
    layer.addPoint(1, 1);
    const std::string bytes = saved(layer);
    // Each object has a geometry record followed by an attribute record, so the second object
    // starts after both sizes of the first.
    const std::size_t second = 24 + int32At(bytes, 24 + 2) + int32At(bytes, 24 + int32At(bytes, 26) + 2);
    // With no caption the block is its count byte and 18 bytes, which puts the id's length byte 19
    // past the block's start.
    EXPECT_EQ(hex(bytes.substr(second + 35 + 19, 2)), "01 31");  // "1"
    const std::size_t attributes = 24 + int32At(bytes, 26);
    // The eight numeric elements before the first text take 4 * 8 + 4 * 12 = 80 bytes. Text 51 is
    // the id, and its count of 0 shows that the uid was not put there.
    EXPECT_EQ(int32At(bytes, attributes + 24 + 80), 51);
    EXPECT_EQ(int32At(bytes, attributes + 24 + 84), 0);
}

TEST_F(DraTest, TheMultiplierDoublesVerticesAndBoxesButNotLabels) {
    addWorkedPoint(layer);
    TwriteDra writer;
    writer.multiply = 2;
    ASSERT_TRUE(writer.write(layer, dra()));
    const std::string bytes = written();
    EXPECT_EQ(int32At(bytes, 6), 20100);
    EXPECT_EQ(int32At(bytes, 24 + 6), 20100);
    // The 1 is added after multiplying: 10050 * 2 + 1 is 20101, whereas doubling the finished
    // corner would give 20102.
    EXPECT_EQ(int32At(bytes, 24 + 14), 20101);
    EXPECT_EQ(hex(bytes.substr(24 + 58, 6)), "88 00 00 00 00 49");  // 201
    EXPECT_EQ(int32At(bytes, 24 + 71), 10000);
}

TEST_F(DraTest, WhatTheFormatCannotHoldStaysInTheLayerAndIsReported) {
    layer.addPoint(0, 0);
    layer.add(2, Txyvalues{{0, 0}});                       // a line of one vertex
    layer.add(6, Txyvalues{{0, 0}, {1, 0}, {0, 0}});       // a ring of 3
    layer.add(21, Txyvalues{{0, 0}, {1, 1}});              // an arrow
    TreportRecorder reports;
    TwriteDra writer;
    // Skipping objects is no failure: the write succeeds, and one report covers all three.
    EXPECT_TRUE(writer.write(layer, dra()));
    EXPECT_EQ(writer.skipped(), 3);
    EXPECT_EQ(layer.getcount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(layer.getItem(i)->state, 0);
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_NE(reports.reports[0].text.find("3 objects"), std::string::npos);
    // The object count is only 16 bits wide. Reading 32 bits here also takes in the next record's
    // tag, which the mask removes.
    EXPECT_EQ(int32At(written(), 22) & 0xFFFF, 1);
}

TEST_F(DraTest, WhatWouldWrapAbortsTheWriteAndKeepsTheOldFile) {
    TgobArray old;
    old.addPoint(5, 5);
    const std::string before = saved(old);
    // Each case goes just past one field. 65518 + 18 is 65536, too much for a 16-bit count, and an
    // id's length has one byte. A caption of 65517 still fits, but with an id of 10 it puts the
    // vertices at offset 65559. 3e7 in hundredths is 3e9, above the 32-bit maximum of 2147483647.
    const struct {
        const char* what;
        std::size_t caption, id;
        int obType;
        double x;
    } cases[] = {
        {"caption past 65517 bytes", 65518, 1, 1, 0},
        {"id of 256 bytes", 1, 256, 1, 0},
        {"vertex offset past 16 bits", 65517, 10, 2, 0},
        {"coordinate past the box range", 1, 1, 1, 3e7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TgobArray g;
        // A line needs its second vertex, since a line of one vertex would be skipped and the
        // write would succeed.
        g.add(c.obType, c.obType == 1 ? Txyvalues{{c.x, 0}} : Txyvalues{{c.x, 0}, {1, 1}});
        g.getItem(0)->setCaption(std::string(c.caption, 'c'));
        g.getItem(0)->setId(std::string(c.id, 'i'));
        TreportRecorder reports;
        TwriteDra writer;
        EXPECT_FALSE(writer.write(g, dra()));
        EXPECT_TRUE(writer.abort);
        EXPECT_EQ(reports.reports.size(), 1u);
        EXPECT_EQ(written(), before);
        EXPECT_EQ(filesInRoot(), 1);  // no "_new" left behind
    }
}

TEST_F(DraTest, AnUnflushedWriteGivesTheSameFile) {
    addWorkedPoint(layer);
    layer.add(6, TpolyXyValues{square(0, 0, 10), {{2, 2}, {4, 2}, {4, 4}, {2, 2}}});
    const std::string flushed = saved(layer);
    // The replacement has to take over the mode of the file it replaces, which is checked after
    // the write.
    std::filesystem::permissions(dra(), std::filesystem::perms(0640));
    TwriteDra writer;
    writer.durable = false;
    EXPECT_TRUE(writer.write(layer, dra()));  // over the last copy
    EXPECT_EQ(written(), flushed);
    EXPECT_EQ(filesInRoot(), 1);  // the last copy gone, no temporary left
    EXPECT_EQ(std::filesystem::status(dra()).permissions(), std::filesystem::perms(0640));
    std::filesystem::remove(dra());
    EXPECT_TRUE(writer.write(layer, dra()));  // where none stood
    EXPECT_EQ(written(), flushed);
    EXPECT_EQ(filesInRoot(), 1);
}

TEST_F(DraTest, AWriteThatCannotReplaceTheFileFails) {
    std::filesystem::create_directory(dra());
    // The file inside keeps the directory from being removed or renamed over, so the last step of
    // the write must fail in both modes.
    writeFileBytes(std::filesystem::path(dra()) / "inside", "x");
    layer.addPoint(0, 0);
    for (const bool durable : {true, false}) {
        SCOPED_TRACE(durable ? "flushed" : "unflushed");
        TreportRecorder reports;
        TwriteDra writer;
        writer.durable = durable;
        EXPECT_FALSE(writer.write(layer, dra()));
        EXPECT_EQ(reports.reports.size(), 1u);
        EXPECT_TRUE(std::filesystem::is_directory(dra()));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dra()) / "inside"));
        EXPECT_FALSE(std::filesystem::exists(dra() + "_new"));
    }
}

TEST_F(DraTest, AMissingAttachmentAbortsTheWrite) {
    TgobArray old;
    const std::string before = saved(old);
    layer.addPoint(0, 0);
        auto image = std::make_unique<TfileImage>();
    image->original = "note.txt";
    layer.getItem(0)->attachmentList().add(path("gone.txt"), std::move(image));
    TreportRecorder reports;
    TwriteDra writer;
    EXPECT_FALSE(writer.write(layer, dra()));
    EXPECT_EQ(written(), before);
}

TEST_F(DraTest, AnAttributeRecordThatCannotBeWrittenAbortsTheWrite) {
    TgobArray old;
    const std::string before = saved(old);
    layer.addColumn("text", "", 1);
    layer.addPoint(0, 0);
    // 3 * 2^20 characters take two bytes each in the attribute record, well over the 1 MiB limit
    // set below, while the geometry record before it stays small.
    layer.getItem(0)->dataList.set(0, std::string(3 << 20, 'v'));  // an attribute record of 6 MB
    TreportRecorder reports;
    TwriteDra writer;
    {
        const TfileSizeLimit limit(1 << 20);
        EXPECT_FALSE(writer.write(layer, dra()));
    }
    EXPECT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(std::filesystem::exists(dra() + "_new"));
}

// 65537 objects leave 65537 - 65536 = 1 in the two-byte count. Unlike the overflows that abort,
// this one lets the write go through, so the header's count cannot be relied on for large layers.
TEST_F(DraTest, TheFileHeaderCountWrapsAtSixtyFiveThousandFiveHundredAndThirtySix) {
    for (int i = 0; i < 65537; ++i) layer.addPoint(i % 100, 0);
    const std::string bytes = saved(layer);
    EXPECT_EQ(hex(bytes.substr(22, 2)), "01 00");
}

// The header box has no 1 added to its upper corner, so 40 comes back as exactly 40 and not 40.01.
TEST_F(DraTest, DraBoundsReadsTheHeaderBox) {
    layer.add(2, Txyvalues{{1, 2}, {30, 40}});
    saved(layer);
    double x1, y1, x2, y2;
    EXPECT_TRUE(DraBounds(dra(), x1, y1, x2, y2));
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(y1, 2);
    EXPECT_EQ(x2, 30);
    EXPECT_EQ(y2, 40);
    // The tag is right but the file ends long before the 24 bytes of a header.
    writeFileBytes(path("short.dra"), "\xF0\x08");
    EXPECT_FALSE(DraBounds(path("short.dra"), x1, y1, x2, y2));
}
