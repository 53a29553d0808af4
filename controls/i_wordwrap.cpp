/*
 * Breaks a text into lines and gives each character its own position, which drawing then only
 * reads. setvalue runs the steps in order: build makes the records with their widths, layout
 * places them, and shrink brings a small font's enlarged measures back to scale. The canvas should
 * keep the same font between setvalue and draw, because positions are not measured again.
 */
#include "controls/i_wordwrap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "foundation/i_Font.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_unicode.h"
#include "platform/canvas.h"

namespace {

// Fonts lower than this are measured ten times as large, for whole-pixel widths.
constexpr int kSmallFont = 6, kSmallScale = 10;

}  // namespace

void TwordWrapLite::setvalue(const std::string& text) {
    if (!canvas) {
        fchars.clear();
        return;
    }
    const int fontHeight = canvas->fontHeight();
    const bool small = std::abs(fontHeight) < kSmallFont;
    // Both font and line width grow tenfold, so the breaks stay in proportion: height -4 becomes
    // -40 and width 100 becomes 1000. A height of 0 is taken as 1.
    if (small) canvas->setFontHeight((fontHeight == 0 ? 1 : fontHeight) * kSmallScale);
    build(utf8ToCodePoints(text));
    layout(small ? width * kSmallScale : width);
    if (small) {
        canvas->setFontHeight(fontHeight);
        shrink(kSmallScale);
    }
}

void TwordWrapLite::build(const std::u32string& text) {
    fchars.clear();
    std::unordered_map<char32_t, int> widths;  // each character is measured once
    const auto widthOf = [&](char32_t ch) {
        const auto [at, added] = widths.try_emplace(ch, 0);
        if (added) at->second = canvas->textWidth(codePointsToUtf8(std::u32string(1, ch)));
        return at->second;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A single "|" is ordinary text; "a|||b" gives a, one forced break and b.
        if (text[i] == U'|' && i + 1 < text.size() && text[i + 1] == U'|') {
            fchars.push_back({forcedBreak, 0, 0, 0});
            while (i + 1 < text.size() && text[i + 1] == U'|') ++i;
            continue;
        }
        fchars.push_back({text[i], 0, 0, widthOf(text[i])});
    }
}

void TwordWrapLite::layout(int lineWidth) {
    // A line of 20 pixels or less is not laid out, and the characters stay at 0, 0.
    if (!canvas || lineWidth <= 20) return;
    const int lineHeight = roundEven(fontman->VisualFontHeight(*canvas) * linespacing * 1.4);
    int y = 0;
    factualWidth = 0;
    if (fchars.empty()) return;
    const std::size_t count = fchars.size();
    std::size_t lines = 0, lineStart = 0, n = 0;
    long breakPoint = -1;
    int current = 0;
    const auto endLine = [&](std::size_t next) {
        factualWidth = std::max(factualWidth, current);
        current = 0;
        y += lineHeight;
        ++lines;
        breakPoint = -1;
        n = lineStart = next;
    };
    while (n < count && lines < count) {
        charRec& c = fchars[n];
        c.x = current;
        c.y = y;
        if (c.ch == forcedBreak) {
            endLine(n + 1);
            continue;
        }
        // Just filling the width counts as overflow: at a width of 100, the tenth character of 10
        // pixels wraps.
        if (c.w + current >= lineWidth) {
            // The next line starts right after a "-", or past the space that follows the break
            // character. If "ab cd" overflows at the d, breakPoint is 1 and the line restarts at
            // 3, the c, whose position is then set anew.
            if (breakPoint >= 0)
                endLine(breakPoint + (fchars[breakPoint].ch == U'-' ? 1 : 2));
            else
                endLine(n == lineStart ? n + 1 : n);
            continue;
        }
        // A space at the start of a line takes no width, so the text after it begins at the left
        // edge.
        if (c.ch != U' ' || current > 0) current += c.w;
        if (c.ch == U'-' || (n + 1 < count && fchars[n + 1].ch == U' ')) breakPoint = static_cast<long>(n);
        ++n;
    }
    // Text that does not end in a forced break leaves a line open, which still has to count for
    // the width and the height.
    if (n > lineStart && lines < count) endLine(n);
    // A third of a line is added below: two lines of 30 give 60 + 10 = 70.
    fheight = lineHeight / 3 + y;
}

void TwordWrapLite::shrink(int factor) {
    for (charRec& c : fchars) {
        c.x /= factor;
        c.y /= factor;
        c.w /= factor;
    }
    fheight /= factor;
    factualWidth /= factor;
}

void TwordWrapLite::draw(int x, int y) const {
    if (!canvas) return;
    canvas->setTextAlign(0);
    canvas->setOpaqueText(false);
    if (std::abs(canvas->fontHeight()) <= 3) {  // too small to read: a dot a character
        for (const charRec& c : fchars)
            if (c.ch != forcedBreak) canvas->setPixel(x + c.x, y + c.y, canvas->fontColour());
        return;
    }
    std::vector<plat::Canvas::PlacedChar> placed;
    placed.reserve(fchars.size());
    for (const charRec& c : fchars)
        if (c.ch != forcedBreak) placed.push_back({c.ch, x + c.x, y + c.y});
    canvas->charactersOut(placed);
}
