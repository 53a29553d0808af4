// The edit dialog's tabs by item type, the new-item menu's types and the definition files.
#include "layout/p_furnitureTabTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reduces the tab table's entries for a type to their captions, in table order, so that a whole
// row of tabs compares as one vector. The tests below take item type codes through the table's
// lookups and compare the tabs, file types, page sizes, new-item list and definition files that
// come back.
std::vector<std::string> captions(int type) {
    std::vector<std::string> out;
    for (const TfurnitureTab& t : furnitureTabs(type)) out.push_back(t.caption);
    return out;
}

using S = std::vector<std::string>;

TEST(FurnitureTabTableTest, EachTypeShowsItsTabsThenPanelAndSize) {
    struct {
        int type;
        S tabs;
    } cases[] = {
        {2, {"Panel style", "Size and position"}},
        {3, {"Collar", "Grid", "Margin text", "Size and position"}},  // a map has no panel
        {4, {"Rich Text file", "Panel style", "Size and position"}},
        {5, {"Style", "Panel style", "Size and position"}},
        {7, {"Style", "Preview", "Panel style", "Size and position"}},
        {10, {"Option", "Legend items", "Legend style", "Panel style", "Size and position"}},
        {11, {"Image file", "Panel style", "Size and position"}},
        {14, {"Files", "Panel style", "Size and position"}},
        {15, {"Word document", "Panel style", "Size and position"}},
        {9, {"Panel style", "Size and position"}},
        {-1, {"Panel style", "Size and position"}},
    };
    // Vector equality checks the order as well as the words. Type -1 stands for an unknown code:
    // it falls back to the two general tabs, the same as type 2 has.
    for (const auto& c : cases) EXPECT_EQ(captions(c.type), c.tabs) << c.type;
}

TEST(FurnitureTabTableTest, FilePagesOpenTheirTypesAtTheLargeSize) {
    struct {
        int type;
        std::vector<int> fileTypes;
    } cases[] = {
        {4, {19}}, {8, {18}}, {11, {3, 4, 5, 18, 140, 161}}, {15, {32, 160}}, {10, {}}, {2, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(furnitureFileTypes(c.type), c.fileTypes) << c.type;
        const TfurniturePage first = furnitureTabs(c.type).front().page;
        const TtabPageSize size = furniturePageSize(first);
        // The type's file list decides what the first page must be: type 4 lists 19, so its first
        // page is the file page at 700 by 500; type 10 lists nothing and expects 450 by 400.
        const bool file = !c.fileTypes.empty();
        EXPECT_EQ(first == TfurniturePage::file, file) << c.type;
        EXPECT_EQ(size.width, file ? 700 : 450) << c.type;
        EXPECT_EQ(size.height, file ? 500 : 400) << c.type;
    }
    const TtabPageSize size = furniturePageSize(TfurniturePage::size);
    EXPECT_EQ(size.width, 450);
    EXPECT_EQ(size.height, 400);
}

TEST(FurnitureTabTableTest, TheNewItemMenuOffersEightTypesAndNoMap) {
    // The menu's order counts too; 3, the map, must stay out of it.
    EXPECT_EQ(newItemTypes(), (std::vector<int>{5, 6, 7, 15, 4, 11, 10, 14}));
}

TEST(FurnitureTabTableTest, MapsAndLegendsHaveDefinitionFiles) {
    EXPECT_EQ(definitionFile(3).fileType, 184);
    EXPECT_EQ(definitionFile(3).group, "collars");
    EXPECT_EQ(definitionFile(10).fileType, 183);
    EXPECT_EQ(definitionFile(10).group, "legends");
    EXPECT_EQ(definitionFile(11).fileType, 0);
}

}  // namespace
