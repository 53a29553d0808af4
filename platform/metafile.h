#pragma once
// An enhanced metafile (EMF) as pictures hold it: its bytes, kept exactly as read or made,
// and its player onto a canvas.
//
// The player draws the records of the subset our writer writes (platform/metafile_writer.h):
// pens (also geometric ones), brushes, fonts and the stock objects, polygons, polylines and
// Béziers in both point sizes with their many-part forms, lines, rectangles, ellipses, text
// (EXTTEXTOUTW), bitmaps (STRETCHDIBITS of 1, 4, 8, 24 and 32 bits, uncompressed), world
// transforms, mapping modes, window and viewport, saved states and the colours and modes of
// text and fills. It steps over any other record by its size, and stops at a record whose
// size does not fit; object handles beyond the header's table are ignored.
//
// The picture's frame (hundredths of a millimetre) is stretched onto the destination box,
// and drawing is clipped to that box.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/metafile_records.h"
#include "platform/rect.h"

namespace plat {

class Canvas;

class Metafile {
public:
    // Takes the bytes when they begin with a metafile header that fits them; false, and the
    // metafile left as it was, otherwise.
    bool load(std::vector<std::uint8_t> bytes);
    bool loadFromFile(const std::string& fileName);
    bool saveToFile(const std::string& fileName) const;
    void clear();

    bool isEmpty() const { return data.empty(); }
    const std::vector<std::uint8_t>& bytes() const { return data; }
    const emf::Header& header() const { return head; }
    // The frame's size.
    int widthHundredthsMm() const { return head.frame.right - head.frame.left; }
    int heightHundredthsMm() const { return head.frame.bottom - head.frame.top; }

    // Draws the picture stretched into the box (the canvas's logical pixels).
    void play(Canvas& canvas, const Rect& box) const;
    // The records the player walks, the header and the end included.
    std::size_t recordCount() const;

private:
    std::vector<std::uint8_t> data;
    emf::Header head;
};

}  // namespace plat
