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
    // The frame's size; 0 for a frame of no size, turned over or too large.
    int widthHundredthsMm() const { return span(head.frame.left, head.frame.right); }
    int heightHundredthsMm() const { return span(head.frame.top, head.frame.bottom); }

    // Draws the picture stretched into the box (the canvas's logical pixels).
    void play(Canvas& canvas, const Rect& box) const;
    // The records the player walks, the header and the end included.
    std::size_t recordCount() const;

private:
    static int span(std::int32_t from, std::int32_t to) {
        const std::int64_t d = std::int64_t(to) - from;
        return d > 0 && d <= INT32_MAX ? static_cast<int>(d) : 0;
    }

    std::vector<std::uint8_t> data;
    emf::Header head;
};

}  // namespace plat
