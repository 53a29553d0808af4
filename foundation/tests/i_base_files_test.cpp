/*
 * Exercises the file calls behind the shared os object on real files below the fixture's root
 * folder. The name-splitting test needs no os; the others call startOs first and then work on
 * files they lay out themselves. Contents, modes and folder listings are mostly checked past os,
 * with readFileBytes, stat or std::filesystem, so that a wrong return value and a wrong effect on
 * disk both show. The saving tests follow one path: a temporary is claimed beside the target,
 * filled, and then renamed over it or dropped, with the old bytes in place until the rename. Files
 * left by dead saves and files held by running ones are staged with killedSave, a lock or a bare
 * close.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <utility>

#include "foundation/i_base_log.h"
#include "foundation/i_base_savefile.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "platform/testing/file_size_limit.h"
#include "platform/testing/scoped_env.h"
#include "platform/system.h"

namespace fs = std::filesystem;

// The table fixes the edge results. A name without a separator comes back whole as its own path,
// and one that ends in a separator has an empty file name. The prefix is cut at the last dot and
// the extension is given in lower case, so a.tar.GZ splits into a.tar and gz.
TEST(FileNames, SplittingAcceptsBothSeparators) {
    struct Case {
        const char* name;
        const char* path;
        const char* file;
        const char* prefix;
        const char* ext;
    } const cases[] = {
        {"/maps/roads.DRA", "/maps/", "roads.DRA", "roads", "dra"},
        {"C:\\maps\\roads.dra", "C:\\maps\\", "roads.dra", "roads", "dra"},
        {"roads", "roads", "roads", "roads", ""},
        {"/maps/", "/maps/", "", "", ""},
        {"/my.maps/roads", "/my.maps/", "roads", "roads", "maps/roads"},
        {"a.tar.GZ", "a.tar.GZ", "a.tar.GZ", "a.tar", "gz"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tos::ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(Tos::ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(Tos::ExtractFilePrefix(c.name), c.prefix) << c.name;
        EXPECT_EQ(Tos::ExtractFileExt(c.name), c.ext) << c.name;
    }
    // The separator is added once and not doubled by a second call. An empty name has to stay
    // empty, since a lone slash would turn "no folder" into the root of the file system.
    std::string dir = "/maps";
    Tos::appendBackslash(dir);
    EXPECT_EQ(dir, "/maps/");
    Tos::appendBackslash(dir);
    EXPECT_EQ(dir, "/maps/");
    dir.clear();
    Tos::appendBackslash(dir);
    EXPECT_EQ(dir, "");
}

TEST_F(FoundationTest, FoldersAreMadeWithTheirParents) {
    startOs();
    const std::string deep = (root / "a" / "b" / "c").string() + "/";
    EXPECT_TRUE(os->MakeDirectory(deep));
    EXPECT_TRUE(os->DirectoryExists(deep));
    EXPECT_TRUE(os->DirectoryExists("/"));
    // An empty name asks for no folder, so there is nothing to make and the call succeeds.
    EXPECT_TRUE(os->MakeDirectory(""));
    EXPECT_FALSE(os->MakeDirectory("bareword-that-is-no-folder"));  // nothing made, so no success
    EXPECT_FALSE(fs::exists("bareword-that-is-no-folder"));
    // A regular file stands where a parent folder is needed, so the folder below it cannot be
    // made. The file must survive the attempt, and the existence checks that follow keep files and
    // folders apart in both directions.
    writeFileBytes(root / "file", "x");
    EXPECT_FALSE(os->MakeDirectory((root / "file" / "sub").string()));
    EXPECT_TRUE(os->FileExists((root / "file").string()));
    EXPECT_FALSE(os->FileExists(root.string()));
    EXPECT_FALSE(os->DirectoryExists((root / "file").string()));
}

// The second argument says whether the folder of the name may be made.
TEST_F(FoundationTest, ValidFileNames) {
    startOs();
    const std::string missing = (root / "new" / "x.dra").string();
    // The question mark is refused even though a POSIX file system would take it, while the
    // umlaut, the space, the colon and the euro sign of the last name are accepted.
    EXPECT_FALSE(os->ValidFilename((root / "what?.dra").string(), true));
    EXPECT_FALSE(os->ValidFilename("", true));
    // The refusing call has to run first: the call after it makes the folder "new", and from then
    // on the name would be valid with either argument.
    EXPECT_FALSE(os->ValidFilename(missing, false));
    EXPECT_TRUE(os->ValidFilename(missing, true));
    EXPECT_TRUE(fs::is_directory(root / "new"));
    EXPECT_TRUE(os->ValidFilename((root / "Straße: €.dra").string(), false));
}

TEST_F(FoundationTest, HandleLevelAccess) {
    startOs();
    const std::string name = (root / "data.bin").string();
    int f = -1;
    // A failed open must leave -1 in the handle, not a number that a later call could take for an
    // open file.
    EXPECT_FALSE(os->fileOpen(f, name));
    EXPECT_EQ(f, -1);
    ASSERT_TRUE(os->fileamend(f, name));  // created when missing
    EXPECT_TRUE(os->FileWrite(f, "abcdef", 6));
    EXPECT_EQ(os->filesize(f), 6);
    EXPECT_EQ(os->filePosition(f), 6);
    EXPECT_TRUE(os->fileEnd(f));
    // The refused seek to -1 leaves the position at 2, which the read proves: 8 bytes are asked
    // for and the 4 from offset 2 to the end at 6 arrive.
    EXPECT_TRUE(os->FileSeek(f, 2));
    EXPECT_FALSE(os->FileSeek(f, -1));
    // Zeroed and longer than the 4 bytes read, so the text is terminated for the string
    // comparison.
    char buffer[8] = {};
    EXPECT_EQ(os->FileRead(f, buffer, 8), 4u);
    EXPECT_STREQ(buffer, "cdef");
    EXPECT_TRUE(os->FileClose(f));
    ASSERT_TRUE(os->fileamend(f, name));  // an existing file opens at its start
    EXPECT_EQ(os->filePosition(f), 0);
    os->FileClose(f);
    EXPECT_EQ(os->getfilesize(name), 6u);
    // A file that does not exist has size 0, the same as an empty one, so the size alone does not
    // tell whether a file is there.
    EXPECT_EQ(os->getfilesize(name + ".missing"), 0u);
}

TEST_F(FoundationTest, ReadOnlyFilesStayReadOnly) {
    startOs();
    const auto file = root / "locked.txt";
    writeFileBytes(file, "keep");
    ::chmod(file.c_str(), 0444);
    EXPECT_TRUE(os->readOnlyFile(file.string()));
    // Starts at 0, which is a valid descriptor number, so the -1 expected below can only have been
    // set by the failed call.
    int f = 0;
    EXPECT_FALSE(os->fileamend(f, file.string()));
    EXPECT_EQ(f, -1);
    // Renaming a new file over this one would need write permission on the folder alone, so the
    // file's own mode has to be looked at for the save to be refused.
    EXPECT_FALSE(os->WriteTextFile(file.string(), "changed"));
    EXPECT_EQ(readFileBytes(file), "keep");
    EXPECT_TRUE(os->readOnlyFile(file.string()));
    os->clearReadOnly(file.string());
    EXPECT_FALSE(os->readOnlyFile(file.string()));
}

TEST_F(FoundationTest, TextFilesAreUtf8OrWindows1252) {
    startOs();
    const auto file = root / "t.txt";
    // Each pair holds the bytes on disk and the UTF-8 text expected from them. Some literals are
    // split after a hex escape because the escape takes in every hex digit that follows: without
    // the split, the b of bom would be read as part of BF.
    const std::pair<std::string, std::string> cases[] = {
        {"caf\xC3\xA9", "café"},
        {"caf\xE9 \x80" "x", "café €x"},           // not UTF-8: Windows-1252
        {"\xEF\xBB\xBF" "bom", "bom"},  // the mark is dropped
        {"\xEF\xBB\xBF" "caf\xE9", "caf\uFFFD"},  // invalid after the mark: replaced
        {"x", "x"},                            // a single byte is kept
        {"", ""},
    };
    for (const auto& [bytes, text] : cases) {
        writeFileBytes(file, bytes);
        EXPECT_EQ(os->ReadTextFile(file.string()), text) << bytes;
    }
    // A missing file reads as empty text, just like an empty file, so callers that must tell them
    // apart have to ask FileExists.
    EXPECT_EQ(os->ReadTextFile((root / "missing").string()), "");
    // The line end is written as given, with no translation, and no temporary may stay in the
    // folder after a successful save.
    ASSERT_TRUE(os->WriteTextFile(file.string(), "Straße\r\n"));
    EXPECT_EQ(readFileBytes(file), "Straße\r\n");
    for (const auto& entry : fs::directory_iterator(root)) EXPECT_FALSE(entry.path().string().ends_with(".saving"));
    // A save does not make the folder of its file.
    EXPECT_FALSE(os->WriteTextFile((root / "no" / "folder.txt").string(), "x"));
}

namespace {

// The names in a folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
    // Folder iteration has no set order, so the names are sorted to be compared with a fixed list.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A save of the file in a child process that is killed part-way through its write, as by
// a crash: the file size limit stops it after a few bytes.
void killedSave(const fs::path& file) {
    // The limits are set in a child because they hold for a whole process and a lowered hard limit
    // cannot in general be raised again; the test process keeps its own.
    const pid_t child = ::fork();
    if (child == 0) {
        // SIGXFSZ dumps core by default, so the core size is set to 0 to keep a core file from
        // appearing among the files under test. A write that crosses the 16-byte limit is cut
        // short there, and one that starts at the limit raises the signal.
        const rlimit noCore{0, 0}, fewBytes{16, 16};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &fewBytes);
        // If the save returns instead of being killed, the child leaves with status 0 and the
        // parent's signal check fails. The plain _exit keeps the child from running the exit
        // handlers and flushing the output buffers it shares in copy with the test process.
        os->WriteTextFile(file.string(), std::string(4096, 'x'));
        ::_exit(0);
    }
    int status = 0;
    // A failed ASSERT leaves only this helper, not the calling test, which therefore checks the
    // folder's names itself before it goes on.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
}

}  // namespace

TEST_F(FoundationTest, ASaveRemovesWhatKilledSavesOfItsFileLeftBehind) {
    startOs();
    const fs::path dir = root / "work", file = dir / "store.ini";
    fs::create_directories(dir);
    writeFileBytes(file, "old");
    killedSave(file);
    killedSave(dir / "other.ini");
    // Confirms the starting point: both dead saves left a temporary, named after its file with
    // .saving added, and the target was not touched. Without this the clean folder at the end
    // would prove nothing.
    ASSERT_EQ(namesIn(dir), (std::vector<std::string>{"other.ini.saving", "store.ini", "store.ini.saving"}));
    EXPECT_EQ(readFileBytes(file), "old");

    ASSERT_TRUE(os->WriteTextFile(file.string(), "new"));
    EXPECT_EQ(readFileBytes(file), "new");
    // the other file's temporary is not this save's to remove
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"other.ini.saving", "store.ini"}));
}

// What stands at the temporary's name and is not a temporary of ours that a killed save
// left: the save fails and touches neither it nor the file.
TEST_F(FoundationTest, ASaveLeavesAloneWhatIsNotItsOwnStaleTemporary) {
    startOs();
    const fs::path dir = root / "work", file = dir / "store.ini", temp = dir / "store.ini.saving",
                   victim = dir / "victim.txt";
    fs::create_directories(dir);
    // Kept outside the table so that the case's function can set it and the loop can close it; -1
    // means that no lock is held.
    int held = -1;  // a running save's lock
    struct Case {
        const char* what;
        std::function<void()> place;
    };
    // In the two cases that share the victim's bytes, writing through the temporary's name would
    // change the victim, which is why its contents are checked after each save.
    const Case cases[] = {
        {"a link", [&] { fs::create_symlink(victim, temp); }},
        {"a second name of another file", [&] { fs::create_hard_link(victim, temp); }},
        {"a folder", [&] { fs::create_directory(temp); }},
        {"a running save's temporary",
         [&] {
             writeFileBytes(temp, "being saved");
             // A flock belongs to the open file, not to the process, so a lock taken through this
             // separate open also stands in the way of a save in the same process.
             held = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
             ::flock(held, LOCK_EX);
         }},
    };
    for (const Case& c : cases) {
        writeFileBytes(file, "old");
        writeFileBytes(victim, "victim");
        c.place();
        // The check follows links, so for the link case these are the victim's bytes; for a folder
        // there is nothing to read and the text stays empty.
        const std::string before = fs::is_regular_file(temp) ? readFileBytes(temp) : std::string();
        EXPECT_FALSE(os->WriteTextFile(file.string(), "new")) << c.what;
        EXPECT_EQ(readFileBytes(file), "old") << c.what;
        // Had the save renamed the planted link over the file, the file itself would now be a
        // link.
        EXPECT_FALSE(fs::is_symlink(file)) << c.what;
        EXPECT_EQ(readFileBytes(victim), "victim") << c.what;
        // Looks at the name itself without following it, so a link counts as present whatever it
        // points to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(temp))) << c.what;
        if (fs::is_regular_file(temp)) {
            EXPECT_EQ(readFileBytes(temp), before) << c.what;
        }
        // Closing the handle frees the lock, and the exchange sets it back to -1 so that the next
        // round does not close the same number again.
        if (held >= 0) ::close(std::exchange(held, -1));
        // Takes away the link, the second name, the empty folder or the file, so that the next
        // case finds the name free. The victim survives the removal of its link or second name.
        fs::remove(temp);
    }
}

TEST_F(FoundationTest, AppendingAddsToTheEnd) {
    startOs();
    const auto file = root / "a.txt";
    // The first call finds no file and has to create it; the second must add to it without
    // replacing it.
    EXPECT_TRUE(os->AppendToTextFile(file.string(), "one\r\n"));
    EXPECT_TRUE(os->AppendToTextFile(file.string(), "two\r\n"));
    EXPECT_EQ(readFileBytes(file), "one\r\ntwo\r\n");
    EXPECT_FALSE(os->FileInUse(file.string()));
    // A file that does not exist counts as not in use.
    EXPECT_FALSE(os->FileInUse((root / "missing").string()));
}

TEST_F(FoundationTest, FileSizesForPeople) {
    startOs();
    os->decimalseparator = u',';
    // The unit changes exactly at powers of 1024: 1023 is still shown in bytes, 1024 is 1,00 Kb
    // and 1024 times 1024 is 1,00 Mb. The separator is changed between calls to show that it is
    // read each time.
    EXPECT_EQ(os->getfilesizeStr(std::uint64_t{1023}), "1023 bytes");
    EXPECT_EQ(os->getfilesizeStr(std::uint64_t{1024}), "1,00 Kb");
    EXPECT_EQ(os->getfilesizeStr(std::uint64_t{1048576}), "1,00 Mb");
    os->decimalseparator = u'.';
    EXPECT_EQ(os->getfilesizeStr(std::uint64_t{1048576}), "1.00 Mb");
}

TEST_F(FoundationTest, FileTimesInDateTimeDays) {
    startOs();
    const auto file = root / "t.txt";
    writeFileBytes(file, "x");
    // The odd second is deliberate: 1000000001 has to be rounded down to 1000000000, which a time
    // set on an even second would not show.
    struct timespec times[2] = {{1000000001, 0}, {1000000001, 0}};  // 2001-09-09 01:46:41 UTC
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
    // 25569 is the day number of 1970-01-01 and 1000000000 seconds are about 11574.07 days, which
    // gives about 37143.07. One second is about 0.0000116 days, so the tolerance catches an error
    // of a single second as well as a shift to local time.
    EXPECT_NEAR(os->FileLastModified(file.string()), 25569.0 + 1000000000 / 86400.0, 1e-9);  // two-second steps
    // The modification time set above is about day 37143, so a result beyond 40000 shows that this
    // call reports a different time of the file.
    EXPECT_GT(os->FileDateTime(file.string()), 40000.0);
    EXPECT_EQ(os->FileLastModified((root / "missing").string()), 0);
}

TEST_F(FoundationTest, CopyDeleteAndFolders) {
    startOs();
    const auto source = root / "src";
    fs::create_directories(source / "sub" / "deeper");
    writeFileBytes(source / "a.txt", "a");
    writeFileBytes(source / "sub" / "deeper" / "b.txt", "b");
    // The copy must make its target folder and every level below it, including "sub", which holds
    // a folder but no file of its own.
    os->copyDirectory(source.string(), (root / "copy").string());
    EXPECT_EQ(readFileBytes(root / "copy" / "sub" / "deeper" / "b.txt"), "b");
    EXPECT_TRUE(os->copyfile((source / "a.txt").string(), (root / "copy" / "a.txt").string()));
    EXPECT_FALSE(os->copyfile((source / "none.txt").string(), (root / "x.txt").string()));
    // The second delete of the same name fails, so success means that a file was really removed.
    EXPECT_TRUE(os->deletefile((root / "copy" / "a.txt").string()));
    EXPECT_FALSE(os->deletefile((root / "copy" / "a.txt").string()));
}

// A copy goes through a temporary renamed over the target: a new target takes the source's
// permission bits, an existing one keeps its own; a read-only target, the source itself and
// a folder are refused; no temporary stays.
TEST_F(FoundationTest, CopiesReplaceTheTargetWhole) {
    startOs();
    const fs::path folder = root / "copies", source = folder / "source.txt";
    fs::create_directories(folder);
    writeFileBytes(source, "new bytes");
    fs::permissions(source, fs::perms(0640));
    // The modes 0640 and 0604 differ so that the source's bits and the old target's bits cannot be
    // mistaken for one another.
    const struct {
        const char* what;
        fs::path target;
        int oldMode;  // -1: no target before
        bool copied;
        int mode;
    } cases[] = {
        {"a new target", folder / "fresh.txt", -1, true, 0640},
        {"over a file", folder / "kept.txt", 0604, true, 0604},
        {"over a read-only file", folder / "locked.txt", 0444, false, 0444},
        {"onto itself", source, 0640, false, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The source is left out here: writing the old bytes to it would destroy the contents that
        // the later cases and the comparison below rely on.
        if (c.oldMode >= 0 && c.target != source) {
            writeFileBytes(c.target, "old");
            fs::permissions(c.target, fs::perms(c.oldMode));
        }
        EXPECT_EQ(os->copyfile(source.string(), c.target.string()), c.copied);
        // The new bytes are expected after a copy and also for the source itself, which held them
        // from the start; a refused target keeps the old ones.
        EXPECT_EQ(readFileBytes(c.target), c.copied || c.target == source ? "new bytes" : "old");
        EXPECT_EQ(static_cast<int>(fs::status(c.target).permissions()), c.mode);
    }
    // Had this call made anything under the target's name, the count of entries below would be 5.
    EXPECT_FALSE(os->copyfile(folder.string(), (folder / "of a folder").string()));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 4);  // the source and three targets, no temporary
}

// The second argument of clearDirectory says whether the folder itself goes too: with false it
// stays and is empty, with true it is removed with its contents.
TEST_F(FoundationTest, ClearingWorksOnlyInsideTheTemporaryFolders) {
    startOs();
    const std::string temp = os->getTempDir();
    fs::create_directories(temp + "x/y");
    writeFileBytes(temp + "x/y/f.txt", "f");
    writeFileBytes(temp + "g.txt", "g");
    EXPECT_TRUE(os->clearDirectory(temp, false));
    EXPECT_TRUE(fs::is_directory(temp));
    EXPECT_TRUE(fs::is_empty(temp));

    const auto precious = root / "precious";
    fs::create_directories(precious);
    writeFileBytes(precious / "keep.txt", "k");
    EXPECT_FALSE(os->clearDirectory(precious.string(), true));
    // This path begins with the temporary folder's name but climbs out of it through the two dots,
    // so comparing the start of the text alone would let it pass.
    EXPECT_FALSE(os->clearDirectory(temp + "../../", false));
    EXPECT_FALSE(os->clearDirectory(os->basedir(), false));  // the session folder starts as the program folder
    EXPECT_TRUE(fs::exists(precious / "keep.txt"));

    // Once named as the session folder by setTempDir, a folder outside the system's temporary
    // folder may be cleared as well, here together with the subfolder's own entry.
    const std::string session = (root / "session").string() + "/";
    os->setTempDir(session);
    fs::create_directories(session + "work");
    EXPECT_TRUE(os->clearDirectory(session + "work", true));
    EXPECT_FALSE(fs::exists(session + "work"));
    fs::remove_all(temp);
}

TEST_F(FoundationTest, FileListsSkipHiddenFilesAndFolders) {
    startOs();
    const auto dir = root / "maps";
    fs::create_directories(dir / "sub" / "deep");
    fs::create_directories(dir / ".hidden");
    // One name for each rule: B.DRA matches whatever its case, .d.dra is hidden, e.drx has another
    // extension, and c.txt matches only when txt is asked for too.
    for (const char* name : {"a.dra", "B.DRA", "c.txt", ".d.dra", "e.drx"}) writeFileBytes(dir / name, "x");
    writeFileBytes(dir / "sub" / "f.dra", "x");
    writeFileBytes(dir / "sub" / "deep" / "g.dra", "x");
    TStringList items;
    EXPECT_TRUE(os->ShortFileList(dir.string(), "dra", items));
    items.sort();
    EXPECT_EQ(items.text(), "a.dra\r\nB.DRA\r\n");
    // The same list is passed again without being cleared. Three entries and not five show that
    // each call replaces the old contents; the entries are now full paths.
    EXPECT_TRUE(os->FileList(dir.string(), "dra,txt", items));
    EXPECT_EQ(items.count(), 3);
    EXPECT_EQ(items.indexOf(dir.string() + "/c.txt"), 2);
    // The result is false when nothing matches, not only when the folder cannot be read.
    EXPECT_FALSE(os->FileList(dir.string(), "shp", items));
    EXPECT_TRUE(os->FileListEx(dir.string() + "/", "a*", "dra", items, true));
    EXPECT_EQ(items.text(), "a.dra\r\n");
    EXPECT_TRUE(os->FileListWithSubdirs(dir.string(), "", "dra", items));
    // The four are a.dra, B.DRA, sub/f.dra and sub/deep/g.dra; the search goes down every visible
    // level.
    EXPECT_EQ(items.count(), 4);
    EXPECT_NE(items.indexOf(dir.string() + "/sub/deep/g.dra"), -1);
    EXPECT_TRUE(os->SubDirListShort(dir.string(), items));
    // Only the first level is listed, so "deep" is absent, and so is the hidden folder.
    EXPECT_EQ(items.text(), "sub\r\n");
    EXPECT_TRUE(os->SubDirList(dir.string(), items));
    EXPECT_EQ(items[0], dir.string() + "/sub");
}

TEST_F(FoundationTest, TemporaryAndAutomaticNames) {
    startOs();
    os->sessionID = 4711;
    const std::string temp = os->getTempDir();
    // The user's id is part of the folder's name, so users who share one temporary folder do not
    // meet at the same name.
    const fs::path own = fs::temp_directory_path() / ("Quorvale-" + std::to_string(::geteuid()));
    EXPECT_EQ(temp, (own / "Quorvale4").string() + "/");
    for (const fs::path& folder : {own, own / "Quorvale4"})
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
    // Each name is claimed by an empty file of the user's alone; a link or a file at a name
    // passes it over, and the link's target is never touched.
    const std::string claimed = os->tempfilename("png");
    EXPECT_EQ(claimed, temp + "4711-1.png");
    EXPECT_EQ(fs::symlink_status(claimed).type(), fs::file_type::regular);
    EXPECT_EQ(fs::status(claimed).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::file_size(claimed), 0u);
    // The link points to a file that does not exist. Creating through it would make victim.png, so
    // its absence later shows that the link was not followed. Numbers 2 and 3 are now taken and 4
    // is the next free one.
    fs::create_symlink(root / "victim.png", temp + "4711-2.png");
    writeFileBytes(temp + "4711-3.png", "x");
    EXPECT_EQ(os->tempfilename("png"), temp + "4711-4.png");
    EXPECT_FALSE(fs::exists(root / "victim.png"));
    EXPECT_EQ(readFileBytes(temp + "4711-3.png"), "x");
    // Numbers are searched for each extension separately, so the first tmp name is 1 again
    // although png has reached 4.
    EXPECT_EQ(os->tempfilename(), temp + "4711-1.tmp");
    fs::remove(temp + "4711-2.png");
    fs::remove(temp + "4711-4.png");
    os->clearTempDir();
    EXPECT_FALSE(fs::exists(temp + "4711-1.png"));

    const std::string dir = (root / "auto").string() + "/";
    EXPECT_EQ(os->autofilename(dir, "map", "png"), dir + "map-1.png");
    writeFileBytes(dir + "map-1.png", "x");
    EXPECT_EQ(os->autofilename(dir, "map", "png"), dir + "map-2.png");
    // Without a prefix the number stands alone, with no dash before it, and the extension falls
    // back to tmp.
    EXPECT_EQ(os->autofilename(dir, ""), dir + "1.tmp");
}

// The user's temporary folder: one of ours closed to others is used; one that is open to
// others, a link or another user's is refused with a report, and a new private folder serves.
TEST_F(FoundationTest, TemporaryFolderIsTheUsersOwn) {
    // The loop below deletes this folder whole before each case, so the test may run only where
    // the fixture has the system's temporary folder point to a throwaway one.
    const fs::path tmp = fs::temp_directory_path();
    const fs::path own = tmp / ("Quorvale-" + std::to_string(::geteuid()));
    const fs::path runtime = root / "run";
    const auto folderOf = [](const fs::path& dir, fs::perms mode) {
        fs::create_directories(dir);
        // The mode is set in a step of its own because the one used when a folder is created is
        // cut down by the umask, and "open to all" might not come out open.
        fs::permissions(dir, mode);
    };
    const struct {
        const char* name;
        std::function<void()> plant;
        bool inRuntime;
        std::string expected;  // empty: refused
        bool needsRoot = false;  // to give a folder away
    } cases[] = {
        {"made afresh", [] {}, false, (own / "Quorvale4").string() + "/"},
        {"ours already", [&] { folderOf(own, fs::perms::owner_all); }, false, (own / "Quorvale4").string() + "/"},
        {"open to all", [&] { folderOf(own, fs::perms::all); }, false, ""},
        {"readable by others", [&] { folderOf(own, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec); },
         false, ""},
        {"program folder open", [&] { folderOf(own / "Quorvale4", fs::perms::all); }, false, ""},
        {"a link to ours", [&] {
             folderOf(root / "elsewhere", fs::perms::owner_all);
             fs::create_directory_symlink(root / "elsewhere", own);
         }, false, ""},
        {"another user's", [&] {
             folderOf(own, fs::perms::owner_all);
             ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
         }, false, "", true},
        {"runtime folder", [&] { folderOf(runtime, fs::perms::owner_all); }, true,
         (runtime / "Quorvale" / "Quorvale4").string() + "/"},
        {"runtime folder open", [&] { folderOf(runtime, fs::perms::all); }, true, ""},
    };
    for (const auto& c : cases) {
        // Only root may give a folder to another user, so for anyone else this case is left out.
        if (c.needsRoot && ::geteuid() != 0) continue;
        fs::remove_all(tmp);
        fs::remove_all(runtime);
        fs::create_directories(tmp);
        // The folder is planted and the environment and the recorder are in place before startOs,
        // so the choice of the folder sees them and a report made at any point from there on is
        // caught.
        c.plant();
        const ScopedEnv runtimeDir("XDG_RUNTIME_DIR", c.inRuntime ? runtime.c_str() : nullptr);
        TreportRecorder recorder;
        startOs();
        const std::string temp = os->getTempDir();
        if (!c.expected.empty()) {
            EXPECT_EQ(temp, c.expected) << c.name;
            EXPECT_TRUE(recorder.reports.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(recorder.reports.size(), 1u) << c.name;
        EXPECT_EQ(recorder.reports[0].kind, TreportKind::error) << c.name;
        EXPECT_NE(recorder.reports[0].text.find("is open to other users or not yours"), std::string::npos) << c.name;
        // The new folder: below the system's temporary folder, ours and closed to others.
        ASSERT_EQ(temp.rfind(own.string() + "-", 0), 0u) << c.name << ": " << temp;
        struct stat info {};
        // The path ends in a slash, so the first parent only drops that slash and the second goes
        // up one folder: /tmp/a/b/ becomes /tmp/a/b and then /tmp/a.
        const fs::path made = fs::path(temp).parent_path().parent_path();
        // The entry itself is examined, since stat would follow a link and report the folder
        // behind it.
        ASSERT_EQ(::lstat(made.c_str(), &info), 0) << c.name;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << c.name;
        EXPECT_EQ(info.st_uid, ::geteuid()) << c.name;
        EXPECT_EQ(info.st_mode & 077, 0u) << c.name;
        EXPECT_NE(recorder.reports[0].text.find(temp), std::string::npos) << c.name;
    }
}

TEST_F(FoundationTest, StoredPathTokensRoundTrip) {
    startOs();
    const std::string project = (root / "projects" / "north").string() + "/";
    const std::string docs = plat::documentsDir();
    const std::pair<std::string, std::string> cases[] = {
        {project + "roads.dra", "<root>roads.dra"},
        {project + "data/rivers.dra", "<root>data/rivers.dra"},
        {(root / "projects" / "south.dra").string(), "<root parent>south.dra"},
        {"/elsewhere/x.dra", "/elsewhere/x.dra"},
    };
    // Every pair is taken both ways, so a stored path is known to lead back to the file it came
    // from. Files below the project and beside its folder get a token; a path elsewhere is stored
    // as it is.
    for (const auto& [path, stored] : cases) {
        EXPECT_EQ(os->enToken(project, path), stored) << path;
        EXPECT_EQ(os->detoken(project, stored), path) << stored;
    }
    // Without a project folder there is nothing to put in the token's place, so the text is
    // returned unchanged.
    EXPECT_EQ(os->detoken("", "<root>roads.dra"), "<root>roads.dra");
    // Stored paths may hold backslashes, which come back as slashes.
    EXPECT_EQ(os->detoken(project, "<root>data\\rivers.dra"), project + "data/rivers.dra");
    EXPECT_EQ(os->detoken(project, "<mydocs>maps/a.dra"), docs + "maps/a.dra");
    // The project lies elsewhere here, so neither of the root tokens fits and the documents folder
    // gives the token.
    EXPECT_EQ(os->enToken("/opt/x/y/", docs + "maps/a.dra"), "<mydocs>maps/a.dra");
    EXPECT_EQ(os->detoken(project, "<ROOT>roads.dra"), "<ROOT>roads.dra");  // exact case only
}

TEST_F(FoundationTest, ArchiveTokenOptions) {
    startOs();
    const std::string project = (root / "p").string() + "/";
    // With this setting the folders of a path are dropped and just the file name is kept behind
    // the token. A path that ends in a slash has no file name and leaves the bare token, while an
    // empty path stays empty.
    os->entokenPath = "<root>";
    EXPECT_EQ(os->enToken(project, "/far/away/roads.dra"), "<root>roads.dra");
    EXPECT_EQ(os->enToken(project, "/far/away/"), "<root>");
    EXPECT_EQ(os->enToken(project, ""), "");
    // Files are now sorted by folder: those in entokenDir go directly below the root token, those
    // from elsewhere into its subfolder "other".
    os->entokenPath = "<other>";
    os->entokenDir = (root / "q").string() + "/";
    EXPECT_EQ(os->enToken(project, os->entokenDir + "a.dra"), "<root>a.dra");
    EXPECT_EQ(os->enToken(project, "/far/away/roads.dra"), "<root>other/roads.dra");
    // The path setting is cleared first so that the unchanged result can only come from
    // doNotEntoken, which wins even for a file inside the project.
    os->entokenPath.clear();
    os->doNotEntoken = true;
    EXPECT_EQ(os->enToken(project, project + "a.dra"), project + "a.dra");
}

TEST_F(FoundationTest, RecentFileTokens) {
    startOs();
    const std::string base = os->basedir();
    writeFileBytes(base + "in-program.txt", "x");
    const std::string ref = (root / "ref" / "project.geo").string();
    fs::create_directories(root / "ref");
    writeFileBytes(root / "ref" / "near.dra", "x");

    // The folder is spelled REF here and ref in the reference file, so the match must ignore case.
    // Only the start of the result is compared, which leaves the spelling of the rest open.
    EXPECT_EQ(os->checkPathReverse(ref, (root / "REF" / "near.dra").string()).rfind("<path>", 0), 0u);
    EXPECT_EQ(os->checkPathReverse(base + "in-program.txt"), "<root>in-program.txt");
    EXPECT_EQ(os->checkPathReverse(os->parentdir + "x.txt"), "<root parent>x.txt");
    EXPECT_EQ(os->checkPathReverse("/elsewhere/x"), "/elsewhere/x");

    // checkpath rewrites the name in place and returns whether the file exists.
    std::string name = "<root>in-program.txt";
    EXPECT_TRUE(os->checkpath(name));
    EXPECT_EQ(name, base + "in-program.txt");
    name = "<path>near.dra";
    EXPECT_TRUE(os->checkpath(ref, name));
    EXPECT_EQ(name, (root / "ref" / "near.dra").string());
    name = "in-program.txt";  // found in the program folder
    EXPECT_TRUE(os->checkpath(name));
    EXPECT_EQ(name, base + "in-program.txt");
    name = "<my data>x.dra";
    // The name is expanded even though the file is not there, so after a false result the caller
    // holds the full path that was looked for and not the token.
    EXPECT_FALSE(os->checkpath(name));
    EXPECT_EQ(os->defaultDataDir, plat::documentsDir() + "My Maps/");
    EXPECT_EQ(name, os->defaultDataDir + "x.dra");
    name = "<root parent>none.txt";
    EXPECT_FALSE(os->checkpath(name));
    EXPECT_EQ(name, os->parentdir + "none.txt");
}

TEST_F(FoundationTest, HandlesReadAndWriteAtPositionsAndCut) {
    startOs();
    const std::string name = (root / "cells.bin").string();
    writeFileBytes(name, "0123456789");
    int f = -1;
    ASSERT_TRUE(os->fileamend(f, name));
    // The ten digits become 0123ab6789, so four bytes from position 3 are 3ab6. A read at 8 that
    // asks for 8 gets the 2 that are left.
    EXPECT_TRUE(os->FileWriteAt(f, 4, "ab", 2));
    char buffer[8] = {};
    EXPECT_EQ(os->FileReadAt(f, 3, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "3ab6");
    EXPECT_EQ(os->filePosition(f), 0);  // the handle's own position stays
    EXPECT_EQ(os->FileReadAt(f, 8, buffer, 8), 2u);
    EXPECT_EQ(os->FileReadAt(f, -1, buffer, 8), 0u);
    EXPECT_FALSE(os->FileWriteAt(f, -1, "x", 1));
    // The cut keeps the first five bytes, 0123a, so the end of the file falls between the two
    // letters written above.
    EXPECT_TRUE(os->FileTruncate(f, 5));
    EXPECT_EQ(os->filesize(f), 5);
    EXPECT_FALSE(os->FileTruncate(f, -1));
    os->FileClose(f);
    EXPECT_EQ(readFileBytes(name), "0123a");
}

TEST_F(FoundationTest, SavingBesideTheTargetReplacesItOnlyOnCommit) {
    startOs();
    const std::string target = (root / "table.dbf").string();
    writeFileBytes(target, "old");
    ::chmod(target.c_str(), 0640);
    int f = -1;
    std::string temp;
    ASSERT_TRUE(os->fileCreateBeside(f, target, temp));
    // A rename replaces a file in one step only within one file system, so the temporary has to
    // lie in the target's own folder.
    EXPECT_EQ(os->ExtractFilePath(temp), os->ExtractFilePath(target));
    int g = -1;
    std::string other;
    // Two saves of one target may be open at once and need names of their own; dropping the second
    // must not disturb the first, which is committed below.
    ASSERT_TRUE(os->fileCreateBeside(g, target, other));
    EXPECT_NE(temp, other);
    os->fileDiscard(g, other);
    EXPECT_FALSE(fs::exists(other));

    EXPECT_TRUE(os->FileWrite(f, "new", 3));
    EXPECT_EQ(readFileBytes(target), "old");  // untouched until the commit
    EXPECT_TRUE(os->fileCommit(f, temp, target));
    EXPECT_EQ(readFileBytes(target), "new");
    EXPECT_FALSE(fs::exists(temp));
    // The temporary was a new file, so the target's old mode has to be carried over to it;
    // otherwise a save would change who may read the file.
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    ::chmod(target.c_str(), 0440);
    // A read-only target is refused here, before any data is written, not at the commit. The
    // handle is set to -1, and after the failure that follows the name is empty, so nothing is
    // left to discard by mistake.
    EXPECT_FALSE(os->fileCreateBeside(f, target, temp));
    EXPECT_EQ(f, -1);
    EXPECT_FALSE(os->fileCreateBeside(f, (root / "no" / "such" / "x.dbf").string(), temp));
    EXPECT_TRUE(temp.empty());
}

TEST_F(FoundationTest, ACommittedTemporaryBecomesTheTargetFlushedOrNot) {
    startOs();
    // The flag says whether the bytes are forced to disk before the rename. It must not change
    // anything that can be seen here, so both values run through the same steps, each in its own
    // folder.
    for (const bool durable : {true, false}) {
        SCOPED_TRACE(durable ? "flushed" : "unflushed");
        const fs::path folder = root / (durable ? "flushed" : "unflushed");
        fs::create_directories(folder);
        const std::string target = (folder / "copy.dra").string(), temp = target + "_new";
        // The first round has no target yet and the second finds one, so both ways of renaming are
        // covered.
        for (const char* bytes : {"first", "second"}) {  // made, then replaced
            const int f = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ASSERT_GE(f, 0);
            ASSERT_TRUE(os->FileWrite(f, bytes, static_cast<std::uint32_t>(std::strlen(bytes))));
            EXPECT_TRUE(commitTemporary(f, temp, target, durable));
            EXPECT_EQ(readFileBytes(target), bytes);
            EXPECT_FALSE(fs::exists(temp));
            ::chmod(target.c_str(), 0640);  // kept by the replacement
        }
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);

        // A target that cannot be replaced stays, and the temporary goes.
        const std::string folderTarget = (folder / "a folder").string();
        // A file cannot be renamed over a folder, which makes the commit fail at its last step;
        // the inner folder shows that the contents were not cleared to make room.
        fs::create_directories(fs::path(folderTarget) / "inside");
        const int f = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(f, 0);
        EXPECT_FALSE(commitTemporary(f, temp, folderTarget, durable));
        EXPECT_TRUE(fs::is_directory(fs::path(folderTarget) / "inside"));
        EXPECT_FALSE(fs::exists(temp));
    }
}

TEST_F(FoundationTest, SavingBesideTheTargetRemovesWhatKilledSavesLeft) {
    startOs();
    const fs::path dir = root / "beside", target = dir / "heights.ter";
    fs::create_directories(dir);
    writeFileBytes(target, "old");
    // Three saves at once; the first and the third die, their handles closed by the end of
    // their process, the second still runs.
    int first = -1, running = -1, third = -1;
    std::string firstName, runningName, thirdName;
    // All three are created before any handle is closed, because creating a temporary also clears
    // away dead ones: had the first been closed earlier, the second call would have removed it.
    ASSERT_TRUE(os->fileCreateBeside(first, target.string(), firstName));
    ASSERT_TRUE(os->fileCreateBeside(running, target.string(), runningName));
    ASSERT_TRUE(os->fileCreateBeside(third, target.string(), thirdName));
    ::close(first);
    ::close(third);
    // Something at a temporary's name that is not a file of ours stays.
    fs::create_directories(target.string() + ".~7");

    int f = -1;
    std::string temp;
    ASSERT_TRUE(os->fileCreateBeside(f, target.string(), temp));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().string());
    // The names of the first and the third are gone, while the one whose handle is still open
    // stays, as does the folder that merely has a temporary's kind of name.
    EXPECT_EQ(names, (std::set<std::string>{target.string(), runningName, temp, target.string() + ".~7"}));
    EXPECT_TRUE(os->FileWrite(f, "new", 3));
    EXPECT_TRUE(os->fileCommit(f, temp, target.string()));
    EXPECT_EQ(readFileBytes(target), "new");
    // The running save can still be ended in the normal way after another save of the same file
    // has been committed.
    os->fileDiscard(running, runningName);
    EXPECT_FALSE(fs::exists(runningName));
}

TEST_F(FoundationTest, ATemporaryFilledThroughItsHandleReplacesTheTargetOnlyOnCommit) {
    startOs();
    const fs::path dir = root / "work", file = dir / "table.dbf";
    fs::create_directories(dir);
    writeFileBytes(file, "old");
    {
        // The inner scope matters: a claimed temporary that was not committed is removed when the
        // object goes, so the state of the folder is checked after the scope.
        TsaveTemporary saving(file.string());
        ASSERT_TRUE(saving.claimed());
        EXPECT_EQ(saving.path(), file.string() + ".saving");
        // This second object is destroyed at once without a claim, and that must not remove the
        // first one's file, which is filled and committed next.
        EXPECT_FALSE(TsaveTemporary(file.string()).claimed());  // a running save holds it
        ASSERT_TRUE(os->FileWrite(saving.handle(), "new", 3));
        EXPECT_EQ(readFileBytes(file), "old");
        EXPECT_TRUE(saving.commit());
        // A temporary can be committed once; the second call has nothing left to rename and
        // reports failure.
        EXPECT_FALSE(saving.commit());
    }
    EXPECT_EQ(readFileBytes(file), "new");
    {
        // Filled but never committed: the end of the scope drops it, so the file keeps the bytes
        // of the save before and the folder holds nothing else.
        TsaveTemporary dropped(file.string());
        ASSERT_TRUE(dropped.claimed());
        ASSERT_TRUE(os->FileWrite(dropped.handle(), "lost", 4));
    }
    EXPECT_EQ(readFileBytes(file), "new");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"table.dbf"});
}

// Blocks written one after the other make the file; once flushed the temporary takes no more.
TEST_F(FoundationTest, ATemporaryWrittenInBlocksHoldsThemInOrder) {
    startOs();
    const fs::path file = root / "blocks.dbf";
    TsaveTemporary saving(file.string());
    ASSERT_TRUE(saving.claimed());
    EXPECT_TRUE(saving.write("head"));
    // 3 << 20 is 3145728 bytes, enough to need more than a small buffer. The empty block after it
    // has to succeed and add nothing.
    EXPECT_TRUE(saving.write(std::string(3 << 20, 'r')));
    EXPECT_TRUE(saving.write(""));
    // After the flush no more blocks are accepted, yet the commit still works, and the refused
    // block must not show up in the file.
    ASSERT_TRUE(saving.flush());
    EXPECT_FALSE(saving.write("late"));
    ASSERT_TRUE(saving.commit());
    EXPECT_EQ(readFileBytes(file), "head" + std::string(3 << 20, 'r'));
}

// Blocks below, at and across the interval of the disk's write-back make the file as written,
// whole saves included; a block the disk takes only in part fails its write, and the
// temporary then dropped leaves the old file and nothing beside it.
TEST_F(FoundationTest, BlocksAcrossTheWriteBackIntervalMakeTheFileOrFailTheWrite) {
    constexpr std::size_t kStep = plat::WriteBack::kInterval;
    struct Case {
        const char* name;
        std::vector<std::size_t> blocks;
        std::size_t limit;  // the file size the disk takes; 0: any
        std::size_t failing;  // the block whose write fails; blocks.size(): none
    };
    // The sizes are set around the interval. In "blocks across it" 5 and kStep - 3 make kStep + 2,
    // so the second block passes the first boundary by two bytes. In "cut inside the second
    // interval" the half interval fits, and the next block would end at two and a half intervals
    // but stops at kStep + 100. In "cut at the interval" one byte too many makes the first block
    // fail.
    const Case cases[] = {
        {"below the interval", {kStep - 1}, 0, 1},
        {"at the interval", {kStep}, 0, 1},
        {"one block across it", {kStep + 1}, 0, 1},
        {"blocks across it", {5, kStep - 3, kStep + 7, 2 * kStep + 1}, 0, 4},
        {"one block over several intervals", {3 * kStep + 11}, 0, 1},
        {"cut inside the second interval", {kStep / 2, 2 * kStep}, kStep + 100, 1},
        {"cut at the interval", {kStep + 1}, kStep, 0},
    };
    const fs::path dir = root / "across", file = dir / "across.bin";
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(file, "old");
        std::string expected;
        {
            TsaveTemporary saving(file.string());
            ASSERT_TRUE(saving.claimed());
            // The limit is set only after the temporary is claimed and lifted before the commit,
            // so it strikes the block writes alone and not the other files the test touches.
            std::optional<TfileSizeLimit> disk;
            if (c.limit > 0) disk.emplace(c.limit);
            for (std::size_t k = 0; k < c.blocks.size(); ++k) {
                std::string block(c.blocks[k], '\0');
                // Each byte depends on its place in the whole file and on the number of its block,
                // so a block that is lost, repeated or put in the wrong place changes the
                // contents.
                for (std::size_t i = 0; i < block.size(); ++i) block[i] = char((expected.size() + i) * 7 + k);
                EXPECT_EQ(saving.write(block), k != c.failing) << k;
                // The failed block is not added to the expected bytes and nothing is written after
                // it; the temporary is dropped, uncommitted, at the end of the scope.
                if (k == c.failing) break;
                expected += block;
            }
            disk.reset();
            if (c.failing == c.blocks.size()) {
                ASSERT_TRUE(saving.commit());
            }
        }
        // The contents are compared inside EXPECT_TRUE because a failed EXPECT_EQ would print both
        // texts, which can be several intervals long.
        EXPECT_TRUE(readFileBytes(file) == (c.failing == c.blocks.size() ? expected : "old"));
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"across.bin"});
        // Only for cases of one block that succeeded, where the failing index 1 equals the number
        // of blocks: the single call must give the same file as the claimed, written and committed
        // temporary.
        if (c.blocks.size() == 1 && c.failing == 1) {  // the same bytes saved whole
            ASSERT_TRUE(saveFileAtomically(file.string(), expected));
            EXPECT_TRUE(readFileBytes(file) == expected);
        }
    }
}
