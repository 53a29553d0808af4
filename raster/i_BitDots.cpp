/*
 * Whitens small black specks in rows held as one byte a pixel in a ring of `window` rows. The
 * caller loads rows, runs the first pass, which judges a pixel by its surroundings, and then the
 * second, which collects connected groups and measures them. Both passes work in place on the same
 * bytes, and the second leaves its verdict there as a mark, so a later pixel of a large group is
 * settled on touching it.
 */
#include "raster/i_BitDots.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// A pixel's states: white, black, black of a group known to be larger than 12 pixels, black
// of the group being collected, and outside the image (black to the first pass, white to the
// second).
enum : std::uint8_t { kWhite = 0, kBlack = 1, kLarge = 2, kGathered = 3, kOutside = 4 };

constexpr unsigned bits(std::initializer_list<int> members) {
    unsigned mask = 0;
    for (int m : members) mask |= 1u << m;
    return mask;
}

// Black neighbours, numbered round from the top-left, that leave a black pixel alone.
constexpr unsigned kLone[] = {0,          bits({0}),       bits({2}),       bits({4}),      bits({6}),
                              bits({0, 1, 2}), bits({2, 3, 4}), bits({4, 5, 6}), bits({6, 7, 0})};
// Black ring pixels (numbered clockwise from the top-left corner) that free a solid block.
constexpr unsigned kRingSets[] = {
    bits({0, 1}), bits({0, 11}), bits({2, 3}), bits({3, 4}), bits({5, 6}), bits({6, 7}), bits({8, 9}), bits({9, 10}),
    bits({6, 7, 8, 9}), bits({0, 1, 2, 3}), bits({3, 4, 5, 6}), bits({9, 10, 11, 0}),
    bits({5, 6, 7, 8, 9}), bits({6, 7, 8, 9, 10}), bits({0, 1, 2, 3, 4}), bits({11, 0, 1, 2, 3}),
    bits({3, 4, 5, 6, 7}), bits({2, 3, 4, 5, 6}), bits({9, 10, 11, 0, 1}), bits({8, 9, 10, 11, 0}),
    bits({5, 6, 7, 8, 9, 10}), bits({11, 0, 1, 2, 3, 4}), bits({2, 3, 4, 5, 6, 7}), bits({8, 9, 10, 11, 0, 1})};

// The mask must equal an entry exactly; containing one is not enough.
constexpr bool among(const unsigned* first, const unsigned* last, unsigned mask) {
    return std::find(first, last, mask) != last;
}

unsigned bit(const std::uint8_t* row, int x, int n) { return row[x] != kWhite ? 1u << n : 0; }

// The first index at or after x whose byte is not white; end when none.
int nextBlack(const std::uint8_t* row, int x, int end) {
    while (x + 8 <= end) {
        std::uint64_t word;
        std::memcpy(&word, row + x, 8);
        // The count relies on the low byte being stored first: with two white bytes before a black
        // one it is at least 16, and 16 / 8 gives index 2.
        if (word) return x + std::countr_zero(word) / 8;
        x += 8;
    }
    while (x < end && row[x] == kWhite) ++x;
    return x;
}

}  // namespace

// The window is at least 1 so that y % window is defined for an empty image. The padding columns
// start as kOutside and keep it, which lets both passes read beyond the row's ends without tests.
TspeckCleaner::TspeckCleaner(int width, int height, int window_)
    : w(std::max(0, width)), h(std::max(0, height)), window(std::max(1, std::min(window_, h))),
      stride(w + 2 * kPad), store(std::size_t(window) * stride, kOutside), outside(std::size_t(stride), kOutside) {}

bool TspeckCleaner::firstPass(int y) {
    const std::uint8_t *a = near(y - 1), *c = near(y + 1), *d = near(y + 2);
    std::uint8_t* b = row(y);
    // Null on the last row: with a window of the image's height, row(h) would wrap round to row 0.
    std::uint8_t* below = y + 1 < h ? row(y + 1) : nullptr;
    bool blocks = false;
    for (int x = nextBlack(b, 0, w); x < w; x = nextBlack(b, x + 1, w)) {
        const unsigned around = bit(a, x - 1, 0) | bit(a, x, 1) | bit(a, x + 1, 2) | bit(b, x + 1, 3) |
                                bit(c, x + 1, 4) | bit(c, x, 5) | bit(c, x - 1, 6) | bit(b, x - 1, 7);
        if (among(std::begin(kLone), std::end(kLone), around)) {
            b[x] = kWhite;
            continue;
        }
        const unsigned ring = bit(a, x - 1, 0) | bit(a, x, 1) | bit(a, x + 1, 2) | bit(a, x + 2, 3) |
                              bit(b, x + 2, 4) | bit(c, x + 2, 5) | bit(d, x + 2, 6) | bit(d, x + 1, 7) |
                              bit(d, x, 8) | bit(d, x - 1, 9) | bit(c, x - 1, 10) | bit(b, x - 1, 11);
        const int m = std::popcount(ring);
        const bool solid = b[x + 1] != kWhite && c[x] != kWhite && c[x + 1] != kWhite;
        // A ring with at most one black pixel frees even a block that is not solid. No listed set
        // has more than six members, so larger rings skip the search.
        if (m > 1 && !(solid && m <= 6 && among(std::begin(kRingSets), std::end(kRingSets), ring))) continue;
        b[x] = kWhite;
        // Only kBlack is overwritten, because at the right edge this byte is padding and must stay
        // kOutside.
        if (b[x + 1] == kBlack) b[x + 1] = kWhite;
        if (below && below[x] == kBlack) below[x] = kWhite;
        if (below && below[x + 1] == kBlack) below[x + 1] = kWhite;
        blocks = true;
    }
    return blocks;
}

// Flood fill from (x, y) that stops once the group passes 12 pixels or touches a kLarge one.
// Pixels not reached by then stay kBlack; when secondPass meets them they are found large in their
// turn, by size or by touching a marked pixel.
void TspeckCleaner::cleanGroup(int x, int y) {
    constexpr std::size_t kMost = 12;
    group.assign(1, {x, y});
    stack.assign(1, {x, y});
    row(y)[x] = kGathered;
    bool large = false;
    while (!stack.empty() && !large) {
        const Tpoint p = stack.back();
        stack.pop_back();
        for (int ny = std::max(0, p.y - 1); ny <= std::min(h - 1, p.y + 1) && !large; ++ny) {
            std::uint8_t* r = row(ny);
            // Columns need no clamping, since the padding is neither kBlack nor kLarge.
            for (int nx = p.x - 1; nx <= p.x + 1; ++nx) {
                if (r[nx] == kLarge) large = true;
                if (r[nx] != kBlack) continue;
                // Marked when pushed, not when popped, so no pixel enters the group twice.
                r[nx] = kGathered;
                group.push_back({nx, ny});
                stack.push_back({nx, ny});
                if (group.size() > kMost) large = true;
            }
        }
    }
    const std::uint8_t to = large ? kLarge : kWhite;
    for (const Tpoint& g : group) row(g.y)[g.x] = to;
}

void TspeckCleaner::secondPass(int y) {
    std::uint8_t* b = row(y);
    // nextBlack also stops at kLarge pixels, hence the second test. After this loop the row holds
    // no kBlack, so a group is met at its topmost row.
    for (int x = nextBlack(b, 0, w); x < w; x = nextBlack(b, x + 1, w))
        if (b[x] == kBlack) cleanGroup(x, y);
}
