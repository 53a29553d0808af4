/*
 * Checks how fileMan stores calibrations, aliases and change marks for image files, and when a
 * stored record still applies. Records live in "file lists.ini" in the application data folder, in
 * a section per image folder with the file name as key. A calibration carries the image's
 * modification time, so the tests set that time explicitly instead of relying on the moment of
 * writing. Calling startOs() again acts as a new program run, which reads the records back from
 * disk.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "foundation/i_base_filerecords.h"
#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kStamp = 1462284474;  // 2016-05-03 14:07:54 UTC; file times come in two-second steps

// Sets a file's last-modified time to seconds since 1970.
void setModified(const fs::path& file, std::int64_t seconds) {
    // The first entry is the access time and the second the modification time, both without a
    // fraction of a second.
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

// Gives each test a started system and one small image whose modification time is kStamp.
class FileRecordsTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        image = root / "maps" / "sheet12.tif";
        fs::create_directories(image.parent_path());
        writeFileBytes(image, "tif");
        // Must come after the write, which would set the time to now.
        setModified(image, kStamp);
    }
    // The records as the next reader of the file finds them.
    std::string ini() const { return TQVini(os->appDataDir() + "file lists.ini", true).asText(); }
    fs::path image;
};

}  // namespace

TEST_F(FileRecordsTest, ShortCalibrationsAreStoredAndRead) {
    fileMan->recordCalibration(image.string(), 1000, 2000, 3000, 4000.5);
    // The folder keeps its trailing slash in the section name, and the value starts with the
    // file's own time, not the time of recording.
    EXPECT_EQ(ini(), "[" + image.parent_path().string() + "/]\r\nsheet12.tif=2016-05-03 14:07:54,1000,2000,3000,4000.5\r\n\r\n");
    // The -1 values show that the long form really writes its outputs: a short record has no mp,
    // width, height or depth, and reading it that way returns zeros.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = -1;
    int width = -1, height = -1, depth = -1;
    ASSERT_TRUE(fileMan->calibrated(image.string(), x1, y1, x2, y2));
    EXPECT_EQ(x1, 1000);
    EXPECT_EQ(y2, 4000.5);
    ASSERT_TRUE(fileMan->calibrated(image.string(), x1, y1, x2, y2, mp, width, height, depth));
    EXPECT_EQ(mp, 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(depth, 0);
}

TEST_F(FileRecordsTest, LongCalibrations) {
    fileMan->recordCalibration(image.string(), 0, 0, 512, 256, 0.5, 1024, 512, 24);
    double x1, y1, x2, y2, mp;
    int width, height, depth;
    ASSERT_TRUE(fileMan->calibrated(image.string(), x1, y1, x2, y2, mp, width, height, depth));
    EXPECT_EQ(mp, 0.5);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 512);
    EXPECT_EQ(depth, 24);
}

TEST_F(FileRecordsTest, RecordsApplyToNewerFilesOnly) {
    fileMan->recordCalibration(image.string(), 1, 2, 3, 4);
    double x1 = 9, y1 = 9, x2 = 9, y2 = 9;
    // Only a file older than its stamp loses the record, with some slack: 8 seconds older still
    // passes, 60 does not.
    setModified(image, kStamp + 3600);  // edited later: still applies
    EXPECT_TRUE(fileMan->calibrated(image.string(), x1, y1, x2, y2));
    setModified(image, kStamp - 8);  // within the tolerance
    EXPECT_TRUE(fileMan->calibrated(image.string(), x1, y1, x2, y2));
    setModified(image, kStamp - 60);  // replaced by an older copy
    // The successful reads above set x1 to 1, so it is put back to 9 to show that a refused record
    // leaves the outputs alone.
    x1 = 9;
    EXPECT_FALSE(fileMan->calibrated(image.string(), x1, y1, x2, y2));
    EXPECT_EQ(x1, 9);
}

TEST_F(FileRecordsTest, EmptyRectangles) {
    // Both x values are 5, so the rectangle has no width. The answer is false, yet the stored
    // numbers are still handed out, unlike with a record that is too old.
    fileMan->recordCalibration(image.string(), 5, 0, 5, 10);
    double x1, y1, x2, y2;
    EXPECT_FALSE(fileMan->calibrated(image.string(), x1, y1, x2, y2));
    EXPECT_EQ(x1, 5);
    EXPECT_FALSE(fileMan->calibrated((root / "none.tif").string(), x1, y1, x2, y2));
}

TEST_F(FileRecordsTest, ARecordWithoutAValidStampDoesNotApply) {
    fileMan->recordCalibration(image.string(), 1, 2, 3, 4);
    const std::string section = Tos::ExtractFilePath(image.string());
    // A word, a date without a time, and a date without leading zeros: the stamp must have the
    // full fixed form.
    for (const char* stamp : {"yesterday", "2016-05-03", "2016-5-3 14:07:54"}) {
        std::string text = "[" + section + "]\r\nsheet12.tif=" + stamp + ",1,2,3,4\r\n";
        writeFileBytes(os->appDataDir() + "file lists.ini", text);
        // The records were rewritten directly on disk, so a new start is needed to read them.
        startOs();
        double x1, y1, x2, y2;
        EXPECT_FALSE(fileMan->calibrated(image.string(), x1, y1, x2, y2)) << stamp;
    }
}

TEST_F(FileRecordsTest, ChangedFilesLoseTheirCalibration) {
    fileMan->recordCalibration(image.string(), 1, 2, 3, 4);
    // Marks the path as changed and also removes its calibration from the stored records.
    fileMan->changed(image.string());
    EXPECT_TRUE(fileMan->isChanged(image.string()));
    EXPECT_FALSE(fileMan->isChanged(image.string() + "x"));
    EXPECT_EQ(ini().find("sheet12.tif"), std::string::npos);
    fileMan->changed(image.string());
    // The same path reported twice counts twice.
    EXPECT_EQ(fileMan->count(), 2);
    fileMan->clear();
    EXPECT_EQ(fileMan->count(), 0);
}

TEST_F(FileRecordsTest, Aliases) {
    // The name contains a comma, which separates the fields of a calibration, so the alias must
    // come back whole.
    const fs::path alias = root / "maps" / "sheet12, copy.png";
    writeFileBytes(alias, "png");
    fileMan->RecordAlias(image.string(), alias.string());
    EXPECT_EQ(fileMan->hasAlias(image.string()), alias.string());
    fs::remove(alias);
    // An alias is returned only while its file exists; otherwise the answer is empty, as for a
    // file without an alias.
    EXPECT_EQ(fileMan->hasAlias(image.string()), "");
    EXPECT_EQ(fileMan->hasAlias((root / "other.tif").string()), "");
}

TEST_F(FileRecordsTest, RecordsSurviveTheRun) {
    fileMan->recordCalibration(image.string(), 1, 2, 3, 4);
    // Writes the records out before the new start replaces the running system.
    fileMan->forceSave();
    startOs();  // a new run reads "file lists.ini" again
    double x1, y1, x2, y2;
    EXPECT_TRUE(fileMan->calibrated(image.string(), x1, y1, x2, y2));
    EXPECT_EQ(x2, 3);
}
