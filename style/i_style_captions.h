#pragma once
// Captions of a style through a view (styledCaptions): drawn, measured and placed along
// lines with a caption drawer, in a draw context (i_draw_context.h). Each drawing call gives
// the box and angle of the caption drawn; the style manager's calls of the same names keep
// them as LastCaptionBox and LastCaptionAngle.
#include <optional>
#include <string>

#include "platform/rect.h"

class TcaptionDraw;
struct TdrawContext;
class Tstyledef;
class Tview;

namespace styledCaptions {

// The caption drawn: its box and its angle in radians.
struct Tplaced {
    plat::Rect box;
    double angle = 0;
};

// value, without its "§" marks, as the style's caption at (x, y) on the view's canvas: tipx
// -1000 for no tip, rotation in radians. None drawn for an empty text without caption symbol.
std::optional<Tplaced> draw(const TdrawContext& dc, TcaptionDraw& drawer, Tstyledef& style, Tview& view, int x,
                            int y, int tipx, int tipy, double rotation, const std::string& value);
// The box draw would give, drawing nothing; empty for an empty text.
plat::Rect measure(const TdrawContext& dc, TcaptionDraw& drawer, Tstyledef& style, Tview& view, int x, int y,
                   int tipx, int tipy, double rotation, const std::string& value);
// The caption of a line at its label point (x, y), where (dx, dy) is the line's screen
// direction (TstyleMan::DrawLineCaption).
std::optional<Tplaced> drawOnLine(const TdrawContext& dc, TcaptionDraw& drawer, Tstyledef& style, Tview& view, int x,
                                  int y, double dx, double dy, const std::string& value);

}  // namespace styledCaptions
