#pragma once
// The metafile canvas (Tmeta): an enhanced metafile whose page is width by height
// millimetres, drawn in units of 1/ppmm millimetre through a canvas mapped by the mode invert
// (i_Meta_mapping) onto the screen as reference device. The canvas is made at its first use
// and kept until released; releasing completes the picture into meta, and the next use
// starts a new, empty one.
#include <cstdint>
#include <memory>
#include <vector>

#include "furniture/i_Meta_mapping.h"
#include "platform/metafile.h"

namespace plat {
class Canvas;
class MetafileCanvas;
}  // namespace plat

class Tmeta {
public:
    Tmeta();
    ~Tmeta();
    Tmeta(const Tmeta&) = delete;
    Tmeta& operator=(const Tmeta&) = delete;

    // The open canvas; the first use clears meta and makes it.
    plat::Canvas& canvas();
    // Drawing units of a point in millimetres.
    void getxy(int& xi, int& yi, double x, double y) const;
    // Completes the picture into meta; nothing when no canvas is open.
    void releasecanvas();
    // Releases the canvas and appends the metafile's bytes to mem.
    void savetomem(std::vector<std::uint8_t>& mem);

    // The reference device: the screen's resolution and size.
    static TmetaDevice screenDevice();

    plat::Metafile meta;
    double ppmm = 100;
    double width = 0, height = 0;
    int invert = 0;

private:
    std::unique_ptr<plat::MetafileCanvas> open;
};
