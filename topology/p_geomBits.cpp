/*
 * Turns a one-bit image into vector lines and, on request, into polygons. convert burns in extra
 * lines, thins the strokes, marks the nodes where lines meet and traces the ink; tracing erases
 * what it follows, so the bitmap is used up. Lines that start at nodes go into point store a, what
 * is left into store b, and both are cleaned and mapped to map units before they reach the object
 * array. Node marks live in buf, which links the node finding to the tracing, and rowBytes must
 * match the bitmap in all these steps. A press of Escape is latched in fabort, and failures are
 * told by the number in error.
 */
#include "topology/p_geomBits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "raster/i_BitMan.h"

namespace {

constexpr int kMaxSide = 65536;  // pixel coordinates are 16-bit
constexpr int kBmpFile = 3;      // os.getFileType of a Windows bitmap
constexpr int kWhite = 0xFFFFFF, kBlack = 0;

// Neighbour bits of a pixel: bit n - 2 holds neighbour n (2 north, clockwise to 9 north-west).
constexpr int bitOf(int neighbour) { return 1 << (neighbour - 2); }
constexpr int inkOf(int code, int neighbour) { return (code >> (neighbour - 2)) & 1; }

int countB(int code) { return __builtin_popcount(static_cast<unsigned>(code)); }

// Counts the changes from background to ink going once round the pixel, 9 followed by 2. Ink at 2,
// 3 and 4 is one run and gives 1; ink at 2 and 4 with 3 blank gives 2.
int countA(int code) {
    int transitions = 0;
    for (int n = 2; n <= 9; ++n) transitions += !inkOf(code, n) && inkOf(code, n == 9 ? 2 : n + 1);
    return transitions;
}

bool allInk(int code, int p, int q, int r) { return inkOf(code, p) && inkOf(code, q) && inkOf(code, r); }

// Whether the two sub-iterations of Zhang-Suen thinning delete a pixel of the neighbourhood.
struct ThinTables {
    std::array<bool, 256> even{}, odd{};
    ThinTables() {
        for (int code = 0; code < 256; ++code) {
            const int b = countB(code);
            // One run of ink means that removing the pixel does not part its neighbours. At least
            // 2 neighbours spares line ends, at most 6 keeps the thinning from boring into solid
            // ink.
            const bool common = countA(code) == 1 && b >= 2 && b <= 6;
            // The even pass needs background at the east or the south, or at both north and west;
            // the odd pass is its mirror image. Taking opposite sides in turn keeps the remaining
            // line near the middle of the stroke. Ink at 3, 4 and 5 only is code 14, with one run
            // and three neighbours, and goes in both.
            even[code] = common && !allInk(code, 2, 4, 6) && !allInk(code, 4, 6, 8);
            odd[code] = common && !allInk(code, 2, 4, 8) && !allInk(code, 2, 6, 8);
        }
    }
};

const ThinTables& thinTables() {
    static const ThinTables tables;
    return tables;
}

// Neighbour offsets by number, 2 to 9.
constexpr int dx[10] = {0, 0, 0, 1, 1, 1, 0, -1, -1, -1};
// Rows count downwards, so north is -1.
constexpr int dy[10] = {0, 0, -1, -1, 0, 1, 1, 1, 0, -1};
// Candidates of the next pixel: edge neighbours before corner neighbours.
constexpr int nextOrder[8] = {2, 4, 6, 8, 3, 5, 7, 9};

// The pairs of edge neighbours at a right angle, and the neighbours that must be background
// for node finding to erase a pixel with both of a pair.
struct Tpair {
    int p, q, set[3];
};
// With ink at 2 and 4 and none at 6, 7 and 8, the pixel is a mere corner: its two neighbours touch
// diagonally, and the line stays connected without it.
constexpr Tpair rightAngles[4] = {{2, 4, {6, 7, 8}}, {4, 6, {8, 9, 2}}, {6, 8, {2, 3, 4}}, {8, 2, {4, 5, 6}}};

}  // namespace

// --- the point store ---

std::uint16_t* TpolyPts::at(std::uint32_t n) const { return mem[n / kBlockPoints].get() + 2 * (n % kBlockPoints); }

// A row starts at the next free point and its points are contiguous, so just the newest row can
// grow.
int TpolyPts::newRow() {
    a.push_back({cnt, 0, false, -1, -1});
    return static_cast<int>(a.size()) - 1;
}

// Looks in the 3 by 3 pixels round the point and takes the lowest numbered node there, or makes
// one with count 1. The caller's x and y are moved onto the node: with node 0 at (10, 10), a call
// for (11, 10) returns 0 and sets x to 10. Line ends a pixel apart thus meet in one point.
int TpolyPts::addNode(std::uint16_t& x, std::uint16_t& y) {
    int found = -1;
    for (int ddy = -1; ddy <= 1; ++ddy)
        for (int ddx = -1; ddx <= 1; ++ddx) {
            const int nx = x + ddx, ny = y + ddy;
            if (nx < 0 || ny < 0 || nx >= kMaxSide || ny >= kMaxSide) continue;
            const auto it = nodeAt.find(static_cast<std::uint32_t>(ny) << 16 | static_cast<std::uint32_t>(nx));
            if (it != nodeAt.end() && (found < 0 || it->second < found)) found = it->second;
        }
    if (found < 0) {
        node.push_back({x, y, 1});
        found = static_cast<int>(node.size()) - 1;
        nodeAt.emplace(static_cast<std::uint32_t>(y) << 16 | x, found);
        return found;
    }
    NodeRec& n = node[static_cast<std::size_t>(found)];
    // The count stops at 65535 instead of wrapping to 0.
    if (n.count < 0xFFFF) ++n.count;
    x = n.x, y = n.y;
    return found;
}

// The first point of a row settles two ends: it registers this row's start node and, through
// setEndNode, the end node of the row before. The last row of a store has no successor, so the
// tracing passes close it themselves.
void TpolyPts::add(std::uint16_t x, std::uint16_t y) {
    if (a.empty()) newRow();
    PointRec& row = a.back();
    if (row.count == 0) {
        // x and y go by reference, so the point stored below is the node's position.
        row.startNode = addNode(x, y);
        // For the first row this is -1, which setEndNode ignores.
        setEndNode(static_cast<int>(a.size()) - 2);
    }
    // attempt catches this and stops the run.
    if (cnt == 0xFFFFFFFFu) throw std::length_error("point store full");
    // Storage grows by whole blocks, so points already stored do not move.
    if (cnt % kBlockPoints == 0) mem.push_back(std::make_unique<std::uint16_t[]>(2 * kBlockPoints));
    std::uint16_t* p = at(cnt++);
    p[0] = x, p[1] = y;
    ++a.back().count;
}

void TpolyPts::getXY(int row, int index, std::uint16_t& x, std::uint16_t& y) const {
    const std::uint16_t* p = at(a[static_cast<std::size_t>(row)].start + static_cast<std::uint32_t>(index));
    x = p[0], y = p[1];
}

void TpolyPts::setXY(int row, int index, std::uint16_t x, std::uint16_t y) {
    std::uint16_t* p = at(a[static_cast<std::size_t>(row)].start + static_cast<std::uint32_t>(index));
    p[0] = x, p[1] = y;
}

// The end is known when the row is complete. Its last point is rewritten with the node's position,
// so equal ends can be recognised by equal coordinates.
void TpolyPts::setEndNode(int row) {
    if (row < 0 || row >= rowcount() || a[static_cast<std::size_t>(row)].count == 0) return;
    const int last = getRlength(row) - 1;
    std::uint16_t x = 0, y = 0;
    getXY(row, last, x, y);
    a[static_cast<std::size_t>(row)].endNode = addNode(x, y);
    setXY(row, last, x, y);
}

// The row is only flagged, so row numbers and points stay valid. Its ends are taken off the node
// counts, twice for a row that closes on one node, just as they were added. Call it once per row,
// or the counts drop too far.
void TpolyPts::deleteRow(int row) {
    PointRec& r = a[static_cast<std::size_t>(row)];
    r.deleted = true;
    for (const int n : {r.startNode, r.endNode})
        if (n >= 0 && node[static_cast<std::size_t>(n)].count > 0) --node[static_cast<std::size_t>(n)].count;
}

void TpolyPts::clear() {
    a.clear();
    node.clear();
    nodeAt.clear();
    mem.clear();
    cnt = 0;
}

// --- the bitmap's bits ---

class Tr2v::Tpixels {
public:
    // Keeps pointers to the bitmap's rows, so the bitmap must not change its format or size while
    // this object is used. nodes is held by reference and may be empty, as in thinning.
    Tpixels(plat::Bitmap& bm, std::vector<std::uint8_t>& nodes, int rowBytes)
        : width(bm.width()), height(bm.height()), rowBytes(rowBytes), nodes(nodes) {
        for (int y = 0; y < height; ++y) rows.push_back(bm.scanLine(y));
    }
    // Outside the image is background. The leftmost pixel is the highest bit: x 10 is in byte 1,
    // shifted down by 5.
    bool ink(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && (rows[y][x >> 3] >> (7 - (x & 7)) & 1);
    }
    void erase(int x, int y) {
        if (ink(x, y)) rows[y][x >> 3] &= static_cast<std::uint8_t>(~(0x80 >> (x & 7)));
    }
    bool isNode(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && !nodes.empty() &&
               (nodes[static_cast<std::size_t>(y) * rowBytes + (x >> 3)] >> (7 - (x & 7)) & 1);
    }
    // Has no range test, unlike isNode: the pixel must lie in the image and nodes must have its
    // full size.
    void markNode(int x, int y) {
        nodes[static_cast<std::size_t>(y) * rowBytes + (x >> 3)] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
    }
    // The neighbour bits of (x, y): bit n - 2 for neighbour n.
    int code(int x, int y) const {
        int c = 0;
        for (int n = 2; n <= 9; ++n) c |= ink(x + dx[n], y + dy[n]) ? bitOf(n) : 0;
        return c;
    }
    // The same from three rows by a pixel's column (row pointers may be null).
    static int rowCode(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, int x, int width) {
        // A null row stands for the one above the top or below the bottom and reads as background.
        const auto bit = [width](const std::uint8_t* r, int c) {
            return r && c >= 0 && c < width ? (r[c >> 3] >> (7 - (c & 7))) & 1 : 0;
        };
        return bit(up, x) | bit(up, x + 1) << 1 | bit(mid, x + 1) << 2 | bit(down, x + 1) << 3 | bit(down, x) << 4 |
               bit(down, x - 1) << 5 | bit(mid, x - 1) << 6 | bit(up, x - 1) << 7;
    }

    const int width, height, rowBytes;
    std::vector<std::uint8_t*> rows;
    std::vector<std::uint8_t>& nodes;
};

// --- Tr2v ---

Tr2v::Tr2v() { sharedBitman(); }

Tr2v::~Tr2v() = default;

// Returns the latch as it was before the key is polled, so a press seen by this call is reported
// from the next one on. Loops skip their remaining rows once it is set; Open and a new thinning
// clear it.
bool Tr2v::abort() {
    const bool latched = fabort;
    if (!fabort && os) fabort = os->Escape();
    return latched;
}

void Tr2v::progress(const std::string& caption, double fraction) {
    const int pc = static_cast<int>(std::nearbyint(fraction * 100));
    // Called for each row, so it returns unless the whole percentage has changed; a new caption
    // also waits for that.
    if (pc == lastP) return;
    if (caption != lasts) {
        lasts = caption;
        if (os) os->percentCaption = caption.empty() ? std::string() : os->wd("actions", caption);
    }
    lastP = pc;
    if (os) os->ClearNull();
    setpercent(pc);
    if (onPercent && os) os->setpercent(pc);
}

// A side of 65536 still fits, since its last coordinate is 65535.
bool Tr2v::tooLarge(int width, int height) {
    if (width <= kMaxSide && height <= kMaxSide) return false;
    error = 6;
    setErr("The image is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels: images of more than 65,536 pixels on a side cannot be traced");
    return true;
}

// The bitmap returned belongs to this object and lasts until the next Open. On failure the result
// is null and error tells why: 5 without calibration, 2 for a depth other than one bit or a failed
// read, 6 for too large an image.
plat::Bitmap* Tr2v::Open(const std::string& filename, double& leftx, double& topy, double& mp) {
    fbm.reset();
    fabort = false;
    error = 0;
    int width = 0, height = 0, bitdepth = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!sharedBitman().calibrated(filename, width, height, bitdepth, x1, y1, x2, y2, mp)) {
        error = 5;
        return nullptr;
    }
    if (bitdepth != 1) {
        error = 2;
        return nullptr;
    }
    if (tooLarge(width, height)) return nullptr;
    leftx = x1;
    topy = y2;
    auto bm = std::make_unique<plat::Bitmap>();
    bool read = false;
    if (os && os->getFileType(filename) == kBmpFile) {
        read = bm->loadFromBmpFile(filename);
    } else {
        TBitmapRead reader;
        const std::string caption = os ? os->wd("actions", "Importing bitmap") : std::string("Importing bitmap");
        if (os) os->percentCaption = caption;
        reader.onPercent = [this, &reader](TObject*) { setpercent(reader.percent()); };
        read = reader.getAsBMP(*bm, filename);
        if (os) os->percentCaption.clear();
    }
    // The calibration was made for the reported size, so a bitmap of another size would be placed
    // wrongly.
    if (!read || bm->width() != width || bm->height() != height) {
        error = 2;
        return nullptr;
    }
    if (bm->pixelFormat() != plat::PixelFormat::pf1bit) bm->setPixelFormat(plat::PixelFormat::pf1bit);
    fbm = std::move(bm);
    return fbm.get();
}

// Makes a set bit mean ink. If the first colour's low byte is 0, or there is no colour table, the
// bits are inverted and the table is set to white, black. Padding bits past the width are inverted
// too, which is why the scans compare x with the width. rowBytes must be set beforehand.
void Tr2v::checkMono(plat::Bitmap& bm) {
    const std::vector<int> table = bm.colourTable();
    if (!table.empty() && (table[0] & 0xFF) != 0) return;
    for (int y = 0; y < bm.height(); ++y) {
        std::uint8_t* row = bm.scanLine(y);
        for (int i = 0; i < rowBytes; ++i) row[i] = static_cast<std::uint8_t>(~row[i]);
    }
    bm.setColourTable({kWhite, kBlack});
}

// Option 2 marks nodes in buf and expects thinned lines. Option 1 thins until nothing changes, and
// option 0 makes one pass that leaves outlines. A width of 10 needs 2 bytes a row.
void Tr2v::Thin(plat::Bitmap& bm, int option) {
    rowBytes = bm.width() / 8 + (bm.width() % 8 > 0 ? 1 : 0);
    if (option == 2) {
        buf.assign(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(bm.height()), 0);
        Tpixels px(bm, buf, rowBytes);
        findNodes(px);
        return;
    }
    fabort = false;
    checkMono(bm);
    // The frame gives areas that run off the image a border. It is drawn after checkMono, when
    // black is a set bit, and before thinning, so that it joins the other lines.
    if (withBounds) {
        plat::Canvas canvas(bm);
        canvas.setPenColour(kBlack);
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.rectangle({0, 0, bm.width(), bm.height()});
    }
    std::vector<std::uint8_t> noNodes;
    Tpixels px(bm, noNodes, rowBytes);
    thinPasses(px, option);
}

void Tr2v::thinPasses(Tpixels& px, int option) {
    const ThinTables& tables = thinTables();
    std::vector<std::uint8_t> previous(static_cast<std::size_t>(rowBytes)), current(previous.size());
    bool found = false;
    for (int pass = 0;; ++pass) {
        // Reset on even passes only, so it covers a pair of sub-iterations.
        if (pass % 2 == 0) found = false;
        const bool even = pass % 2 == 0;
        std::fill(previous.begin(), previous.end(), 0);
        // Results are written back a row late, so every row is read as the pass found it.
        for (int row = 0; row < px.height; ++row) {
            if (abort()) continue;
            if (option == 1)
                progress("Thinning - Pass " + std::to_string(pass + 1), static_cast<double>(row) / px.height);
            std::fill(current.begin(), current.end(), 0);
            std::uint8_t* mid = px.rows[row];
            const std::uint8_t* up = row > 0 ? px.rows[row - 1] : nullptr;
            const std::uint8_t* down = row + 1 < px.height ? px.rows[row + 1] : nullptr;
            for (int i = 0; i < rowBytes; ++i) {
                if (mid[i] == 0) continue;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = i * 8 + bit;
                    if (x >= px.width || !(mid[i] >> (7 - bit) & 1)) continue;
                    const int code = Tpixels::rowCode(up, mid, down, x, px.width);
                    bool keep = true;
                    if (option == 0) {
                        // Drops a pixel whose four edge neighbours are ink: a solid block of 5 by
                        // 5 keeps its 16 border pixels.
                        keep = !(inkOf(code, 8) && inkOf(code, 2) && inkOf(code, 4) && inkOf(code, 6));
                    } else if (even ? tables.even[code] : tables.odd[code]) {
                        keep = false;
                        found = true;
                    }
                    if (keep) current[i] |= static_cast<std::uint8_t>(0x80 >> bit);
                }
            }
            // The row above was needed unchanged for this row's codes and is not read again in
            // this pass, so its result can go in now. The last row has no successor and is written
            // at once.
            if (row > 0) std::copy(previous.begin(), previous.end(), px.rows[row - 1]);
            if (row + 1 == px.height)
                std::copy(current.begin(), current.end(), mid);
            else
                std::swap(previous, current);
        }
        // Thinning ends after an odd pass when neither sub-iteration deleted a pixel; stopping
        // after an even pass could miss deletions that only the odd table allows.
        if (option == 0 || abort() || (pass % 2 == 1 && !found)) break;
    }
}

// Removes surplus pixels and marks junctions in one scan. It works in place, unlike thinning, so a
// pixel erased here already counts as background for the pixels after it. Line ends, with one
// neighbour, are neither erased nor marked.
void Tr2v::findNodes(Tpixels& px) {
    for (int row = 0; row < px.height; ++row) {
        if (abort()) continue;
        progress("Finding corners ", static_cast<double>(row) / px.height);
        for (int i = 0; i < rowBytes; ++i) {
            if (px.rows[row][i] == 0) continue;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = i * 8 + bit;
                if (x >= px.width || !px.ink(x, row)) continue;
                const int code = px.code(x, row);
                const int b = countB(code);
                // A lone pixel makes no line.
                if (b == 0) {
                    px.erase(x, row);
                } else if (b == 2) {
                    // A two-neighbour corner is dropped, since its neighbours already touch
                    // diagonally.
                    for (const Tpair& pair : rightAngles)
                        if (inkOf(code, pair.p) && inkOf(code, pair.q)) px.erase(x, row);
                } else if (b >= 3) {
                    bool erased = false;
                    for (const Tpair& pair : rightAngles) {
                        if (!inkOf(code, pair.p) || !inkOf(code, pair.q)) continue;
                        if (!inkOf(code, pair.set[0]) && !inkOf(code, pair.set[1]) && !inkOf(code, pair.set[2])) {
                            px.erase(x, row);
                            erased = true;
                            break;
                        }
                        // Ink on the far side too means that lines meet here, so the pixel becomes
                        // a node.
                        px.markNode(x, row);
                    }
                    // Catches junctions without a right angle: ink at 3, 6 and 9 forms three runs.
                    if (!erased && countA(code) > 2) px.markNode(x, row);
                }
            }
        }
    }
}

// --- tracing ---

struct Tr2v::Ttrace {
    int col1 = 0, row1 = 0;  // the start pixel
    int x = 0, y = 0;        // the current pixel
    int row = -1;            // the row of the store being filled
    bool firstStep = true, found = false;
    const char* step = "";   // the step under way, for the message of a failure
};

// Follows one line from the start pixel into a new row of the store, erasing pixels as it goes.
// The start stays ink while it has a neighbour, so repeated calls collect its branches one by one;
// false means none is left or the trace failed. In the first pass a line ends at a neighbouring
// node, in the second where the ink ends.
bool Tr2v::attempt(Tpixels& px, TpolyPts& store, int col, int row, bool pass1) {
    Ttrace t;
    t.col1 = t.x = col;
    t.row1 = t.y = row;
    const auto count = [&] { return t.row < 0 ? 0 : store.getRlength(t.row); };
    try {
        for (;;) {
            t.step = pass1 ? "a" : "ca";
            int stopx = -1, stopy = -1;
            if (pass1 && t.found)
                for (int n = 2; n <= 9 && stopx < 0; ++n) {
                    const int nx = t.x + dx[n], ny = t.y + dy[n];
                    // The start is itself a node, so it cannot end the line until three points are
                    // stored; after that a loop may close on it.
                    if (px.ink(nx, ny) && px.isNode(nx, ny) && !(nx == t.col1 && ny == t.row1 && count() <= 2))
                        stopx = nx, stopy = ny;
                }
            t.step = pass1 ? "b" : "cb";
            int nextx = -1, nexty = -1;
            for (const int n : nextOrder) {
                const int nx = t.x + dx[n], ny = t.y + dy[n];
                if (!px.ink(nx, ny)) continue;
                // On the second pixel, those touching the start are passed over, the start
                // included, so the line leads away and does not slip into a neighbouring branch.
                if (t.found && count() == 1 && std::abs(nx - t.col1) <= 1 && std::abs(ny - t.row1) <= 1) continue;
                nextx = nx, nexty = ny;
                break;
            }
            t.step = pass1 ? "c" : "cc";
            // The row is made once a neighbour is known, so a lone pixel leaves no empty row.
            if (t.firstStep && nextx >= 0) {
                t.found = true;
                t.row = store.newRow();
                t.firstStep = false;
            } else if (pass1) {
                px.erase(t.x, t.y);
            }
            if (!pass1) {
                t.step = "cd";
                // Here the start is kept: if it lies in the middle of a line, the next call traces
                // the other half.
                if (t.x != t.col1 || t.y != t.row1) px.erase(t.x, t.y);
                t.step = "ce";
            }
            if (t.found) store.add(static_cast<std::uint16_t>(t.x), static_cast<std::uint16_t>(t.y));
            if (t.found && stopx >= 0) {
                t.step = "d";
                // The node is stored as the line's end but not erased, so other lines can end
                // there too.
                store.add(static_cast<std::uint16_t>(stopx), static_cast<std::uint16_t>(stopy));
                break;
            }
            t.step = pass1 ? "e" : "cf";
            if (nextx < 0) break;
            t.x = nextx, t.y = nexty;
        }
    } catch (const std::exception&) {
        reportWarning(pass1 ? std::to_string(t.y) + " " + t.step : std::string(t.step));
        // Makes the callers' loops stop as well; the step in the warning shows how far the trace
        // had come.
        fabort = true;
        return false;
    }
    return t.found;
}

void Tr2v::tracePass1(Tpixels& px) {
    for (int row = 0; row < px.height; ++row) {
        if (abort()) continue;
        progress("Making vectors", row * 0.5 / px.height);
        int i = 0, bit = 0;
        const char* step = "aa";
        try {
            for (i = 0; i < rowBytes; ++i) {
                step = "aa";
                if (buf[static_cast<std::size_t>(row) * rowBytes + i] == 0) continue;
                for (bit = 0; bit < 8; ++bit) {
                    const int x = i * 8 + bit;
                    step = "aa";
                    if (x >= px.width || !px.isNode(x, row)) continue;
                    step = "bb";
                    // A line found erases at least its second pixel, so this loop comes to an end.
                    while (attempt(px, a, x, row, true) && !fabort) {
                    }
                    px.erase(x, row);
                }
            }
        } catch (const std::exception&) {
            reportWarning("!! " + std::to_string(row) + " " + std::to_string(i) + " " + std::to_string(bit) + " " +
                          step);
        }
    }
    // No later row will close the last one.
    a.setEndNode(a.rowcount() - 1);
}

// Traces what the node pass left, such as rings and open lines without a junction. A line met in
// its middle gives two rows from the same pixel, which output joins again.
void Tr2v::tracePass2(Tpixels& px) {
    for (int row = 0; row < px.height; ++row) {
        if (abort()) continue;
        progress("Making vectors", row * 0.5 / px.height + 0.5);
        for (int i = 0; i < rowBytes; ++i) {
            const std::uint8_t byte = px.rows[row][i];
            if (byte == 0) continue;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = i * 8 + bit;
                if (x >= px.width || !(byte >> (7 - bit) & 1)) continue;
                while (attempt(px, b, x, row, false) && !fabort) {
                }
                px.erase(x, row);
            }
        }
    }
    b.setEndNode(b.rowcount() - 1);
}

void Tr2v::cleanUp() {
    for (int r = 0; r < a.rowcount(); ++r) {
        // Rows of at most 5 points that return to their start are specks round a node. Comparing
        // coordinates is enough because both ends were moved onto nodes.
        if (a.getRlength(r) > 5) continue;
        std::uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        a.getXY(r, 0, x1, y1);
        a.getXY(r, a.getRlength(r) - 1, x2, y2);
        if (x1 == x2 && y1 == y2) a.deleteRow(r);
    }
    if (!deleteDangles) return;
    for (TpolyPts* store : {&a, &b})
        for (bool deleted = true; deleted;) {
            deleted = false;
            for (int r = 0; r < store->rowcount(); ++r) {
                const TpolyPts::PointRec& rec = store->a[static_cast<std::size_t>(r)];
                if (rec.deleted || rec.startNode < 0 || rec.endNode < 0) continue;
                if (store->node[static_cast<std::size_t>(rec.startNode)].count < 2 ||
                    store->node[static_cast<std::size_t>(rec.endNode)].count < 2) {
                    store->deleteRow(r);
                    deleted = true;
                }
            }
        }
}

// Converts pixels to map units, with y turned upwards. With leftx 100, topy 200 and mp 2, pixel
// (3, 4) becomes (106, 190).
Txyvalues Tr2v::mapPoints(const TpolyPts& store, int row, double leftx, double topy, double mp) const {
    Txyvalues xy;
    for (int n = 0; n < store.getRlength(row); ++n) {
        std::uint16_t x = 0, y = 0;
        store.getXY(row, n, x, y);
        xy.push_back({leftx + x * mp, topy - (y + 1) * mp});
    }
    return xy;
}

// Adds one line unless it is too small. always keeps a line that could not be resampled or has no
// length, but it does not save a closed ring of at most smallestPoly; a limit of 0 turns that test
// off.
bool Tr2v::addLine(Txyvalues xy, double mp, TgobArray& g, bool always) {
    TlineMan& tools = sharedToolbox();
    if (smallestPoly != 0 && tools.closed(xy) && tools.area(xy) <= smallestPoly) return false;
    if (tidyLines) {
        const bool resampled = tools.resample(xy, 3 * mp, 10);
        if (resampled) tools.straighten(xy, 7);
        if (!resampled && !always) return false;
    } else if (!always && !(tools.linelength(xy) > 0)) {
        return false;
    }
    g.add(2, xy);
    return true;
}

// The rows of b are stitched, since a line may have been traced in two halves. Those of a are not:
// their ends are the nodes at which lines must meet.
void Tr2v::output(double leftx, double topy, double mp, TgobArray& g) {
    TpolyXyValues joined;
    for (int r = 0; r < b.rowcount(); ++r)
        if (!b.a[static_cast<std::size_t>(r)].deleted) joined.push_back(mapPoints(b, r, leftx, topy, mp));
    sharedToolbox().StitchLines(joined);
    for (Txyvalues& xy : joined) addLine(std::move(xy), mp, g, false);
    for (int r = 0; r < a.rowcount(); ++r)
        if (!a.a[static_cast<std::size_t>(r)].deleted) addLine(mapPoints(a, r, leftx, topy, mp), mp, g, true);
}

// Relies on the node marks that Thin with option 2 left in buf. If buf does not fit the bitmap it
// is cleared, and without nodes everything falls to the second pass. After an abort nothing is
// written to g, and with g null the lines just stay in the stores.
void Tr2v::ThinnedToVec(plat::Bitmap& bm, double leftx, double topy, double mp, TgobArray* g) {
    a.clear();
    b.clear();
    rowBytes = bm.width() / 8 + (bm.width() % 8 > 0 ? 1 : 0);
    if (buf.size() != static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(bm.height()))
        buf.assign(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(bm.height()), 0);
    Tpixels px(bm, buf, rowBytes);
    tracePass1(px);
    tracePass2(px);
    if (!fabort) {
        cleanUp();
        if (g) output(leftx, topy, mp, *g);
    }
    progress("", 0);
}

void Tr2v::burnTempLines(plat::Bitmap& bm, double left, double top, double mp) {
    Tview view;
    view.box = {0, 0, bm.width(), bm.height()};
    // Centred on the bitmap at its own scale, so that one view pixel is one bitmap pixel: left 0,
    // width 100 and mp 2 give centre 100.
    view.centrex = left + bm.width() / 2.0 * mp;
    view.centrey = top - bm.height() / 2.0 * mp;
    view.setmp(mp);
    plat::Canvas canvas(bm);
    canvas.setPenColour(kBlack);
    for (int i = 0; i < tempLines->getcount(); ++i) {
        const Tgob& ob = *tempLines->getItem(i);
        if (ob.obType() != 2 && ob.obType() != 6) continue;
        for (const Txyvalues& part : ob.xy) {
            Tpoints pixels;
            if (part.empty() || !view.screenXY(part, pixels) || pixels.empty()) continue;
            std::vector<plat::Point> points;
            for (const TPoint& q : pixels) points.push_back({q.x, q.y});
            canvas.polyline(points);
            // Set separately, so the line is inked right to its end.
            canvas.setPixel(points.back().x, points.back().y, kBlack);
        }
    }
}

// Runs the whole conversion on bm, which is thinned and then erased. g keeps its objects until
// thinning has succeeded. error becomes 1 when stopped, 2 for a wrong pixel format, 3 without
// lines, 4 without polygons and 6 for too large an image.
bool Tr2v::convert(plat::Bitmap& bm, double leftx, double topy, double mp, TgobArray& g) {
    error = 0;
    if (bm.pixelFormat() != plat::PixelFormat::pf1bit) {
        error = 2;
        return false;
    }
    if (tooLarge(bm.width(), bm.height())) return false;
    // Burning and tracing use different origins. With leftx 100, topy 200 and mp 2, L is 102 and T
    // 199; tracing then gets 100 and 201, so pixel (3, 4) lands at (106, 191), half a pixel above
    // what topy itself would...
    const double L = leftx + mp, T = topy - mp / 2;
    if (tempLines) burnTempLines(bm, L, T, mp);
    if (abort()) {
        error = 1;
    } else {
        Thin(bm, 1);
        if (!abort()) Thin(bm, 2);
        if (abort()) error = 1;
    }
    if (error == 0) {
        g.clearObjects();
        ThinnedToVec(bm, L - mp, T + mp, mp, &g);
        if (g.getcount() == 0) error = 3;
    }
    if (error == 0 && asPolys) makePolygons(g);
    return error == 0;
}

// Gives polygon i to its largest neighbour by disabling the links between them. If 3 borders 1 of
// area 50 and 7 of area 80, the links between 3 and 7 go. State 2 then bars i from being chosen as
// a winner itself; without a usable neighbour nothing changes.
void Tr2v::absorbPoly(int i, TgobArray& polys) {
    int winner = -1;
    double best = 0;
    for (const auto& link : nal->links) {
        const int candidate = link->rightIndex == i ? link->leftIndex : link->leftIndex == i ? link->rightIndex : -1;
        if (candidate == i || candidate < 0 || candidate >= polys.getcount()) continue;
        Tgob& poly = *polys.getItem(candidate);
        if (poly.state != 0) continue;
        const double area = poly.area();
        if (area > best) best = area, winner = candidate;
    }
    if (winner < 0) return;
    for (const auto& link : nal->links)
        if ((link->rightIndex == i && link->leftIndex == winner) || (link->leftIndex == i && link->rightIndex == winner))
            link->enabled = false;
    polys.getItem(i)->state = 2;
}

// Builds a link network from the lines in g and replaces them by its polygons. Small polygons are
// absorbed on the first set of polygons; the network is then tidied and the polygons are formed
// anew.
void Tr2v::makePolygons(TgobArray& g) {
    if (!nal) nal = std::make_unique<TlinksLite>();
    nal->MakeFromLines(g);
    if (deleteDangles) nal->DeleteDangles();
    nal->DeleteRedundantNodes();
    const auto disableSelfBorders = [this] {
        for (const auto& link : nal->links)
            if (link->rightIndex == link->leftIndex) link->enabled = false;
    };
    if (RemoveSelfBorders || smallestPoly > 0) {
        TgobArray& p = nal->allPolys();
        if (RemoveSelfBorders) disableSelfBorders();
        if (smallestPoly > 0) {
            // Areas as first made: they are read once, before any polygon is absorbed.
            std::vector<double> areas;
            for (int i = 0; i < p.getcount(); ++i) areas.push_back(p.getItem(i)->area());
            for (int i = 0; i < p.getcount(); ++i)
                if (areas[static_cast<std::size_t>(i)] < smallestPoly) absorbPoly(i, p);
            // Goes backwards, so that removing a link does not disturb those still to be visited.
            for (std::size_t n = nal->links.size(); n-- > 0;)
                if (!nal->links[n]->enabled) nal->deleteLink(nal->links[n].get());
            // Removed borders can leave loose ends and nodes that join just two links, so both
            // clean-ups run again.
            if (deleteDangles) nal->DeleteDangles();
            nal->DeleteRedundantNodes();
            if (RemoveSelfBorders) {
                // Forms the polygons afresh, because the sides stored in the links date from
                // before the deletions.
                nal->allPolys();
                disableSelfBorders();
            }
        }
    }
    const TgobArray& polys = nal->allPolys();
    g.clearObjects();
    for (int i = 0; i < polys.getcount(); ++i) {
        TpolyXyValues rings(polys.getItem(i)->xy);
        // The first ring is the outer one, so cutting the list to one drops the islands.
        if (!withIslands && rings.size() > 1) rings.resize(1);
        g.add(6, std::move(rings));
    }
    if (g.getcount() == 0) error = 4;
}
