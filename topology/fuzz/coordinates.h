#pragma once
// What the topology's fuzz targets share: chains of coordinates read from bytes, and the
// checks every face array must pass.
//
// The bytes are read as chains: a byte giving the chain's length (2 to 17 points), then two
// coordinates a point, each one code byte: below 200 a whole number from -100 to 99 (so
// points repeat and fall in line), 200 to 239 the coordinate before it moved by k * 1e-9
// (nearly equal points), 240 to 254 a huge value up to 1e15 either side, 255 the next eight
// bytes as a double as they stand (NaN and infinities included, which the builders refuse).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/i_base_records.h"
#include "foundation/testing/fuzz_support.h"
#include "geometry/i_Geom.h"
#include "vector/i_Dra_layer.h"

// The input's bytes, with the run's services started and reports dropped; false for an input
// longer than maxSize, which the target skips.
inline bool startInput(const std::uint8_t* data, std::size_t size, std::size_t maxSize, std::string& bytes) {
    if (!fuzzInput(data, size, maxSize, bytes)) return false;
    startFuzzServices();
    dropReports();
    return true;
}

class TfuzzBytes {
public:
    explicit TfuzzBytes(const std::string& bytes) : bytes(bytes) {}
    bool empty() const { return at >= bytes.size(); }
    std::uint8_t byte() { return empty() ? 0 : static_cast<std::uint8_t>(bytes[at++]); }

    double coordinate(double previous) {
        const std::uint8_t code = byte();
        if (code < 200) return code - 100.0;
        if (code < 240) return previous + (code - 219) * 1e-9;
        if (code < 255) return (code % 2 ? -1 : 1) * std::pow(10.0, 6 + (code - 240) * 9 / 14.0);
        double v = 0;  // its bytes past the input's end stay 0, as byte() reads them
        const std::size_t count = std::min(sizeof v, bytes.size() - at);
        std::memcpy(&v, bytes.data() + at, count);
        at += count;
        return std::isfinite(v) ? std::fmod(v, 1e15) : v;
    }

    Txyvalues chain() {
        const int n = 2 + byte() % 16;
        Txyvalues xy;
        double x = 0, y = 0;
        for (int i = 0; i < n && !empty(); ++i) {
            x = coordinate(x);
            y = coordinate(y);
            xy.push_back({x, y});
        }
        return xy;
    }

private:
    const std::string& bytes;
    std::size_t at = 0;
};

inline bool finiteChain(const Txyvalues& xy) {
    for (const xyrec& p : xy)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// The editing targets' coverage: nine squares of side 10 round the origin.
inline void addNineSquares(TgobArray& g) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double x = 10.0 * i - 15, y = 10.0 * j - 15;
            g.add(6, TpolyXyValues{{{x, y}, {x, y + 10}, {x + 10, y + 10}, {x + 10, y}, {x, y}}});
        }
}

// The rest of the chains into g: those of an odd number of points above two closed as
// polygons, the others lines; chains with coordinates that are not finite left out.
inline void addChains(TfuzzBytes& in, TgobArray& g) {
    while (!in.empty()) {
        Txyvalues xy = in.chain();
        if (!finiteChain(xy) || xy.empty()) continue;
        if (xy.size() > 2 && (xy.size() % 2)) {
            xy.push_back(xy.front());
            g.add(6, TpolyXyValues{xy});
        } else {
            g.add(2, xy);
        }
    }
}

// Every face closed, its outer ring clockwise and its holes anticlockwise.
inline void checkFaces(const TgobArray& faces) {
    TlineMan& man = sharedToolbox();
    for (int i = 0; i < faces.getcount(); ++i) {
        const Tgob& face = *faces.getItem(i);
        fuzzCheck(face.obType() == 6 && !face.xy.empty(), "a face that is no polygon");
        for (std::size_t r = 0; r < face.xy.size(); ++r) {
            const Txyvalues& ring = face.xy[r];
            fuzzCheck(ring.size() >= 3 && ring.front() == ring.back(), "a face ring that is not closed");
            const double area = man.area(ring);
            fuzzCheck(r == 0 ? area > 0 : area < 0, "a face ring turning the wrong way");
        }
    }
}
