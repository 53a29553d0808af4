/*
 * Lets the user choose objects of a layer from a filtered list or by clicking a preview, and asks
 * for a single object ID in a second dialog. Showing the page draws two bitmaps of the same size,
 * one to look at and one whose colours encode object indices, then fills rows_ and the list box in
 * the same order. List clicks and preview clicks both end in listChanged, which enables OK and
 * repaints the highlights. On OK, refreshBounds turns the chosen rows into layer indices and a
 * joint box, and execute may then select them. The view vw maps coordinates for both bitmaps and
 * for the highlights, so its box must suit the surface being drawn.
 */
#include "settings_ui/p_gotoDlg.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "style/i_style_keywords.h"
#include "vector/i_Dra_layer.h"

namespace {

// Red is in the low byte and blue in the high one, so 0x0000FF is red and 0x00FFFF, red with
// green, is yellow.
constexpr TColor kWhite = 0xFFFFFF, kYellow = 0x00FFFF, kBlue = 0xFF0000, kRed = 0x0000FF, kSilver = 0xC0C0C0,
                 kGrey = 0x808080;

std::vector<plat::Point> pixels(const Tview& view, const Txyvalues& xy) {
    std::vector<plat::Point> points;
    points.reserve(xy.size());
    for (const xyrec& p : xy) {
        std::int32_t x = 0, y = 0;
        view.screenXY(p.x, p.y, x, y);
        points.push_back({x, y});
    }
    return points;
}

// An object as the preview draws it: points as circles of the radius.
void drawObject(plat::Canvas& c, const Tview& view, const Tgob& g, int radius, bool polylineOnly) {
    // An empty first part skips the object; the point case below reads g.xy[0][0] without a check
    // of its own.
    if (g.xy.empty() || g.xy[0].empty()) return;
    switch (g.obType()) {
        case 1: {
            const plat::Point p = pixels(view, {g.xy[0][0]})[0];
            // The + 1 gives the box an odd size: radius 2 at x = 10 runs from 8 to 13, five wide.
            c.ellipse({p.x - radius, p.y - radius, p.x + radius + 1, p.y + radius + 1});
            return;
        }
        case 2:
            for (const Txyvalues& part : g.xy) c.polyline(pixels(view, part));
            return;
        case 6: {
            if (polylineOnly) return;
            // The parts go out in one call with a point count for each: parts of 5 and 4 points
            // give 9 points and the counts 5, 4. Filled one by one, an inner part would be painted
            // solid.
            std::vector<plat::Point> all;
            std::vector<int> counts;
            for (const Txyvalues& part : g.xy) {
                const auto p = pixels(view, part);
                all.insert(all.end(), p.begin(), p.end());
                counts.push_back(static_cast<int>(p.size()));
            }
            c.polyPolygon(all, counts);
            return;
        }
        default: return;
    }
}

}  // namespace

Tgoto::Tgoto(plat::Control* aowner)
    : TqvControl(aowner), bm(std::make_unique<plat::Bitmap>()), bm0(std::make_unique<plat::Bitmap>()),
      vw(std::make_unique<Tview>()) {
    setColour(dlgColour);
    // The pick image carries an object index in 24 bits of colour and is read back exactly; a
    // format with fewer bits would lose part of the index.
    bm0->setPixelFormat(plat::PixelFormat::pf32bit);
    const auto click = [this](TObject* s) { doClick(s); };
    // Captures click by reference, which is sound only because box is used inside this
    // constructor; each check box gets its own copy of the handler.
    const auto box = [this, &click](const std::string& caption) {
        auto* b = new TcheckBox(this);
        b->setCaption(os->wd("navigate", caption));
        b->onClick = click;
        return b;
    };
    polybox = box("List polygons");
    lineBox = box("List lines");
    pointBox = box("List points");
    zoomBox = box("Zoom to object");
    selectBox = box("Select object on OK");
    findEdit = new Tedit(this);
    findEdit->delay = 500;
    findEdit->onChange = click;
    optBox = new TcomboBox(this);
    optBox->onClick = click;
    list = new TlistBox(this);
    list->setMultiSelect(true);
    list->onClick = click;
    list->onDrawItem = [this](TlistBox&, plat::Canvas& c, int index, const plat::Rect& r, bool selected) {
        drawRow(c, index, r, selected);
    };
    setBounds(0, 0, 650, 450);
}

Tgoto::~Tgoto() { sel.clear(); }

bool Tgoto::execute(int x, int y) {
    if (!g) return false;
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("navigate", "Go to object or objects"));
    host.onPreShow = [this](TObject* s) { doPreShow(s); };
    host.onResult = [this](TObject* s) { refreshBounds(s); };
    const bool ok = host.showModal(plat::Rect{x, y, x, y}, this) == 1;
    dlg = nullptr;
    // Relies on refreshBounds, the host's onResult handler, having filled sel by now. The
    // selection replaces the layer's previous one.
    if (ok && selectObs) TgotoList::select(*g, sel);
    return ok;
}

void Tgoto::Resize() {
    TqvControl::Resize();
    // Filled here because the layer is not known in the constructor, and only while still empty,
    // so a later resize does not reset the user's choice.
    if (options_.empty() && g) {
        options_ = gotoOptions(*g, showQV3id);
        std::vector<std::string> captions;
        for (const TgotoOption& o : options_) captions.push_back(o.builtIn ? os->wd("general", o.caption) : o.caption);
        // The combo box has the order of options_, which lets optionId use its item index
        // directly.
        optBox->setItems(captions);
        const int initial = initialGotoOption(showQV3id);
        for (std::size_t i = 0; i < options_.size(); ++i)
            if (options_[i].id == initial) optBox->setItemIndex(static_cast<int>(i));
    }
    const int w = 180, h = height();
    polybox->setBounds(os->gp(4), os->gp(4), w, os->gp(16));
    lineBox->setBounds(os->gp(4), os->gp(24), w, os->gp(16));
    pointBox->setBounds(os->gp(4), os->gp(44), w, os->gp(16));
    const int findTop = os->gp(68);
    findEdit->setBounds(100, findTop, 96, os->gp(20));
    optBox->setBounds(os->gp(4), findTop + os->gp(40), 192, os->gp(20));
    const int listTop = findTop + os->gp(64);
    // The list takes the height between the find controls and the two lower boxes: with gp
    // returning its argument and a height of 450, that is 450 - 48 - 132 = 270. On a low page the
    // minimum of 20 keeps it from turning negative.
    list->setBounds(os->gp(4), listTop, 192, std::max(h - os->gp(48) - listTop, 20));
    zoomBox->setBounds(os->gp(4), h - os->gp(44), w, os->gp(16));
    selectBox->setBounds(os->gp(4), h - os->gp(24), w, os->gp(16));
}

// Without a valid item in the combo box the initial option applies.
int Tgoto::optionId() const {
    const int i = optBox->itemIndex();
    return i >= 0 && i < static_cast<int>(options_.size()) ? options_[static_cast<std::size_t>(i)].id
                                                           : initialGotoOption(showQV3id);
}

void Tgoto::doPreShow(TObject*) {
    // Comes first because it fills the options that refreshList needs at the end.
    Resize();
    g->updateBounds();
    // At least 1, as s is both the bitmap size and a divisor below.
    const int s = std::max(side(), 1);
    bm->setSize(s, s);
    bm0->setSize(s, s);
    vw->centrex = (g->x1 + g->x2) / 2;
    vw->centrey = (g->y1 + g->y2) / 2;
    const double span = std::max(g->y2 - g->y1, g->x2 - g->x1);
    // The factor 1.1 leaves a margin: a span of 1000 on 450 pixels gives about 2.44 units per
    // pixel, so the layer covers about 409 pixels. A layer without extent, such as a single point,
    // uses 1.
    vw->setmp(span > 0 ? 1.1 * span / s : 1);
    vw->box = {0, 0, s, s};
    drawPreview();
    // A type the layer lacks is unticked and disabled. This has to precede refreshList, which
    // reads the ticks.
    for (auto [box, type] : {std::pair{polybox, 6}, std::pair{lineBox, 2}, std::pair{pointBox, 1}}) {
        const bool holds = TgotoList::holds(*g, type);
        box->setEnabled(holds);
        box->setchecked(holds);
    }
    refreshList();
}

// Both bitmaps are drawn through the same view, so a position in one is the same position in the
// other.
void Tgoto::drawPreview() {
    plat::Canvas pick(*bm0);
    plat::Canvas shown(*bm);
    pick.setBrushStyle(plat::BrushStyle::Solid);
    // White is the one colour pickedIndex reads as no object.
    pick.setBrushColour(kWhite);
    pick.fillRect({0, 0, bm0->width(), bm0->height()});
    shown.setBrushStyle(plat::BrushStyle::Solid);
    shown.setBrushColour(dlgColour);
    shown.fillRect({0, 0, bm->width(), bm->height()});
    shown.setBrushColour(kWhite);
    shown.setPenColour(0);
    for (int n = 0; n < g->getcount(); ++n) {
        const Tgob* ob = g->getItem(n);
        if (!ob) continue;
        drawObject(shown, *vw, *ob, 2, false);
        const int colour = pickColour(n);
        if (colour < 0) continue;
        // Pen and brush share the colour so that an outline picks like the inside. Object 300 is
        // drawn as 0x00012C and read back as 300; where objects overlap, the later one wins, as in
        // the visible image.
        pick.setBrushColour(colour);
        pick.setPenColour(colour);
        pick.setPenWidth(1);
        // Points get radius 4 here against 2 in the visible image, which makes them easier to hit.
        drawObject(pick, *vw, *ob, 4, false);
    }
}

void Tgoto::refreshList() {
    // Row numbers change with the new rows, so the old hover row no longer applies.
    over = -1;
    rows_.refresh(*g, polybox->checked(), lineBox->checked(), pointBox->checked(), optionId(), findEdit->gettext());
    std::vector<std::string> keys;
    keys.reserve(rows_.rows().size());
    for (const TgotoRow& row : rows_.rows()) keys.push_back(row.key);
    // The list's row i must be row i of rows_; chosenRows, drawRow and rowAt depend on it.
    list->setItems(keys);
    // Stays off until listChanged finds a chosen row. The dialog pointer is null outside execute.
    if (dlg && dlg->okbut) dlg->okbut->setEnabled(false);
    zoomBox->setEnabled(false);
    selectBox->setEnabled(false);
}

std::vector<int> Tgoto::chosenRows() const {
    std::vector<int> chosen;
    for (int i = 0; i < list->count(); ++i)
        if (list->selected(i)) chosen.push_back(i);
    return chosen;
}

void Tgoto::listChanged() {
    // Paint draws the chosen objects over the preview, so a change of selection needs a repaint.
    invalidate();
    const std::size_t count = chosenRows().size();
    const bool any = count > 0;
    if (dlg && dlg->okbut) dlg->okbut->setEnabled(any);
    zoomBox->setEnabled(any);
    selectBox->setEnabled(any);
    if (!any) return;
    zoomBox->setCaption(os->wd("navigate", count == 1 ? "Zoom to object" : "Zoom to objects"));
    selectBox->setCaption(os->wd("navigate", count == 1 ? "Select object on OK" : "Select objects on OK"));
}

void Tgoto::doClick(TObject* sender) {
    if (sender == list) return listChanged();
    if (sender == zoomBox) {
        zoomIn = zoomBox->checked();
        return;
    }
    if (sender == selectBox) {
        selectObs = selectBox->checked();
        return;
    }
    // The remaining senders are the type boxes, the find text and the key choice, which change
    // what is listed.
    refreshList();
    if (sender == optBox) invalidate();
}

void Tgoto::refreshBounds(TObject*) {
    const std::vector<int> chosen = chosenRows();
    // Converted now because row numbers mean something only until the next refresh. The indices
    // come in list order, and with nothing chosen the box keeps its old values.
    sel = rows_.indicesOf(chosen);
    rows_.boundsOf(*g, chosen, x1, y1, x2, y2);
}

int Tgoto::rowAt(int x, int y) const {
    const int px = x - previewLeft();
    // The range is checked before the pixel is read. On a page 650 by 450 the preview starts at
    // 200, so x = 300 reads column 100.
    if (px < 1 || px >= bm0->width() || y < 0 || y >= bm0->height()) return -1;
    const int index = pickedIndex(static_cast<std::uint32_t>(bm0->pixel(px, y)));
    // An object can be in the pick image but filtered out of the list; rowOf then gives -1 as
    // well.
    return index < 0 ? -1 : rows_.rowOf(index);
}

void Tgoto::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    const int row = rowAt(x, y);
    setCursor(row >= 0 ? plat::Cursor::HandPoint : plat::Cursor::Default);
    // The mouse moves far more often than the row changes, so the list is repainted only on a
    // change.
    if (row == over) return;
    over = row;
    list->invalidate();
}

void Tgoto::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    const int row = rowAt(x, y);
    if (row < 0) return;
    list->setSelected(row, !list->selected(row));
    // Called directly so that OK and the highlights follow a selection made from the preview.
    listChanged();
}

void Tgoto::drawRow(plat::Canvas& c, int index, const plat::Rect& r, bool selected) {
    if (index < 0 || index >= static_cast<int>(rows_.rows().size())) return;
    const TgotoRow& row = rows_.rows()[static_cast<std::size_t>(index)];
    // Dereferenced without a check because refresh lists no null items; the layer must therefore
    // not lose objects while the page is open.
    const Tgob& ob = *g->getItem(row.index);
    c.setBrushStyle(plat::BrushStyle::Solid);
    // Hovering takes precedence over selection: a row that is both is drawn on yellow, with its
    // key in blue.
    c.setBrushColour(index == over ? kYellow : selected ? os->selColour : kWhite);
    c.fillRect(r);
    const TColor plain = index == over ? kBlue : selected ? kWhite : 0;
    const int y = centredTop(c, r.top, r.bottom);
    c.setFontColour(selected ? plain : kSilver);
    c.textOut(r.left + 4, y, std::to_string(ob.uid));
    c.textOut(r.left + 34, y, styleKeywords::ObjectName(ob.obType()));
    c.setFontColour(row.key.empty() ? kGrey : selected ? plain : 0);
    c.textOut(r.left + 84, y, row.key.empty() ? " " : row.key);
}

void Tgoto::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    useInterfaceFont(canvas);
    canvas.setFontColour(0);
    canvas.textOut(os->gp(4), findEdit->boundsRect().top + 2, os->wd("navigate", "Starts with"));
    canvas.textOut(os->gp(4), optBox->boundsRect().top - os->gp(16), os->wd("navigate", "Find on") + "...");
    const int left = previewLeft();
    bm->draw(canvas, left, 0);
    if (!g) return;
    // Moves the view to where the bitmap was just drawn, for example {200, 0, 650, 450}, so the
    // highlights land on their objects.
    vw->box = {left, 0, left + bm->width(), bm->height()};
    canvas.setBrushColour(kYellow);
    canvas.setPenColour(kRed);
    canvas.setPenWidth(2);
    for (const int index : rows_.indicesOf(chosenRows())) drawObject(canvas, *vw, *g->getItem(index), 4, false);
    canvas.setPenWidth(1);
    // Back to the bitmaps' own origin, which drawPreview draws with.
    vw->box = {0, 0, bm->width(), bm->height()};
}

// ------ TgotoID ------

TgotoID::TgotoID(plat::Control* aowner) : TqvControl(aowner) {
    setColour(dlgColour);
    edit = new Tedit(this);
    edit->setBounds(os->gp(100), os->gp(8), os->gp(120), os->gp(20));
    edit->onReturn = [this](TObject*) {
        // Return in the edit acts as OK; dlg is set only while execute runs.
        if (dlg) dlg->ok();
    };
}

TgotoID::~TgotoID() = default;

bool TgotoID::execute() {
    TQVdlg host(this);
    dlg = &host;
    host.setCaption("Go to object ID");
    setBounds(0, 0, os->gp(250), os->gp(40));
    const bool ok = host.showModal(this) == 1;
    dlg = nullptr;
    // Taken as typed, without a check, so it may be empty; a cancel leaves the earlier id.
    if (ok) id = edit->gettext();
    return ok;
}

void TgotoID::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    useInterfaceFont(canvas);
    canvas.setFontColour(0);
    canvas.textOut(os->gp(8), edit->boundsRect().top + 2, "Object ID");
}
