// dBase edits killed part-way: dbfread reads the table's old rows or its new ones, never a
// count that disagrees with the records, and the next edit leaves no temporary behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "dbase_fixture.h"
#include "foundation/testing/kill_sweep.h"
#include "platform/testing/python_with.h"
#include "vector/i_dbase_cells.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKilledTableRows = 3000;

// Per file: the valid rows as dbfread reads them (to the end of the file, past deleted
// records), with what disagrees with the header's count: a count beyond the records
// present, or valid records past the count, which readers that keep to the count miss.
const char* const kDbfReadings = R"(
import hashlib, sys
from dbfread import DBF
for name in sys.argv[1:]:
    try:
        table = DBF(name, raw=True, ignore_missing_memofile=True)
        rows = [b"|".join(record.values()) for record in table]
        header = table.header
        with open(name, "rb") as f:
            slots = f.read()[header.headerlen:]
        present = len(slots) // header.recordlen
        flags = slots[0::header.recordlen]
        faults = []
        if header.numrecords > present:
            faults.append(f"count {header.numrecords} beyond {present} records")
        if b" " in flags[header.numrecords:]:
            faults.append(f"valid records past the count {header.numrecords}")
        digest = hashlib.sha1(b"\n".join(rows)).hexdigest()
        print(f"{len(rows)} rows {digest}" + "".join("; " + fault for fault in faults))
    except Exception as e:
        print("unreadable:", type(e).__name__, e)
)";

class DbaseKillsTest : public DbaseTest {
protected:
    void SetUp() override {
        DbaseTest::SetUp();
        if (!fs::exists(plat::testing::kSystemPython)) GTEST_SKIP() << "python3 is not installed";
        oldBytes = tableBytes();
    }
    // The four-column table of kKilledTableRows rows named "row i" with count i.
    std::string tableBytes() {
        Tcolumns columns;
        makeColumns(columns);
        TdbfMake make;
        make.add(columns);
        std::string bytes = make.headerBytes();
        bytes.replace(4, 4, littleEndian32(kKilledTableRows));
        for (int i = 0; i < kKilledTableRows; ++i)
            bytes += " " + paddedCell("row " + std::to_string(i), 40, false) + paddedCell(std::to_string(i), 10, true) +
                     (i % 2 ? "Y" : "N") + paddedCell(std::to_string(i) + ".50", 16, true);
        return bytes;
    }
    // A sweep of kills of the edit of the table, which starts each time from the old table.
    TkillSweep editSweep(const std::string& writer, const std::function<bool(Tdbf&)>& edit) {
        const fs::path file = root / writer / "table.dbf";
        fs::create_directories(file.parent_path());
        TkillSweep sweep;
        sweep.writer = "dBase " + writer;
        sweep.target = file;
        sweep.putOld = [this, file] { writeFileBytes(file, oldBytes); };
        sweep.save = [file, edit] {
            Tdbf own;
            return own.setFilename(file.string()) && edit(own);
        };
        return sweep;
    }
    std::string oldBytes;
};

}  // namespace

TEST_F(DbaseKillsTest, KilledRowEditsLeaveTheOldRowsOrTheNew) {
    const std::string record = " " + paddedCell("added", 40, false) + paddedCell("7", 10, true) + "Y" +
                               paddedCell("7.25", 16, true);
    const struct {
        const char* writer;
        std::function<bool(Tdbf&)> edit;
    } edits[] = {
        {"insertRow", [](Tdbf& t) { return t.insertRow(kKilledTableRows / 2); }},
        {"insertRowAsCopy", [](Tdbf& t) { return t.insertRowAsCopy(kKilledTableRows / 3); }},
        {"deleteRow", [](Tdbf& t) { return t.deleteRow(kKilledTableRows / 2); }},
        {"addrow", [&](Tdbf& t) { return t.addrowWithData(record) >= 0; }},
        {"cell", [](Tdbf& t) { return t.setStringValue(0, kKilledTableRows / 2, "changed"); }},
        {"Swaprows", [](Tdbf& t) { return t.Swaprows(10, kKilledTableRows - 10); }},
        {"swapColumns", [](Tdbf& t) { return t.swapColumns(0, 2); }},
    };
    std::vector<TkillSweep> sweeps;
    for (const auto& edit : edits) sweeps.push_back(editSweep(edit.writer, edit.edit));
    // One dbfread run reads the states of all the edits.
    const std::vector<TkillFigures> figures =
        runKillSweeps(sweeps, [](const std::vector<fs::path>& files) { return pythonReadings(kDbfReadings, files); });
    for (std::size_t i = 0; i < figures.size(); ++i) {
        EXPECT_GT(figures[i].tried, 0) << edits[i].writer;
        EXPECT_EQ(figures[i].cut, 0) << edits[i].writer << ": " << testing::PrintToString(figures[i].cutReadings);
        EXPECT_EQ(figures[i].left, 0) << edits[i].writer;
    }
}
