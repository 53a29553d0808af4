// The scan converter's lines set into the pixels a canvas lends: the same pixels as the
// toolkit strokes (but for a few on the rims of joins), runs of every length, clips of one
// rectangle and of several bands, the same pixels wherever a line lies, and calls that lie
// over each other in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "style/i_style_stroke.h"

namespace {

constexpr int kInkWhite = 0xFFFFFF, kInkBlack = 0, kInkRed = 0x0000FF;

int strokedInkAlongRow(const plat::Bitmap& bm, int y, int x1, int x2, int colour) {
    int n = 0;
    for (int x = x1; x < x2; ++x) n += bm.pixel(x, y) == colour;
    return n;
}

// Random walks of short steps, as the lines of a map view.
std::vector<plat::Point> strokeWalk(unsigned seed, int start) {
    std::vector<plat::Point> line;
    plat::Point p{start, start};
    for (int k = 0; k < 12; ++k) {
        line.push_back(p);
        seed = seed * 134775813u + 1;
        p = {p.x + int(seed >> 16) % 25 - 12, p.y + int(seed >> 8) % 25 - 12};
    }
    return line;
}

// The two images agree pixel for pixel over width x height; the pixels inked in `stroked`.
int inkedAlike(const plat::Bitmap& straight, const plat::Bitmap& stroked, int width, int height) {
    int inked = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            inked += stroked.pixel(x, y) != kInkWhite;
            EXPECT_EQ(straight.pixel(x, y), stroked.pixel(x, y)) << x << "," << y;
        }
    return inked;
}

}  // namespace

// The converter sets untransformed wide lines straight into the image; through a
// translation the toolkit strokes them. Both must set the same pixels but for a few on the rims of joins.
TEST(LineStroker, WideLinesLookTheSameFilledStraightAndStroked) {
    TlineStroker stroker;
    for (const plat::Pen& pen : {plat::roundPen(kInkBlack, 2), plat::roundPen(kInkBlack, 3), plat::roundPen(kInkBlack, 6),
                                 plat::flatRoundPen(kInkBlack, 2), plat::flatRoundPen(kInkBlack, 5)}) {
        plat::Bitmap straight(120, 120), stroked(120, 120);
        straight.fill(kInkWhite);
        stroked.fill(kInkWhite);
        for (unsigned seed = 1; seed <= 6; ++seed) {
            const std::vector<plat::Point> line = strokeWalk(seed, 60);
            std::vector<plat::Point> moved;
            for (const plat::Point& p : line) moved.push_back({p.x + 7, p.y + 5});
            plat::Canvas direct(straight);
            direct.setPen(pen);
            stroker.polyline(direct, moved);
            plat::Canvas shifted(stroked);
            shifted.setWorldTransform({1, 0, 0, 1, 7, 5});
            shifted.setPen(pen);
            shifted.polyline(line);
        }
        int inked = 0, differing = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                inked += stroked.pixel(x, y) == kInkBlack;
                differing += straight.pixel(x, y) != stroked.pixel(x, y);
            }
        EXPECT_GT(inked, 500) << pen.width;
        EXPECT_LT(differing, inked / 100 + 4) << pen.width << " " << int(pen.shape);
    }
}

// Hairlines along the axes are filled straight into the image; through a translation the
// toolkit strokes them. Both set the same pixels, inside a clip of several bands.
TEST(LineStroker, HairlinesAlongTheAxesLookTheSameFilledStraightAndStroked) {
    TlineStroker stroker;
    const plat::Region steps = plat::Region::combined(plat::Region({5, 5, 30, 20}), plat::Region({15, 20, 55, 45}), plat::rgnOr);
    const plat::Region clip = plat::Region::combined(steps, plat::Region({20, 25, 30, 35}), plat::rgnDiff);
    const std::vector<std::vector<plat::Point>> lines = {
        {{0, 10}, {59, 10}},     {{50, 30}, {10, 30}},  {{25, 0}, {25, 49}},   {{40, 48}, {40, 2}},
        {{-500, 22}, {900, 22}}, {{17, -900}, {17, 900}}, {{3, 3}, {45, 45}}, {{2, 40}, {50, 40}, {50, 6}},
        {{28, 12}, {29, 12}},    {{33, 33}, {33, 33}}};
    for (const plat::Pen& pen : {plat::solidPen(kInkBlack), plat::roundPen(kInkRed, 1)}) {
        plat::Bitmap straight(60, 50), stroked(60, 50);
        straight.fill(kInkWhite);
        stroked.fill(kInkWhite);
        {
            plat::Canvas direct(straight), shifted(stroked);
            for (plat::Canvas* canvas : {&direct, &shifted}) {
                canvas->selectClipRegion(clip, plat::rgnCopy);
                canvas->setPen(pen);
            }
            shifted.setWorldTransform({1, 0, 0, 1, 7, 5});
            for (const std::vector<plat::Point>& line : lines) {
                stroker.polyline(direct, line);
                std::vector<plat::Point> moved;
                for (const plat::Point& p : line) moved.push_back({p.x - 7, p.y - 5});
                shifted.polyline(moved);
            }
        }
        EXPECT_GT(inkedAlike(straight, stroked, 60, 50), 150);
    }
}

TEST(LineStroker, WideLinesFilledStraightKeepToTheClip) {
    TlineStroker stroker;
    plat::Bitmap bm(40, 20);
    bm.fill(kInkWhite);
    {
        plat::Canvas canvas(bm);
        canvas.intersectClipRect({10, 0, 30, 20});
        canvas.setPen(plat::roundPen(kInkRed, 4));
        stroker.polyline(canvas, {{-100000, 10}, {100000, 10}});
    }
    EXPECT_EQ(strokedInkAlongRow(bm, 10, 0, 40, kInkRed), 20);
    EXPECT_EQ(bm.pixel(9, 10), kInkWhite);
    EXPECT_EQ(bm.pixel(10, 8), kInkRed);
    EXPECT_EQ(bm.pixel(29, 11), kInkRed);
    EXPECT_EQ(bm.pixel(29, 12), kInkWhite);
}

// Short runs are set several pixels at a time: a run of any length sets its pixels and no
// neighbour, at the image's edges too.
TEST(LineStroker, WideLinesSetRunsOfEveryLengthExactly) {
    TlineStroker stroker;
    for (int start : {0, 5}) {
        for (int length = 1; length <= 13; ++length) {
            plat::Bitmap bm(start + length + (start == 0 ? 0 : 4), 6);
            bm.setPixelFormat(plat::PixelFormat::pf32bit);
            bm.fill(kInkWhite);
            {
                plat::Canvas canvas(bm);
                canvas.setPen(plat::flatRoundPen(kInkRed, 2));
                stroker.polyline(canvas, {{start, 3}, {start + length, 3}});
            }
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < bm.width(); ++x) {
                    const bool inside = x >= start && x < start + length && (y == 2 || y == 3);
                    EXPECT_EQ(bm.pixel(x, y), inside ? kInkRed : kInkWhite) << start << "+" << length << " at " << x << "," << y;
                }
        }
    }
}

// A flat-ended band along an axis covers the pixels whose centres lie within half the width
// of it, from its start to its end, whichever way it runs, and no others, also in a clip of
// several rectangles.
TEST(LineStroker, WideLinesAlongTheAxesFillTheirRectangle) {
    TlineStroker stroker;
    struct Case {
        plat::Point from, to;
        plat::Rect pixels;
    };
    const Case cases[] = {{{10, 10}, {20, 10}, {10, 8, 20, 12}},
                          {{20, 10}, {10, 10}, {10, 8, 20, 12}},
                          {{30, 5}, {30, 15}, {28, 5, 32, 15}},
                          {{30, 15}, {30, 5}, {28, 5, 32, 15}}};
    const plat::Rect hole{12, 0, 14, 40};
    for (bool clipped : {false, true}) {
        for (const Case& c : cases) {
            plat::Bitmap bm(40, 30);
            bm.setPixelFormat(plat::PixelFormat::pf32bit);
            bm.fill(kInkWhite);
            {
                plat::Canvas canvas(bm);
                if (clipped) canvas.excludeClipRect(hole);
                canvas.setPen(plat::flatRoundPen(kInkRed, 4));
                stroker.polyline(canvas, {c.from, c.to});
            }
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    const bool inside = x >= c.pixels.left && x < c.pixels.right && y >= c.pixels.top && y < c.pixels.bottom;
                    const bool cut = clipped && x >= hole.left && x < hole.right;
                    EXPECT_EQ(bm.pixel(x, y), inside && !cut ? kInkRed : kInkWhite)
                        << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y << " at " << x << "," << y;
                }
        }
    }
}

// A segment's pixels are worked out from its start: moved by whole pixels, a line sets the
// same pixels moved, whether its segments are short or long, narrow or wide.
TEST(LineStroker, WideLinesSetTheSamePixelsWhereverTheyLie) {
    TlineStroker stroker;
    const plat::Point shifts[] = {{1, 0}, {0, 1}, {37, 91}, {255, 3}};
    for (const plat::Pen& pen : {plat::flatRoundPen(kInkBlack, 2), plat::roundPen(kInkBlack, 3), plat::flatRoundPen(kInkBlack, 4),
                                 plat::flatRoundPen(kInkBlack, 7), plat::roundPen(kInkBlack, 20)}) {
        for (int reach : {12, 40}) {
            std::vector<std::vector<plat::Point>> lines;
            for (unsigned seed = 1; seed <= 8; ++seed) {
                std::vector<plat::Point> line = strokeWalk(seed, 0);
                for (plat::Point& p : line) p = {120 + (p.x * reach) / 12, 120 + (p.y * reach) / 12};
                lines.push_back(line);
            }
            const auto draw = [&](plat::Bitmap& bm, plat::Point shift) {
                bm.setPixelFormat(plat::PixelFormat::pf32bit);
                bm.fill(kInkWhite);
                plat::Canvas canvas(bm);
                canvas.setPen(pen);
                for (const std::vector<plat::Point>& line : lines) {
                    std::vector<plat::Point> moved;
                    for (const plat::Point& p : line) moved.push_back({p.x + shift.x, p.y + shift.y});
                    stroker.polyline(canvas, moved);
                }
            };
            plat::Bitmap here(240, 240);
            draw(here, {0, 0});
            for (const plat::Point& shift : shifts) {
                plat::Bitmap there(240 + shift.x, 240 + shift.y);
                draw(there, shift);
                int differing = 0;
                for (int y = 0; y < 240; ++y)
                    for (int x = 0; x < 240; ++x) differing += here.pixel(x, y) != there.pixel(x + shift.x, y + shift.y);
                EXPECT_EQ(differing, 0) << pen.width << " reach " << reach << " moved " << shift.x << "," << shift.y;
            }
        }
    }
}


// Each call's lines lie over those of the calls before it, pen after pen, and a call of many
// lines has set all of them when it returns.
TEST(LineStroker, WideLinesOfEachCallLieOverThoseBefore) {
    TlineStroker stroker;
    for (int width : {2, 4, 20}) {
        plat::Bitmap bm(100, 60);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(kInkWhite);
        {
            plat::Canvas canvas(bm);
            canvas.setPen(plat::roundPen(kInkRed, width));
            stroker.polyline(canvas, {{10, 30}, {22, 30}, {34, 31}, {46, 30}, {58, 30}, {70, 31}, {90, 30}});
            canvas.setPen(plat::flatRoundPen(kInkBlack, width));
            stroker.polyPolyline(canvas, {{30, 10}, {30, 22}, {31, 34}, {30, 50}, {60, 10}, {61, 22}, {60, 50}}, {4, 3});
            canvas.setPen(plat::roundPen(kInkRed, width));
            stroker.polyline(canvas, {{55, 48}, {66, 48}, {77, 48}});
        }
        EXPECT_EQ(bm.pixel(30, 30), kInkBlack) << width;
        EXPECT_EQ(bm.pixel(60, 30), kInkBlack) << width;
        EXPECT_EQ(bm.pixel(60, 48), kInkRed) << width;
        EXPECT_EQ(bm.pixel(16, 30), kInkRed) << width;
        EXPECT_EQ(bm.pixel(30, 16), kInkBlack) << width;
    }
}

// A line of many segments sets the same pixels as its
// segments drawn one by one: with round ends they meet in the same discs.
TEST(LineStroker, ALineOfManySegmentsSetsThePixelsOfItsSegments) {
    TlineStroker stroker;
    std::vector<plat::Point> line;
    unsigned seed = 5;
    for (int k = 0; k < 4000; ++k) {
        seed = seed * 134775813u + 1;
        line.push_back({20 + int(seed >> 16) % 160, 20 + int(seed >> 8) % 120});
        line.push_back({line.back().x + int(seed >> 4) % 25 - 12, line.back().y + int(seed >> 12) % 25 - 12});
    }
    plat::Bitmap whole(200, 160), bySegment(200, 160);
    for (plat::Bitmap* bm : {&whole, &bySegment}) {
        bm->setPixelFormat(plat::PixelFormat::pf32bit);
        bm->fill(kInkWhite);
        plat::Canvas canvas(*bm);
        canvas.setPen(plat::roundPen(kInkBlack, 5));
        if (bm == &whole) {
            stroker.polyline(canvas, line);
            continue;
        }
        for (std::size_t k = 0; k + 1 < line.size(); ++k) stroker.polyline(canvas, {line[k], line[k + 1]});
    }
    int differing = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) differing += whole.pixel(x, y) != bySegment.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// Every short segment of a pen, each in its own cell, set straight from its worked-out stores
// sets the pixels it sets cut row by row to a clip of bands. Images of two row lengths one
// after the other, with the same stroker, rework the stores for each; flat-ended pens set a
// segment alone, round ones with the disc at its end.
TEST(LineStroker, ShortSegmentsSetFromTheirStoresSetThePixelsCutToTheClip) {
    TlineStroker stroker;
    constexpr int kShort = 16;
    for (const plat::Pen& pen : {plat::flatRoundPen(kInkBlack, 2), plat::roundPen(kInkBlack, 3), plat::flatRoundPen(kInkBlack, 4),
                                 plat::roundPen(kInkBlack, 7), plat::flatRoundPen(kInkBlack, 16)}) {
        const int cell = 2 * (kShort + pen.width / 2 + 2), side = (2 * kShort + 1) * cell;
        for (int extra : {0, 37, 0}) {
            const int width = side + extra;
            // The whole image but a pixel in a corner no segment reaches: bands, not one rectangle.
            const plat::Region bands = plat::Region::combined(plat::Region({0, 0, width, side}), plat::Region({0, 0, 1, 1}), plat::rgnDiff);
            plat::Bitmap stored(width, side), cut(width, side);
            for (plat::Bitmap* bm : {&stored, &cut}) {
                bm->setPixelFormat(plat::PixelFormat::pf32bit);
                bm->fill(kInkWhite);
                plat::Canvas canvas(*bm);
                if (bm == &cut) canvas.selectClipRegion(bands, plat::rgnCopy);
                canvas.setPen(pen);
                for (int dy = -kShort; dy <= kShort; ++dy)
                    for (int dx = -kShort; dx <= kShort; ++dx) {
                        const plat::Point from{(dx + kShort) * cell + cell / 2, (dy + kShort) * cell + cell / 2};
                        stroker.polyline(canvas, {from, {from.x + dx, from.y + dy}});
                    }
            }
            int differing = 0, inked = 0;
            for (int y = 0; y < side; ++y) {
                const auto* a = reinterpret_cast<const std::uint32_t*>(stored.scanLine(y));
                const auto* b = reinterpret_cast<const std::uint32_t*>(cut.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    differing += a[x] != b[x];
                    inked += b[x] != b[0];
                }
            }
            EXPECT_EQ(differing, 0) << pen.width << " in rows of " << width;
            EXPECT_GT(inked, (2 * kShort + 1) * (2 * kShort + 1) * pen.width) << pen.width;
        }
    }
}

// A clip only takes pixels away: a line set inside a clip of one rectangle or of several
// sets the pixels it sets unclipped that lie in the clip, for segments short and long.
TEST(LineStroker, WideLinesInAClipSetTheirUnclippedPixelsInsideIt) {
    TlineStroker stroker;
    const plat::Region frame({13, 9, 101, 77});
    const plat::Region holed = plat::Region::combined(frame, plat::Region({40, 30, 52, 95}), plat::rgnDiff);
    for (const plat::Pen& pen : {plat::flatRoundPen(kInkBlack, 2), plat::roundPen(kInkBlack, 5), plat::flatRoundPen(kInkBlack, 19)}) {
        for (const plat::Region* clip : {&frame, &holed}) {
            plat::Bitmap whole(120, 90), clipped(120, 90);
            for (plat::Bitmap* bm : {&whole, &clipped}) {
                bm->setPixelFormat(plat::PixelFormat::pf32bit);
                bm->fill(kInkWhite);
                plat::Canvas canvas(*bm);
                if (bm == &clipped) canvas.selectClipRegion(*clip, plat::rgnCopy);
                canvas.setPen(pen);
                for (unsigned seed = 1; seed <= 10; ++seed) {
                    std::vector<plat::Point> line = strokeWalk(seed, 0);
                    const int k = static_cast<int>(seed % 3) + 1;
                    for (plat::Point& p : line) p = {60 + p.x * k, 45 + p.y * k};
                    stroker.polyline(canvas, line);
                }
            }
            int inked = 0;
            for (int y = 0; y < 90; ++y)
                for (int x = 0; x < 120; ++x) {
                    const int expected = clip->contains(x, y) ? whole.pixel(x, y) : kInkWhite;
                    inked += expected == kInkBlack;
                    EXPECT_EQ(clipped.pixel(x, y), expected) << pen.width << " at " << x << "," << y;
                }
            EXPECT_GT(inked, 300) << pen.width;
        }
    }
}

// Surfaces and states the converter does not draw on are left to the canvas: 24-bit
// bitmaps, world transforms, recorded paths and pens it does not draw (dashed, standard).
TEST(LineStroker, OtherSurfacesAndPensAreLeftToTheCanvas) {
    struct Case {
        plat::PixelFormat format;
        bool moved;
        plat::Pen pen;
    };
    const Case cases[] = {{plat::PixelFormat::pf24bit, false, plat::roundPen(kInkRed, 4)},
                          {plat::PixelFormat::pf32bit, true, plat::flatRoundPen(kInkRed, 3)},
                          {plat::PixelFormat::pf32bit, false, plat::dashedPen(kInkRed, 3, {4, 2})},
                          {plat::PixelFormat::pf32bit, false, plat::Pen{false, 5, kInkRed, plat::PenStyle::Solid, {}}},
                          {plat::PixelFormat::pf32bit, false, plat::roundPen(kInkRed, 1)}};
    for (const Case& c : cases) {
        plat::Bitmap ours(90, 90), theirs(90, 90);
        for (plat::Bitmap* bm : {&ours, &theirs}) {
            bm->setPixelFormat(c.format);
            bm->fill(kInkWhite);
            plat::Canvas canvas(*bm);
            if (c.moved) canvas.setWorldTransform({1, 0, 0, 1, 3, 2});
            canvas.setPen(c.pen);
            TlineStroker stroker;
            for (unsigned seed = 1; seed <= 4; ++seed) {
                const std::vector<plat::Point> line = strokeWalk(seed, 45);
                if (bm == &ours)
                    stroker.polyline(canvas, line);
                else
                    canvas.polyline(line);
            }
        }
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 90; ++x) ASSERT_EQ(ours.pixel(x, y), theirs.pixel(x, y)) << x << "," << y;
    }
}

// A polyline of a pen that is not wide sets what the parts begun one by one set, or the
// canvas when it lends no pixels: lines of none to many points, open and closed, on 32- and
// 24-bit images, clipped, moved, with hairline, dotted and clear pens and a round one of one
// pixel, none taking points.
TEST(LineStroker, PolylinesOfPensNotWideSetWhatTheirBegunPartsSet) {
    struct Case {
        plat::PixelFormat format;
        bool clipped, moved;
        plat::Pen pen;
    };
    const Case cases[] = {{plat::PixelFormat::pf32bit, false, false, plat::solidPen(kInkRed)},
                          {plat::PixelFormat::pf24bit, false, false, plat::solidPen(kInkRed)},
                          {plat::PixelFormat::pf32bit, true, false, plat::solidPen(kInkRed)},
                          {plat::PixelFormat::pf32bit, false, true, plat::solidPen(kInkRed)},
                          {plat::PixelFormat::pf32bit, false, false, plat::roundPen(kInkRed, 1)},
                          {plat::PixelFormat::pf24bit, true, false, plat::roundPen(kInkRed, 1)},
                          {plat::PixelFormat::pf32bit, false, false, plat::dashedPen(kInkRed, 1, {3, 2})},
                          {plat::PixelFormat::pf32bit, false, false, plat::clearPen()}};
    std::vector<std::vector<plat::Point>> lines = {{}, {{7, 7}}, {{10, 60}, {50, 62}, {52, 20}},
                                                   {{20, 20}, {60, 25}, {55, 70}, {20, 20}}};
    for (unsigned seed = 1; seed <= 3; ++seed) lines.push_back(strokeWalk(seed, 45));
    const plat::Region clip = plat::Region::combined(plat::Region({0, 0, 90, 30}), plat::Region({20, 40, 70, 90}),
                                                     plat::rgnOr);
    for (const Case& c : cases) {
        plat::Bitmap ours(90, 90), theirs(90, 90);
        for (plat::Bitmap* bm : {&ours, &theirs}) {
            bm->setPixelFormat(c.format);
            bm->fill(kInkWhite);
            plat::Canvas canvas(*bm);
            if (c.clipped) canvas.selectClipRegion(clip, plat::rgnCopy);
            if (c.moved) canvas.setWorldTransform({1, 0, 0, 1, 3, 2});
            canvas.setPen(c.pen);
            TlineStroker stroker;
            for (const std::vector<plat::Point>& line : lines) {
                if (bm == &ours) {
                    stroker.polyline(canvas, line);
                    EXPECT_FALSE(stroker.takesPoints());
                } else if (stroker.begin(canvas)) {
                    stroker.part(canvas, line.data(), line.size());
                    stroker.end();
                } else {
                    canvas.polyPolyline(line, {int(line.size())});
                }
            }
        }
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 90; ++x) ASSERT_EQ(ours.pixel(x, y), theirs.pixel(x, y)) << x << "," << y;
    }
}

// Lines passed together set the pixels of each line stroked alone, for hairlines along the
// axes, hairlines the canvas draws and wide pens, in a clip of bands; a canvas that lends no
// pixels draws none of them, and the caller draws them one by one.
TEST(LineStroker, LinesTogetherSetThePixelsOfEachAlone) {
    TlineStroker stroker;
    const std::vector<plat::Point> ends{{5, 4}, {5, 50}, {9, 10}, {70, 10}, {12, 40}, {60, 20}, {30, 2}, {30, 2}, {66, 55}, {20, 55}};
    const plat::Region bands = plat::Region::combined(plat::Region({3, 3, 40, 30}), plat::Region({10, 30, 75, 58}), plat::rgnOr);
    for (const plat::Pen& pen : {plat::roundPen(kInkBlack, 1), plat::flatRoundPen(kInkBlack, 3), plat::roundPen(kInkBlack, 4)}) {
        plat::Bitmap together(80, 60), alone(80, 60);
        for (plat::Bitmap* bm : {&together, &alone}) {
            bm->setPixelFormat(plat::PixelFormat::pf32bit);
            bm->fill(kInkWhite);
            plat::Canvas canvas(*bm);
            canvas.selectClipRegion(bands, plat::rgnCopy);
            canvas.setPen(pen);
            if (bm == &together) {
                EXPECT_TRUE(stroker.lines(canvas, ends));
                continue;
            }
            for (std::size_t k = 0; k + 1 < ends.size(); k += 2) stroker.polyline(canvas, {ends[k], ends[k + 1]});
        }
        int differing = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) differing += together.pixel(x, y) != alone.pixel(x, y);
        EXPECT_EQ(differing, 0) << pen.width;

        plat::Bitmap moved(80, 60);
        moved.setPixelFormat(plat::PixelFormat::pf32bit);
        moved.fill(kInkWhite);
        plat::Canvas canvas(moved);
        canvas.setWorldTransform({1, 0, 0, 1, 2, 1});
        canvas.setPen(pen);
        EXPECT_FALSE(stroker.lines(canvas, ends));
        EXPECT_EQ(moved.pixel(5, 20), kInkWhite);
    }
}

// Hairlines down columns passed together are set band by band of the clip: out of column
// order, of different lengths, sharing a column, running up or far past the image, they set
// the pixels the toolkit strokes, in a clip of bands with a hole.
TEST(LineStroker, ColumnsTogetherSetThePixelsTheToolkitStrokes) {
    TlineStroker stroker;
    const plat::Region steps = plat::Region::combined(plat::Region({5, 5, 30, 20}), plat::Region({15, 20, 55, 45}), plat::rgnOr);
    const plat::Region clip = plat::Region::combined(steps, plat::Region({20, 25, 30, 35}), plat::rgnDiff);
    std::vector<plat::Point> ends;
    for (int x = 2; x < 58; x += 3) ends.insert(ends.end(), {{x, 1}, {x, 48}});
    for (const plat::Point& p : std::vector<plat::Point>{{40, 30}, {40, 22}, {7, 8}, {7, 12}, {26, -900}, {26, 900},
                                                          {16, 44}, {16, 10}, {22, 27}, {22, 27}, {53, 21}, {53, 44}})
        ends.push_back(p);
    plat::Bitmap straight(60, 50), stroked(60, 50);
    straight.fill(kInkWhite);
    stroked.fill(kInkWhite);
    {
        plat::Canvas direct(straight), shifted(stroked);
        for (plat::Canvas* canvas : {&direct, &shifted}) {
            canvas->selectClipRegion(clip, plat::rgnCopy);
            canvas->setPen(plat::roundPen(kInkRed, 1));
        }
        EXPECT_TRUE(stroker.lines(direct, ends));
        shifted.setWorldTransform({1, 0, 0, 1, 7, 5});
        for (std::size_t k = 0; k + 1 < ends.size(); k += 2)
            shifted.polyline({{ends[k].x - 7, ends[k].y - 5}, {ends[k + 1].x - 7, ends[k + 1].y - 5}});
    }
    EXPECT_GT(inkedAlike(straight, stroked, 60, 50), 300);
}

// The pixel of the pen's colour lies wherever the image has one, clip or no clip.
TEST(LineStroker, APixelIgnoresTheClipButNotTheImage) {
    TlineStroker stroker;
    plat::Bitmap bm(20, 10);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    bm.fill(kInkWhite);
    plat::Canvas canvas(bm);
    canvas.intersectClipRect({0, 0, 5, 5});
    canvas.setPen(plat::flatRoundPen(kInkRed, 2));
    ASSERT_TRUE(stroker.begin(canvas));
    for (const plat::Point& at : {plat::Point{2, 2}, plat::Point{15, 8}, plat::Point{-1, 3}, plat::Point{20, 3}, plat::Point{3, 10}})
        stroker.pixel(at);
    stroker.end();
    EXPECT_EQ(bm.pixel(2, 2), kInkRed);
    EXPECT_EQ(bm.pixel(15, 8), kInkRed);
    EXPECT_EQ(bm.pixel(0, 3), kInkWhite);
    EXPECT_EQ(bm.pixel(19, 3), kInkWhite);
}

// Short segments that run along a rectangle clip's edges, at every distance from just
// outside to well inside, set their unclipped pixels inside it and none beyond, for narrow
// and wide pens: the test that lets a segment skip cutting holds to the last pixel.
TEST(LineStroker, SegmentsAlongTheClipsEdgesKeepToIt) {
    TlineStroker stroker;
    const plat::Rect frame{20, 16, 80, 64};
    std::vector<std::vector<plat::Point>> lines;
    for (int d = -4; d <= 14; ++d) {
        lines.push_back({{frame.left + d, 30}, {frame.left + d + 3, 41}, {frame.left + d, 50}});
        lines.push_back({{frame.right - 1 - d, 25}, {frame.right - 1 - d, 37}, {frame.right - 4 - d, 46}});
        lines.push_back({{30, frame.top + d}, {42, frame.top + d + 2}, {54, frame.top + d}});
        lines.push_back({{35, frame.bottom - 1 - d}, {47, frame.bottom - 1 - d}, {58, frame.bottom - 3 - d}});
    }
    for (const plat::Pen& pen : {plat::flatRoundPen(kInkBlack, 2), plat::roundPen(kInkBlack, 3), plat::flatRoundPen(kInkBlack, 4),
                                 plat::roundPen(kInkBlack, 7), plat::flatRoundPen(kInkBlack, 16)}) {
        plat::Bitmap whole(100, 80), clipped(100, 80);
        for (plat::Bitmap* bm : {&whole, &clipped}) {
            bm->setPixelFormat(plat::PixelFormat::pf32bit);
            bm->fill(kInkWhite);
            plat::Canvas canvas(*bm);
            if (bm == &clipped) canvas.intersectClipRect(frame);
            canvas.setPen(pen);
            for (const std::vector<plat::Point>& line : lines) stroker.polyline(canvas, line);
        }
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool in = x >= frame.left && x < frame.right && y >= frame.top && y < frame.bottom;
                ASSERT_EQ(clipped.pixel(x, y), in ? whole.pixel(x, y) : kInkWhite) << pen.width << " at " << x << "," << y;
            }
    }
}

// A line passed point by point, as the dash walk passes its steps, sets the pixels of the
// same line passed whole: joins at its inner points, its own ends, short and long segments,
// in no clip, a rectangle and bands, partly outside the image; a line of one point sets none.
TEST(LineStroker, ALinePassedPointByPointSetsThePixelsOfTheWholeLine) {
    std::vector<std::vector<plat::Point>> lines;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::vector<plat::Point> line = strokeWalk(seed, 0);
        const int k = static_cast<int>(seed % 3) + 1;
        for (plat::Point& p : line) p = {60 + p.x * k, 45 + p.y * k};
        lines.push_back(line);
    }
    lines.push_back({{-40, 10}, {30, 12}, {31, 12}, {31, 12}, {150, 70}});
    const plat::Region bands = plat::Region::combined(plat::Region({5, 5, 70, 40}), plat::Region({30, 40, 115, 85}), plat::rgnOr);
    for (const plat::Pen& pen : {plat::flatRoundPen(kInkBlack, 2), plat::flatRoundPen(kInkBlack, 5), plat::flatRoundPen(kInkBlack, 19)}) {
        for (int clip = 0; clip < 3; ++clip) {
            plat::Bitmap whole(120, 90), byPoint(120, 90);
            for (plat::Bitmap* bm : {&whole, &byPoint}) {
                bm->setPixelFormat(plat::PixelFormat::pf32bit);
                bm->fill(kInkWhite);
                plat::Canvas canvas(*bm);
                if (clip == 1) canvas.intersectClipRect({12, 9, 101, 77});
                if (clip == 2) canvas.selectClipRegion(bands, plat::rgnCopy);
                canvas.setPen(pen);
                TlineStroker stroker;
                if (bm == &whole) {
                    for (const std::vector<plat::Point>& line : lines) stroker.polyline(canvas, line);
                    continue;
                }
                ASSERT_TRUE(stroker.begin(canvas));
                ASSERT_TRUE(stroker.takesPoints());
                for (const std::vector<plat::Point>& line : lines) {
                    stroker.moveTo(line[0]);
                    for (std::size_t k = 1; k < line.size(); ++k) stroker.lineTo(line[k]);
                    stroker.endPath();
                }
                stroker.moveTo({50, 50});
                stroker.endPath();
                stroker.end();
            }
            int inked = 0;
            for (int y = 0; y < 90; ++y)
                for (int x = 0; x < 120; ++x) {
                    inked += whole.pixel(x, y) == kInkBlack;
                    ASSERT_EQ(byPoint.pixel(x, y), whole.pixel(x, y)) << pen.width << " clip " << clip << " at " << x << "," << y;
                }
            EXPECT_GT(inked, 300) << pen.width << " clip " << clip;
        }
    }
}

// Round pens and hairlines do not take points: a round pen's part of no length is the
// canvas's dot, and hairlines that are not along an axis are the canvas's to draw.
TEST(LineStroker, RoundPensAndHairlinesDoNotTakePoints) {
    TlineStroker stroker;
    plat::Bitmap bm(20, 20);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    plat::Canvas canvas(bm);
    for (const plat::Pen& pen : {plat::roundPen(kInkBlack, 4), plat::roundPen(kInkBlack, 1)}) {
        canvas.setPen(pen);
        ASSERT_TRUE(stroker.begin(canvas));
        EXPECT_FALSE(stroker.takesPoints()) << pen.width;
        stroker.end();
    }
}

// Masked stores, where the processor has them, set each run of a stamp with one store per
// eight pixels: the same pixels as the stores of four, two and one pixels, for the widths
// that have stamps and a wider one, round and flat ends, short and long segments, at the
// image's edges and corners (where a store's lanes pass the last pixel) and in a clip.
TEST(LineStroker, MaskedStoresSetThePixelsOfPlainStores) {
    if (!TwideLines::maskedStores()) GTEST_SKIP() << "the processor has no masked stores";
    constexpr int kSide = 160;
    std::vector<std::vector<plat::Point>> lines = {{{2, 2}, {158, 100}, {158, 158}}, {{150, 10}, {150, 150}, {10, 150}}};
    for (int start : {6, 80, 152})
        for (unsigned seed = 1; seed <= 6; ++seed) lines.push_back(strokeWalk(seed, start));
    for (int width = 2; width <= 18; ++width)
        for (bool roundEnds : {false, true})
            for (const plat::Rect& clip : {plat::Rect{0, 0, kSide, kSide}, plat::Rect{5, 3, 150, 141}}) {
                std::vector<std::uint32_t> plain(kSide * kSide, 0xFFFFFFFFu), masked = plain;
                TwideLines plainLines(false), maskedLines(true);
                plainLines.prepare({plain.data(), kSide, kSide, kSide}, {clip}, width, roundEnds, 0xFF000000u);
                maskedLines.prepare({masked.data(), kSide, kSide, kSide}, {clip}, width, roundEnds, 0xFF000000u);
                for (const std::vector<plat::Point>& line : lines) {
                    plainLines.draw(line.data(), line.size());
                    maskedLines.draw(line.data(), line.size());
                }
                plainLines.flush();
                maskedLines.flush();
                EXPECT_GT(std::count(plain.begin(), plain.end(), 0xFF000000u), 1500) << width;
                EXPECT_TRUE(plain == masked) << width << " " << roundEnds << " " << clip.left;
            }
}
