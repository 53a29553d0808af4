/*
 * Previews captions (mode 0) or label offsets (mode 1) by writing them into the objects as these
 * pass through the frame's callbacks. At the start of a drawing the queue is emptied; object then
 * alters each object handed to it and queues its label, and drawQueued paints the queue and
 * empties it. The controls are made in the first doResize2, stay disabled until opened runs, and
 * afterwards report to doClick2. Only the controls of the current mode exist, so code touching
 * them has to check option first.
 */
#include "vector_tools/p_vecCaptionsDlg.h"

#include <algorithm>
#include <cmath>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_listbox.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_multiLabelsPage.h"
#include "vector_tools/p_vecActCodes.h"

namespace {

constexpr TColor kBlack = 0, kAqua = 0xFFFF00, kRed = 0x0000FF;

TcheckBox* radio(plat::Control* owner, const std::string& caption) {
    auto* b = new TcheckBox(owner);
    b->asRadio = true;
    b->setCaption(caption);
    b->setEnabled(false);
    return b;
}

void dot(plat::Canvas& canvas, int x, int y, TColor colour) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(colour);
    canvas.ellipse({x - 3, y - 3, x + 4, y + 4});
}

}  // namespace

TvecCaptions::TvecCaptions(int mode) : option(mode) {
    // The control column is made half as wide again as the inherited width; doResize2 measures the
    // mode 0 controls by it.
    xdivide = static_cast<int>(std::lround(xdivide * 1.5));
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onOpenFiles = [this](TObject*) { opened(); };
    frame.onObject = [this](TObject* sender) {
        // Senders of another type are passed over.
        if (auto* gob = dynamic_cast<Tgob*>(sender)) object(*gob);
    };
    frame.onPreDraw = [this](plat::Canvas&) {
        pt.clear();
        list.clear();
        // Only from here until drawQueued does object queue labels; outside that time it just
        // alters the object.
        drawing = true;
    };
    frame.onDraw2 = [this](plat::Canvas& canvas) { drawQueued(canvas); };
    refreshBut->onClick = [this](TObject*) { doClick2(refreshBut); };
}

TcaptionSource TvecCaptions::chosen() const {
    // The list's rows and sources run in parallel, so a row number can index sources directly.
    // With no row chosen the first source counts, and with no sources an empty one with id 0,
    // which yields an empty caption.
    const int i = dataList ? dataList->itemIndex() : -1;
    if (i >= 0 && i < static_cast<int>(sources.size())) return sources[static_cast<std::size_t>(i)];
    return sources.empty() ? TcaptionSource{} : sources.front();
}

std::string TvecCaptions::captionOf(Tgob& ob) const {
    if (allBox->checked()) return allEdit->gettext();
    // The object's own layer is used, because column names are looked up in the layer the object
    // belongs to.
    return ob.g ? TcaptionsRules::caption(*ob.g, ob, chosen(), namefields) : std::string();
}

void TvecCaptions::object(Tgob& ob) {
    if (!ob.g) return;
    // The seed point has to be worked out before seedx and seedy are read for the label position
    // below.
    ob.g->getseed(ob);
    if (option == 1) {
        double x = 0, y = 0;
        // The same reading as in TcaptionsRules::setOffsets: text that is no finite number counts
        // as 0.
        if (!os->StrToDouble(Tos::Trim(xEdit->gettext()), x) || !std::isfinite(x)) x = 0;
        if (!os->StrToDouble(Tos::Trim(yEdit->gettext()), y) || !std::isfinite(y)) y = 0;
        ob.setLabelx(x);
        ob.setLabely(y);
    } else {
        ob.setCaption(captionOf(ob));
    }
    Tview* view = preview->View();
    if (!drawing || !view) return;
    std::int32_t xi = 0, yi = 0;
    view->screenXY(ob.seedx() + ob.labelx(), ob.seedy() + ob.labely(), xi, yi);
    if (option == 1) {
        std::int32_t sx = 0, sy = 0;
        view->screenXY(ob.seedx(), ob.seedy(), sx, sy);
        // Mode 1 queues two points an object, first the seed and then the label; drawQueued steps
        // through them in pairs.
        pt.push_back({sx, sy});
        pt.push_back({xi, yi});
    } else if (const std::string text = ob.caption(); !text.empty()) {
        // Point and text are added together, and objects with an empty caption add neither, so the
        // same index fits both lists.
        pt.push_back({xi, yi});
        list.push_back(text);
    }
}

void TvecCaptions::drawQueued(plat::Canvas& canvas) {
    drawing = false;
    canvas.setOpaqueText(false);
    canvas.setFontColour(kBlack);
    if (option == 1) {
        plat::Pen pen;
        canvas.setPen(pen);
        // Each pair becomes a line from the seed, dotted aqua, to the label position, dotted red.
        for (std::size_t i = 0; i + 1 < pt.size(); i += 2) {
            canvas.polyline({pt[i], pt[i + 1]});
            dot(canvas, pt[i].x, pt[i].y, kAqua);
            dot(canvas, pt[i + 1].x, pt[i + 1].y, kRed);
        }
    } else {
        const plat::TextMetrics m = canvas.textMetrics();
        const int h = m.ascent + m.descent;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::vector<std::string> lines = TcaptionsRules::lines(list[i]);
            // The line height is taken from the canvas's current font, so the block stays centred
            // on the label point whatever the font.
            const std::vector<int> ys = TcaptionsRules::lineCentres(pt[i].y, h, static_cast<int>(lines.size()));
            for (std::size_t l = 0; l < lines.size(); ++l)
                canvas.textOut(pt[i].x - canvas.textWidth(lines[l]) / 2, ys[l] - h / 2, lines[l]);
        }
    }
    pt.clear();
    list.clear();
    // The flag is cleared before the repaint is asked for, so the end of loading causes one extra
    // repaint and not one after each drawing.
    if (frame.loading) {
        frame.loading = false;
        invalidate();
    }
}

void TvecCaptions::opened() {
    if (option == 1) {
        xEdit->setEnabled(true);
        yEdit->setEnabled(true);
    } else {
        // Entries picked for the joined caption may name columns of the files opened before, so
        // they are dropped.
        namefields.clear();
        // The columns offered are those of the first layer; a further layer lacking one of them
        // gives its objects an empty caption.
        sources = TcaptionsRules::sources(frame.g.getcount() > 0 ? frame.g.getitem(0) : nullptr, showQV3id);
        std::vector<std::string> texts;
        for (const TcaptionSource& s : sources) texts.push_back(s.text);
        dataList->setItems(texts);
        dataList->setItemIndex(0);
        allBox->setEnabled(true);
        dataBox->setEnabled(true);
        // Opening files returns the choice to one text for all, which also sets the enabled state
        // of the edit, the list and the multiple button.
        radios(true);
    }
    invalidate();
}

void TvecCaptions::radios(bool all) {
    allBox->setchecked(all);
    dataBox->setchecked(!all);
    allEdit->setEnabled(all);
    dataList->setEnabled(!all);
    // The multiple editor is open to use only when data values are chosen and the list stands on
    // "multiple items".
    multiBut->setEnabled(!all && chosen().id == kCaptionMultiple);
    invalidate();
}

void TvecCaptions::doClick2(TObject* sender) {
    if (sender == refreshBut) {
        preview->redraw();
        // The preview is now up to date, so the button stays off until another control reports a
        // change.
        refreshBut->setEnabled(false);
        return;
    }
    // Changes are not drawn at once: they only enable the refresh button, which spares a full
    // redraw for each typed character.
    refreshBut->setEnabled(true);
    if (option != 0) return;
    if (sender == allBox || sender == dataBox) radios(sender == allBox);
    else if (sender == dataList) multiBut->setEnabled(chosen().id == kCaptionMultiple);
    else if (sender == multiBut) {
        TmultiLabelsPage page(this);
        page.setVisible(false);
        // The editor works directly on this dialog's list. It lives on the stack and ends with
        // this block, so the pointer does not outlast the list.
        page.namefields = &namefields;
        if (onEditor) onEditor(page);
        // sources is handed over so that the entries come from the same choices as the list; a
        // redraw follows only if execute returns true.
        if (page.execute(sources)) preview->redraw();
    }
}

void TvecCaptions::doResize2() {
    const auto click = [this](TObject* s) { doClick2(s); };
    y += os->gp(24);
    if (option == 1) {
        // Controls are created on the first call and only moved on later ones, so typed offsets
        // survive a resize.
        if (!xEdit) {
            xEdit = new Tedit(this);
            yEdit = new Tedit(this);
            for (Tedit* e : {xEdit, yEdit}) {
                e->settext("0");
                e->setEnabled(false);
                e->rightCaption = "m";
                e->onChange = click;
            }
            xEdit->leftCaption = os->wd("actions", "X offset");
            yEdit->leftCaption = os->wd("actions", "Y offset");
        }
        xEdit->setBounds(os->gp(100), y, os->gp(70), os->gp(20));
        yEdit->setBounds(os->gp(100), y + os->gp(24), os->gp(70), os->gp(20));
        return;
    }
    if (!allBox) {
        allBox = radio(this, os->wd("actions", "Set all captions to") + "...");
        // Checked before click is attached, so this first setting cannot reach doClick2 while the
        // other controls are still missing.
        allBox->setchecked(true);
        allEdit = new Tedit(this);
        allEdit->setEnabled(false);
        dataBox = radio(this, os->wd("actions", "Set captions to data value") + "...");
        dataList = new TlistBox(this);
        dataList->setEnabled(false);
        multiBut = new TQVbutton(this);
        multiBut->setCaption(os->wd("styles", "Edit multiple label"));
        multiBut->setEnabled(false);
        allBox->onClick = click;
        dataBox->onClick = click;
        dataList->onClick = click;
        multiBut->onClick = click;
        allEdit->onChange = click;
    }
    const int edge = xdivide, refreshTop = refreshBut->boundsRect().top;
    // Widths are held at 1 or more in case the column is narrower than the margins.
    allBox->setBounds(os->gp(8), y, std::max(1, edge - os->gp(8)), os->gp(16));
    allEdit->setBounds(os->gp(100), y + os->gp(20), std::max(1, edge - os->gp(108)), os->gp(20));
    dataBox->setBounds(os->gp(8), y + os->gp(44), std::max(1, edge - os->gp(8)), os->gp(16));
    const int listTop = y + os->gp(64);
    // The list takes the height left between its heading and the multiple button, ending 4 units
    // above that button, which itself starts 36 units above the refresh button.
    dataList->setBounds(os->gp(100), listTop, std::max(1, edge - os->gp(108)), std::max(1, refreshTop - os->gp(40) - listTop));
    multiBut->setBounds(os->gp(100), refreshTop - os->gp(36), os->gp(140), os->gp(20));
}

void registerVecCaptionsDialog() {
    registerVecDialog("TvecCaptions", [](int mode, const std::string& caption) {
        auto* page = new TvecCaptions(mode);
        // The caption is set before display, so it is in place when the page is shown.
        page->frame.caption = caption;
        page->display();
    });
}
