// The record panel's "Data table" tab on a real display: the Data tool on eight overlapping
// live-layer polygons lists them in the data-hit box; its table tab shows their table, which
// the wheel scrolls to its end and back.
#include <gtest/gtest.h>

#include <string>

#include "desktop_fixture.h"

namespace {

using DataHitTableDesktopTest = DesktopTest;

TEST_F(DataHitTableDesktopTest, TheRecordPanelsTableTabShowsTheHitsAndScrollsWithTheWheel) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    // Eight squares one over another, their "name" "a" to "h".
    std::vector<std::pair<double, std::string>> eight;
    for (const char* value : {"a", "b", "c", "d", "e", "f", "g", "h"}) eight.emplace_back(0, value);
    const std::string a = squaresDrawing("a.dra", "name", eight);
    const std::string channel = dataHitOnLiveLayer(a);
    ASSERT_FALSE(channel.empty()) << "the data-hit box did not show";
    // The box: its title, the eight hits' rows of 18 px, the record panel's tabs at 199 on the
    // screen ("Data table" second); the table's grid rows from 265, below its column header.
    constexpr int kGridTop = 265, kGridRows = 70;
    ASSERT_TRUE(changesRows(window, kGridTop, kGridRows, at(219, 199) + "click 1 ")) << "the table tab did not show";
    const std::string first = rowsOf(window, kGridTop, kGridRows);
    // The wheel over the grid to its last rows, then back to the first.
    ASSERT_TRUE(changesRows(window, kGridTop, kGridRows, at(300, 300) + "click --repeat 8 --delay 80 5 "))
        << "the wheel did not scroll the table";
    xdotool("click --repeat 8 --delay 80 4 ");
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (rowsOf(window, kGridTop, kGridRows) != first && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(rowsOf(window, kGridTop, kGridRows) == first) << "the wheel did not scroll the table back";
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
