#pragma once
// TwordWrapLite lays a text out character by character in lines of a pixel width on a canvas
// and draws it. "||" forces a line break (further "|" right after fold into it); a line that
// overflows goes back to its last break point, a "-" or a character before a space. A word
// wider than the line is broken before the character that overflows; a single character
// wider than the line stands alone on its line. There are never more lines than characters.
//
// The owner sets canvas (with the font and colour to draw in) and width, then value, then
// draws as often as it likes.
#include <string>
#include <vector>

namespace plat {
class Canvas;
}

class TwordWrapLite {
public:
    static constexpr char32_t forcedBreak = 13;
    struct charRec {
        char32_t ch = 0;
        int x = 0, y = 0;  // relative to the draw origin
        int w = 0;         // advance width in pixels
    };

    // Lays the text out at once.
    void setvalue(const std::string& text);
    void draw(int x, int y) const;

    int width = 0;
    int height() const { return fheight; }
    int actualWidth() const { return factualWidth; }
    double linespacing = 1.0;
    plat::Canvas* canvas = nullptr;  // not owned
    const std::vector<charRec>& chars() const { return fchars; }

private:
    void build(const std::u32string& text);
    void layout(int lineWidth);
    void shrink(int factor);

    std::vector<charRec> fchars;
    int fheight = 0;
    int factualWidth = 0;
};
