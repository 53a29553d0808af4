#pragma once
// The program's push button (TQVbutton, and Tbutton under a second class name): it paints
// its whole face into the shared scratch bitmap os.tempbm and copies it in one step.
//
// Faces: released (514) shaded with gradient strips, pressed (513) flat grey shifted by
// gp(2), hovered paler with a red tint, disabled in disabledColour with an engraved grey
// caption, bold with a black outline. The content is the caption, one character (ch) or a
// glyph chosen by option from the symbol table (controls/i_glyphs.h).
//
// Hover comes from the pointer entering and leaving; a press takes the mouse capture,
// so the release arrives wherever the pointer is, and every release of a press is a click.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/i_base_types.h"
#include "platform/control.h"

namespace plat {
class Bitmap;
class Canvas;
}  // namespace plat
class Tgradient;
class Ttrans;

// An owner-draw event: the button, index 0, the rectangle, and whether it is pressed.
using TbuttonDrawEvent = std::function<void(TObject* sender, int index, const plat::Rect& rect, bool selected)>;

class TQVbutton : public plat::Control {
public:
    static constexpr int released = 514, pressed = 513;
    static constexpr unsigned rescaleMessage = 0x8001;

    explicit TQVbutton(plat::Control* owner);
    ~TQVbutton() override;

    const std::string& caption() const { return fcaption; }
    // With autoSize also sets the width; does not repaint.
    void setCaption(const std::string& value);
    bool enabled() const { return fenabled; }
    // Stores the flag, repaints, then passes it to the window.
    void setEnabled(bool value);
    int state() const { return fstate; }
    void setstate(int value);
    bool hover() const { return fhover; }
    void setHover(bool value);
    int getfsize() const { return ffontsize; }
    void setfsize(int points);
    plat::ShiftState shift() const { return fshift; }
    // The canvas of the shared scratch bitmap while a paint runs (for onDrawing); else none.
    plat::Canvas* backCanvas() const { return fbackCanvas; }
    // Repaints the whole face.
    void redraw();

    plat::Point downTp, moveTp;
    TbuttonDrawEvent onDraw, onDrawing;
    TNotifyEvent onDown, onMove, onUp, onOption;  // onClick is the control's own
    int option = 0;
    TColor colour = 0;
    plat::Bitmap* toolicon = nullptr;  // not owned
    int fixx = 0, fixy = 0;
    TColor fontcolour = 0;
    TColor selectedFontcolour = 0;
    TColor downLineColour = 0;
    TColor boldEdgeColour = 0;
    TColor selectedColour = 0;
    TColor disabledColour = 0;
    bool autoSize = true;
    int texttop = 0;
    int align = 0;
    bool hasOptions = false;
    int minwidth = 0;
    bool isStateBut = false;
    bool bold = false;
    double rotation = 0;
    double widthLimit = 0;
    char16_t ch = 0;
    int modalResult = 0;
    double magnify = 1.0;
    std::string value;

protected:
    void Paint(plat::Canvas& canvas) override;
    void WndProc(plat::Message& message) override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Click() override {}  // the release fires onClick itself

private:
    bool enabledNow() const;
    int captionFontSize() const;
    TColor faceColour() const;
    void paintFace(plat::Canvas& screen);
    void drawPressedFace(plat::Canvas& c, const plat::Rect& t);
    void drawReleasedFace(plat::Canvas& c, const plat::Rect& t);
    void drawContent(plat::Canvas& c, int d);
    void drawCaption(plat::Canvas& c, int d);
    void drawGlyph(plat::Canvas& c, int d, int opt);
    void drawCentredGlyph(plat::Canvas& c, const std::string& glyph, const std::string& font, int size, int d,
                          bool boldFace = false);
    void drawWebdingsArrow(plat::Canvas& c, int d, int code, int opt);
    void drawCornerGlyph(plat::Canvas& c, int d, const std::string& glyph, bool red);
    void click(int x);

    int fstate = released;
    bool fhover = false;
    bool fenabled = true;
    plat::ShiftState fshift = 0;
    std::string fcaption;
    std::unique_ptr<Ttrans> trans;
    std::unique_ptr<plat::Bitmap> toolbm;
    std::unique_ptr<Tgradient> grad;
    int ffontsize = 8;
    plat::Canvas* fbackCanvas = nullptr;
};

// The same button under its own class name, for handlers that tell buttons apart by class.
class Tbutton : public TQVbutton {
public:
    using TQVbutton::TQVbutton;
};
