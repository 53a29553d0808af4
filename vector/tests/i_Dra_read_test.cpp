// The drawing-file reader: round trips, the size threshold, old-format files, lazy loading,
// damaged files, writing back and the free routines.
#include <gtest/gtest.h>

#include <filesystem>

#include "dra_fixture.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_unicode.h"
#include "vector/i_Dra_format.h"
#include "vector/i_Dra_index.h"
#include "vector/i_Dra_real48.h"

namespace {

std::string real48Bytes(double v) {
    std::uint8_t b[6];
    EXPECT_TRUE(toReal48(v, b));
    return std::string(reinterpret_cast<const char*>(b), 6);
}

// Thirteen bytes: x and y as six-byte reals, then the flag byte.
std::string vertex(double x, double y, char flags) { return real48Bytes(x) + real48Bytes(y) + std::string(1, flags); }

// A layer holding one object of every kind, with values, attachments, a layer file and settings.
void fillEveryKind(TgobArray& g, const std::string& attachment, const std::string& layerFile) {
    g.addColumn("name", "", 1);
    g.addColumn("size", "", 1);
    const int point = g.addPoint(100.5, 200.25);
    Tgob& p = *g.getItem(point);
    p.styleNumber = 20017;
    p.setCaption("Straße Ω");
    p.setId("seven");
    p.setLabelx(101);
    p.setLabely(-3.5);
    p.setLabelRotation(12.5);
    p.setLabelJustify(1);
    p.setLabelFactor(1.5);
    p.dataList.set(0, "a, b");
    p.dataList.set(1, "12");
    p.setZ(7.25);
    p.setTipx(1.5);
    p.setTipy(-2);
    // An object's index attaches the file to that object, while -1 further down puts it in the
    // layer's own list. The round trip checks the two places separately.
    g.FindOrAddFile(point, attachment, false);
    const int line = g.add(2, Txyvalues{{0, 0}, {10, 5}, {20, 0}});
    g.getItem(line)->styleNumber = 10004;
    // The hole ends on its first vertex because reading closes an open ring, and the vertices read
    // would then differ from those written.
    const int polygon = g.add(6, TpolyXyValues{square(0, 0, 100), {{10, 10}, {20, 10}, {20, 20}, {10, 10}}});
    g.getItem(polygon)->styleNumber = 2;
    const int text = g.add(20, Txyvalues{{5, 5}, {15, 5}});
    Tgob& t = *g.getItem(text);
    t.styleNumber = 30300;
    t.setCaption("label");
    t.setTextheight(2.6);
    t.setTextrotation(45);
    t.setHjustify(1000);
    g.FindOrAddFile(-1, layerFile, false);
    g.projectionDef = "UTM 30";
    g.getIni().writestring("styles", "1", "style one");
}

}  // namespace

// The layer of every kind, saved.
class DraKindsTest : public DraTest {
protected:
    void SetUp() override {
        DraTest::SetUp();
        // Both files must hold their bytes before the layer is saved, as the tests look for these
        // bytes in the copies the reader makes.
        writeFileBytes(path("note.txt"), "attached");
        writeFileBytes(path("legend.png"), "png bytes");
        fillEveryKind(layer, path("note.txt"), path("legend.png"));
        saved(layer);
    }
};

TEST_F(DraKindsTest, EveryObjectKindRoundTrips) {
    TreadDra reader;
    reader.setFilename(dra());
    ASSERT_EQ(reader.getcount(), 4);
    EXPECT_TRUE(reader.complete());
    EXPECT_FALSE(reader.isQV3);
    EXPECT_FALSE(reader.changed());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Tgob& a = *layer.getItem(i);
        const Tgob& b = *reader.getItem(i);
        EXPECT_EQ(b.obType(), a.obType());
        EXPECT_EQ(b.xy, a.xy);
        EXPECT_EQ(b.styleNumber, a.styleNumber);
        EXPECT_EQ(b.caption(), a.caption());
        EXPECT_EQ(b.id(), a.id());
        EXPECT_EQ(b.dataid, a.dataid);
        EXPECT_EQ(b.dataList.text(), a.dataList.text());
        EXPECT_EQ(b.textrotation(), a.textrotation());
        EXPECT_EQ(b.z(), a.z());
        EXPECT_EQ(b.tipx(), a.tipx());
        EXPECT_EQ(b.tipy(), a.tipy());
    }
    const Tgob& p = *reader.getItem(0);
    EXPECT_EQ(p.labelx(), 101);
    EXPECT_EQ(p.labely(), -3.5);
    EXPECT_EQ(p.labelRotation(), 12.5);
    EXPECT_EQ(p.labelJustify(), 1);
    EXPECT_EQ(p.labelFactor(), 1.5);
    ASSERT_NE(p.attachments(), nullptr);
    // The original name is kept beside the copy: image(0).original gives the path the file came
    // from, and the list entry itself gives the file to open.
    EXPECT_EQ(p.attachments()->image(0).original, path("note.txt"));
    EXPECT_EQ(readFileBytes((*p.attachments())[0]), "attached");
    const Tgob& t = *reader.getItem(3);
    EXPECT_NEAR(t.textheight(), 2.6, 1e-9);
    EXPECT_EQ(t.hjustify(), 1000);
    EXPECT_EQ(t.vjustify(), 100);
    ASSERT_EQ(reader.fileList.count(), 1);
    EXPECT_EQ(readFileBytes(reader.fileList[0]), "png bytes");
    ASSERT_NE(reader.columns(), nullptr);
    EXPECT_EQ(reader.columns()->count(), 2);
    EXPECT_EQ(reader.projectionDef, "UTM 30");
    EXPECT_EQ(reader.highestDataId, layer.highestDataId);
    // The layer has a single style line. That is enough for DRAhasStyles, but ContainsStyles asks
    // for more than four.
    EXPECT_TRUE(reader.ContainsStyles() == false);
    EXPECT_TRUE(DRAhasStyles(dra()));
    // The point at 100.5 sets the right side, as the polygon ends at 100. The point's label at 101
    // does not widen the box.
    EXPECT_EQ(reader.x2, 100.5);
}

TEST_F(DraTest, TheSizeThresholdDecidesTheReadingMode) {
    layer.addPoint(1, 1);
    const std::int64_t base = static_cast<std::int64_t>(saved(layer).size());
    // From the limit on, the caller's ReadAtOnce decides. One byte below it, the file is read
    // whole even for a caller who asked for a lazy read. With forcereadAtOnce set, both cases end
    // in a lazy read, the small file included, although its caller asked for a whole one.
    const struct {
        std::int64_t size;
        bool callerWhole, force, whole;
    } cases[] = {
        {TreadDra::wholeReadLimit, true, false, true},
        {TreadDra::wholeReadLimit, false, false, false},
        {TreadDra::wholeReadLimit, false, true, false},
        {TreadDra::wholeReadLimit - 1, false, false, true},
        {TreadDra::wholeReadLimit - 1, true, true, false},
    };
    std::int64_t written = -1;  // the cases of one size share its file
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.callerWhole ? " whole" : " lazy") + (c.force ? " forced" : ""));
        if (c.size != written) {
            TgobArray g;
            g.addPoint(1, 1);
            const std::string padding = path("pad.bin");
            // Besides its content, the embedded file costs 28 bytes and two for each of the 43
            // characters of its name. Taking these 114 bytes and the size of the bare layer from
            // the target makes the file exactly c.size long.
            writeFileBytes(padding, std::string(static_cast<std::size_t>(c.size - base - 28 - 2 * 43), 'p'));
            g.FindOrAddFile(-1, padding, false);
            // The path of the padding file depends on the test's folder; a name of fixed length
            // keeps that out of the size.
            g.fileList.image(0).original = std::string(43, 'n');  // 43 characters of name
            TwriteDra writer;
            ASSERT_TRUE(writer.write(g, dra())) << writer.err();
            ASSERT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(dra())), c.size);
            written = c.size;
        }
        TreadDra reader;
        reader.ReadAtOnce = c.callerWhole;
        reader.forcereadAtOnce = c.force;
        reader.setFilename(dra());
        // After setFilename the flag holds the mode actually taken, which may differ from what the
        // caller set.
        EXPECT_EQ(reader.ReadAtOnce, c.whole);
        ASSERT_EQ(reader.getcount(), 1);
        reader.onGet(reader.getItem(0));
        EXPECT_EQ(reader.getItem(0)->xy, (TpolyXyValues{{{1, 1}}}));
    }
}

TEST_F(DraTest, OldFormatFilesTakeRawCaptionsAndTheJustifyMapping) {
    // Label codes as written, and below them the hjustify each gives when read from an old file: 0
    // and 1 change places, 2 stays, 3, 5 and 6 become 1000, and 7 becomes 0.
    const int stored[] = {0, 1, 2, 3, 5, 6, 7};
    const int mapped[] = {1, 0, 2, 1000, 1000, 1000, 0};
    for (int j : stored) {
        const int i = layer.add(20, Txyvalues{{1, 1}});
        layer.getItem(i)->setLabelJustify(j);
    }
    addWorkedPoint(layer);
    TwriteDra writer;
    writer.qv3mode = true;
    ASSERT_TRUE(writer.write(layer, dra()));
    TreadDra reader;
    reader.setFilename(dra());
    EXPECT_TRUE(reader.isQV3);
    // Seven texts, one for each stored code, and the worked point, which therefore stands at index
    // 7.
    ASSERT_EQ(reader.getcount(), 8);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(reader.getItem(k)->hjustify(), mapped[k]) << stored[k];
        EXPECT_EQ(reader.getItem(k)->vjustify(), 100);
    }
    // A style-marker point of an old file: its caption is the size byte's count of raw bytes.
    EXPECT_EQ(utf8ToCodePoints(reader.getItem(7)->caption()).size(), 19u);
    EXPECT_EQ(reader.getItem(7)->styleNumber, 20017);
    EXPECT_EQ(reader.getItem(7)->id(), "7");
}

// Label justification of points, lines and polygons: the file holds the font codes, the
// object the drawer's values; a write gives what reading turns back into the same object,
// and codes of files written before read as they always did.
TEST_F(DraTest, LabelJustificationSettlesOnEveryWrite) {
    const struct {
        int obType;
        std::int32_t heldH, heldV;      // on the object written
        std::int32_t storedH, storedV;  // in its attribute record
        std::int32_t readH, readV;      // on the object read back
    } cases[] = {
        {1, 0, 0, 1, 500, 0, 0},  // a new object's defaults: left, top
        {2, 6, 6, 0, 0, 6, 6},
        {6, 2, 24, 2, 100, 2, 24},
        {2, 32, 150, 1000, 150, 32, 150},
        {1, 7, 6, 7, 0, 0, 6},  // a value reading never gives is written as it is
    };
    for (const auto& c : cases) {
        const int i = c.obType == 1 ? layer.addPoint(1, 1)
                                    : layer.add(c.obType, c.obType == 2 ? TpolyXyValues{{{0, 0}, {5, 5}}}
                                                                        : TpolyXyValues{square(0, 0, 10)});
        layer.getItem(i)->setHjustify(c.heldH);
        layer.getItem(i)->setVjustify(c.heldV);
    }
    const std::string first = saved(layer);
    // The attribute records in order: codes 4 and 5 follow the data id and the style.
    std::vector<std::pair<std::int32_t, std::int32_t>> stored;
    // Walks the file record by record, the 24-byte file header included: the kind is at byte 1 and
    // the size at byte 2, and adding the size leads to the next record. Kind 54 is the attribute
    // record.
    for (std::size_t at = 0; at + 24 <= first.size(); at += static_cast<std::size_t>(int32At(first, at + 2))) {
        if (static_cast<unsigned char>(first[at + 1]) != 54) continue;
        // After the 24-byte record header come pairs of a four-byte code and a four-byte value.
        // The data id and the style fill bytes 24 to 39, so code 4 stands at 40 with its value at
        // 44, and code 5 at 48 with its value at 52.
        EXPECT_EQ(int32At(first, at + 40), 4);
        EXPECT_EQ(int32At(first, at + 48), 5);
        stored.emplace_back(int32At(first, at + 44), int32At(first, at + 52));
    }
    // One attribute record per object, in the objects' order, is what lets stored[k] be compared
    // with cases[k].
    ASSERT_EQ(stored.size(), std::size(cases));
    TreadDra reader;
    reader.setFilename(dra());
    ASSERT_EQ(reader.getcount(), static_cast<int>(std::size(cases)));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(stored[k], std::make_pair(cases[k].storedH, cases[k].storedV));
        EXPECT_EQ(reader.getItem(static_cast<int>(k))->hjustify(), cases[k].readH);
        EXPECT_EQ(reader.getItem(static_cast<int>(k))->vjustify(), cases[k].readV);
    }
    // The horizontal 7 of the last case was lost in the first reading and became 0. From here on
    // values must stay put, so this second round is compared with the reader and not with the
    // cases.
    saved(reader);  // read, written and read again: the same objects
    TreadDra again;
    again.setFilename(dra());
    ASSERT_EQ(again.getcount(), reader.getcount());
    for (int k = 0; k < again.getcount(); ++k) {
        EXPECT_EQ(again.getItem(k)->hjustify(), reader.getItem(k)->hjustify()) << k;
        EXPECT_EQ(again.getItem(k)->vjustify(), reader.getItem(k)->vjustify()) << k;
    }

    // Codes as files written before hold them, read as they always were.
    const std::pair<std::int32_t, std::int32_t> horizontal[] = {{0, 6}, {1, 0}, {2, 2}, {1000, 32}, {3, 0}, {-5, 0}};
    // The codes 6, 24 and 150 are read as they stand, so 100 and 24 both give 24. The horizontal
    // codes 3 and -5 have no meaning of their own and give 0.
    const std::pair<std::int32_t, std::int32_t> vertical[] = {{0, 6}, {100, 24}, {500, 0}, {6, 6}, {24, 24}, {150, 150}};
    for (const auto& [code, held] : horizontal) {
        EXPECT_EQ(dra::heldJustify(dra::Tjustify::horizontal, code), held) << code;
        // The code itself may change on the way, but not the held value: code 3 is held as 0,
        // which is stored as 1, and 1 is again held as 0.
        EXPECT_EQ(dra::heldJustify(dra::Tjustify::horizontal, dra::storedJustify(dra::Tjustify::horizontal, held)), held);
    }
    for (const auto& [code, held] : vertical) {
        EXPECT_EQ(dra::heldJustify(dra::Tjustify::vertical, code), held) << code;
        EXPECT_EQ(dra::heldJustify(dra::Tjustify::vertical, dra::storedJustify(dra::Tjustify::vertical, held)), held);
    }
}

TEST_F(DraTest, AnAttributeIdOf300CharactersIsLeftEmptyAndWhatFollowsIsRead) {
    layer.addPoint(3, 4);
    layer.getItem(0)->setId("7");
    const std::string bytes = saved(layer);
    const std::int32_t pointSize = int32At(bytes, 26);
    // An attribute text: its code, its length in characters and not in bytes, then two bytes for
    // each character, the low one first.
    const auto utf16 = [](int code, const std::u16string& text) {
        std::string out = int32Bytes(code) + int32Bytes(static_cast<std::int32_t>(text.size()));
        for (char16_t c : text) out += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        return out;
    };
    // An id of 300 characters, a caption, the column values, an unknown code 99 with three bytes,
    // and a second id. If the reader misjudged the length of the long id or of the unknown entry,
    // it would lose its place and misread what follows.
    const std::string body = utf16(51, std::u16string(300, u'i')) + utf16(50, u"after") + utf16(54, u"v1\r\n") +
                             int32Bytes(99) + int32Bytes(3) + "xyz" + utf16(51, u"\u0100");
    // Keeps the file header and the point's record, and puts the record made here in place of
    // everything that followed them.
    writeFileBytes(dra(), bytes.substr(0, 24 + pointSize) + record(54, body));
    TreadDra reader;
    reader.setFilename(dra());
    ASSERT_EQ(reader.getcount(), 1);
    EXPECT_EQ(reader.getItem(0)->id(), "");  // the second id holds a character above U+00FF
    EXPECT_EQ(reader.getItem(0)->caption(), "after");
    EXPECT_EQ(reader.getItem(0)->dataList.text(), "v1\r\n");
    // Neither an id that cannot be taken nor an unknown code counts as damage to the file.
    EXPECT_TRUE(reader.complete());
}

TEST_F(DraKindsTest, ALazyReaderLoadsEachObjectOnDemand) {
    TreadDra reader;
    reader.ReadAtOnce = false;
    // ReadAtOnce = false is not enough here: a file this small would be read whole all the same.
    reader.forcereadAtOnce = true;
    reader.setFilename(dra());
    EXPECT_FALSE(reader.ReadAtOnce);
    ASSERT_EQ(reader.getcount(), 4);
    Tgob& p = *reader.getItem(0);
    // A filerec marks an object that is not loaded yet. Its kind and box are known already, but
    // its vertices are not, and onGet clears the mark when it fills the object in.
    ASSERT_NE(p.filerec(), nullptr);
    EXPECT_TRUE(p.xy.empty());
    EXPECT_EQ(p.obType(), 1);
    EXPECT_EQ(p.x1, 100.5);
    EXPECT_EQ(p.x2, 100.51);  // the header's box, with the writer's added unit
    EXPECT_EQ(reader.fileList.count(), 1);
    EXPECT_EQ(reader.projectionDef, "UTM 30");
    reader.onGet(&p);
    EXPECT_EQ(p.filerec(), nullptr);
    EXPECT_EQ(p.xy, layer.getItem(0)->xy);
    EXPECT_EQ(p.caption(), "Straße Ω");
    EXPECT_EQ(p.dataList.text(), layer.getItem(0)->dataList.text());
    ASSERT_NE(p.attachments(), nullptr);
    EXPECT_EQ(readFileBytes((*p.attachments())[0]), "attached");
    // Filling in an object must not count as a change, since a changed reader writes its file back
    // when it is freed.
    EXPECT_FALSE(reader.changed());
    reader.onGet(nullptr);
    EXPECT_TRUE(reader.ReadAtOnce);
}

TEST_F(DraTest, ArrowsAndNotesMakeNoObjectsButAreNotLostSilently) {
    addWorkedPoint(layer);
    const std::string bytes = saved(layer);
    const std::string arrow = record(5, std::string{'\x05', 0, 0, 0} + vertex(0, 0, 0x10) + vertex(5, 5, 0x10), 4);
    writeFileBytes(dra(), bytes + arrow);
    {
        TreadDra lazy;
        lazy.ReadAtOnce = false;
        lazy.forcereadAtOnce = true;
        lazy.setFilename(dra());
        EXPECT_EQ(lazy.getcount(), 1);
    }
    TreadDra whole;
    whole.setFilename(dra());
    EXPECT_EQ(whole.getcount(), 1);
    // The whole read counts the arrow as dropped, so that code about to rewrite the file can tell
    // that something would be lost.
    EXPECT_EQ(whole.dropped(), 1);
    TreportRecorder reports;
    const bool state = DRAToggleReadOnly(dra());
    // False is also what a successful switch back to writable returns, so the result alone does
    // not show the refusal. The single report and the untouched bytes do.
    EXPECT_FALSE(state);
    EXPECT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(written(), bytes + arrow);
}

TEST_F(DraKindsTest, DRAToggleReadOnlyFlipsTheSettingAndKeepsTheRest) {
    // The function returns the new setting: true on this first call, false on the second.
    EXPECT_TRUE(DRAToggleReadOnly(dra()));
    {
        TreadDra reader;
        reader.setFilename(dra());
        EXPECT_TRUE(reader.readOnly);
        EXPECT_EQ(reader.getcount(), 4);
        EXPECT_EQ(reader.fileList.count(), 1);
        EXPECT_EQ(reader.projectionDef, "UTM 30");
    }
    EXPECT_FALSE(DRAToggleReadOnly(dra()));
    TreadDraIni settings;
    settings.setFilename(dra());
    ASSERT_NE(settings.ini(), nullptr);
    // Switching off removes the key instead of storing a negative value.
    EXPECT_FALSE(settings.ini()->valueExists("settings", "read only"));
    EXPECT_TRUE(settings.ini()->valueExists("styles", "1"));
}

TEST_F(DraTest, ContainsStylesWantsMoreThanFourLines) {
    for (int lines : {4, 5}) {
        TgobArray g;
        for (int i = 0; i < lines; ++i) g.getIni().writestring("styles", std::to_string(i), "s");
        saved(g);
        TreadDra reader;
        reader.setFilename(dra());
        EXPECT_EQ(reader.ContainsStyles(), lines > 4) << lines;
    }
}

TEST_F(DraTest, DamagedFilesAreRefusedWithAnError) {
    layer.add(2, Txyvalues{{0, 0}, {10, 10}});
    layer.getItem(0)->setCaption("cap");
    const std::string good = saved(layer);
    const std::int32_t lineSize = int32At(good, 26);
    std::string tooShort = good, pastEnd = good, captionPast = good, vertexPast = good, attributePast = good;
    // The line's record starts at 24, right after the file header, and its size field is two bytes
    // in. The damaged sizes are 12, too small for a record header, and 1000 more than the real
    // one.
    tooShort.replace(24 + 2, 4, int32Bytes(12));
    pastEnd.replace(24 + 2, 4, int32Bytes(lineSize + 1000));
    captionPast.replace(24 + 34 + 6, 4, int32Bytes(5000));          // the caption's length
    // The two bytes, low one first, make 32767, far beyond the end of this short record.
    vertexPast.replace(24 + 22, 2, std::string("\xFF\x7F", 2));      // the vertex offset
    // The attribute record follows the line's record, at 24 + lineSize; past its own 24-byte
    // header, the count stands 84 bytes in.
    attributePast.replace(24 + lineSize + 24 + 84, 4, int32Bytes(1 << 20));  // the id's count
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"record below 24 bytes", tooShort},
        {"record past the end", pastEnd},
        {"cut short", good.substr(0, good.size() - 5)},
        {"trailing bytes", good + "\xF0\x36"},
        {"caption past its record", captionPast},
        {"vertices past their record", vertexPast},
        {"attribute text past its record", attributePast},
        {"cut inside the file header", good.substr(0, 10)},
        {"no file header", good.substr(24)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(dra(), c.bytes);
        for (bool whole : {true, false}) {
            TreportRecorder reports;
            {
                TreadDra reader;
                reader.ReadAtOnce = whole;
                reader.forcereadAtOnce = !whole;
                reader.setFilename(dra());
                // A lazy read may come upon damage inside a record only when the object is loaded,
                // so every object is asked for before complete() is checked.
                for (int i = 0; i < reader.getcount(); ++i) reader.onGet(reader.getItem(i));
                EXPECT_FALSE(reader.complete());
                reader.setChanged(true);  // a user's change: still never written back
            }
            // The reader is freed before this point but within the life of the recorder, so both a
            // report made while freeing it and a write to the file would show here.
            EXPECT_GE(reports.reports.size(), 1u);
            EXPECT_EQ(written(), c.bytes);
        }
    }
}

TEST_F(DraTest, ReadingDoesNotMakeFreeingTheReaderRewriteTheFile) {
    layer.add(6, Txyvalues{{0, 0}, {0, 10}, {10, 10}, {10, 0}});  // an open ring, closed on reading
    const std::string bytes = saved(layer);
    // Rewriting the file with the same content would leave the bytes equal, so the time of the
    // last write is compared as well.
    const auto before = std::filesystem::last_write_time(dra());
    for (bool whole : {true, false}) {
        {
            TreadDra reader;
            reader.ReadAtOnce = whole;
            reader.forcereadAtOnce = !whole;
            reader.setFilename(dra());
            reader.onGet(reader.getItem(0));
            // Four vertices are stored and the reader adds the fifth, so the object differs from
            // the file without the reader being changed.
            EXPECT_EQ(reader.getItem(0)->xy[0].size(), 5u);
        }
        EXPECT_EQ(written(), bytes);
        EXPECT_EQ(std::filesystem::last_write_time(dra()), before);
    }
}

TEST_F(DraTest, RingsAreReadWithTheirVerticesAndEndExactlyOnTheirFirst) {
    // A ring ending here looks closed to a comparison with tolerance. Reading must replace this
    // last vertex with the exact first one, giving five vertices and not six.
    const xyrec near{1e-8, 0};  // within the equality tolerance of (0, 0)
    const struct {
        const char* name;
        TpolyXyValues written;
        TpolyXyValues read;
    } cases[] = {
        {"closed", {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}}, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}}},
        {"open", {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}}, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}}},
        {"closed nearly", {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, near}}, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}}},
        {"open hole",
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}},
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}}},
    };
    for (const auto& c : cases) {
        TgobArray g;
        g.add(6, c.written);
        saved(g);
        TgobArray read;
        ASSERT_TRUE(readDra(read, dra())) << c.name;
        const TgobParts& parts = read.getItem(0)->xy;
        ASSERT_EQ(parts.size(), c.read.size()) << c.name;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            ASSERT_EQ(parts[k].size(), c.read[k].size()) << c.name << " ring " << k;
            for (std::size_t i = 0; i < parts[k].size(); ++i) {
                // Coordinates are compared one by one as plain numbers, since comparing whole
                // vertices would let 1e-8 pass for 0.
                EXPECT_EQ(parts[k][i].x, c.read[k][i].x) << c.name << " ring " << k << " vertex " << i;
                EXPECT_EQ(parts[k][i].y, c.read[k][i].y) << c.name << " ring " << k << " vertex " << i;
            }
        }
    }
}

TEST_F(DraTest, AChangedReaderWritesItselfBack) {
    layer.addPoint(1, 1);
    saved(layer);
    {
        TreadDra reader;
        reader.ReadAtOnce = false;
        reader.forcereadAtOnce = true;
        reader.setFilename(dra());
        // Adding the point marks the reader as changed, and leaving the block frees it and writes
        // the file. Object 0 was not loaded by then, so its vertices still have to come from the
        // file being replaced.
        reader.addPoint(2, 2);
    }
    TreadDra again;
    again.setFilename(dra());
    ASSERT_EQ(again.getcount(), 2);
    EXPECT_EQ(again.getItem(0)->xy, (TpolyXyValues{{{1, 1}}}));
    // The drawing must be the one file left; nothing used while writing may stay behind.
    EXPECT_EQ(filesInRoot(), 1);
}

TEST_F(DraTest, EveryReadModeTakesTheVersionAndTheHighestIdOfTheSettings) {
    constexpr std::uint32_t highest = 1810743316;
    const struct {
        const char* mode;
        bool whole, index;
    } modes[] = {{"whole", true, false}, {"lazy", false, false}, {"index", false, true}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        TgobArray g;
        g.addPoint(1, 1);
        g.addPoint(2, 2);
        // Set after the points are added, so that they keep their low ids. A reader that took the
        // highest id from its objects, not from the settings, would arrive at a far smaller
        // number.
        g.highestDataId = highest;
        g.version = 4;
        g.getIni();
        saved(g);
        if (m.index) {
            // The index is made from the saved file, so it has to come after the save.
            ASSERT_TRUE(TdraIndex().save(dra()));
        }
        {
            TreadDra reader;
            reader.ReadAtOnce = m.whole;
            reader.forcereadAtOnce = !m.whole;
            reader.useIndex = m.index;
            reader.setFilename(dra());
            ASSERT_EQ(reader.getcount(), 2);
            EXPECT_EQ(reader.ReadAtOnce, m.whole);
            EXPECT_EQ(reader.version, 4);
            EXPECT_EQ(reader.highestDataId, highest);
            reader.onGet(reader.getItem(0));
            EXPECT_EQ(reader.getItem(0)->dataid, 1u);
            // The new id continues from the settings' number: 1810743316 gives 1810743317, which
            // UpdateFile must then store.
            EXPECT_EQ(reader.getItem(reader.addPoint(3, 3))->dataid, highest + 1);
            EXPECT_TRUE(reader.UpdateFile());
        }
        TreadDraIni settings;
        settings.setFilename(dra());
        ASSERT_NE(settings.ini(), nullptr);
        EXPECT_EQ(settings.ini()->readString("settings", "highest id", ""), std::to_string(highest + 1));
        EXPECT_EQ(settings.ini()->readString("settings", "version", ""), "4.000000");
    }
}

TEST_F(DraTest, EmbeddedNamesCannotNameFilesOutsideTheTemporaryFolder) {
    writeFileBytes(path("x.png"), "bytes");
    layer.FindOrAddFile(-1, path("x.png"), false);
    layer.fileList.image(0).original = "../../../escape/..x/..";
    saved(layer);
    TreadDra reader;
    reader.setFilename(dra());
    ASSERT_EQ(reader.fileList.count(), 1);
    const std::filesystem::path copy = reader.fileList[0];
    // The stored name climbs three folders and goes through another. The copy must still lie
    // directly in the temporary folder, under a name without two dots in a row, and hold the right
    // bytes.
    EXPECT_EQ(copy.parent_path().string() + "/", os->getTempDir());
    EXPECT_EQ(copy.filename().string().find(".."), std::string::npos);
    EXPECT_EQ(readFileBytes(copy), "bytes");
}

TEST_F(DraTest, ReadDraWantsAFileWithObjects) {
    TgobArray g;
    EXPECT_FALSE(readDra(g, path("missing.dra")));
    saved(layer);
    // The file exists and was written normally, but it has no objects, which counts as a failure
    // just like a missing file.
    EXPECT_FALSE(readDra(g, dra()));
    layer.addPoint(1, 2);
    saved(layer);
    EXPECT_TRUE(readDra(g, dra()));
    EXPECT_EQ(g.getcount(), 1);
}
