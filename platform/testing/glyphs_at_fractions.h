#pragma once
// Tests: glyphs drawn for the first time at fractions of a pixel, which the toolkit leaves
// marks of on the face (see platform/outline_shift.h), for tests of what is drawn after them.
#include <initializer_list>
#include <string>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace plat::testing {

// The text in the face at each em height on a scratch bitmap, from a whole pixel: its first
// glyph there, the others where the advances before them take them, at fractions of a pixel.
inline void drawGlyphsAtFractions(const std::string& face, std::initializer_list<int> ems, const std::string& text) {
    for (int em : ems) {
        Bitmap scratch(400, 100);
        Canvas canvas(scratch);
        Font font;
        font.name = face;
        font.height = -em;
        canvas.setFont(font);
        canvas.setOpaqueText(false);
        canvas.setTextAlign(taBaseline | taLeft);
        canvas.textOut(3, 70, text);
    }
}

}  // namespace plat::testing
