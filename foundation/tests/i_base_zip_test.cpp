#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "foundation/i_base_streams.h"
#include "foundation/i_base_zip.h"
#include "platform/shell.h"
#include "foundation/testing/foundation_fixture.h"

namespace fs = std::filesystem;

namespace {

// The names of the files below a folder, relative to it, sorted.
std::vector<std::string> filesBelow(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(FoundationTest, ArchivesKeepNamesAndBytes) {
    startOs();
    fs::create_directories(root / "in" / "deep");
    writeFileBytes(root / "in" / "doc.kml", std::string(10000, 'k'));
    writeFileBytes(root / "in" / "deep" / "icon.png", std::string("\x89PNG\0\1\2", 7));
    Tzip zip;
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
    zip.add((root / "one.txt").string(), "kept name.txt");
    zip.zip((root / "two.zip").string());
    zip.unzip((root / "two.zip").string(), (root / "y").string());
    EXPECT_EQ(readFileBytes(root / "y" / "kept name.txt"), "one");
    os->clearTempDir();
}

TEST_F(FoundationTest, ArchiveFailuresThrow) {
    startOs();
    Tzip zip;
    zip.add((root / "missing.txt").string());
    EXPECT_THROW(zip.zip((root / "bad.zip").string()), std::runtime_error);
    EXPECT_THROW(zip.unzip((root / "none.zip").string(), root.string()), std::runtime_error);
}

TEST_F(FoundationTest, UnpackingNeverWritesOutsideTheTargetFolder) {
    startOs();
    writeFileBytes(root / "payload.txt", "evil");
    for (const char* name : {"../escaped.txt", "/tmp/qv-absolute-escape.txt", "a/../../escaped.txt"}) {
        Tzip zip;
        zip.add((root / "payload.txt").string(), name);
        zip.zip((root / "evil.zip").string());
        fs::create_directories(root / "target");
        EXPECT_THROW(zip.unzip((root / "evil.zip").string(), (root / "target").string()), std::runtime_error) << name;
        EXPECT_FALSE(fs::exists(root / "escaped.txt")) << name;
    }
    EXPECT_FALSE(fs::exists("/tmp/qv-absolute-escape.txt"));
}

TEST_F(FoundationTest, ArchivesOfTheStandardZipToolReadBack) {
    startOs();
    const std::string zipTool = plat::findExecutable("zip");
    if (zipTool.empty()) GTEST_SKIP() << "the zip tool is not installed";
    fs::create_directories(root / "in" / "sub");
    std::string bytes;
    for (int i = 0; i < 50000; ++i) bytes += static_cast<char>(i * 7919 % 251);
    writeFileBytes(root / "in" / "data.bin", bytes);
    writeFileBytes(root / "in" / "sub" / "note.txt", "note");
    std::string output;
    ASSERT_TRUE(plat::runProgramForOutput("/bin/sh", {"-c", "cd '" + (root / "in").string() + "' && '" + zipTool +
                                                           "' -qr ../made.zip ."}, output));
    Tzip zip;
    ASSERT_TRUE(zip.unzip((root / "made.zip").string(), (root / "out").string()));
    EXPECT_EQ(readFileBytes(root / "out" / "data.bin"), bytes);
    EXPECT_EQ(readFileBytes(root / "out" / "sub" / "note.txt"), "note");
}

TEST(PtrStream, ReadsForeignMemoryWithoutCopying) {
    const char block[] = "0123456789";
    TPtrStream stream;
    stream.SetPointer(block, 10);
    char buffer[4] = {};
    stream.read(buffer, 3, 4);
    EXPECT_EQ(std::string(buffer, 3), "456");
    EXPECT_EQ(stream.position(), 7u);
    EXPECT_EQ(stream.readBuffer(buffer, 4), 3u);
    EXPECT_THROW(stream.read(buffer, 4, 8), std::out_of_range);
    EXPECT_THROW(stream.read(buffer, 1, 11), std::out_of_range);
    stream.read(buffer, 0, 10);
}
