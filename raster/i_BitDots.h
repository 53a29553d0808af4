#pragma once
// Speck removal on rows of black flags, never on a whole bitmap: the work behind
// TrasterFilters::removeDots, for an image held whole and for one read and written in bands.
//
// Rules:
// - The first pass works rows top to bottom and pixels left to right, each change seen by the
//   pixels after it: a black pixel alone, touching one pixel at a corner or only the three
//   pixels of one side becomes white; a 2 x 2 block (its top-left pixel the one met) whose ring
//   of 12 pixels holds at most one black pixel, or holds exactly one of the listed sets with
//   the block solid, becomes white. Outside the image counts as black.
// - The second pass makes white every group of at most 12 black pixels joined at sides or
//   corners that the first pass left; outside the image counts as white.
// - Row y is final for the first pass once firstPass(y) has run (it changes rows y and y + 1
//   only, and reads y - 1 to y + 2); secondPass(y) needs the first pass final to row
//   y + kSecondLead and changes rows y to y + 12 only. A window of kBandWindow rows is enough
//   to run the two passes together, kSecondLead rows apart; a window of the image's height
//   lets each pass run over the whole image.
// - A row's flags are 0 for a pixel that is not black, nonzero for a black one.
#include <cstdint>
#include <vector>

class TspeckCleaner {
public:
    static constexpr int kSecondLead = 13;
    static constexpr int kBandWindow = 32;

    // An image of width x height pixels whose last `window` rows are kept.
    TspeckCleaner(int width, int height, int window);

    // Row y's flags (width bytes) to be filled before the first pass reads it: y + 2 before
    // firstPass(y).
    std::uint8_t* load(int y) { return row(y); }
    // Row y of the first pass; true when it made a 2 x 2 block white.
    bool firstPass(int y);
    // Row y of the second pass.
    void secondPass(int y);
    // Row y's flags, final once secondPass(y) has run.
    const std::uint8_t* flags(int y) { return row(y); }

    int width() const { return w; }
    int height() const { return h; }

private:
    std::uint8_t* row(int y) { return store.data() + std::size_t(y % window) * stride + kPad; }
    // Row y for the first pass's reads: outside the image a row of the outside mark.
    const std::uint8_t* near(int y) { return y < 0 || y >= h ? outside.data() + kPad : row(y); }
    void cleanGroup(int x, int y);

    static constexpr int kPad = 2;
    const int w, h, window, stride;
    std::vector<std::uint8_t> store, outside;
    struct Tpoint {
        int x, y;
    };
    std::vector<Tpoint> group, stack;
};
