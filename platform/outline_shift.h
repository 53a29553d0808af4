#pragma once
// Outlines of text that do not hang on the glyphs drawn before them. The toolkit renders a
// glyph at a fraction of a pixel by moving the face's outlines by that fraction, and leaves
// the move on the face (shared by every size of it) until the next glyph it loads: outlines
// of text taken from the face after it (paths of text, text too large for the glyph cache)
// come out shifted, a 64th of a pixel here and there.
#include <QRawFont>

namespace plat {

// Takes the move off the face: the metrics of a glyph fetched at a size of the face made
// for the purpose, whose glyphs none has loaded, load it unmoved.
void clearOutlineShift(const QRawFont& face);

}  // namespace plat
