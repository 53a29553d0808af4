#pragma once
// The library's own hint window (TPopHint): a frameless stay-on-top tool window showing a
// word-wrapped text, optionally beside a picture, next to a point or a rectangle; or a
// picture with an optional caption under it (showBelow). Its owner shows and hides it many
// times and frees it.
//
// The text is laid out as a word-wrapping, auto-sizing label would: lines broken at blanks
// within the wrap width, the label as wide as its widest line and as high as its lines.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "platform/form.h"

namespace plat {
class Bitmap;
class Graphic;
}  // namespace plat

// The text label of the hint, drawn by the hint itself.
struct ThintLabel {
    std::string text;
    std::vector<std::string> lines;
    plat::Rect bounds;
    int fontsize = 8;
    bool visible = true;
    TColor colour = 0xFFFFFF;
};

class TPopHint : public plat::Form {
public:
    explicit TPopHint(TObject* aowner = nullptr);

    // Follows a point of the owner's client area: refits a shown hint to a new caption and
    // moves it there; opens a hidden one. An empty caption hides it.
    void show(plat::Control& owner, int x, int y, const std::string& text);
    // Opens beside the screen point.
    void show(int x, int y, const std::string& text, const plat::Graphic* picture);
    // Opens right of and below the rectangle, or flipped left and up at the screen's edges.
    void show(const plat::Rect& ownerbox, const std::string& text, const plat::Graphic* picture);
    // A picture hint with its top left at the screen point, the caption (if any) under it.
    void showBelow(int x, int y, const plat::Bitmap* picture, const std::string& text);
    void hide();
    // Replaces the text of a shown hint and refits it.
    void setCap(const std::string& value);
    void setFixedCaption(const std::string& value) { setCap(value); }
    // Percent; the window's alpha becomes opacity / 100 × 255, rounded.
    void setOpacity(int opacity);
    int alpha() const { return falpha; }

    std::string caption;
    ThintLabel lab;
    const plat::Graphic* jpeg = nullptr;  // not owned
    bool withborder = false;
    bool closeOnMouse = false;
    const plat::Bitmap* bm = nullptr;  // not owned

protected:
    void Paint(plat::Canvas& canvas) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseLeave() override;

private:
    // Wraps the text at the width in the label's font and sizes the label to it.
    void fitLabel(int wrapWidth, int fontsize);
    int falpha = 255;
};
