#pragma once
// The finders of the Navigate menu: Tgoto ("Go to object or objects") lists a layer's
// points, lines and polygons by the start of a key text, beside a square preview of the layer
// in which listed objects are hovered and picked; TgotoID asks for one object ID. The rows
// and boxes are TgotoList's (p_gotoState).
//
// The preview keeps a pick image beside it: every object drawn in the colour of its index on
// white, so a pixel names the object under the mouse (objects from index 16,777,215 on are
// left out of it and chosen in the list only).
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_control.h"
#include "settings_ui/p_gotoState.h"

class TQVdlg;
class TcheckBox;
class TcomboBox;
class Tedit;
class TgobArray;
class TlistBox;
class Tview;
namespace plat {
class Bitmap;
class Canvas;
}

class Tgoto : public TqvControl {
public:
    explicit Tgoto(plat::Control* aowner);
    ~Tgoto() override;

    // Shows the page with its corner at the screen point; false at once without a layer.
    bool execute(int x, int y);

    // The show step: the preview, the type boxes and the list.
    void doPreShow(TObject* sender);
    void refreshList();
    // After a list click or a pick: OK and the option boxes follow the selection.
    void listChanged();
    // The OK step: the chosen objects and their joint box.
    void refreshBounds(TObject* sender);
    // The list row of the object at a page point of the preview; -1 when none.
    int rowAt(int x, int y) const;
    std::vector<int> chosenRows() const;

    TgobArray* g = nullptr;  // the layer searched, not owned
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool zoomIn = false, selectObs = false;
    std::vector<int> sel;  // the chosen objects' indices, on OK
    int over = -1;

    TQVdlg* dlg = nullptr;  // while execute runs
    Tedit* findEdit = nullptr;
    TcheckBox *polybox = nullptr, *lineBox = nullptr, *pointBox = nullptr, *zoomBox = nullptr, *selectBox = nullptr;
    TcomboBox* optBox = nullptr;
    TlistBox* list = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    void doClick(TObject* sender);
    void drawPreview();
    void drawRow(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);
    int optionId() const;
    int side() const { return height(); }
    int previewLeft() const { return width() - side(); }

    TgotoList rows_;
    std::vector<TgotoOption> options_;
    std::unique_ptr<plat::Bitmap> bm, bm0;
    std::unique_ptr<Tview> vw;
};

class TgotoID : public TqvControl {
public:
    explicit TgotoID(plat::Control* aowner);
    ~TgotoID() override;
    // Centred; on OK id holds the typed text.
    bool execute();

    std::string id;
    TQVdlg* dlg = nullptr;
    Tedit* edit = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;
};
