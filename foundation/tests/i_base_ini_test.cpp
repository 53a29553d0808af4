/*
 * Exercises the settings store TQVini on files in the fixture's folder and on stores held in
 * memory: how text is parsed and laid out, how values are converted, and when a change reaches the
 * disk. Key writes of an auto-saving store go to a journal beside the file, and later readers
 * combine the two. The tests therefore compare either the raw bytes of the file or what a fresh
 * read-only store makes of it. Batches, section erasure and the end of a store bring the file
 * itself up to date. Some tests fork, to read from a second process or to leave an unfolded
 * journal behind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/process.h"

namespace fs = std::filesystem;

namespace {

class IniTest : public FoundationTest {
protected:
    // The base class comes first because it provides root. The separators are set here so that
    // number texts read the same whatever the locale of the machine.
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        setSeparators(u'.', u',');
        // Only the name is set. A test that does not write the file first starts with none on
        // disk.
        file = root / "store.ini";
    }
    fs::path file;
};

}  // namespace

TEST_F(IniTest, ReadingNormalisesTheFile) {
    writeFileBytes(file, "a=1\r\n[s]\r\n b = 2 \r\n\r\n[empty]\r\n");
    {
        // Opening a store for writing is enough to bring the file into the normal layout; no value
        // is changed in this block.
        TQVini ini(file.string());
        EXPECT_EQ(ini.readString("s", "B", "none"), "2");
        EXPECT_EQ(ini.readString("s", "a", "none"), "none");  // lines before the first header are dropped
        EXPECT_TRUE(ini.sectionExists("empty"));
    }
    // The line keeps its own blanks, which are trimmed only on lookup. The empty section was known
    // to the store but is not written out.
    EXPECT_EQ(readFileBytes(file), "[s]\r\n b = 2 \r\n\r\n");
}

// A store of many sections finds them by name in any case, the first of a name twice, and
// keeps finding them as sections come and go.
TEST_F(IniTest, ManySectionsAreFoundByNameInAnyCase) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "[Part " + std::to_string(i) + "]\r\nn=" + std::to_string(i) + "\r\n";
    text += "[PART 7]\r\nn=second\r\n[Straße]\r\nn=street\r\n";
    TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
    // "STRASSE" must miss "Straße", since matching in any case does not turn ß into SS. "PART 7"
    // gives 7 and not "second", because the first section of a name wins.
    const std::pair<std::string, std::string> found[] = {
        {"Part 0", "0"}, {"part 39", "39"}, {"PART 7", "7"}, {"STRASSE", "-"}, {"straße", "street"}, {"Part 40", "-"}};
    for (const auto& [name, value] : found) EXPECT_EQ(ini.readString(name, "n", "-"), value) << name;
    // The sections behind the erased one move up, so a name index that kept old positions would
    // now give the wrong section for "Part 4".
    ini.EraseSection("part 3");
    EXPECT_EQ(ini.readString("Part 3", "n", "-"), "-");
    EXPECT_EQ(ini.readString("Part 4", "n", "-"), "4");
    ini.writestring("New part", "n", "new");
    EXPECT_EQ(ini.readString("NEW PART", "n", "-"), "new");
    ini.EraseAll();
    EXPECT_FALSE(ini.sectionExists("Part 4"));
}

// A section's key index answers as a scan of its lines over random edits: keys written and
// erased through the store in any letter case, lines renamed, added, put in and taken out by
// a holder of the section's lines, inside and outside update brackets, keys with blanks and
// "=", the section cleared; in a store of a file (its writes journalled) and in memory. The
// file saved holds the lines in their order.
TEST_F(IniTest, KeyLookupsAgreeWithAScanOverRandomEdits) {
    const std::vector<std::string> keys = {"Alpha", "beta", "Gamma ray", "d", "a=b", " pad", "x"};
    for (const bool onFile : {true, false}) {
        writeFileBytes(file, "[s]\r\nalpha=1\r\nBeta = 2\r\nno equals\r\n");
        auto store = onFile ? std::make_unique<TQVini>(file.string()) : std::make_unique<TQVini>(std::vector<std::uint8_t>{});
        TQVini& ini = *store;
        // The memory store starts empty, so it needs a first write to have a section "s" at all.
        if (!onFile) ini.writestring("s", "alpha", "1");
        // The seed is fixed, so a failing round comes up again on the next run.
        std::mt19937 random(11);
        const auto pick = [&](std::size_t n) { return static_cast<int>(random() % n); };
        const auto anyCase = [&](std::string k) {
            // The cast to unsigned char is needed because toupper is undefined for negative char
            // values.
            for (char& c : k)
                if (random() % 2) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return k;
        };
        const auto agree = [&](const char* step) {
            const TStringList* lines = ini.getSection("s");
            for (const std::string& k : keys) {
                const std::string key = anyCase(k);
                const int at = Tos::IndexOfKey(lines, key);
                const std::string scanned = at < 0 ? "<none>" : Tos::Trim((*lines)[at].substr((*lines)[at].find('=') + 1));
                // ASSERT inside a lambda leaves only the lambda, so the remaining rounds still run
                // after a mismatch.
                ASSERT_EQ(ini.readString("s", key, "<none>"), scanned)
                    << step << ": key \"" << key << "\" in\n" << (lines ? lines->text() : "") << (onFile ? "(file)" : "(memory)");
            }
        };
        for (int round = 0; round < 600; ++round) {
            // Fetched anew each round, because an edit in an earlier round may have removed or
            // created the section.
            TStringList* lines = ini.getSection("s");
            const std::string key = anyCase(keys[static_cast<std::size_t>(pick(keys.size()))]);
            const std::string value = std::to_string(round);
            const int n = lines ? lines->count() : 0;
            // Writes have two of the eight cases, so keys tend to come back after the erasures.
            switch (pick(8)) {
                case 0: case 1: ini.writestring("s", key, value); break;
                case 2: ini.EraseValue("s", key); break;
                // The check on n also keeps pick from taking a remainder by zero.
                case 3: if (n > 0) lines->set(pick(n), key + "=" + value); break;
                // n + 1 makes the place behind the last line a possible choice. The blanks around
                // "=" must not become part of the key or the value.
                case 4: if (lines) lines->insert(pick(n + 1), key + " = " + value); break;
                case 5: if (n > 0) lines->remove(pick(n)); break;
                case 6:
                    if (!lines) break;
                    // Lookups are compared while the bracket is still open, so the key index can't
                    // put off its refresh until endUpdate.
                    lines->beginUpdate();
                    if (n > 0) lines->set(pick(n), anyCase(keys[static_cast<std::size_t>(pick(keys.size()))]) + "=in");
                    agree("renamed inside a bracket");
                    lines->add(key + "=" + value);
                    agree("added inside a bracket");
                    lines->endUpdate();
                    break;
                // Clears only in rounds 7, 57, 107 and so on, and then only if 7 was drawn;
                // otherwise the section would seldom grow long.
                default: if (round % 50 == 7) ini.ClearSection("s"); break;
            }
            agree("after an edit");
        }
        ini.save();
        if (onFile) {
            TQVini back(file.string(), true);
            EXPECT_EQ(back.getSection("s")->text(), ini.getSection("s")->text()) << "the file holds the lines in order";
        }
    }
}

TEST_F(IniTest, ReadingRules) {
    // Mixes line ends on purpose. A lone carriage return is dropped, which joins "line" and
    // "joined", and the header "[abc" has no bracket and loses its last character instead, giving
    // "ab".
    writeFileBytes(file, "[S]\nx=first\r\n[s]\nx=second\n[abc\nline\rjoined\n; note=1\nno equals\n");
    TQVini ini(file.string(), true);
    EXPECT_EQ(ini.readString("s", "x", ""), "first");  // of two sections with one name the first wins
    // A line without "=" is kept as text but is not a key.
    EXPECT_EQ(ini.readString("ab", "linejoined", "missing"), "missing");
    TStringList lines;
    ini.ReadSectionValues("ab", lines);
    EXPECT_EQ(lines.text(), "linejoined\r\n; note=1\r\nno equals\r\n");
    // A leading semicolon has no special meaning: the line is an ordinary key and value.
    EXPECT_EQ(ini.readString("ab", "; note", ""), "1");
    ini.ReadSections(lines);
    // The names replace what the list held from the call before.
    EXPECT_EQ(lines.text(), "S\r\ns\r\nab\r\n");
    // The two sections of one name stay separate in the text, though lookups reach only the first.
    EXPECT_EQ(ini.asText(), "[S]\r\nx=first\r\n\r\n[s]\r\nx=second\r\n\r\n[ab]\r\nlinejoined\r\n; note=1\r\nno equals\r\n\r\n");
}

TEST_F(IniTest, ASectionPassedOverIsReadEmptyInItsPlace) {
    writeFileBytes(file, "[a]\nx=1\n[Styles]\n1.type=polygon\n1.name=Wood\n[b]\ny=2\n");
    // The third argument names the section to pass over, in any letter case. Its header is kept
    // and its lines are skipped up to the next header.
    TQVini ini(file.string(), true, "styles");
    EXPECT_TRUE(ini.sectionExists("styles"));
    EXPECT_EQ(ini.getSection("styles")->count(), 0);
    TStringList names;
    ini.ReadSections(names);
    EXPECT_EQ(names.text(), "a\r\nStyles\r\nb\r\n");
    EXPECT_EQ(ini.asText(), "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n\r\n");  // the next header ends it
}

TEST_F(IniTest, AStoreOpenedToWriteASectionAnewWritesNothingUntilAsked) {
    const std::string text = "[a]\nx=1\n[Styles]\n1.type=polygon\n[b]\ny=2\n";
    writeFileBytes(file, text);
    TQVini ini(file.string(), false, "styles");
    // An ordinary store would have normalised the file on opening. Here that would have lost the
    // lines of the section passed over, so the file has to stay as it was.
    EXPECT_EQ(readFileBytes(file), text);
    ini.writestring("styles", "2.type", "line");
    // The first write puts out the whole store: 1.type is gone, the new line stands in the old
    // place, and the header keeps the spelling of the file.
    EXPECT_EQ(readFileBytes(file), "[a]\r\nx=1\r\n\r\n[Styles]\r\n2.type=line\r\n\r\n[b]\r\ny=2\r\n\r\n");
}

TEST_F(IniTest, AHeaderWithoutItsBracketLosesAWholeCharacterAndTheStoreReadsBackAsSaved) {
    // The é takes two bytes in UTF-8. Cutting a single byte would leave half a character in the
    // section name.
    writeFileBytes(file, "[Café\r\nname=Ñandú\r\n");
    {
        TQVini ini(file.string());  // saves the file in the normalised layout
        TStringList sections;
        ini.ReadSections(sections);
        EXPECT_EQ(sections.text(), "Caf\r\n");
    }
    // The header is saved with its bracket, so reading the file again does not shorten the name a
    // second time.
    EXPECT_EQ(readFileBytes(file), "[Caf]\r\nname=Ñandú\r\n\r\n");
    TQVini again(file.string(), true);
    EXPECT_EQ(again.readString("Caf", "name", ""), "Ñandú");
}

TEST_F(IniTest, ValuesOfEveryType) {
    TQVini ini(file.string());
    ini.writestring("v", "text", "  padded  ");
    ini.writestring("v", "int", "12.6");
    ini.writestring("v", "bad", "abc");
    ini.writestring("v", "empty", "");
    EXPECT_EQ(ini.readString("v", "text", ""), "padded");
    // A key that is present with an empty value gives the empty text; the default is for missing
    // keys.
    EXPECT_EQ(ini.readString("v", "empty", "dflt"), "");
    // 12.6 is rounded, not cut off, to 13. A text that is no number gives 0, and the default 5 is
    // returned only when the key is missing.
    EXPECT_EQ(ini.readInteger("v", "int", 0), 13);
    EXPECT_EQ(ini.readInteger("v", "bad", 5), 0);
    EXPECT_EQ(ini.readInteger("v", "missing", 5), 5);
    ini.writeFloat("v", "f", 2.5);
    EXPECT_EQ(ini.readString("v", "f", ""), "2.50000000");
    EXPECT_DOUBLE_EQ(ini.readFloat("v", "f", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.readFloatUK("v", "f", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.readFloat("v", "missing", 1.25), 1.25);
    EXPECT_DOUBLE_EQ(ini.readFloat("v", "bad", 1.25), 0);
}

TEST_F(IniTest, FloatsWrittenWithAPointReadBackInACommaLocale) {
    setSeparators(u',', u'.');
    TQVini ini(file.string());
    ini.writeFloat("v", "f", 1234.5);
    ini.writestring("v", "typed", "1.234,5");
    // The stored text has a point as its decimal mark. Taken as a thousands separator it would
    // turn 1234.50000000 into 123450000000.
    EXPECT_DOUBLE_EQ(ini.readFloat("v", "f", 0), 1234.5);
    // Here the point does separate thousands and the comma is the decimal mark, as a user of this
    // locale would type it.
    EXPECT_DOUBLE_EQ(ini.readFloat("v", "typed", 0), 1234.5);
    EXPECT_DOUBLE_EQ(ini.readFloat("v", "missing", 0.5), 0.5);
}

TEST_F(IniTest, Colours) {
    TQVini ini(file.string());
    ini.writestring("c", "two", "10,20");
    // Red is the lowest byte. 10 and 20 become 0x0A and 0x14, and the missing blue part comes from
    // the default's 0x03, which gives 0x03140A.
    EXPECT_EQ(ini.readRGB("c", "two", 0x030201), 0x03140A);
    ini.writeRGB("c", "orange", 255 | (128 << 8));
    EXPECT_EQ(ini.readString("c", "orange", ""), "255,128,0");
    EXPECT_EQ(ini.readRGB("c", "orange", 0), 255 | (128 << 8));
    ini.writestring("c", "quoted", "\"1\",2,300");
    // Quotes around a part are dropped, and a part above 255 keeps its low byte: 300 becomes 44.
    EXPECT_EQ(ini.readRGB("c", "quoted", 0), 1 | (2 << 8) | ((300 & 255) << 16));
    EXPECT_EQ(ini.readRGB("c", "missing", 0x123456), 0x123456);
    EXPECT_EQ(TQVini::RGBstr("1,2,3"), 1 | (2 << 8) | (3 << 16));
}

TEST_F(IniTest, BinaryStreams) {
    TQVini ini(file.string());
    ini.writeBinaryStream("b", "bytes", {0x0A, 0xFF});
    // Each byte is written as two upper-case hex digits; reading takes lower case too and returns
    // the number of bytes.
    EXPECT_EQ(ini.readString("b", "bytes", ""), "0AFF");
    std::vector<std::uint8_t> mem;
    ini.writestring("b", "lower", "0aff");
    EXPECT_EQ(ini.readBinaryStream("b", "lower", mem), 2u);
    EXPECT_EQ(mem, (std::vector<std::uint8_t>{0x0A, 0xFF}));
    EXPECT_EQ(ini.readBinaryStream("b", "missing", mem), 0u);
}

// What a store saved, as the next reader of the file finds it.
std::string storedIn(const fs::path& file) { return TQVini(file.string(), true).asText(); }

TEST_F(IniTest, EveryChangeSavesWithAutoUpdate) {
    TQVini ini(file.string());
    ini.writestring("new", "k", "v");
    EXPECT_EQ(storedIn(file), "[new]\r\nk=v\r\n\r\n");
    ini.writestring("new", "K", "w");  // in place, with the key as now given
    EXPECT_EQ(storedIn(file), "[new]\r\nK=w\r\n\r\n");
    ini.getOrCreateSection("later")->add("x=1");  // not hooked: nothing saved yet
    EXPECT_EQ(storedIn(file), "[new]\r\nK=w\r\n\r\n");
    // This erases K, since keys match in any case. Section "new" is then empty and not written,
    // and the save also carries the line x=1 that was still pending.
    ini.EraseValue("new", "k");
    EXPECT_EQ(storedIn(file), "[later]\r\nx=1\r\n\r\n");
    ini.getSection("later")->add("y=2");
    ini.changed = true;
    // Erasing a section that does not exist saves nothing, even with changed set by hand, so y=2
    // stays out of the file.
    ini.EraseSection("nothing");
    EXPECT_EQ(storedIn(file), "[later]\r\nx=1\r\n\r\n");
}

// Key writes of an auto-saving store go to the file's journal: the file is not rewritten,
// yet every later reader, in this process or another, finds them; the journal is folded
// into the file when the store goes.
TEST_F(IniTest, KeyWritesReachEveryLaterReaderWithoutRewritingTheFile) {
    writeFileBytes(file, "[a]\r\nx=1\r\n\r\n");
    // Held by pointer so that the store can be ended before the last checks of the file.
    auto ini = std::make_unique<TQVini>(file.string());
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    for (int i = 0; i < 300; ++i) ini->writeInteger("keys", "k" + std::to_string(i), i);
    ini->EraseValue("a", "x");
    ini->writestring("keys", "k7", "seven");
    ini->writestring("Keys", "k8", "");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // An unchanged inode means that no new file was put in the place of the old one.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readFileBytes(file), "[a]\r\nx=1\r\n\r\n");
    const std::string expected = ini->asText();
    // Rewriting k7 and k8 leaves them in their places before k9, and "Keys" reaches the section
    // "keys".
    EXPECT_NE(expected.find("k7=seven\r\nk8=\r\nk9=9\r\n"), std::string::npos);
    EXPECT_EQ(expected.find("x=1"), std::string::npos);
    EXPECT_EQ(storedIn(file), expected);
    const pid_t child = ::fork();
    // _exit runs no destructors, so the child's copy of ini can't fold the parent's journal.
    if (child == 0) _exit(storedIn(file) == expected ? 0 : 1);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process read otherwise";
    ini.reset();
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    EXPECT_EQ(readFileBytes(file), expected);
}

// A journal that outgrows its file (and 64 KiB) is folded into it as the writes go on.
TEST_F(IniTest, AJournalThatOutgrowsItsFileIsFolded) {
    const std::string journal = file.string() + "-journal";
    TQVini ini(file.string());
    std::uintmax_t largest = 0;
    // From i = 1000 on each line takes 51 bytes, such as "key 1000=", 40 letters and the line end.
    // Those 2000 lines alone are 102000 bytes, more than the 64 KiB the journal may hold.
    for (int i = 0; i < 3000; ++i) {
        ini.writestring("s" + std::to_string(i % 7), "key " + std::to_string(i), std::string(40, 'a' + i % 26));
        if (fs::exists(journal)) largest = std::max(largest, fs::file_size(journal));
    }
    // Folded by the write that takes it past the bound: never seen beyond it.
    EXPECT_GT(largest, 60u * 1024);
    EXPECT_LE(largest, 64u * 1024);
    EXPECT_GT(fs::file_size(file), 64u * 1024);
    EXPECT_LT(fs::exists(journal) ? fs::file_size(journal) : 0, fs::file_size(file));
    EXPECT_EQ(storedIn(file), ini.asText());
}

// Two stores of one file, as two instances hold the settings: each takes in the other's key
// writes before its own, and a whole save of one keeps what the other wrote.
TEST_F(IniTest, TwoStoresOfOneFileKeepEachOthersWrites) {
    writeFileBytes(file, "[old]\r\ngone=1\r\n\r\n");
    // Both are opened before either writes, so neither has the other's keys from its first
    // reading.
    TQVini a(file.string()), b(file.string());
    a.writestring("a", "k1", "1");
    b.writestring("b", "k1", "2");
    // b's own write just before made it take in a's journal, which is why the key is there.
    EXPECT_EQ(b.readString("a", "k1", ""), "1");
    a.writestring("a", "k2", "3");
    // a wrote k2 after b last wrote. The whole save must take that in first, and a must then carry
    // on with the file b has written.
    b.EraseSection("old");  // b writes the file whole
    a.writestring("a", "k3", "4");
    EXPECT_EQ(storedIn(file), "[a]\r\nk1=1\r\nk2=3\r\nk3=4\r\n\r\n[b]\r\nk1=2\r\n\r\n");
    {
        // While the bracket is open b only collects. a's next write has to build on the file saved
        // when it closes, or k2 and k3 of b would be lost.
        TQViniUpdate batch(b);  // a run of writes saved once, whole
        b.writestring("b", "k2", "5");
        b.writestring("b", "k3", "6");
    }
    a.writestring("a", "k4", "7");
    EXPECT_EQ(storedIn(file), "[a]\r\nk1=1\r\nk2=3\r\nk3=4\r\nk4=7\r\n\r\n[b]\r\nk1=2\r\nk2=5\r\nk3=6\r\n\r\n");
}

// A record cut by a kill is skipped and the next one still counts; a journal whose file was
// replaced or edited by another program since counts no more.
TEST_F(IniTest, CutRecordsAndStaleJournalsAreSkipped) {
    const std::string journal = file.string() + "-journal";
    writeFileBytes(file, "[s]\r\na=0\r\n\r\n");
    const pid_t child = ::fork();
    if (child == 0) {
        auto* ini = new TQVini(file.string());  // never freed: its journal stays unfolded, as after a kill
        ini->writestring("s", "a", "1");
        ini->writestring("s", "b", "2");
        // Ends the child without cleaning up, so the journal is left for the parent to find.
        _exit(0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(journal));
    // Losing three bytes spoils only the last record, b=2; the record a=1 before it is still
    // complete and counts.
    fs::resize_file(journal, fs::file_size(journal) - 3);
    EXPECT_EQ(storedIn(file), "[s]\r\na=1\r\n\r\n");
    {
        TQVini ini(file.string(), true);
        EXPECT_EQ(ini.readString("s", "b", "none"), "none");
    }
    // The journal left behind still holds a=1, yet no "a" may appear once the file has changed
    // under it.
    writeFileBytes(file, "[s]\r\nc=33\r\n\r\n");  // the same file edited in place
    EXPECT_EQ(storedIn(file), "[s]\r\nc=33\r\n\r\n");
    // The new writer has to begin a journal that belongs to the edited file; neither a nor b may
    // come back with it.
    TQVini writer(file.string());
    writer.writestring("s", "d", "4");
    EXPECT_EQ(storedIn(file), "[s]\r\nc=33\r\nd=4\r\n\r\n");
}

TEST_F(IniTest, TheDestructorSavesWhenChanged) {
    {
        TQVini ini(file.string());
        ini.autoUpdate = false;
        ini.getOrCreateSection("s")->add("a=1");
        // Lines added straight to a section do not mark the store as changed, so without this the
        // destructor would have nothing to save.
        ini.changed = true;
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_EQ(readFileBytes(file), "[s]\r\na=1\r\n\r\n");
}

TEST_F(IniTest, TheUpdateBracketWritesOnce) {
    TQVini ini(file.string());
    {
        TQViniUpdate update(ini);
        for (int i = 0; i < 5; ++i) {
            ini.writeInteger("many", "k" + std::to_string(i), i);
            // The file did not exist before, so its absence shows that no write got through while
            // the bracket was open.
            EXPECT_FALSE(fs::exists(file));
        }
    }
    // The bracket gives back the setting it found when it closes.
    EXPECT_TRUE(ini.autoUpdate);
    EXPECT_EQ(readFileBytes(file), "[many]\r\nk0=0\r\nk1=1\r\nk2=2\r\nk3=3\r\nk4=4\r\n\r\n");
}

TEST_F(IniTest, AReadOnlyStoreNeverChangesItsFile) {
    writeFileBytes(file, "junk\n[s]\na=1\n");
    {
        TQVini ini(file.string(), true);
        ini.writestring("s", "a", "2");
        ini.EraseAll();
        // On a writable store this would make the destructor save. The edits above are accepted
        // too, but stay in memory.
        ini.changed = true;
        EXPECT_EQ(ini.dir(), root.string() + "/");
    }
    // Even the line before the first header and the bare line feeds are still there, so opening
    // did not normalise the file either.
    EXPECT_EQ(readFileBytes(file), "junk\n[s]\na=1\n");
}

TEST_F(IniTest, AReadOnlyFileIsNotOverwritten) {
    writeFileBytes(file, "[s]\na=1\n");
    ::chmod(file.c_str(), 0444);
    TQVini ini(file.string());
    ini.writestring("s", "a", "2");
    EXPECT_FALSE(ini.save());
    // The bare line feeds show that opening the store did not rewrite the file, and the failed
    // save left the old value in place.
    EXPECT_EQ(readFileBytes(file), "[s]\na=1\n");
}

TEST_F(IniTest, SectionOperations) {
    TQVini ini;
    TStringList lines;
    lines.add("a=1");
    lines.add("b=2");
    ini.addSection("one", lines);
    // The name matches in any case, so the two lines join the first section. Duplicate keys are
    // kept, which gives 4 lines.
    ini.addSection("ONE", lines);
    EXPECT_EQ(ini.getSection("one")->count(), 4);
    EXPECT_TRUE(ini.valueExists("one", "a"));
    // The key asked for is not trimmed, so a leading blank makes it a different key.
    EXPECT_FALSE(ini.valueExists("one", " a"));
    EXPECT_FALSE(ini.valueExists("two", "a"));
    TStringList names;
    names.add("kept");
    // A missing section leaves the caller's list alone, while an existing one replaces its
    // contents, as the loss of "kept" below shows.
    ini.ReadSection("two", names);
    EXPECT_EQ(names.text(), "kept\r\n");
    ini.ReadSection("one", names);
    EXPECT_EQ(names.text(), "a\r\nb\r\na\r\nb\r\n");
    // Clearing keeps the section itself, though the text leaves it out while it is empty. Erasing
    // it further down removes the name as well.
    ini.ClearSection("one");
    EXPECT_TRUE(ini.sectionExists("one"));
    EXPECT_EQ(ini.asText(), "");
    EXPECT_TRUE(ini.save());  // no file: nothing to do
    ini.EraseSection("one");
    EXPECT_FALSE(ini.sectionExists("one"));
}

TEST_F(IniTest, StoresFromMemoryAndLists) {
    // The three leading bytes are the UTF-8 byte order mark. If they were not skipped, the header
    // would not be recognised and k=v would be dropped as a line before any section.
    const std::string text = "\xEF\xBB\xBF[m]\r\nk=v\r\n";
    TQVini fromMemory(std::vector<std::uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(fromMemory.readString("m", "k", ""), "v");
    EXPECT_FALSE(fromMemory.autoUpdate);
    TStringList lines;
    lines.add("[l]");
    lines.add("k=w");
    TQVini fromList(lines);
    EXPECT_EQ(fromList.readString("l", "k", ""), "w");
    TStringList out;
    out.add("first");
    // The store's lines are added behind what the list already holds.
    fromList.saveToList(out);
    EXPECT_EQ(out.text(), "first\r\n[l]\r\nk=w\r\n\r\n");
}

TEST_F(IniTest, FileNamesAreStoredWithTokens) {
    TQVini ini(file.string());
    EXPECT_EQ(ini.parentDir(), root.parent_path().string() + "/");
    // The part of the path up to and including the slash after root is replaced by the token.
    // readString returns the stored text, and readFilename puts the folder back.
    ini.writeFilename("files", "roads", (root / "maps" / "roads.dra").string());
    EXPECT_EQ(ini.readString("files", "roads", ""), "<root>maps/roads.dra");
    EXPECT_EQ(ini.readFilename("files", "roads", ""), (root / "maps" / "roads.dra").string());
    // Backslashes in a stored name are turned into slashes when it is read as a file name.
    ini.writestring("files", "old", "<root>maps\\old.dra");
    EXPECT_EQ(ini.readFilename("files", "old", ""), (root / "maps" / "old.dra").string());
}

TEST_F(IniTest, TheMainSettingsStoreWritesDefaultsBack) {
    // Has to come before the first call of settings(), because the store's file lies in this
    // folder and is named after the running program.
    os->setAppDir((root / "config").string());
    TQVini* store = settings();
    EXPECT_EQ(store, settings());
    const std::string name = (root / "config" / (Tos::ExtractFilePrefix(plat::programFile()) + ".ini")).string();
    EXPECT_EQ(store->filename(), name);
    // Reading a missing key from this store also saves the default, as the next line finds in the
    // file. The stores opened directly in the tests above do not do this.
    EXPECT_EQ(store->readString("preferences", "start project", "last"), "last");
    EXPECT_EQ(storedIn(name), "[preferences]\r\nstart project=last\r\n\r\n");
    EXPECT_TRUE(Tos::StrAsBool(store->readString("preferences", "On close save the project", Tos::BoolAsStr(true))));
    // Resets the global pointer, so store must not be used after this call.
    finalizeBase();
    EXPECT_EQ(fsettings, nullptr);
}
