// Older style files: records read and repaired, converted into the four bands, written into
// a store, a style set and a text file, and files that hold no styles or run past their end.
#include "project/i_QV3_stl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/report_recorder.h"
#include "project_fixture.h"
#include "project/testing/stl_file.h"
#include "style/i_styleset.h"

namespace {

// Writes style files made of TstlRecord objects into the test's directory and checks the key=value
// lines that Tstl turns them into. The fixture holds one Tstl, and load points it at a new file,
// so a test can load several times and later calls answer for the last file. styleOf and linesWith
// show one record converted as one type, chosen by number: 6 polygon, 2 line, 1 point, 20 text.
// The save tests look at the result in a store, a text file or a style set, where the record's
// number is raised by 0, 10000, 20000 or 30000 for these types.
class StlTest : public ProjectTest {
protected:
    // Arial's factor is 1; others are halved, so that the percent size shows the factor used.
    Tstl stl{[](const std::string& font) { return font == "Arial" ? 1.0 : 0.5; }};

    void load(const std::vector<TstlRecord>& records) { stl.setSource(file("old.stl", stlFile(records))); }
    // The lines are copied into a vector so that gtest can compare and print them whole. Their
    // keys lack the record number that save puts in front: name=style here is 0.name=style in a
    // store.
    std::vector<std::string> styleOf(int i, int t) const {
        TStringList lines;
        stl.styleLines(i, t, lines);
        std::vector<std::string> out;
        for (int k = 0; k < lines.count(); ++k) out.push_back(lines[k]);
        return out;
    }
    // The lines of a style that begin with the prefix, in order.
    std::vector<std::string> linesWith(int i, int t, const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : styleOf(i, t))
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    // Matches the whole line, so the number format counts too: line.width=20.00 is not found as
    // line.width=20.
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(StlTest, ThreeRecordsGiveFourBandsWithTheFirstAmongThem) {
    std::vector<TstlRecord> records(3);
    records[0].text(stl::name, "first");
    records[2].text(stl::name, "third");
    load(records);
    ASSERT_EQ(stl.count(), 3);
    // The size of one record, not of the file: it is 180 although three records are loaded.
    EXPECT_EQ(stl.size(), 180);
    EXPECT_EQ(stl.names()[0], "first");
    TQVini ini;
    ini.writestring("other", "keep", "yes");
    ini.writestring("styles", "99.type", "polygon");  // the section is replaced
    ASSERT_TRUE(stl.save(ini));
    std::vector<std::string> numbers;
    const TStringList& section = *ini.getSection("styles");
    // The section is walked by index because reading by key would not show the order. A band is
    // complete before the next begins, and record i of a band has the number 10000 * band + i, so
    // the third record as a point, band 2, is 20002.
    for (int k = 0; k < section.count(); ++k)
        if (section[k].find(".name=") != std::string::npos) numbers.push_back(section[k]);
    EXPECT_EQ(numbers, (std::vector<std::string>{"0.name=first", "1.name=style", "2.name=third", "10000.name=first",
                                                 "10001.name=style", "10002.name=third", "20000.name=first",
                                                 "20001.name=style", "20002.name=third", "30000.name=first",
                                                 "30001.name=style", "30002.name=third"}));
    // The three records give no style the number 99, so writing over old keys alone would leave
    // this line behind. It is gone only if the section is cleared first.
    EXPECT_EQ(ini.readString("styles", "99.type", ""), "");
    EXPECT_EQ(ini.readString("other", "keep", ""), "yes");
    EXPECT_EQ(ini.readString("styles", "20001.type", ""), "point");
    EXPECT_EQ(ini.readString("styles", "30002.type", ""), "text");
}

TEST_F(StlTest, OnlyTheTypesAskedForAreWritten) {
    load(std::vector<TstlRecord>(2));
    TQVini ini;
    bSet lines;
    // Bits of the set are the same type numbers that styleOf takes, so bit 2 asks for the band
    // from 10000 on.
    lines.set(2);
    ASSERT_TRUE(stl.save(ini, lines));
    EXPECT_EQ(ini.readString("styles", "10001.type", ""), "line");
    EXPECT_EQ(ini.readString("styles", "1.type", ""), "");
    EXPECT_EQ(ini.readString("styles", "20000.type", ""), "");
}

TEST_F(StlTest, RepairsWhileReading) {
    TstlRecord r;
    // Three sizes above their limits: the line width 35 and the caption height 25 come down to 20,
    // the symbol size 900 to 500.
    r.real(stl::Lwidth, 35).real(stl::Csize, 25).real(stl::Ssize, 900).u8(stl::Lpercent, 90);
    // Caption and panel are both 255, red, which would make the text invisible, so the panel
    // becomes 0xFFFFFF, 16777215. Copaque must not be 0 here, as a caption without a panel has no
    // panel colour line to check.
    r.i32(stl::Ccolour, 255).i32(stl::Cback, 255).u8(stl::Copaque, 1).u8(stl::PCaption, 1);
    load({r});
    EXPECT_TRUE(has(styleOf(0, 2), "line.width=20.00"));
    EXPECT_TRUE(has(styleOf(0, 6), "caption.height=20.00"));
    EXPECT_TRUE(has(styleOf(0, 1), "symbol.size=500.000000"));
    EXPECT_TRUE(has(styleOf(0, 6), "caption.panel.colour=16777215"));  // equal to the caption colour: white
}

TEST_F(StlTest, WashOverAnEmptyFillInOrder) {
    TstlRecord r;
    r.u8(stl::Fstyle, 8).u8(stl::Fwash, 50).u8(stl::hatchFlag, 0).i32(stl::Fcolour, 0x123456);
    r.u8(stl::BackColour, 0).u8(stl::BackColour + 1, 0).u8(stl::BackColour + 2, 200);  // blue 200
    load({r});
    // The expected colour comes from the same FadeColour, so the test fixes which colours and
    // which percentage go in, not how they are blended.
    const int faded = Tos::FadeColour(0xFFFFFF, 200 << 16, 50);
    // fill.opacity is there twice, 60 with the wash and 80 after the solid type, so the order is
    // part of the result. Without a wash the same Fstyle 8 gives opacity 0 and the type empty, as
    // FillKinds shows.
    EXPECT_EQ(linesWith(0, 6, "fill."),
              (std::vector<std::string>{"fill.colour=" + std::to_string(faded), "fill.opacity=60",
                                        "fill.hatch.colour=" + std::to_string(0x123456), "fill.type=solid",
                                        "fill.opacity=80"}));
}

TEST_F(StlTest, FillKinds) {
    struct Case {
        int fstyle, wash, hatchFlag, hatch, flags;
        std::vector<std::string> fill;
    };
    const std::string c = std::to_string(0x00AA00), s = std::to_string(0x0000BB);
    // hatch carries two numbers, the direction in the hundreds and the pattern below them: 307 is
    // direction 3 with pattern 7, and 905 is direction 9 with pattern 5. The opacity of a wash
    // follows hatchFlag: 80 with bit 5, 100 with bit 6, and 60 with neither in the test above.
    // Fstyle 99 gives no fill.type line at all.
    const std::vector<Case> cases = {
        {6, 0, 0, 0, 0, {"fill.colour=" + c, "fill.type=solid", "fill.opacity=100"}},
        {7, 30, 0, 0, 0, {"fill.colour=" + c, "fill.type=solid"}},
        {2, 0, 0, 0, 0, {"fill.opacity=0", "fill.hatch.colour=" + c, "fill.type=right hatch"}},
        {8, 0, 0, 0, 0, {"fill.opacity=0", "fill.hatch.colour=" + c, "fill.type=empty"}},
        {4, 40, 1 << 5, 0, 0, {"fill.colour=" + std::to_string(Tos::FadeColour(0xFFFFFF, 0xFFFFFF, 40)),
                               "fill.opacity=80", "fill.hatch.colour=" + c, "fill.type=cross hatch"}},
        {4, 40, 1 << 6, 0, 0, {"fill.colour=16777215", "fill.opacity=100", "fill.hatch.colour=" + c,
                               "fill.type=cross hatch"}},
        {99, 0, 0, 0, 0, {"fill.opacity=0", "fill.hatch.colour=" + c}},
        {200, 0, 1 << 4 | 1 << 1, 0, 1,
         {"fill.opacity=0", "fill.type=dots", "fill.dot size=0.250000", "fill.dot spacing=3.000000",
          "fill.dot colour=" + c, "fill.type=symbols", "fill.symbol.spacing=3.00", "fill.symbols spill out=yes",
          "fill.symbol.size=2.500000", "fill.symbol.colour=blue", "fill.symbol.type=deciduous tree"}},
        // Direction 3 (right hatch), pattern 7: dots 2, dash 3d, gap d with d = 1.
        {201, 0, 1 << 1, 307, 0,
         {"fill.opacity=0", "fill.hatch.colour=" + c, "fill.type=right hatch", "fill.hatch.width=0.40",
          "fill.hatch.spacing=3.00", "fill.hatch.colour=" + c, "fill.hatch.type=dot dot dash",
          "fill.hatch.dot=0.40", "fill.hatch.dash=3.00", "fill.hatch.gap=1.00", "fill.has second hatch=yes",
          "fill.hatch2.colour=" + s, "fill.hatch2.spacing=3.00", "fill.hatch2.width=0.40"}},
        // Direction 0, pattern 1: dots only, the gap the larger of g / 3 and 2 Lwidth / 100.
        {201, 0, 0, 1, 0,
         {"fill.opacity=0", "fill.hatch.colour=" + c, "fill.type=vertical hatch", "fill.hatch.width=0.40",
          "fill.hatch.spacing=3.00", "fill.hatch.colour=" + c, "fill.hatch.type=dots", "fill.hatch.dot=0.40",
          "fill.hatch.gap=1.00"}},
        // Direction 9 gives no type; pattern 5: dashed, dash 5d, gap 2.5d.
        {201, 0, 0, 905, 0,
         {"fill.opacity=0", "fill.hatch.colour=" + c, "fill.hatch.width=0.40", "fill.hatch.spacing=3.00",
          "fill.hatch.colour=" + c, "fill.hatch.type=dashed", "fill.hatch.dash=5.00", "fill.hatch.gap=2.50"}},
    };
    for (const Case& k : cases) {
        TstlRecord r;
        r.u8(stl::Fstyle, k.fstyle).u8(stl::Fwash, k.wash).u8(stl::hatchFlag, k.hatchFlag).u16(stl::hatch, k.hatch);
        r.u8(stl::flags, k.flags).i32(stl::Fcolour, 0x00AA00).i32(stl::Scolour, 0x0000BB);
        // These whole numbers are hundredths: ldot 25 becomes the dot size 0.25, hatchgap 300 the
        // spacing 3.00 and hatchlinewidth 40 the width 0.40. Every case gets them, whether its
        // fill uses them or not.
        r.u16(stl::ldot, 25).u16(stl::hatchgap, 300).u16(stl::hatchlinewidth, 40).u8(stl::Stype, 9);
        r.real(stl::Ssize, 2.5).real(stl::Lwidth, 0.3);
        // Must come after the i32 call for Scolour, whose low byte 0xBB it clears. The colour in
        // the file is then 0xFF0000.
        r.u8(stl::Scolour, 0).u8(stl::Scolour + 2, 0xFF);  // blue, by name in symbol lines
        load({r});
        std::vector<std::string> fill = k.fill;
        // The table was written with s, 0x0000BB, but the record now holds 0xFF0000, so the
        // expected line for the second hatch is changed to match.
        for (std::string& line : fill)
            if (line == "fill.hatch2.colour=" + s) line = "fill.hatch2.colour=" + std::to_string(0xFF0000);
        EXPECT_EQ(linesWith(0, 6, "fill."), fill) << "Fstyle " << k.fstyle << " hatch " << k.hatch;
    }
}

TEST_F(StlTest, LineLines) {
    TstlRecord r;
    // A negative width means a size on the ground: -0.5 gives size on ground=yes and the width
    // 0.50, without the sign. ldash 150 is again in hundredths and gives 1.50.
    r.u8(stl::Lstyle, 3).i32(stl::Lcolour, 0x0000FF).real(stl::Lwidth, -0.5).u16(stl::ldash, 150);
    // Edge 2 gives dots on the right, while 9 gives no line for the left edge. The whole style is
    // compared below, so an extra line for the left edge would fail the test.
    r.u16(stl::ldot, 20).u16(stl::lgap, 75).u8(stl::lrightedge, 2).u8(stl::lleftedge, 9);
    load({r});
    EXPECT_EQ(styleOf(0, 2), (std::vector<std::string>{"name=style", "type=line", "size on ground=yes",
                                                        "line.colour=255", "line.width=0.50", "line.type=dot dash",
                                                        "line.dash=1.50", "line.dot=0.20", "line.gap=0.75",
                                                        "line.right.type=dots", "caption.location=no label"}));
    TstlRecord symbolLine;
    // For a symbol line lgap becomes the spacing, 500 giving 5.00, where the dot dash line above
    // wrote it as line.gap.
    symbolLine.u8(stl::Lstyle, 6).u16(stl::lgap, 500).u8(stl::lSymbolOrientation, 3).u8(stl::Stype, 50);
    symbolLine.real(stl::Ssize, 1).real(stl::Lwidth, 0.25);
    load({symbolLine});
    EXPECT_EQ(linesWith(0, 2, "line."),
              (std::vector<std::string>{"line.width=0.25", "line.type=symbol", "line.spacing=5.00",
                                        "line.symbol orientation=horizontal axis follows line",
                                        "line.symbol.size=1.000000", "line.symbol.colour=black",
                                        "line.symbol.type=solid circle"}));
}

TEST_F(StlTest, SymbolNamesAndLabels) {
    struct Case {
        int stype;
        const char* name;
    };
    for (const Case& c : std::vector<Case>{{9, "deciduous tree"}, {255, "none"}, {50, "solid circle"},
                                           {0, "empty square"}, {33, "flow direction"}, {100, "arrow"}}) {
        TstlRecord r;
        r.u8(stl::Stype, c.stype);
        load({r});
        EXPECT_TRUE(has(styleOf(0, 1), std::string("symbol.type=") + c.name)) << c.stype;
    }
    std::vector<TstlRecord> records(6);
    // The two label flags work in opposite directions: Scaption 1 turns a point's label off,
    // whereas a line has no label while Lcaption is 0. A record left at its defaults therefore
    // gives a labelled point and an unlabelled line, which 20004 and 10004 check below.
    records[5].real(stl::Ssize, 2.5).u8(stl::Scaption, 1);
    load(records);
    TQVini ini;
    ASSERT_TRUE(stl.save(ini));
    EXPECT_EQ(ini.readString("styles", "20005.symbol.size", ""), "2.500000");
    EXPECT_EQ(ini.readString("styles", "20005.caption.location", ""), "no label");
    EXPECT_EQ(ini.readString("styles", "20004.caption.location", ""), "");  // labelled
    EXPECT_EQ(ini.readString("styles", "10004.caption.location", ""), "no label");  // Lcaption false
}

TEST_F(StlTest, CaptionAndTextLines) {
    TstlRecord r;
    // The font name is compared with its case. "arial" is not "Arial", so a font line is written
    // and the factor is 0.5, which shows as the percent size 114 where the Arial records below
    // give 57.
    r.text(stl::Cfont, "arial").u8(stl::Cbold, 1).u8(stl::Citalic, 1).i32(stl::Ccolour, 0x0000FF);
    r.u8(stl::Copaque, 3).i32(stl::Cback, 0x00FF00).real(stl::Csize, 3).u8(stl::Lcaption, 1);
    load({r});
    EXPECT_EQ(linesWith(0, 2, "caption."),
              (std::vector<std::string>{"caption.panel.colour=65280", "caption.panel.shadow=1.2",
                                        "caption.panel.opacity=100", "caption.font=arial", "caption.height=3.00",
                                        "caption.bold=yes", "caption.italic=yes", "caption.colour=red"}));
    // The text style takes its font, bold, italic and colour from the same caption fields of the
    // record, and needs no caption flag for them.
    EXPECT_EQ(styleOf(0, 20), (std::vector<std::string>{"name=style", "type=text", "text.font=arial", "text.bold=yes",
                                                         "text.italic=yes", "text.colour=red",
                                                         "text.percent size=114"}));
    struct Panel {
        int copaque;
        std::vector<std::string> lines;
    };
    // Copaque chooses border and opacity together: 1 is no border at 100, 6 no border at 60, and 5
    // is 80 with no border line. At 0 the panel colour is left out although Cback is set.
    for (const Panel& p : std::vector<Panel>{
             {0, {"caption.panel.type=none"}},
             {1, {"caption.panel.colour=65280", "caption.panel.border.type=none", "caption.panel.opacity=100"}},
             {5, {"caption.panel.colour=65280", "caption.panel.opacity=80"}},
             {6, {"caption.panel.colour=65280", "caption.panel.border.type=none", "caption.panel.opacity=60"}}}) {
        TstlRecord q;
        q.u8(stl::Copaque, p.copaque).i32(stl::Cback, 0x00FF00).u8(stl::Lcaption, 1);
        load({q});
        EXPECT_EQ(linesWith(0, 2, "caption.panel"), p.lines) << p.copaque;
        EXPECT_TRUE(linesWith(0, 2, "caption.font").empty());  // "Arial"
        EXPECT_TRUE(has(styleOf(0, 20), "text.percent size=57"));
    }
}

TEST_F(StlTest, NamesAfterTheRecordAndInWindows1252) {
    // Records of 200 bytes leave 20 after the usual 180, room for a length byte and 19 characters.
    // A name found there is used instead of the one at stl::name.
    std::vector<TstlRecord> records(2, TstlRecord(200));
    records[0].text(180, "Caf\xE9 long name");
    records[1].text(180, "two");
    load(records);
    ASSERT_EQ(stl.count(), 2);
    EXPECT_EQ(stl.names()[0], "Caf\xC3\xA9 long name");
    EXPECT_EQ(stl.names()[1], "two");
}

TEST_F(StlTest, RecordsShorterThan180ReadZerosPastTheEnd) {
    TstlRecord whole;
    whole.u8(stl::Fstyle, 6).i32(stl::Fcolour, 0x00AA00);
    // The file's header lies inside the first record, so these 100 bytes are both the header and
    // one complete style.
    std::string bytes = whole.str().substr(0, 100);  // R = 100: one record, its fill past the end
    // The record size is a 32-bit number at byte 2, low byte first, and 0x64 is 100. The length 4
    // is passed because the text would otherwise end at its first zero byte.
    bytes.replace(2, 4, std::string("\x64\0\0\0", 4));
    stl.setSource(file("short.stl", bytes));
    ASSERT_EQ(stl.count(), 1);
    // Fstyle and Fcolour were cut off and read as 0, so the fill is a black horizontal hatch and
    // not the solid green set above.
    EXPECT_EQ(linesWith(0, 6, "fill."), (std::vector<std::string>{"fill.opacity=0", "fill.hatch.colour=0",
                                                                   "fill.type=horizontal hatch"}));
}

TEST_F(StlTest, FilesWithoutStylesWriteNothing) {
    TstlRecord zero;
    zero.i32(2, 0);
    TstlRecord negative;
    negative.i32(2, -180);
    TstlRecord other;
    // The second byte of the file is part of its signature and should be 0x3C. The other cases are
    // a record size of 0, one below 0, and a file of a single byte.
    other.u8(1, 0x3D);
    for (const std::string& bytes : {zero.str(), negative.str(), other.str(), std::string("\xED", 1)}) {
        stl.setSource(file("none.stl", bytes));
        EXPECT_EQ(stl.count(), 0);
        EXPECT_TRUE(stl.names().empty());
        TQVini ini;
        // A save that succeeds replaces this section, so the old line shows whether a save without
        // styles returns before clearing it.
        ini.writestring("styles", "5.type", "point");
        EXPECT_FALSE(stl.save(ini));
        EXPECT_EQ(ini.readString("styles", "5.type", ""), "point");  // untouched
        EXPECT_FALSE(stl.save(path("none.txt")));
        EXPECT_FALSE(std::filesystem::exists(path("none.txt")));
    }
    stl.setSource(path("missing.stl"));
    EXPECT_EQ(stl.count(), 0);
}

TEST_F(StlTest, SizesAndNamesPastTheEndAreRefused) {
    std::vector<TstlRecord> records(2, TstlRecord(190));
    // The length byte claims characters up to byte 196 of a record that ends at 189. It has to be
    // the last record, since in an earlier one those bytes would still be inside the file.
    records[1].text(180, "123456789").u8(180, 16);  // 16 characters from byte 181 of the last 190-byte record
    const std::string named = stlFile(records);
    const std::string cut = std::string("\xED\x3C\x10\0", 4);  // the record size itself runs past the end
    for (const std::string& bytes : {named, cut}) {
        // Made before setSource, because the report comes while the file is read, and made anew
        // for each file so that the count starts at 0.
        TreportRecorder recorder;
        stl.setSource(file("bad.stl", bytes));
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].text, path("bad.stl") + " is not a valid Quorvale style file");
        // The first record is sound, yet the file is refused as a whole and no part of it is kept.
        EXPECT_EQ(stl.count(), 0);
        EXPECT_TRUE(stl.names().empty());
        TQVini ini;
        EXPECT_FALSE(stl.save(ini));
        EXPECT_FALSE(ini.sectionExists("styles"));
    }
}

TEST_F(StlTest, TextFileInUtf8) {
    std::vector<TstlRecord> records(2);
    records[1].text(stl::name, "Caf\xE9");
    load(records);
    ASSERT_TRUE(stl.save(path("styles.txt")));
    const std::vector<std::string> lines = linesOf(readFileBytes(path("styles.txt")));
    // Stops the test before begin() + 7 and size() - 2 could reach outside a short vector.
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
              (std::vector<std::string>{"[styles]", ";0-9999 = polygons", ";10000-19999 = lines",
                                        ";20000-29999 = points", ";30000-39999 = text", "", "0.name=style"}));
    const auto second = std::find(lines.begin(), lines.end(), "1.name=Caf\xC3\xA9");
    ASSERT_NE(second, lines.end());
    EXPECT_EQ(*(second - 1), "");  // each style ends with an empty line
    EXPECT_EQ(lines[lines.size() - 2], "30001.text.percent size=57");
    EXPECT_EQ(lines.back(), "");
    // Reading the file back shows that the comment and empty lines do not disturb the store's
    // reader.
    TQVini ini(path("styles.txt"));
    EXPECT_EQ(ini.readString("styles", "30001.name", ""), "Caf\xC3\xA9");
}

TEST_F(StlTest, IntoAStyleSet) {
    std::vector<TstlRecord> records(2);
    records[1].text(stl::name, "second").u8(stl::Fstyle, 6);
    load(records);
    Tstylesetrec ssr;
    bSet polygons;
    polygons.set(6);
    // Only polygons are asked for, so two records give two styles, and the second has index 1
    // counted from 0.
    ASSERT_TRUE(stl.save(ssr, polygons));
    ASSERT_EQ(ssr.getcount(), 2);
    EXPECT_EQ(ssr.IndexOf(6, "second"), 1);
    for (const auto& entry : std::filesystem::directory_iterator(os->getTempDir()))
        EXPECT_NE(entry.path().extension(), ".QVstyle") << entry.path();  // the temporary store is gone
}

}  // namespace
