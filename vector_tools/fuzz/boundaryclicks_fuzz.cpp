// Presses, moves and releases of any bytes over seeded line work, for the spaghetti and the
// flood fill. Byte 0: bit 0 the flood fill, bit 1 dangles off, bit 2 the checks for cuts off.
// Then a count of chains (0 to 7) added to the seed, each a byte of length (2 to 9 points)
// and two coordinate bytes a point (below 240 a whole number from -20 to 219, 240 and above a
// huge value or 0 length repeated). Then events of five bytes: the kind (bits 0-1: press,
// move, release, a refresh or undo; bit 2 Shift; bit 3 the right button; bit 4 a pan), and
// the pixel x and y as 16-bit numbers (most beyond the view). After every event the
// polygons' rings stay closed and the temporary lines keep two points or more.
#include <cstdint>
#include <string>

#include "foundation/i_base_view.h"
#include "foundation/testing/desktop_fuzz.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_floodFill.h"
#include "vector_tools/p_spaghetti.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 4096;
constexpr int kView = 64;

struct Tin {
    const std::string& s;
    std::size_t at = 0;
    std::uint8_t byte() { return at < s.size() ? static_cast<std::uint8_t>(s[at++]) : 0; }
    bool empty() const { return at >= s.size(); }
};

double coordinate(std::uint8_t code, double previous) {
    if (code < 240) return code - 20.0;
    if (code < 248) return (code - 244) * 1e12;
    return previous;  // a repeated point: zero-length segments
}

// A square of lines halved by a line, then the chains of the bytes.
void seed(Tin& in, TgobArray& g) {
    const Txyvalues chains[] = {{{0, 0}, {0, 40}, {40, 40}, {40, 0}, {0, 0}}, {{20, -5}, {20, 45}}};
    for (const Txyvalues& xy : chains) g.getItem(g.add(2, xy))->updateBounds();
    for (int c = in.byte() % 8; c > 0 && !in.empty(); --c) {
        Txyvalues xy;
        double x = 0, y = 0;
        for (int n = 2 + in.byte() % 8; n > 0; --n) {
            x = coordinate(in.byte(), x);
            y = coordinate(in.byte(), y);
            xy.push_back({x, y});
        }
        g.getItem(g.add(2, xy))->updateBounds();
    }
    g.updateBounds();
}

void checkRings(const TgobArray& g) {
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& gob = *g.getItem(i);
        if (gob.obType() != 6) continue;
        for (const Txyvalues& ring : gob.xy)
            fuzzCheck(ring.size() >= 4 && ring.front() == ring.back(), "a polygon's ring is not closed");
    }
}

void checkTemporary(const TgobArray& temp) {
    for (int i = 0; i < temp.getcount(); ++i)
        fuzzCheck(!temp.getItem(i)->xy.empty() && temp.getItem(i)->xy[0].size() >= 2, "a temporary line of one point");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.empty()) return 0;
    startDesktopServices();
    Tin in{bytes};
    const std::uint8_t options = in.byte();
    TgobArray lines;
    seed(in, lines);
    Tview view;
    view.box = {0, 0, kView, kView};
    view.centrex = view.centrey = 20;
    view.setmp(1);
    TgobArrays layers;
    layers.add(&lines);
    Tspaghetti spag;
    TfloodFill flood;
    const bool flooding = options & 1;
    if (flooding) {
        flood.sourceLoaded(&layers);
        flood.setCutChecks(!(options & 4));
        flood.drawMono(view, kView, kView);
    } else {
        spag.withDangles = !(options & 2);
        spag.open(lines);
    }
    while (!in.empty()) {
        const std::uint8_t kind = in.byte();
        const int x = static_cast<std::int16_t>(in.byte() | in.byte() << 8) % 200;
        const int y = static_cast<std::int16_t>(in.byte() | in.byte() << 8) % 200;
        const plat::ShiftState shift = kind & 4 ? plat::ShiftState{plat::ssShift} : plat::ShiftState{0};
        const plat::MouseButton button = kind & 8 ? plat::MouseButton::Right : plat::MouseButton::Left;
        const bool panned = kind & 16;
        switch (kind & 3) {
        case 0:
            if (flooding) flood.mouseDown(view, shift, x, y);
            else spag.mouseDown(view, button, shift, x, y);
            break;
        case 1:
            if (flooding) flood.mouseMove(view, x, y);
            else spag.mouseMove(view, x, y);
            break;
        case 2:
            if (flooding) {
                flood.mouseUp(view, x, y, panned);
                flood.drawMono(view, kView, kView);
            } else {
                spag.mouseUp(view, button, x, y, panned);
            }
            break;
        default:
            if (flooding) {
                flood.undo();
                flood.drawMono(view, kView, kView);
            } else {
                spag.rebuild();
            }
        }
        if (flooding) {
            checkRings(flood.polys);
            checkTemporary(flood.temp);
        } else {
            if (spag.gb) checkRings(*spag.gb);
            checkTemporary(spag.temp);
        }
    }
    return 0;
}
