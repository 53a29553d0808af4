// Generating a table from a drawing: the default ticks' dBase fields, lengths of the first
// part in dBase and of every part in CSV, a long caption cut in dBase and whole in CSV, names
// that clash after the cut numbered, and both outputs read back by Python's dbfread and csv
// in one run; a killed dBase extract leaves the old table or the new.
#include "data_ui/p_draExtractState.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "database/i_sql_core.h"
#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/kill_sweep.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace fs = std::filesystem;

namespace {

// Each file: dBase fields as name:type:length then records, or CSV rows, items joined by "|".
const char* const kReadBack = R"(
import csv, sys, dbfread
for name in sys.argv[1:]:
    print("==", name.rsplit("/", 1)[-1])
    if name.endswith(".dbf"):
        t = dbfread.DBF(name, encoding="cp850", char_decode_errors="strict")
        print(",".join(f"{f.name}:{f.type}:{f.length}" for f in t.fields))
        for r in t:
            print("|".join("" if v is None else str(v) for v in r.values()))
    else:
        with open(name, newline="", encoding="utf-8") as f:
            for row in csv.reader(f):
                print("|".join(row))
)";

// Fixture for the tests below. The unit settings live in process-wide objects, so SetUp saves the
// ones it or a test changes and TearDown puts them back; otherwise one test's feet would show up
// in the next test's lengths.
class DraExtractTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        setSeparators(u'.', u',');
        savedArea = units->areaDecPlaces;
        savedLinear = units->LinearUnits;
        units->areaDecPlaces = 2;
    }
    void TearDown() override {
        units->areaDecPlaces = savedArea;
        units->LinearUnits = savedLinear;
        // Put back to false rather than to a saved value. NamesThatClashAfterTheCutAreNumbered
        // turns it on, and TheItemsAndTheirDefaultTicks expects a list without the id item.
        showQV3id = false;
        FoundationTest::TearDown();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    // A square of 100 m with a hole of 10 m (0.99 ha, rings of 400 m and 40 m), a line of 5 m and
    // a point, with columns.
    std::string drawing(const std::vector<std::string>& columnNames = {"owner", "rooms"}) {
        TgobArray g;
        // The second column gets type 3 and the others type 1. These come out as N:20 and C:200 in
        // dBase, and as "(integer)" and "(string)" in the item captions.
        for (std::size_t i = 0; i < columnNames.size(); ++i) g.addColumn(columnNames[i], "", i == 1 ? 3 : 1);
        TpolyXyValues rings;
        // Each ring repeats its first point to close, and the hole runs the opposite way round to
        // the outer ring. The area is 10,000 - 100 = 9,900 square metres, which is the 0.99
        // hectares expected later.
        rings.push_back(Txyvalues{{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}});
        rings.push_back(Txyvalues{{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
        Tgob& square = *g.getItem(g.add(6, rings));
        square.setCaption(caption41);
        square.styleNumber = 12;
        // The comma and the quotes force the CSV writer to quote and escape this cell; Python's
        // reader must give back the plain text.
        square.setcol(0, "Smith, \"J\"");
        if (columnNames.size() > 1) square.setcol(1, "4");
        // A 3-4-5 triangle gives a length of exactly 5, with the midpoint 1.5, 2 as the expected
        // seed.
        Tgob& line = *g.getItem(g.add(2, Txyvalues{{0, 0}, {3, 4}}));
        line.setCaption("lane");
        line.styleNumber = 3;
        Tgob& point = *g.getItem(g.add(1, Txyvalues{{50, 60}}));
        point.setCaption("well");
        point.styleNumber = 1;
        const std::string file = path("a.dra");
        TwriteDra w;
        // EXPECT rather than ASSERT, because a fatal gtest assertion can stand only in a function
        // that returns void. The same holds for readBack.
        EXPECT_TRUE(w.write(g, file));
        return file;
    }
    std::string readBack(const std::vector<std::string>& files) {
        const std::string python = plat::testing::pythonWith("dbfread");
        // A marker instead of a failure: the callers compare with this exact text and skip, so a
        // machine without dbfread does not fail them.
        if (python.empty()) return "no dbfread";
        // With "-c" the script's sys.argv[0] is "-c" itself, so the file names start at argv[1],
        // where kReadBack looks for them. The output follows the order of the files given.
        std::vector<std::string> args{"-c", kReadBack};
        args.insert(args.end(), files.begin(), files.end());
        std::string output;
        EXPECT_TRUE(plat::testing::runChecker(python, args, output)) << output;
        return output;
    }
    // One character longer than the 40 of the dBase CAPTION field, so the cut loses exactly the
    // last one.
    const std::string caption41 = "A caption of exactly forty-one characters";
    int savedArea = 2, savedLinear = 0;
};

TEST_F(DraExtractTest, TheDefaultTicksWriteTheFixedFieldsThenTheAttributesInDbaseAndCsv) {
    ASSERT_EQ(caption41.size(), 41u);
    TdraExtractState extract(drawing());
    ASSERT_TRUE(extract.valid());
    const std::string dbf = path("out.dbf"), csv = path("out.csv");
    // The extension of the name picks the format, so one state with the same ticks writes both
    // tables.
    ASSERT_TRUE(extract.saveAs(dbf));
    ASSERT_TRUE(extract.saveAs(csv));
    const std::string output = readBack({dbf, csv});
    if (output == "no dbfread") GTEST_SKIP() << "python3 with dbfread is not installed";
    // The two outputs differ on purpose. The square's length is 400 in dBase, its outer ring, but
    // 400 + 40 = 440 in CSV. QV_ID counts from 0 and is in dBase only. The line and the point were
    // given no cells: their owner reads back empty and their rooms as 0.
    EXPECT_EQ(output,
              "== out.dbf\n"
              "QV_ID:N:8,OBTYPE:C:8,CAPTION:C:40,HECTARES:N:12,LENGTH:N:12,X:N:12,Y:N:12,STYLE_NUM:N:4,"
              "OWNER:C:200,ROOMS:N:20\n"
              "0|polygon|" + caption41.substr(0, 40) + "|0.99|400.0|50.0|50.0|12|Smith, \"J\"|4\n"
              "1|line|lane|0.0|5.0|1.5|2.0|3||0\n"
              "2|point|well|0.0|0.0|50.0|60.0|1||0\n"
              "== out.csv\n"
              "Object type|Caption|hectares|length|x|y|Style number|owner|rooms\n"
              "polygon|" + caption41 + "|0.99|440.00|50.00|50.00|12|Smith, \"J\"|4\n"
              "line|lane|0.00|5.00|1.50|2.00|3||0\n"
              "point|well|0.00|0.00|50.00|60.00|1||0\n");
}

TEST_F(DraExtractTest, CsvLengthsAndSeedsAreInTheLinearUnit) {
    units->LinearUnits = units->unitNameToCode("feet");
    ASSERT_GT(units->LinearUnits, -1000);
    TdraExtractState extract(drawing());
    extract.tickAll(false);
    extract.tick(5, true);  // "Length"
    const std::string csv = path("feet.csv");
    ASSERT_TRUE(extract.saveAs(csv));
    // 440 m / 0.3048 = 1443.57 feet and 5 m / 0.3048 = 16.40; a point has no length. Comparing raw
    // bytes also checks the CR LF row ends, which a CSV reader would hide.
    EXPECT_EQ(readFileBytes(csv), "length\r\n1443.57\r\n16.40\r\n0.00\r\n");
}

// With the id shown, "QV3 Object ID" adds a second QV_ID field, numbered so that both read back;
// two column names equal after the cut to 11 characters are numbered too.
TEST_F(DraExtractTest, NamesThatClashAfterTheCutAreNumbered) {
    showQV3id = true;
    TdraExtractState extract(drawing({"boundary length a", "boundary length b"}));
    extract.tickAll(false);
    // Chosen by code, not by position: 1006 brings in the second QV_ID, and codes below 1001 are
    // the drawing's own columns.
    for (std::size_t i = 0; i < extract.items().size(); ++i)
        if (extract.items()[i].code == 1006 || extract.items()[i].code < 1001) extract.tick(static_cast<int>(i), true);
    std::vector<std::string> names;
    for (const TextractField& f : extract.dbfFields()) names.push_back(f.name + ":" + f.letter);
    // Names are put in capitals, with blanks as underscores, and cut to 11 characters. The number
    // takes its room from the end of the name: "BOUNDARY_LE" becomes "BOUNDARY__2", still 11 long.
    EXPECT_EQ(names, (std::vector<std::string>{"QV_ID:N", "QV_ID_2:C", "BOUNDARY_LE:C", "BOUNDARY__2:N"}));
    const std::string dbf = path("ids.dbf");
    ASSERT_TRUE(extract.saveAs(dbf));
    const std::string output = readBack({dbf});
    if (output == "no dbfread") GTEST_SKIP() << "python3 with dbfread is not installed";
    // The inner find ends the "==" line and the outer one the line of fields, so the records after
    // them are not compared.
    EXPECT_EQ(output.substr(0, output.find('\n', output.find('\n') + 1)),
              "== ids.dbf\nQV_ID:N:8,QV_ID_2:C:16,BOUNDARY_LE:C:200,BOUNDARY__2:N:20");
}

// The records byte for byte: texts in the OEM page cut or padded on the right, numbers on the
// left, blanks for a number that does not read or fit, the integer cut, a comma read as the
// point, logicals T and F, dates as yyyymmdd.
TEST_F(DraExtractTest, DbaseRecordsHoldEachCellAtItsWidth) {
    TgobArray g;
    const std::pair<const char*, int> columns[] = {{"name", 1}, {"count", 3}, {"ok", 5}, {"when", 9}, {"ratio", 6}};
    for (const auto& [name, type] : columns) g.addColumn(name, "", type);
    // Set before the drawing is written, since the extract gets its columns from the file. The
    // logical and the date are given no width here and come out as L1 and D8.
    g.getColumns().getitem(0)->width = 10;
    g.getColumns().getitem(1)->width = 5;
    g.getColumns().getitem(4)->width = 10;
    g.getColumns().getitem(4)->decplaces = 2;
    // The caption comes first, then one cell per column, which is why setcol below reads from
    // index c + 1.
    const std::vector<std::vector<std::string>> objects = {
        {"Caf\xC3\xA9", "Smith, J", "4.7", "yes", "2026-12-20 10:30", "1,5"},
        {std::string(45, 'x'), "", "abc", "no", "20/12/2026", "-2.25"},
        {"", "\xC3\x9Cnter", "-3", "", "2026-1-05", "1e300"},
    };
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const double x = 20.0 * static_cast<double>(i);
        // Squares of 10 m set 20 m apart, so every record shows an area of 100.00.
        Tgob& o = *g.getItem(g.add(6, Txyvalues{{x, 0}, {x, 10}, {x + 10, 10}, {x + 10, 0}, {x, 0}}));
        o.setCaption(objects[i][0]);
        for (int c = 0; c < 5; ++c) o.setcol(c, objects[i][static_cast<std::size_t>(c) + 1]);
    }
    ASSERT_TRUE(TwriteDra().write(g, path("cells.dra")));
    TdraExtractState extract(path("cells.dra"));
    extract.tickAll(false);
    for (const int item : {1, 2, 8, 9, 10, 11, 12}) extract.tick(item, true);  // caption, square metres, columns
    std::vector<std::string> fields;
    for (const TextractField& f : extract.dbfFields()) fields.push_back(f.name + ":" + f.letter + std::to_string(f.width));
    // QV_ID leads the dBase fields although tickAll(false) cleared every item; it is not one of
    // the ticks.
    ASSERT_EQ(fields, (std::vector<std::string>{"QV_ID:N8", "CAPTION:C40", "AREA:N12", "NAME:C10", "COUNT:N5", "OK:L1",
                                                "WHEN:D8", "RATIO:N10"}));
    const std::string dbf = path("cells.dbf");
    ASSERT_TRUE(extract.saveAs(dbf));
    const std::string bytes = readFileBytes(dbf);
    ASSERT_GE(bytes.size(), 12u);
    // The record count, 3, in four bytes with the lowest first. The explicit length keeps the zero
    // bytes, at which a plain literal would end.
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x03\0\0\0", 4));
    // The header's own length, low byte first, tells where the records start. The casts stop a
    // byte above 127 from turning negative.
    const std::size_t header = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
    // "Café" takes four bytes in the OEM page, though five in UTF-8, so 36 blanks fill the
    // caption.
    const std::string left(40 - 4, ' ');
    // Each record opens with a blank, the mark of one not deleted, and its fields follow with no
    // separator. "4.7" is cut to 4 and "1,5" becomes 1.50; "20/12/2026" and "2026-1-05" leave the
    // date blank, and 1e300 does not fit in 10 characters. The comparison runs to the end of the
    // file.
    EXPECT_EQ(bytes.substr(header),
              " " "       0" "Caf\x82" + left + "      100.00" "Smith, J  " "    4" "T" "20261220" "      1.50"
              " " "       1" + std::string(40, 'x') + "      100.00" "          " "     " "F" "        " "     -2.25"
              " " "       2" + std::string(40, ' ') + "      100.00" "\x9Anter     " "   -3" " " "        " "          ");
}

TEST_F(DraExtractTest, TheItemsAndTheirDefaultTicks) {
    TdraExtractState extract(drawing());
    std::vector<std::string> items;
    for (const TextractItem& i : extract.items()) items.push_back(i.caption + (i.ticked ? "+" : "-"));
    EXPECT_EQ(items, (std::vector<std::string>{"Object type+", "Caption+", "Area in square metres-", "Area in hectares+",
                                               "Area in acres-", "Length+", "Seed XY+", "Style number+",
                                               "owner  (string)+", "rooms  (integer)+"}));
    // True while some item is still unticked; with nothing ticked there is nothing to save.
    EXPECT_TRUE(extract.canSelectAll());
    extract.tickAll(true);
    EXPECT_FALSE(extract.canSelectAll());
    extract.tickAll(false);
    EXPECT_FALSE(extract.canSave());
    // The drawing's own path with its extension changed to csv.
    EXPECT_EQ(extract.proposedName(), path("a.csv"));
}

TEST_F(DraExtractTest, AKilledDbaseExtractLeavesTheOldTableOrTheNew) {
    if (plat::testing::pythonWith("dbfread").empty()) GTEST_SKIP() << "python3 with dbfread is not installed";
    // Two drawings of 8,000 points whose captions differ.
    auto points = [&](const std::string& name, const std::string& word) {
        TgobArray g;
        g.addColumn("owner", "", 1);
        for (int i = 0; i < 8000; ++i) {
            Tgob& p = *g.getItem(g.add(1, Txyvalues{{static_cast<double>(i), 0}}));
            p.setCaption(word + std::to_string(i));
            p.setcol(0, word);
        }
        const std::string file = path(name);
        TwriteDra w;
        w.withPercent = false;
        EXPECT_TRUE(w.write(g, file));
        return file;
    };
    // Both states are built before the sweep, so a killed run covers the saving and not the
    // reading of the drawing. "old" and "new" are equally long, so the tables differ in content
    // and not in size.
    TdraExtractState before(points("old.dra", "old")), after(points("new.dra", "new"));
    const fs::path target = root / "kills" / "t.dbf";
    fs::create_directories(target.parent_path());
    TkillSweep sweep;
    sweep.writer = "dBase extracts of a drawing";
    sweep.target = target;
    sweep.putOld = [&] { ASSERT_TRUE(before.saveAs(target.string())); };
    sweep.save = [&] { return after.saveAs(target.string()); };
    // Prints one line per file: a digest over all rows, so a table mixing old and new records
    // matches neither, or "unreadable:" where the reader fails, so that a broken table does not
    // stop the rest.
    const char* const reading =
        "import sys, hashlib, dbfread\n"
        "for name in sys.argv[1:]:\n"
        "    try:\n"
        "        rows = [tuple(r.values()) for r in dbfread.DBF(name)]\n"
        "        print(hashlib.sha1(repr(rows).encode()).hexdigest())\n"
        "    except Exception as e:\n"
        "        print('unreadable:', type(e).__name__)\n";
    const TkillFigures figures =
        runKillSweep(sweep, [&](const std::vector<fs::path>& files) { return pythonReadings(reading, files); });
    // Without this, a sweep that tried nothing would pass the zero checks below.
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}

// An extension that is neither dbf nor csv is refused before a file is made, so no empty one stays
// behind.
TEST_F(DraExtractTest, ANameOfAnotherTypeWritesNothing) {
    TdraExtractState extract(drawing());
    EXPECT_FALSE(extract.saveAs(path("out.txt")));
    EXPECT_FALSE(fs::exists(path("out.txt")));
}

}  // namespace
