#pragma once
// The character picker TcharPickLt: a scrolling grid of every character a font holds (above
// 32, of some width), each drawn large and shrunk smoothly into its cell. execute shows it in
// a page dialog below the asking control; a click on a character picks it and closes the
// dialog. It lives for one pick: the caller makes it, executes it once and frees it.
#include <memory>
#include <string>
#include <vector>

#include "controls/i_Edit.h"
#include "foundation/i_base_types.h"

namespace plat {
class Bitmap;
class ScrollBar;
}  // namespace plat
class TQVdlg;

class TcharPickLt : public TownedControl {
public:
    explicit TcharPickLt(TObject* aowner);
    ~TcharPickLt() override;

    const std::string& fontname() const { return ffontname; }
    void setFont(const std::string& name);
    // Below the control; true when a character was picked.
    bool execute(plat::Control& button);
    // With the dialog's top-left corner at the rectangle's bottom-left (screen coordinates).
    bool execute(const plat::Rect& box);

    const std::vector<char32_t>& characters() const { return fchars; }
    int columns() const { return fcolumns; }
    int columnWidth() const { return fcolumnWidth; }
    int rowHeight() const { return frowHeight; }
    // Index of the first character shown.
    int start() const;
    plat::ScrollBar& scroll() const { return *fscroll; }

    char32_t result = 0;
    TNotifyEvent onClick;
    int fontsize;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    void layout();
    void drawGrid();
    void drawCell(plat::Canvas& grid, int index, const plat::Rect& cell);

    TQVdlg* dlg = nullptr;  // while execute runs
    std::vector<char32_t> fchars;
    std::unique_ptr<plat::Bitmap> bm, bm1;
    plat::ScrollBar* fscroll;
    std::string ffontname;
    int ftargetColumnWidth, frowHeight, fcolumnWidth = 0, fcolumns = 0, frows = 0;
};
