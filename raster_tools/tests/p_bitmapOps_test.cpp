// The bitmap operations' names and what each item code of the utilities menu opens.
#include "raster_tools/p_bitmapOps.h"

#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"

namespace {

class BitmapOpsTest : public FoundationTest {
protected:
    void SetUp() override { startOs(); }
};

TEST_F(BitmapOpsTest, NamesByCodeModuloAThousand) {
    const struct {
        int code;
        const char* name;
    } cases[] = {
        {1012, "Clip to polygons"}, {12, "Clip to polygons"}, {21, "Flood fill"}, {6, "Multiple reference points"},
        {1, "Known point + known scale"}, {30, "Import WMS image"}, {2017, "Sharpen"},
        {7, ""}, {13, ""}, {19, ""}, {-1, ""}, {-1012, ""}, {0, ""}, {1000, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BitOpName(c.code), c.name) << c.code;
}

TEST_F(BitmapOpsTest, ItemCodesOpenTheirPages) {
    const struct {
        int item;
        TbitOpening opens;
    } cases[] = {
        {1001, {TbitPage::calibration, 1}}, {1006, {TbitPage::calibration, 6}}, {1010, {TbitPage::mergeClip, 10}},
        {1011, {TbitPage::clip, 11}},       {1012, {TbitPage::clip, 12}},       {1015, {TbitPage::modify, 15}},
        {1020, {TbitPage::rasterToVector, 20}}, {1021, {TbitPage::floodFill, 21}}, {1030, {TbitPage::wms, 30}},
        // Named codes that open nothing, codes outside the table, and operation codes
        // without the thousand.
        {1016, {}}, {1017, {}}, {1018, {}}, {1007, {}}, {1000, {}}, {12, {}}, {2012, {}}, {-988, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(bitOpening(c.item), c.opens) << c.item;
}

}  // namespace
