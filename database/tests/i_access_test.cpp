/*
 * Tests the reader of Access files: what it does with a file it cannot open, which operations it
 * refuses, and how many rows it reads from a real database. The first two need no database and
 * look at the return values and the text in err(). The last one runs only where the environment
 * names a file, and compares with an external exporter.
 */
#include "database/i_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "foundation/testing/foundation_fixture.h"
#include "platform/process.h"

class AccessTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
};

// Both a file of 4096 x characters and a path without a file must fail alike, and the object must
// stay usable afterwards, with no tables and empty values.
TEST_F(AccessTest, AFileThatIsNoDatabaseIsRefused) {
    writeFileBytes(root / "plain.mdb", std::string(4096, 'x'));
    for (const std::string& file : {(root / "plain.mdb").string(), (root / "absent.mdb").string()}) {
        SCOPED_TRACE(file);
        Taccess access;
        EXPECT_FALSE(access.setname(file));
        EXPECT_NE(access.err().find("cannot read"), std::string::npos);
        EXPECT_EQ(access.tables().count(), 0);
        EXPECT_FALSE(access.StartRead("t"));
        EXPECT_EQ(access.GetValue("id"), "");
    }
}

TEST_F(AccessTest, FormsAndWritesAreNotAvailable) {
    Taccess access;
    // Wraps the calls to one signature returning bool. getForms returns a list, so a count above 0
    // stands for success there.
    const std::pair<const char*, std::function<bool()>> calls[] = {
        {"CreateDatabase", [&] { return access.CreateDatabase((root / "new.mdb").string()); }},
        {"Show", [&] { return access.Show("form", "id", "1"); }},
        {"setValue", [&] { return access.setValue("c", "v"); }},
        {"setBlob", [&] { return access.setBlob("c", "v"); }},
        {"setXY", [&] { return access.setXY("c", 2, {}); }},
        {"StartTable", [&] { return access.StartTable("t"); }},
        {"DeleteTable", [&] { return access.DeleteTable("t"); }},
        {"SQL", [&] { return access.SQL("DELETE FROM t"); }},
        {"getForms", [&] { return access.getForms("t").count() > 0; }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // Cleared so that the message of the previous call cannot pass for this one's.
        access.setErr("");
        EXPECT_FALSE(call());
        EXPECT_NE(access.err().find("not available"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(root / "new.mdb"));
}

// A real database, when the environment names one (QV_ACCESS_FILE), read beside mdb-export.
TEST_F(AccessTest, ReadsARealDatabaseLikeMdbExport) {
    const char* named = std::getenv("QV_ACCESS_FILE");
    if (!named || !*named) GTEST_SKIP() << "no Access file named in QV_ACCESS_FILE";
    Taccess access;
    ASSERT_TRUE(access.setname(named)) << access.err();
    ASSERT_GT(access.tables().count(), 0);
    const std::string table = access.tables()[0];
    std::string exported;
    // Without a header (-H), the export has one line end per row, as the text built below has.
    ASSERT_TRUE(plat::runProgramForOutput("/usr/bin/mdb-export", {"-H", "-Q", "-d", "\t", named, table}, exported));
    const TStringList& fields = access.getFields(table);
    std::string read;
    ASSERT_TRUE(access.StartRead(table));
    // nextRow() comes before the first GetValue(), so StartRead() itself does not consume a row.
    while (access.nextRow()) {
        for (int col = 0; col < fields.count(); ++col) read += (col ? "\t" : "") + access.GetValue(fields[col]);
        read += "\n";
    }
    // Compares the number of line ends and not the text. A line break inside a value adds one on
    // both sides.
    EXPECT_EQ(std::count(read.begin(), read.end(), '\n'), std::count(exported.begin(), exported.end(), '\n'));
}
