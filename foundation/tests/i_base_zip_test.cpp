/*
 * Checks Tzip and TzipReader by packing files and reading them back, by exchanging archives with
 * the zip and unzip tools, and by feeding in damaged or untruthful archives. smallArchive yields a
 * real deflated archive, while craftedArchive assembles stored entries byte by byte. Tests alter
 * those bytes, write them below the fixture's root folder and unpack them into a folder there. A
 * refusal must show as std::runtime_error and leave no wrong file behind. The last test is
 * separate and covers bounds and position of TPtrStream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "foundation/i_base_streams.h"
#include "foundation/i_base_zip.h"
#include "foundation/i_base_ziparchive.h"
#include "platform/process.h"
#include "platform/testing/checker_run.h"
#include "foundation/testing/foundation_fixture.h"

namespace fs = std::filesystem;

namespace {

// The names of the files below a folder, relative to it, sorted.
std::vector<std::string> filesBelow(const fs::path& folder) {
    std::vector<std::string> names;
    // Throws when the folder does not exist, so a caller that allows for that has to test for it
    // first. Folders themselves are not listed.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
    // Directory iteration has no defined order; sorting makes the result comparable with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// The names of the entries of an archive, in directory order.
std::vector<std::string> entryNames(const fs::path& archive) {
    std::vector<std::string> names;
    const TzipReader reader(archive.string());
    for (const TzipEntry& entry : reader.entries()) names.push_back(entry.name);
    return names;
}

// Going through sh -c is what allows cd, && and pipes in the command.
bool runShell(const std::string& command, std::string& output) {
    return plat::testing::runChecker("/bin/sh", {"-c", command}, output);
}

// Single quotes keep blanks and dollar signs literal for the shell; the path must not contain a
// single quote itself.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Appends the lowest count bytes of the value, least significant first, as the zip format stores
// numbers. For example, 0x04034b50 with count 4 becomes 50 4B 03 04, which begins with the letters
// PK. Higher bytes are dropped.
void put(std::string& bytes, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

// Replaces four bytes by four bytes, so the length of the archive and the offsets stored in it
// stay valid.
void patch32(std::string& bytes, std::size_t pos, std::uint32_t value) {
    std::string field;
    put(field, value, 4);
    bytes.replace(pos, 4, field);
}

// CRC-32 worked out bit by bit, so crafted entries carry a correct checksum and are refused only
// for the flaw a test puts in. Empty data gives 0.
std::uint32_t crcOf(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFF;
    // The bytes must be unsigned: a negative char would be sign-extended and disturb the upper 24
    // bits of the checksum.
    for (const unsigned char c : data) {
        crc ^= c;
        // 0 - (crc & 1) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied only in the first case.
        for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A stored entry of an archive written field by field, so that it can lie.
struct CraftedEntry {
    // Inside the initialisers the parameters hide the members of the same name, so each move takes
    // from the parameter. The default flag 0x0800 marks the name as UTF-8.
    CraftedEntry(std::string name, std::string data, std::uint16_t flags = 0x0800,
                 std::optional<std::uint32_t> declaredSize = std::nullopt)
        : name(std::move(name)), data(std::move(data)), flags(flags), declaredSize(declaredSize) {}

    std::string name;  // the bytes stored
    std::string data;
    std::uint16_t flags;
    // Changes only the uncompressed size in the headers; the compressed size and the checksum
    // still describe the real data.
    std::optional<std::uint32_t> declaredSize;  // the size of data when not set
};

// Builds both halves side by side: headers with data go to archive, the matching central records
// to directory, which is appended at the end. With the 24 shared bytes in fields, a local header
// takes 4 + 24 + 2 = 30 bytes before the name, an offset that other tests count on.
std::string craftedArchive(const std::vector<CraftedEntry>& entries) {
    std::string archive;
    std::string directory;
    for (const CraftedEntry& entry : entries) {
        std::string fields;  // version, flags, method, time, CRC, sizes, name length
        put(fields, 20, 2);
        put(fields, entry.flags, 2);
        // Method 0 means stored, so the data goes in unchanged.
        put(fields, 0, 2);
        // The low half is the time, midnight, and the high half 0x0021 is the date, 1 January
        // 1980, the earliest the format can express.
        put(fields, 0x00210000, 4);
        put(fields, crcOf(entry.data), 4);
        put(fields, entry.data.size(), 4);
        put(fields, entry.declaredSize.value_or(static_cast<std::uint32_t>(entry.data.size())), 4);
        put(fields, entry.name.size(), 2);
        put(directory, 0x02014b50, 4);
        put(directory, 20, 2);
        directory += fields;
        put(directory, 0, 4);  // extra field, comment
        put(directory, 0, 4);  // disk, internal attributes
        put(directory, 0, 4);  // external attributes
        // This is the offset of the entry's local header, so it has to be taken before that header
        // is appended below.
        put(directory, archive.size(), 4);
        directory += entry.name;
        put(archive, 0x04034b50, 4);
        archive += fields;
        put(archive, 0, 2);
        archive += entry.name + entry.data;
    }
    // Taken before the directory is appended, because the end record must point to where the
    // directory starts.
    const std::size_t directoryOffset = archive.size();
    archive += directory;
    put(archive, 0x06054b50, 4);
    put(archive, 0, 4);
    // The count is written twice, for this disk and for the whole archive; both fields have 16
    // bits.
    put(archive, entries.size(), 2);
    put(archive, entries.size(), 2);
    put(archive, directory.size(), 4);
    put(archive, directoryOffset, 4);
    put(archive, 0, 2);
    return archive;
}

// A small deflated archive of two entries, and the bytes they hold.
std::string smallArchive(const fs::path& folder) {
    // 3000 equal letters and "tail" make 3004 bytes that deflate to very little, which keeps the
    // byte-by-byte damage loops short.
    writeFileBytes(folder / "a.txt", std::string(3000, 'a') + "tail");
    writeFileBytes(folder / "b.txt", "bee");
    Tzip zip;
    // Has to be added first: the damage tests patch fixed offsets and expect the local header of
    // a.txt at byte 0.
    zip.add((folder / "a.txt").string());
    zip.add((folder / "b.txt").string(), "sub/b.txt");
    zip.zip((folder / "small.zip").string());
    return readFileBytes(folder / "small.zip");
}

// A missing folder counts as empty, since a refused archive may fail before the target is created.
bool isEmptyFolder(const fs::path& folder) { return !fs::exists(folder) || fs::is_empty(folder); }

}  // namespace

TEST_F(FoundationTest, ArchivesKeepNamesAndBytes) {
    startOs();
    fs::create_directories(root / "in" / "deep");
    writeFileBytes(root / "in" / "doc.kml", std::string(10000, 'k'));
    // The length is given because the text contains a zero byte, where a plain literal would end.
    writeFileBytes(root / "in" / "deep" / "icon.png", std::string("\x89PNG\0\1\2", 7));
    Tzip zip;
    // Without a second argument the entry is named after the file alone, so the folder "in" does
    // not appear in the archive.
    zip.add((root / "in" / "doc.kml").string());
    zip.add((root / "in" / "deep" / "icon.png").string(), "files/icon.png");
    const std::string archive = (root / "a.kmz").string();
    zip.zip(archive);
    ASSERT_TRUE(fs::exists(archive));
    EXPECT_LT(fs::file_size(archive), 5000u);  // deflated
    ASSERT_TRUE(zip.unzip(archive, (root / "out").string()));
    EXPECT_EQ(filesBelow(root / "out"), (std::vector<std::string>{"doc.kml", "files/icon.png"}));
    EXPECT_EQ(readFileBytes(root / "out" / "files" / "icon.png"), std::string("\x89PNG\0\1\2", 7));

    zip.zip(archive);  // the list was emptied: an empty archive now
    fs::remove_all(root / "out");
    zip.unzip(archive, (root / "out").string());
    // Whether the target folder is created for an empty archive is left open; only files in it
    // would be wrong.
    EXPECT_TRUE(!fs::exists(root / "out") || filesBelow(root / "out").empty());
}

TEST_F(FoundationTest, ArchivesOfSingleFilesAndTemporaryCopies) {
    startOs();
    writeFileBytes(root / "one.txt", "one");
    Tzip zip;
    zip.zipFile((root / "one.txt").string(), (root / "one.zip").string());
    zip.unzip((root / "one.zip").string(), (root / "x").string());
    EXPECT_EQ(readFileBytes(root / "x" / "one.txt"), "one");

    zip.useTempfiles = true;
    // The given name must reach the archive even when the packing goes through temporary copies.
    zip.add((root / "one.txt").string(), "kept name.txt");
    zip.zip((root / "two.zip").string());
    zip.unzip((root / "two.zip").string(), (root / "y").string());
    EXPECT_EQ(readFileBytes(root / "y" / "kept name.txt"), "one");
    os->clearTempDir();
}

TEST_F(FoundationTest, ArchiveFailuresThrow) {
    startOs();
    Tzip zip;
    // Adding a file that does not exist is accepted; the error comes only when zip reads it.
    zip.add((root / "missing.txt").string());
    EXPECT_THROW(zip.zip((root / "bad.zip").string()), std::runtime_error);
    EXPECT_FALSE(fs::exists(root / "bad.zip"));  // a failed archive is not left behind
    EXPECT_THROW(zip.unzip((root / "none.zip").string(), root.string()), std::runtime_error);
}

TEST_F(FoundationTest, UnpackingNeverWritesOutsideTheTargetFolder) {
    startOs();
    writeFileBytes(root / "payload.txt", "evil");
    // The names climb out directly, are absolute, or climb out after first going down, with both
    // kinds of slash. Tzip stores them without complaint, so it is unzip that has to refuse them.
    for (const char* name : {"../escaped.txt", "/tmp/qv-absolute-escape.txt", "a/../../escaped.txt", "..\\escaped.txt",
                             "a\\..\\..\\escaped.txt"}) {
        Tzip zip;
        zip.add((root / "payload.txt").string(), name);
        zip.zip((root / "evil.zip").string());
        // With the target in place, a name such as "../escaped.txt" would land directly in root,
        // which is where the check below looks.
        fs::create_directories(root / "target");
        EXPECT_THROW(zip.unzip((root / "evil.zip").string(), (root / "target").string()), std::runtime_error) << name;
        EXPECT_FALSE(fs::exists(root / "escaped.txt")) << name;
    }
    EXPECT_FALSE(fs::exists("/tmp/qv-absolute-escape.txt"));
}

TEST_F(FoundationTest, ArchivesOfTheStandardZipToolReadBack) {
    startOs();
    if (plat::findExecutable("zip").empty()) GTEST_SKIP() << "the zip tool is not installed";
    fs::create_directories(root / "in" / "sub");
    std::string bytes;
    // A repeating pattern of 251 byte values. The largest product, 149999 * 7919, is about 1.19
    // billion and still fits in an int.
    for (int i = 0; i < 150000; ++i) bytes += static_cast<char>(i * 7919 % 251);
    writeFileBytes(root / "in" / "data.bin", bytes);
    writeFileBytes(root / "in" / "sub" / "note.txt", "note");
    writeFileBytes(root / "in" / "empty.txt", "");
    struct Case {
        const char* command;  // run in the folder "in"
        bool descriptors;     // sizes follow the data
    };
    // The three commands give deflated data, stored data, and an archive written to a pipe. In a
    // pipe zip cannot go back to fill in the header, so the sizes follow the data.
    for (const Case& c : {Case{"zip -qr ../made.zip .", false}, Case{"zip -qr0 ../made.zip .", false},
                          Case{"zip -qr - . | cat > ../made.zip", true}}) {
        // The zip tool adds to an archive that already exists, so the one from the previous round
        // has to go first.
        fs::remove(root / "made.zip");
        fs::remove_all(root / "out");
        std::string output;
        ASSERT_TRUE(runShell("cd " + quoted(root / "in") + " && " + c.command, output)) << c.command;
        const TzipReader made((root / "made.zip").string());
        for (const TzipEntry& entry : made.entries())
            if (!entry.isFolder()) {
                // Flag bit 8 announces a data descriptor. The check makes sure that the tool
                // really produced the layout this case is there to test.
                EXPECT_EQ((entry.flags & 8) != 0, c.descriptors) << c.command << " " << entry.name;
            }
        Tzip zip;
        ASSERT_TRUE(zip.unzip((root / "made.zip").string(), (root / "out").string())) << c.command;
        EXPECT_EQ(readFileBytes(root / "out" / "data.bin"), bytes) << c.command;
        EXPECT_EQ(readFileBytes(root / "out" / "sub" / "note.txt"), "note") << c.command;
        EXPECT_TRUE(fs::is_regular_file(root / "out" / "empty.txt")) << c.command;
        EXPECT_EQ(fs::file_size(root / "out" / "empty.txt"), 0u) << c.command;
    }

    // Input streamed from stdin: sizes in a data descriptor, a Zip64 field in the local header.
    std::string output;
    ASSERT_TRUE(runShell("cd " + quoted(root) + " && zip -q < in/data.bin | cat > piped.zip", output));
    Tzip zip;
    ASSERT_TRUE(zip.unzip((root / "piped.zip").string(), (root / "piped").string()));
    // The zip tool names an entry read from standard input "-".
    EXPECT_EQ(readFileBytes(root / "piped" / "-"), bytes);
}

TEST_F(FoundationTest, OurArchivesRoundTripAndPassTheStandardTest) {
    startOs();
    std::string noise;
    // A generator with a fixed start value gives the same hardly compressible bytes in every run.
    // The arithmetic wraps at 32 bits, and the top byte is used because the low bits repeat after
    // short periods.
    for (std::uint32_t i = 0, x = 12345; i < 200000; ++i) noise += static_cast<char>((x = x * 1103515245 + 12345) >> 24);
    std::string text;
    for (int i = 0; i < 40000; ++i) text += "line " + std::to_string(i) + "\n";
    const std::vector<std::pair<std::string, std::string>> files = {
        {"empty.txt", ""}, {"one.txt", "1"}, {"noise.bin", noise}, {"text.txt", text},
        {"Grüße/карта 地図.kml", "utf-8"}, {"a/b/c/deep.txt", "deep"}};
    Tzip zip;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The sources are called 0, 1, 2 and so on, so the folders and non-ASCII letters exist
        // only as entry names in the archive.
        const fs::path file = root / "in" / std::to_string(i);
        fs::create_directories(file.parent_path());
        writeFileBytes(file, files[i].second);
        zip.add(file.string(), files[i].first);
    }
    const fs::path archive = root / "ours.zip";
    zip.zip(archive.string());

    std::vector<std::string> expectedNames;
    for (const auto& file : files) expectedNames.push_back(file.first);
    EXPECT_EQ(entryNames(archive), expectedNames);
    const TzipReader reader(archive.string());
    for (const TzipEntry& entry : reader.entries()) {
        // Deflate is expected even for the empty file and the one of a single byte.
        EXPECT_EQ(entry.method, 8) << entry.name;
        EXPECT_TRUE(entry.flags & 0x0800) << entry.name;  // names are UTF-8
    }
    ASSERT_TRUE(zip.unzip(archive.string(), (root / "out").string()));
    for (const auto& [name, bytes] : files) EXPECT_EQ(readFileBytes(root / "out" / name), bytes) << name;
    // file_size throws on a missing file, so this also proves that the empty file was created.
    EXPECT_EQ(fs::file_size(root / "out" / "empty.txt"), 0u);

    // Everything above has already been checked by now; without the tool only the comparison below
    // is skipped.
    if (plat::findExecutable("unzip").empty()) GTEST_SKIP() << "the unzip tool is not installed";
    std::string output;
    EXPECT_TRUE(runShell("unzip -t " + quoted(archive), output)) << output;
    // With -Z1 unzip prints one bare name per line, in directory order, which must be the order of
    // adding.
    ASSERT_TRUE(runShell("unzip -Z1 " + quoted(archive), output));
    std::vector<std::string> listed;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) listed.push_back(line);
    EXPECT_EQ(listed, expectedNames);
}

TEST_F(FoundationTest, TheEmptyArchivePassesTheStandardTest) {
    startOs();
    Tzip zip;
    zip.zip((root / "empty.zip").string());
    EXPECT_EQ(fs::file_size(root / "empty.zip"), 22u);  // the end record alone
    EXPECT_TRUE(entryNames(root / "empty.zip").empty());
    if (plat::findExecutable("unzip").empty()) GTEST_SKIP() << "the unzip tool is not installed";
    std::string output;
    // The echo puts the exit code of unzip into the output, where it can be told apart from other
    // failures; the result of runShell says nothing about it here.
    runShell("unzip -t " + quoted(root / "empty.zip") + "; echo \"rc=$?\"", output);
    EXPECT_NE(output.find("rc=1"), std::string::npos) << output;  // 1: a warning, "zipfile is empty"
}

TEST_F(FoundationTest, EntriesSplitAtTheFirstBar) {
    startOs();
    writeFileBytes(root / "x.txt", "x");
    const std::string file = (root / "x.txt").string();
    TStringList source;
    // Only the first bar separates file and name, so the second one stays in the entry name.
    source.add(file + "|one|two.txt");
    // Blanks around both parts are trimmed, and below a backslash becomes a slash. A line without
    // a bar uses the file's own name.
    source.add(" " + file + " | spaced.txt ");
    source.add(file + "|in\\folder.txt");
    source.add(file);
    Tzip zip;
    zip.zipList(source, (root / "bars.zip").string());
    EXPECT_EQ(entryNames(root / "bars.zip"),
              (std::vector<std::string>{"one|two.txt", "spaced.txt", "in/folder.txt", "x.txt"}));
}

TEST_F(FoundationTest, BackslashesSeparateFoldersInStoredNames) {
    startOs();
    // The second name ends in a backslash and has no data, so it must come out as a folder and not
    // as a file.
    writeFileBytes(root / "ok.zip", craftedArchive({{"a\\b.txt", "b"}, {"c\\", ""}}));
    Tzip zip;
    ASSERT_TRUE(zip.unzip((root / "ok.zip").string(), (root / "out").string()));
    EXPECT_EQ(readFileBytes(root / "out" / "a" / "b.txt"), "b");
    EXPECT_TRUE(fs::is_directory(root / "out" / "c"));

    fs::create_directories(root / "target");
    // "a/.." names the target folder itself, "a/." a folder where a file should be
    for (const char* name : {"..\\evil.txt", "a\\..\\..\\evil.txt", "\\qv-absolute-evil.txt", "a/..", "a\\..", ".",
                             "a/.", "a/b/.."}) {
        // a harmless entry first: nothing at all is written when one entry is refused
        writeFileBytes(root / "evil.zip", craftedArchive({{"first.txt", "1"}, {name, "evil"}}));
        EXPECT_THROW(zip.unzip((root / "evil.zip").string(), (root / "target").string()), std::runtime_error) << name;
        EXPECT_FALSE(fs::exists(root / "evil.txt")) << name;
        EXPECT_TRUE(isEmptyFolder(root / "target")) << name;
    }
    // After its backslash is read as a slash, one of the names is an absolute path, which would
    // end up here.
    EXPECT_FALSE(fs::exists("/qv-absolute-evil.txt"));
}

TEST_F(FoundationTest, NamesWithoutTheUtf8FlagReadAsUtf8OrTheOldCodePage) {
    startOs();
    // Both entries have flags 0. The lone byte 0x81 is not valid UTF-8 and is read as ü from the
    // old code page, while the second name is valid UTF-8 and is kept. The literal is split
    // because "b" and "e" would otherwise count as digits of the hex escape.
    writeFileBytes(root / "names.zip", craftedArchive({{"\x81" "ber.txt", "1", 0}, {"Grüße.txt", "2", 0}}));
    EXPECT_EQ(entryNames(root / "names.zip"), (std::vector<std::string>{"über.txt", "Grüße.txt"}));
}

TEST_F(FoundationTest, DamagedArchivesFailAndLeaveNoIncompleteFile) {
    startOs();
    const std::string good = smallArchive(root);
    Tzip zip;
    // Clears the output folder first, so files found afterwards come from this attempt. Only
    // std::runtime_error counts as a refusal; another exception passes through and fails the test.
    auto unzipFails = [&](const std::string& bytes) {
        writeFileBytes(root / "bad.zip", bytes);
        fs::remove_all(root / "out");
        try {
            zip.unzip((root / "bad.zip").string(), (root / "out").string());
        } catch (const std::runtime_error&) {
            return true;
        }
        return false;
    };

    std::string flipped = good;
    // The local header has 30 bytes and the name 5, so the data starts at byte 35.
    flipped[40] = static_cast<char>(flipped[40] ^ 0x10);  // inside the deflated data of a.txt
    EXPECT_TRUE(unzipFails(flipped));
    EXPECT_FALSE(fs::exists(root / "out" / "a.txt"));

    std::string stored = craftedArchive({{"s.txt", "stored bytes"}});
    // Stored data has no structure that could break, so only the checksum can reveal the changed
    // bit.
    stored[30 + 5 + 3] = static_cast<char>(stored[30 + 5 + 3] ^ 0x01);  // inside the data, after the local header and name
    EXPECT_TRUE(unzipFails(stored));
    EXPECT_FALSE(fs::exists(root / "out" / "s.txt"));

    // The end record forms the last 22 bytes, so every shorter prefix cuts into it or loses it.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_TRUE(unzipFails(good.substr(0, length))) << "cut to " << length;
    // Whatever byte is damaged, the answer is the right bytes (perhaps under other names)
    // or a failure.
    const std::vector<std::string> contents = {std::string(3000, 'a') + "tail", "bee"};  // sorted
    for (std::size_t pos = 0; pos < good.size(); ++pos) {
        std::string damaged = good;
        damaged[pos] = static_cast<char>(damaged[pos] ^ 0xFF);
        if (unzipFails(damaged)) continue;
        std::vector<std::string> written;
        // Names are left out of the comparison, because damage to a name can go unnoticed while
        // the bytes are still right.
        for (const std::string& name : filesBelow(root / "out")) written.push_back(readFileBytes(root / "out" / name));
        // A changed name can change the order of the files, so the contents are sorted before they
        // are compared.
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, contents) << "byte " << pos;
    }
}

TEST_F(FoundationTest, EntriesThatExpandOtherwiseThanDeclaredFail) {
    startOs();
    const std::string good = smallArchive(root);
    // The first central record belongs to a.txt, because it was added first.
    const std::size_t central = good.find("PK\x01\x02");
    auto declaring = [&](std::uint32_t declared) {  // the archive, with a.txt declared of that size
        std::string lying = good;
        // The uncompressed size sits at offset 22 of the local header and at offset 24 of the
        // central record. Both are changed so that they agree and the refusal has to come from the
        // data.
        patch32(lying, 22, declared);
        patch32(lying, central + 24, declared);
        writeFileBytes(root / "lying.zip", lying);
    };
    Tzip zip;
    for (const std::uint32_t declared : {10u, 3005u}) {  // a.txt holds 3004 bytes
        declaring(declared);
        fs::remove_all(root / "out");
        EXPECT_THROW(zip.unzip((root / "lying.zip").string(), (root / "out").string()), std::runtime_error) << declared;
        EXPECT_FALSE(fs::exists(root / "out" / "a.txt")) << declared;
    }
    // Nothing beyond the declared size is written, however far the data would expand.
    declaring(10);
    TzipReader reader((root / "lying.zip").string());
    std::ostringstream expanded;
    // Extracting into a string stream shows how much was written before the failure, which a
    // removed file could not.
    EXPECT_THROW(reader.extract(reader.entries()[0], expanded), std::runtime_error);
    EXPECT_LE(expanded.str().size(), 10u);

    // The entry holds five stored bytes but declares three.
    writeFileBytes(root / "stored.zip", craftedArchive({{"s.txt", "12345", 0x0800, 3}}));
    EXPECT_THROW(zip.unzip((root / "stored.zip").string(), (root / "out").string()), std::runtime_error);
    EXPECT_FALSE(fs::exists(root / "out" / "s.txt"));
}

TEST_F(FoundationTest, ArchivesDeclaringMoreThanEightGigabytesAreRefusedBeforeWriting) {
    startOs();
    // Two of them make 8053063680 bytes, still below 8589934592, so it is the total that must be
    // refused and not a single entry. A 32-bit sum of the three would wrap to 3489660928 and look
    // acceptable.
    const std::uint32_t big = 0xF0000000;  // three of them exceed 8 GiB
    writeFileBytes(root / "bomb.zip",
                   craftedArchive({{"1.txt", "1", 0x0800, big}, {"2.txt", "2", 0x0800, big}, {"3.txt", "3", 0x0800, big}}));
    Tzip zip;
    EXPECT_THROW(zip.unzip((root / "bomb.zip").string(), (root / "out").string()), std::runtime_error);
    EXPECT_TRUE(isEmptyFolder(root / "out"));
}

TEST(PtrStream, ReadsForeignMemoryWithoutCopying) {
    const char block[] = "0123456789";
    TPtrStream stream;
    // The array has an eleventh byte, the terminating zero, which stays outside the stream.
    stream.SetPointer(block, 10);
    char buffer[4] = {};
    // The arguments are the count and then the offset: three bytes from offset 4, which leaves the
    // position at 7.
    stream.read(buffer, 3, 4);
    EXPECT_EQ(std::string(buffer, 3), "456");
    EXPECT_EQ(stream.position(), 7u);
    // Asks for four bytes with three left and gets three, whereas read throws when it cannot
    // deliver the full count.
    EXPECT_EQ(stream.readBuffer(buffer, 4), 3u);
    EXPECT_THROW(stream.read(buffer, 4, 8), std::out_of_range);
    EXPECT_THROW(stream.read(buffer, 1, 11), std::out_of_range);
    // Reading nothing exactly at the end is allowed; offset 11 above is not.
    stream.read(buffer, 0, 10);
}
