/*
 * Wraps text to a pixel width, sizes a borderless modal panel around it and turns mouse and key
 * input into a modal result; a tooltip window is sized in the same measured way. Captions, wrapped
 * lines and rectangles are stored first, and painting and hit testing then work from those stored
 * values. Text is measured on a throwaway bitmap canvas carrying the font later used for drawing,
 * so the layout needs no visible window. Changing a button caption only stores it: the button
 * areas follow at the next layout or when the box is shown.
 */
#include "foundation/i_base_yo.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/desktop.h"
#include "platform/message_box.h"

namespace {

// A canvas to measure text on.
class Measure {
public:
    // One pixel is enough because the canvas is only measured on, never drawn to. The bitmap must
    // stay declared before the canvas, since members are initialised in declaration order and the
    // canvas is built on it.
    explicit Measure(const plat::Font& font) : bitmap_(1, 1), canvas_(bitmap_) { canvas_.setFont(font); }
    plat::Canvas& canvas() { return canvas_; }

private:
    plat::Bitmap bitmap_;
    plat::Canvas canvas_;
};

}  // namespace

// Greedy wrapping: if "aa bb" fits the width but "aa bb cc" doesn't, the lines are "aa bb" and
// "cc". Runs of blanks shrink to one, and blanks at the ends of a paragraph vanish. Empty text
// still gives one empty line, so callers get at least one.
std::vector<std::string> wrappedLines(const plat::Canvas& canvas, const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string paragraph;
    auto wrapParagraph = [&](const std::string& p) {
        std::string line, word;
        auto place = [&] {
            if (word.empty()) return;
            const std::string longer = line.empty() ? word : line + " " + word;
            // Without the test for an empty line, a first word wider than the width would push an
            // empty line ahead of itself.
            if (!line.empty() && canvas.textWidth(longer) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            word.clear();
        };
        for (char c : p)
            if (c == ' ') place();
            else word += c;
        place();
        lines.push_back(line);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            wrapParagraph(paragraph);
            paragraph.clear();
            // Takes "\r\n" as one line end, so "a\r\nb" gives two lines rather than three with an
            // empty one between.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            paragraph += c;
        }
    }
    // The last paragraph has no line end to trigger it; text that ends in a line end therefore
    // gets a closing empty line.
    wrapParagraph(paragraph);
    return lines;
}

Tyo::Tyo(plat::Control* owner) : TqvForm(owner) {
    setBorderless(true);
    setCaption("Quorvale");
    setCursor(plat::Cursor::HandPoint);
    cap1 = os->wd("general", "OK");
    labelwidth = os->gp(240);
    setColour(colour);
}

int Tyo::fontsize() const { return std::max(11, os->fontsize()); }

plat::Font Tyo::font() const {
    plat::Font f;
    f.name = os->fontname();
    // Integer arithmetic that truncates towards zero: size 11 gives -1056 / 72 = -14.
    f.height = -fontsize() * 96 / 72;
    Measure m(f);
    m.canvas().setFontSize(fontsize());
    return m.canvas().font();
}

// The colour is applied again because the public field may have changed since construction. A new
// labelwidth likewise takes effect only here, so set it before the caption.
void Tyo::setcaption(const std::string& text) {
    fcaption = text;
    setColour(colour);
    layout();
}

void Tyo::layout() {
    Measure m(font());
    lablines = wrappedLines(m.canvas(), fcaption, labelwidth);
    int width = 0;
    for (const std::string& line : lablines) width = std::max(width, m.canvas().textWidth(line));
    // The panel can end up wider than labelwidth, as an overlong word is not broken.
    width = std::max(width, os->gp(120));
    const plat::TextMetrics metrics = m.canvas().textMetrics();
    const int height = static_cast<int>(lablines.size()) * (metrics.ascent + metrics.descent);
    const int formWidth = width + os->gp(12), formHeight = height + os->gp(32);
    const plat::Rect screen = plat::workArea();
    // The bounds must be set before placeButtons, which reads the form's width and height. Of the
    // 32 units added to the height, 4 lie above the text, 18 hold the buttons and 4 lie below
    // them, leaving about 6 as a gap.
    setBounds(screen.left + (screen.width() - formWidth) / 2, screen.top + (screen.height() - formHeight) / 2,
              formWidth, formHeight);
    lab = {os->gp(6), os->gp(4), formWidth - os->gp(6), os->gp(4) + height};
    placeButtons();
}

// Works from the right edge leftwards, so the first button is the rightmost. If gp returned its
// argument unchanged, a form 252 wide with a 20 wide first caption would put that button at 220 to
// 248 and the next one's right edge at 216.
void Tyo::placeButtons() {
    Measure m(font());
    int right = width() - os->gp(4);
    const int bottom = height() - os->gp(4), top = bottom - os->gp(18);
    for (auto [cap, box] : {std::pair{&cap1, &box1}, std::pair{&cap2, &box2}, std::pair{&cap3, &box3}}) {
        if (cap->empty()) {
            *box = {};
            continue;
        }
        const int left = right - m.canvas().textWidth(*cap) - os->gp(8);
        *box = {left, top, right, bottom};
        right = left - os->gp(4);
    }
}

// Any index other than 1 or 2 gives the third box.
const plat::Rect& Tyo::buttonBox(int index) const { return index == 1 ? box1 : index == 2 ? box2 : box3; }

int Tyo::ShowModal() {
    // Captions set after the text was laid out have no areas yet, so they are placed here.
    placeButtons();
    plat::MessageBoxRequest request{fcaption, appTitle, plat::MsgButtons::Ok, plat::MsgIcon::None};
    if (!cap3.empty()) request.buttons = plat::MsgButtons::YesNoCancel;
    else if (!cap2.empty()) request.buttons = plat::MsgButtons::OkCancel;
    if (const auto answer = plat::answerByHook(request)) {
        // The hook's answers map onto the box's own results: Cancel stands for the second button
        // and No for the third.
        switch (*answer) {
            case plat::MsgResult::Ok:
            case plat::MsgResult::Yes: return 1;
            case plat::MsgResult::No: return 7;
            case plat::MsgResult::Cancel: return 2;
        }
    }
    yoActive = true;
    setColour(colour);
    const int result = TqvForm::ShowModal();
    yoActive = false;
    return result;
}

void Tyo::Paint(plat::Canvas& canvas) {
    canvas.setFont(font());
    canvas.setBrushColour(colour);
    canvas.fillRect(clientRect());
    canvas.setOpaqueText(false);
    canvas.setFontColour(fontcolour);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    const plat::Rect r = clientRect();
    canvas.setPen(plat::solidPen(0));
    // Right and bottom lie one past the last pixel, hence the - 1: a client area 100 wide has its
    // last column at 99. The second frame sits one pixel further in.
    canvas.polygon({{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}});
    canvas.setPen(plat::solidPen(fontcolour));
    canvas.polygon({{r.left + 1, r.top + 1}, {r.right - 2, r.top + 1}, {r.right - 2, r.bottom - 2},
                    {r.left + 1, r.bottom - 2}});
    const plat::TextMetrics metrics = canvas.textMetrics();
    int y = lab.top;
    for (const std::string& line : lablines) {
        canvas.textOut(lab.left, y, line);
        y += metrics.ascent + metrics.descent;
    }
    for (auto [cap, box] : {std::pair{&cap1, &box1}, std::pair{&cap2, &box2}, std::pair{&cap3, &box3}}) {
        if (cap->empty()) continue;
        canvas.polygon({{box->left, box->top}, {box->right - 1, box->top}, {box->right - 1, box->bottom - 1},
                        {box->left, box->bottom - 1}});
        // Centres the caption vertically: a box from 100 to 118 with ascent 10 and descent 3 puts
        // the text at (218 - 13) / 2 = 102.
        canvas.textOut(box->left + os->gp(3), (box->top + box->bottom - metrics.ascent - metrics.descent) / 2, *cap);
    }
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void Tyo::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    downx = x;
    downy = y;
    dragging = true;
    TqvForm::MouseDown(button, shift, x, y);
}

void Tyo::MouseMove(plat::ShiftState shift, int x, int y) {
    if (dragging) {
        const plat::Rect b = boundsRect();
        // x and y are relative to the form, which moves along, so the press point is never
        // updated: pressed at 10 and moved to 15, the form shifts by 5 and the pointer is at 10
        // within it again.
        setBounds(b.left + x - downx, b.top + y - downy, b.width(), b.height());
    }
    TqvForm::MouseMove(shift, x, y);
}

void Tyo::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    dragging = false;
    TqvForm::MouseUp(button, shift, x, y);
    // A right click is tested first and closes the box wherever it lands. For the buttons only the
    // release position counts, and the caption test keeps an absent button from answering.
    if (button == plat::MouseButton::Right) setModalResult(2);
    else if (Tos::PtInRect(box1, x, y) && !cap1.empty()) setModalResult(1);
    else if (Tos::PtInRect(box2, x, y) && !cap2.empty()) setModalResult(2);
    else if (Tos::PtInRect(box3, x, y) && !cap3.empty()) setModalResult(7);
}

void Tyo::KeyDown(int& key, plat::ShiftState shift) {
    gonedown = true;
    TqvForm::KeyDown(key, shift);
}

void Tyo::KeyUp(int& key, plat::ShiftState shift) {
    TqvForm::KeyUp(key, shift);
    // The release counts only after this box has seen a key go down, so letting go of the key that
    // opened it doesn't close it at once.
    if (gonedown) setModalResult(2);
}

TQVhintWindow::TQVhintWindow(plat::Control* owner) : plat::Form(owner) { setBorderless(true); }

plat::Font TQVhintWindow::font() const {
    plat::Font f;
    f.name = os->fontname();
    Measure m(f);
    m.canvas().setFontSize(os->fontsize(9));
    return m.canvas().font();
}

void TQVhintWindow::setcaption(const std::string& text) {
    fcaption = text;
    Measure m(font());
    const plat::TextMetrics metrics = m.canvas().textMetrics();
    const plat::Rect b = boundsRect();
    setBounds(b.left, b.top, m.canvas().textWidth(text) + os->gp(5), metrics.ascent + metrics.descent + os->gp(2));
}

void TQVhintWindow::ActivateHint(const plat::Rect& rect, const std::string& hint) {
    setBounds(rect.left, rect.top, rect.width(), rect.height());
    show();
    // Replaces the size just taken from rect with one measured from the text; only the rectangle's
    // left and top remain in effect.
    setcaption(hint);
}

void TQVhintWindow::Paint(plat::Canvas& canvas) {
    const plat::Rect r = clientRect();
    canvas.setBrushColour(colour());
    canvas.fillRect(r);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setPen(plat::solidPen(0xC0C0C0));
    canvas.polygon({{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}});
    canvas.setFont(font());
    canvas.setFontColour(0);
    canvas.setOpaqueText(false);
    canvas.textOut(os->gp(2), 0, fcaption);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

plat::HintHook hintsIn(std::shared_ptr<TQVhintWindow> window) {
    // The window is captured by value, so each copy of the hook shares ownership and keeps it
    // alive.
    return [window](const plat::Rect& rect, const std::string& hint) {
        if (hint.empty()) window->setVisible(false);
        else window->ActivateHint(rect, hint);
    };
}
