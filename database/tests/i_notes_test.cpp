/*
 * Checks Tnotes, which keeps named texts and files in the notes table of a SQLite file, against
 * real files on disk. The tests fill a store with settext, add, setfname or addAsLink, read it
 * back through the key lists and getfname, and look at what clear leaves behind. preserveFile
 * decides whether clear deletes the database, so it is set before a store is let go whose file is
 * still needed. One test also carries a whole store as bytes through a settings entry, a table
 * cell and a cursor column.
 */
#include "database/i_notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "database/i_sqlite_ini.h"
#include "foundation/i_base_os.h"
#include "sqlite_fixture.h"

namespace fs = std::filesystem;

namespace {

// Adds to the SQLite fixture a listing of this session's temporary files, for comparing before and
// after, and a ready-made store as bytes.
class TnotesTest : public SqliteTest {
protected:
    // The files this session made in the temporary folder, which other programs share.
    static std::vector<std::string> temporaryFiles() {
        // The dash ends the number: for session 12, a file named 12-3.png counts and 123-1.png
        // does not.
        const std::string prefix = std::to_string(os->sessionID) + "-";
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(os->getTempDir()))
            if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().string());
        // directory_iterator gives its entries in no fixed order, and the callers compare two
        // listings with ==.
        std::sort(names.begin(), names.end());
        return names;
    }
    // A store holding a text note and a stored file, as bytes.
    TmemStream storeBytes() {
        writeFileBytes(root / "plan.txt", "the plan");
        Tnotes notes;
        notes.settext("summary", "short");
        notes.add(file("plan.txt"));
        // Must be set before clear, which would otherwise delete the file that is read next.
        notes.preserveFile = true;
        const std::string path = notes.database();
        notes.clear();
        const std::string content = readFileBytes(path);
        const TmemStream bytes(content.begin(), content.end());
        // With preserveFile set the store no longer removes its file, so that is done here.
        fs::remove(path);
        return bytes;
    }
};

}  // namespace

TEST_F(TnotesTest, ATextNoteMakesASystemKeyInATemporaryFile) {
    Tnotes notes;
    EXPECT_EQ(notes.gettext("summary"), "");
    notes.settext("summary", "it's short");
    ASSERT_FALSE(notes.database().empty());
    EXPECT_TRUE(os->isTemporary(notes.database()));
    EXPECT_TRUE(notes.changed());
    // Each key in the list's text ends with CR LF, the last one too.
    EXPECT_EQ(notes.systemKeys().text(), "summary\r\n");
    EXPECT_EQ(notes.getcount(), 1);
    EXPECT_EQ(notes.gettext("summary"), "it's short");
    EXPECT_EQ(rows(*notes.db, "SELECT name FROM pragma_table_info('notes')"),
              "name;date;is system;type;text;filename;file");
    // Writing an existing key replaces its text: the count stays at 1.
    notes.settext("summary", "longer");
    EXPECT_EQ(notes.getcount(), 1);
    EXPECT_EQ(notes.gettext("summary"), "longer");
}

TEST_F(TnotesTest, AStoredFileComesBackAsOneTemporaryFile) {
    // The first eight bytes include CR LF and 0x1A, which a text-mode copy may alter, so the
    // comparison below shows that the content passes through as raw bytes.
    writeFileBytes(root / "map.png", std::string("\x89PNG\r\n\x1a\n", 8) + "pixels");
    Tnotes notes;
    notes.add(file("map.png"));
    EXPECT_EQ(notes.userKeys().text(), "map.png\r\n");
    EXPECT_EQ(notes.getOriginal("map.png"), file("map.png"));
    EXPECT_FALSE(notes.isLink("map.png"));
    const std::string extracted = notes.getfname("map.png");
    ASSERT_FALSE(extracted.empty());
    EXPECT_EQ(os->ExtractFileExt(extracted), "png");
    EXPECT_EQ(readFileBytes(extracted), readFileBytes(root / "map.png"));
    // A second request gives the path of the file already extracted and makes no other.
    EXPECT_EQ(notes.getfname("map.png"), extracted);
    EXPECT_EQ(notes.getfname("missing"), "");
    notes.clear();
    EXPECT_FALSE(fs::exists(extracted));
}

TEST_F(TnotesTest, KeysWrittenComeBackWhenTheFileIsReadAgain) {
    writeFileBytes(root / "a.txt", "a");
    const std::string store = file("store.QVnotes");
    {
        Tnotes notes;
        ASSERT_TRUE(notes.setdata(store));
        notes.setfname("kept file", file("a.txt"));
        notes.addAsLink(file("a.txt"));
        notes.addSystemKey("o'clock");
        notes.setfname("nothing", file("missing.txt"));  // no such file: nothing
        // Keeps the store on disk past the end of this block, for the second Tnotes to open.
        notes.preserveFile = true;
    }
    Tnotes notes;
    ASSERT_TRUE(notes.setdata(store));
    // The keys come sorted, not in the order they were written: a.txt was added after kept file.
    // The key nothing is absent because its source file did not exist.
    EXPECT_EQ(notes.userKeys().text(), "a.txt\r\nkept file\r\n");
    EXPECT_EQ(notes.systemKeys().text(), "o'clock\r\n");
    EXPECT_EQ(notes.getLink("a.txt"), file("a.txt"));
    // A stored file has no link path, so an empty result tells it from a link.
    EXPECT_EQ(notes.getLink("kept file"), "");
    EXPECT_FALSE(notes.changed());
    // preserveFile belongs to the object and is not saved in the store: this second one never set
    // it, so clear deletes the file.
    notes.clear();
    EXPECT_FALSE(fs::exists(store));  // the store's own file goes with it
}

TEST_F(TnotesTest, RenamingAndDeletingKeys) {
    Tnotes notes;
    EXPECT_FALSE(notes.deleteKey("a"));  // no file
    notes.settext("a", "1");
    notes.settext("b", "2");
    // A name already taken or empty is refused, and the key keeps its old name and text.
    EXPECT_FALSE(notes.rename("a", "b"));
    EXPECT_FALSE(notes.rename("a", ""));
    EXPECT_EQ(notes.gettext("a"), "1");
    EXPECT_TRUE(notes.rename("a", "c"));
    EXPECT_EQ(notes.systemKeys().text(), "b\r\nc\r\n");
    EXPECT_EQ(notes.gettext("c"), "1");
    notes.setChanged(false);
    EXPECT_FALSE(notes.deleteKey("missing"));
    // The flag follows the attempt, not the outcome: it is raised although no key was found.
    EXPECT_TRUE(notes.changed());
    EXPECT_TRUE(notes.deleteKey("b"));
    EXPECT_EQ(notes.getcount(), 1);
    notes.deleteAll();
    EXPECT_EQ(notes.getcount(), 0);
    // deleteAll empties the table but leaves the database open, so the query still runs.
    EXPECT_EQ(rows(*notes.db, "SELECT count(*) FROM notes"), "0");
}

TEST_F(TnotesTest, AStoreFromABlobLeavesNoFileWhenCleared) {
    // Made before the listing, so that anything storeBytes leaves in the folder appears in both
    // lists.
    const TmemStream bytes = storeBytes();
    const std::vector<std::string> before = temporaryFiles();
    for (const bool preserve : {false, true}) {
        Tnotes notes;
        notes.preserveFile = preserve;
        ASSERT_TRUE(notes.LoadFromMem(bytes));
        EXPECT_TRUE(notes.database().ends_with(".QVnotes")) << notes.database();
        EXPECT_EQ(notes.gettext("summary"), "short");
        EXPECT_EQ(readFileBytes(notes.getfname("plan.txt")), "the plan");
        const std::string path = notes.database();
        notes.clear();
        EXPECT_EQ(fs::exists(path), preserve);
        // After the pass with preserve false there is nothing to remove, and fs::remove then just
        // returns false.
        fs::remove(path);
    }
    // The extracted plan.txt must be gone in both passes: preserveFile spares the database only.
    EXPECT_EQ(temporaryFiles(), before);
}

TEST_F(TnotesTest, BytesThatAreNoStoreLeaveNoTemporaryFile) {
    Tnotes notes;
    const std::vector<std::string> before = temporaryFiles();
    const TreportRecorder recorder;
    // Equal bytes lack the header text that starts a SQLite file, so they cannot be opened as a
    // store.
    const TmemStream garbage(4096, 0x5a);
    EXPECT_FALSE(notes.LoadFromMem(garbage));
    EXPECT_TRUE(notes.database().empty());
    EXPECT_EQ(temporaryFiles(), before);
}

TEST_F(TnotesTest, AStoredTypeCannotLeadOutOfTheTemporaryFolder) {
    Tnotes notes;
    writeFileBytes(root / "a.txt", "a");
    notes.add(file("a.txt"));
    // The type column supplies the extension of the extracted file. Here it holds a path that
    // climbs two folders, of which only the last part, escaped, may reach the file name.
    run(*notes.db, {"UPDATE notes SET type = '/../../escaped'"});
    const std::string extracted = notes.getfname("a.txt");
    EXPECT_EQ(os->ExtractFilePath(extracted), os->getTempDir());
    EXPECT_EQ(os->ExtractFileExt(extracted), "escaped");
}

TEST_F(TnotesTest, StoresCarriedInSettingsCellsAndColumns) {
    const TmemStream bytes = storeBytes();
    TliteDB db;
    db.setfile(file("host.db"));
    TliteIni ini(&db, "ini");
    Tnotes notes;
    ASSERT_TRUE(notes.LoadFromMem(bytes));
    ini.writeIniNotes("notes", &notes);
    Tnotes read;
    ASSERT_TRUE(ini.readIniNotes("notes", read));
    EXPECT_EQ(read.gettext("summary"), "short");
    Tnotes empty;
    // Writing an empty store removes the entry instead of saving an empty one.
    ini.writeIniNotes("notes", &empty);
    EXPECT_FALSE(ini.keyExists("notes"));
    // A failed read empties the store passed in, unlike getColumnNotes below, which leaves it as
    // it was.
    EXPECT_FALSE(ini.readIniNotes("notes", read));
    EXPECT_EQ(read.getcount(), 0);

    run(db, {"CREATE TABLE t (id INTEGER, n NOTEBLOB)", "INSERT INTO t (id) VALUES (1)", "INSERT INTO t (id) VALUES (2)"});
    ASSERT_TRUE(db.setColumnNotes("t", "n", "id = 1", notes));
    // Gives the second row a cell that is not NULL but holds no store.
    const TmemStream small(1999, 1);
    ASSERT_TRUE(db.setColumnBlob("t", "n", "id = 2", &small));
    Tnotes loaded;
    ASSERT_TRUE(db.getColumnNotes("t", "n", "id = 1", loaded));
    EXPECT_EQ(loaded.gettext("summary"), "short");
    const std::string kept = loaded.database();
    EXPECT_FALSE(db.getColumnNotes("t", "n", "id = 2", loaded));
    EXPECT_EQ(loaded.database(), kept);  // left as it was
    EXPECT_EQ(loaded.gettext("summary"), "short");

    TliteRead cursor(&db, "t");
    Tnotes viaCursor;
    ASSERT_TRUE(cursor.getColumnNotes("n", "id = 1", viaCursor));
    EXPECT_EQ(viaCursor.getcount(), 2);
    ASSERT_TRUE(cursor.StartRead("id = 1"));
    ASSERT_TRUE(cursor.nextRow());
    Tnotes viaColumn;
    // Reads the cell of the current row, so it has to come between nextRow and finishRead.
    ASSERT_TRUE(cursor.getnamed("n").readNotes(viaColumn));
    cursor.finishRead();
    viaColumn.settext("added", "x");
    // Only sets the column's value; the update that follows writes it, to the row of its own
    // filter, replacing the bytes put there before.
    cursor.getnamed("n").writeNotes(viaColumn);
    ASSERT_TRUE(cursor.update("id = 2"));
    Tnotes back;
    ASSERT_TRUE(db.getColumnNotes("t", "n", "id = 2", back));
    EXPECT_EQ(back.gettext("added"), "x");
    // An empty store is written as NULL.
    cursor.getnamed("n").writeNotes(empty);
    ASSERT_TRUE(cursor.update("id = 2"));
    EXPECT_TRUE(db.isColumnNull("t", "n", "id = 2"));
    db.setfile("");
}

TEST_F(TnotesTest, ARenamedKeyKeepsTheStoredFormOfEveryKey) {
    Tnotes notes;
    notes.settext("O'Brien", "x");
    notes.settext("Kelly", "y");
    ASSERT_TRUE(notes.rename("Kelly", "O'Kelly"));
    // Names are stored with their quotes doubled, as two characters in the cell, and the key list
    // turns them back into one. rename has to write the same form, or the key would not be found
    // again.
    EXPECT_EQ(rows(*notes.db, "SELECT name FROM notes ORDER BY name"), "O''Brien;O''Kelly");
    // Keeps the file through the reload, as setdata is given the path of the very store that is
    // open.
    notes.preserveFile = true;
    const std::string store = notes.database();
    ASSERT_TRUE(notes.setdata(store));
    EXPECT_EQ(notes.systemKeys().text(), "O'Brien\r\nO'Kelly\r\n");
    EXPECT_EQ(notes.gettext("O'Kelly"), "y");
    notes.preserveFile = false;
}
