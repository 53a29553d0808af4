// Files embedded in a layer or attached to its objects.
#include <gtest/gtest.h>

#include <filesystem>

#include "layer_fixture.h"

TEST_F(LayerTest, FilesAreCopiedOnceAndFoundByTheirOriginalName) {
    const std::string photo = path("photo.JPG");
    writeFileBytes(photo, "jpeg");
    // An index of -1 means the layer's own list, and a position from 0 up means that object's
    // attachments. The answer -1 means not found.
    EXPECT_EQ(layer.FindFile(-1, photo), -1);
    layer.setChanged(false);
    const std::string copy = layer.FindOrAddFile(-1, photo, false);
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(readFileBytes(copy), "jpeg");
    // The copy's extension is in lower case, although the original ends in JPG.
    EXPECT_EQ(Tos::ExtractFileExt(copy), "jpg");
    EXPECT_TRUE(layer.changed());
    ASSERT_EQ(layer.fileList.count(), 1);
    EXPECT_EQ(layer.fileList.image(0).original, photo);
    EXPECT_EQ(layer.fileList.image(0).size, 4u);
    EXPECT_EQ(layer.FindFile(-1, photo), 0);

    writeFileBytes(photo, "jpeg, newer");
    layer.setChanged(false);
    // With false the existing copy is reused as it is, even though the source file has changed;
    // true copies it again under the same name.
    EXPECT_EQ(layer.FindOrAddFile(-1, photo, false), copy);
    EXPECT_EQ(readFileBytes(copy), "jpeg");
    EXPECT_EQ(layer.FindOrAddFile(-1, photo, true), copy);
    EXPECT_EQ(readFileBytes(copy), "jpeg, newer");
    EXPECT_EQ(layer.fileList.image(0).size, 11u);
    // Refreshing updates the size from 4 to 11 bytes but adds no entry, so the layer does not
    // count as changed.
    EXPECT_FALSE(layer.changed());
    EXPECT_EQ(layer.fileList.count(), 1);
}

TEST_F(LayerTest, AttachmentsGoToTheirObject) {
    const std::string note = path("note.txt");
    writeFileBytes(note, "n");
    layer.addPoint(0, 0);
    EXPECT_EQ(layer.FindFile(0, note), -1);  // no list yet
    const std::string copy = layer.FindOrAddFile(0, note, false);
    ASSERT_NE(item(0).attachments(), nullptr);
    EXPECT_EQ((*item(0).attachments())[0], copy);
    EXPECT_EQ(layer.FindFile(0, note), 0);
    // The attachment is not visible through the layer's list: each lookup searches only the list
    // its index names.
    EXPECT_EQ(layer.FindFile(-1, note), -1);
    EXPECT_TRUE(layer.fileList.empty());
}

TEST_F(LayerTest, AFileThatCannotBeCopiedIsNotAdded) {
    layer.setChanged(false);
    // A failed copy gives an empty name and leaves both list and changed flag alone; the reason is
    // in err().
    EXPECT_EQ(layer.FindOrAddFile(-1, path("missing.png"), false), "");
    EXPECT_TRUE(layer.fileList.empty());
    EXPECT_FALSE(layer.changed());
    EXPECT_NE(layer.err().find("could not be copied"), std::string::npos);
}
