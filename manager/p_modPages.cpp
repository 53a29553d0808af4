/*
 * Lets the user choose how data values modify the colour and size of a layer's polygons, lines and
 * points. Each of the three tabs holds a page with a colour button and a size button, and a press
 * builds a TstyleModBox for that one modification and runs it in a dialog. The box keeps its
 * choices in state: show writes them to the controls, take reads them back, and acceptance stores
 * them in the record. A page then paints a summary of the records reached through link, and
 * changes are passed up through onChanged.
 */
#include "manager/p_modPages.h"
#include "manager/p_pageParts.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_modRec.h"
#include "project/p_styleLink.h"
#include "raster/i_Render.h"
#include "style/i_colour_range.h"
#include "style/i_style.h"
#include "style/i_styleset.h"

namespace {

// Blue is the high byte of these colour values and red the low one.
constexpr TColor kBlack = 0, kBlue = 0xFF0000, kNavy = 0x800000;

void line(plat::Canvas& canvas, int x1, int y1, int x2, int y2) { canvas.polyline({{x1, y1}, {x2, y2}}); }

void penOf(plat::Canvas& canvas, TColor colour, plat::PenStyle style) {
    plat::Pen pen;
    pen.colour = colour;
    pen.style = style;
    canvas.setPen(pen);
}

Tedit* edit(plat::Control* owner, const std::string& left, const std::string& right) {
    auto* e = new Tedit(owner);
    e->leftCaption = left;
    e->rightCaption = right;
    return e;
}

std::vector<std::string> textsOf(const std::vector<TidItem>& items) {
    std::vector<std::string> texts;
    for (const TidItem& i : items) texts.push_back(i.text);
    return texts;
}

}  // namespace

// --- the editor ---

TstyleModBox::TstyleModBox(plat::Control* aowner) : TqvControl(aowner) {
    // The option boxes and the first source list share this one handler, and doClick sorts them by
    // sender.
    const auto click = [this](TObject* s) { doClick(s); };
    defBox = managerRadio(this, os->wd("style", "Use default value (no modification)"), click);
    fixedBox = managerRadio(this, os->wd("style", "Fixed value"), click);
    dataBox = managerRadio(this, os->wd("style", "Define a simple range"), click);
    datacombo2 = new TcomboBox(this);
    datacombo2->onClick = click;
    maxEdit = edit(this, os->wd("style", "... for maximum value of"), "");
    minEdit = edit(this, os->wd("style", "...for minimum value of"), "");
    // A replaceable way to run the dialog, by default a modal one. execute takes the result 1 as
    // acceptance.
    onShow = [this](TQVdlg& d, plat::Control& but) { return d.showModal(but, this); };
}

// Makes the controls that depend on the kind of editor, so it must run before show, Resize or
// execute, and once for each box because it makes new controls on every call. A size editor gets
// no range controls, and a colour editor gets colour buttons in place of the size fields.
void TstyleModBox::setType(Tlayer* layer, Tlivelayer* live, int objType, bool asSize) {
    // The state comes first because the lists filled below are taken from it.
    state.setType(layer, live, objType, asSize);
    const auto click = [this](TObject* s) { doClick(s); };
    const std::string unit = units->PaperUnitStr();
    if (asSize) {
        fixedEdit = edit(this, os->wd("data", "Fixed value"), unit);
        maxSizeEdit = edit(this, os->wd("style", "Max value"), unit);
        minSizeEdit = edit(this, os->wd("style", "Min value"), unit);
    } else {
        fixedBut = new TcolourButton(this);
        fixedBut->setCaption(os->wd("style", "Choose colour"));
        rangeBox = managerRadio(this, os->wd("style", "Use pre-defined colour range"), click);
        dataCombo = new TcomboBox(this);
        rangeCombo = new TcomboBox(this);
        rangeCombo->setItemHeight(os->gp(50));
        maxBut = new TcolourButton(this);
        maxBut->setCaption(os->wd("style", "Choose colour"));
        minBut = new TcolourButton(this);
        minBut->setCaption(os->wd("style", "Choose colour"));
        // A chosen colour needs no more than a repaint: Paint reads the buttons directly, and take
        // collects their colours later.
        for (TcolourButton* b : {fixedBut, maxBut, minBut}) b->onSelect = [this](TObject*) { invalidate(); };
    }
    std::vector<std::string> sources = textsOf(state.sources);
    for (TcomboBox* combo : {datacombo2, dataCombo})
        if (combo)
            combo->onDrawItem = [this](TcomboBox& box, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
                // A negative index means the box's current item. That can be negative too when
                // nothing is chosen, so the bounds are tested afterwards and an empty text is
                // drawn.
                if (index < 0) index = box.itemIndex();
                const bool enabled = box.getEnabled();
                const bool listed = index >= 0 && index < static_cast<int>(state.sources.size());
                const TidItem* item = listed ? &state.sources[static_cast<std::size_t>(index)] : nullptr;
                drawPageItem(canvas, rect, item ? item->text : std::string(), item ? sourceItemColour(item->id, enabled) : 0, 8,
                             enabled, selected);
            };
    datacombo2->setItems(sources);
    if (dataCombo) dataCombo->setItems(sources);
    if (rangeCombo) {
        rangeCombo->setItems(state.ranges);
        // Each range as its name over its bands.
        rangeCombo->onDrawItem = [this](TcomboBox& box, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
            if (index < 0) index = box.itemIndex();
            // ranges and rangeRecords run in parallel, so one index gives both the name and the
            // definition. Without a style set or a valid index nothing is drawn.
            if (!state.rangeSet || index < 0 || index >= static_cast<int>(state.rangeRecords.size())) return;
            TcolourRange cr;
            cr.ssr = state.rangeSet;
            cr.setdef(state.rangeRecords[static_cast<std::size_t>(index)]->a.text());
            makeRenderMan().DrawItem(canvas, rect, *state.rangeSet, cr, state.ranges[static_cast<std::size_t>(index)],
                                     selected, box.getEnabled());
        };
    }
}

// Writes the whole state into the controls, overwriting what they held, so take must come first
// wherever the user may have typed. The branch on asSize keeps it to the controls that setType
// made for this kind of editor.
void TstyleModBox::show() {
    defBox->setchecked(state.ticked == TmodBox::def);
    fixedBox->setchecked(state.ticked == TmodBox::fixed);
    dataBox->setchecked(state.ticked == TmodBox::data);
    datacombo2->setItemIndex(state.dataSource);
    datacombo2->setEnabled(state.enabledData());
    maxEdit->settext(state.maxText);
    minEdit->settext(state.minText);
    maxEdit->setenabled(state.enabledData());
    minEdit->setenabled(state.enabledData());
    if (state.asSize) {
        fixedEdit->settext(state.fixedText);
        maxSizeEdit->settext(state.maxSizeText);
        minSizeEdit->settext(state.minSizeText);
        fixedEdit->setenabled(state.enabledFixed());
        maxSizeEdit->setenabled(state.enabledData());
        minSizeEdit->setenabled(state.enabledData());
    } else {
        rangeBox->setchecked(state.ticked == TmodBox::range);
        // This has a flag of its own, apart from the ticked option, unlike the two lists below,
        // which follow enabledRange.
        rangeBox->setEnabled(state.rangeBoxEnabled);
        fixedBut->setstr(state.fixedColour);
        maxBut->setstr(state.maxColour);
        minBut->setstr(state.minColour);
        fixedBut->setEnabled(state.enabledFixed());
        maxBut->setEnabled(state.enabledData());
        minBut->setEnabled(state.enabledData());
        dataCombo->setItemIndex(state.rangeSource);
        rangeCombo->setItemIndex(state.rangeIndex);
        dataCombo->setEnabled(state.enabledRange());
        rangeCombo->setEnabled(state.enabledRange());
    }
    invalidate();
}

// Reads the disabled controls as well, so text entered under one option is still there after the
// user switches to another and back. The ticked option is not read here; doClick passes it to
// state.
void TstyleModBox::take() {
    state.maxText = maxEdit->gettext();
    state.minText = minEdit->gettext();
    state.dataSource = datacombo2->itemIndex();
    if (state.asSize) {
        state.fixedText = fixedEdit->gettext();
        state.maxSizeText = maxSizeEdit->gettext();
        state.minSizeText = minSizeEdit->gettext();
    } else {
        state.fixedColour = fixedBut->colourstr();
        state.maxColour = maxBut->colourstr();
        state.minColour = minBut->colourstr();
        state.rangeSource = dataCombo->itemIndex();
        state.rangeIndex = rangeCombo->itemIndex();
    }
}

void TstyleModBox::doClick(TObject* sender) {
    // Without this, show at the end would put the old state over text typed since the last click.
    take();
    if (sender == defBox) state.click(TmodBox::def);
    else if (sender == fixedBox) state.click(TmodBox::fixed);
    else if (sender == dataBox) state.click(TmodBox::data);
    else if (rangeBox && sender == rangeBox) state.click(TmodBox::range);
    else if (sender == datacombo2) state.pickSource(datacombo2->itemIndex());
    // A click can change which controls are enabled as well as their values, so all of them are
    // written again.
    show();
}

// Runs the editor from the pressed button and returns true when the user accepted. It gives up at
// once when there is no style link or when the object type is not positive.
bool TstyleModBox::execute(plat::Control& but) {
    if (!state.link() || state.ftype <= 0) return false;
    TmodRec* fm = state.slotMod();
    TQVdlg host;
    // The dialog lives on this stack frame, so dlg is valid just while it runs and is set back to
    // null before returning.
    dlg = &host;
    host.setCaption(caption());
    // The order matters: setMod fills the state, show puts it in the controls, and Resize works
    // out laidHeight, which setBounds then needs.
    host.onPreShow = [this, fm](TObject*) {
        state.setMod(fm);
        show();
        Resize();
        setBounds(0, 0, os->gp(340), laidHeight);
    };
    const bool ok = onShow(host, but) == 1;
    if (ok) {
        // The last edits may have come without a click, so they are collected before the state
        // goes into the record. After a cancel this step is skipped.
        take();
        state.getMod(fm);
    }
    dlg = nullptr;
    return ok;
}

void TstyleModBox::Paint(plat::Canvas& canvas) {
    fillManagerPage(canvas, clientRect());
    penOf(canvas, kBlue, plat::PenStyle::Alternate);
    // A dashed line separates the sections, 4 above each option. rangeBox is null in a size editor
    // and is passed over.
    for (TcheckBox* b : {fixedBox, rangeBox, dataBox})
        if (b) line(canvas, 0, b->boundsRect().top - os->gp(4), width(), b->boundsRect().top - os->gp(4));
    canvas.setFontColour(kBlack);
    // Captions are painted 14 above their control, in the space Resize leaves. An option 20 high
    // is followed by its list 40 below its top, so there are 20 free and the caption starts 6 into
    // them.
    const auto above = [&](plat::Control* c, const char* text) {
        if (c) canvas.textOut(c->boundsRect().left, c->boundsRect().top - os->gp(14), os->wd("data", text));
    };
    above(datacombo2, "Source of data value");
    above(dataCombo, "Source of data value");
    above(rangeCombo, "Colour ranges available");
    // The preview band belongs to the colour editor; a size editor has no minBut or maxBut, so
    // asSize is tested first.
    if (!state.asSize && state.ticked == TmodBox::data) {
        const int top = minBut->boundsRect().bottom + os->gp(4), right = width() - os->gp(4), bottom = height() - os->gp(4);
        const TColor a = styleman->colourFromName(minBut->colourstr()), b = styleman->colourFromName(maxBut->colourstr());
        for (int x = os->gp(12); x < right; ++x) {
            // The share of the way from minimum to maximum colour. At width 340 and scale 1 the
            // band runs from 12 to 336, and x = 174 gives 100 * 162 / 324 = 50 percent.
            const double t = right > os->gp(12) ? 100.0 * (x - os->gp(12)) / (right - os->gp(12)) : 0;
            penOf(canvas, Tos::FadeColour(a, b, t), plat::PenStyle::Solid);
            line(canvas, x, top, x, bottom);
        }
    }
}

// Stacks the controls from the top down and leaves the height they need in laidHeight, which
// execute uses for the dialog. At scale 1 this is 228 for a size editor and 392 for a colour
// editor.
void TstyleModBox::Resize() {
    const int boxX = os->gp(12), x = os->gp(30), w = std::max(1, width() - x - os->gp(8));
    const int valX = os->gp(80), dataX = std::max(valX, width() - os->gp(64));
    int y = os->gp(8);
    // Places a control at the running y and then moves y down by gap, which includes the control's
    // own height. A null control takes no space.
    const auto row = [&](plat::Control* c, int left, int cw, int h, int gap) {
        if (!c) return;
        c->setBounds(left, y, cw, h);
        y += gap;
    };
    row(defBox, boxX, w, os->gp(20), os->gp(28));
    row(fixedBox, boxX, w, os->gp(20), os->gp(24));
    if (state.asSize) row(fixedEdit, valX + os->gp(40), os->gp(40), os->gp(20), os->gp(28));
    else row(fixedBut, x, os->gp(120), os->gp(20), os->gp(28));
    if (rangeBox) {
        row(rangeBox, boxX, w, os->gp(20), os->gp(40));
        row(dataCombo, x, w, os->gp(22), os->gp(40));
        row(rangeCombo, x, w, os->gp(50), os->gp(58));
    }
    row(dataBox, boxX, w, os->gp(20), os->gp(40));
    row(datacombo2, x, w, os->gp(22), os->gp(28));
    // Placed without row so that y stays put and the maximum's data value lands on the same line.
    // The minimum below works the same way.
    if (state.asSize) maxSizeEdit->setBounds(valX, y, os->gp(40), os->gp(20));
    else maxBut->setBounds(x, y, os->gp(120), os->gp(20));
    row(maxEdit, dataX, os->gp(60), os->gp(20), os->gp(24));
    if (state.asSize) minSizeEdit->setBounds(valX, y, os->gp(40), os->gp(20));
    else minBut->setBounds(x, y, os->gp(120), os->gp(20));
    row(minEdit, dataX, os->gp(60), os->gp(20), os->gp(24));
    // The colour editor keeps 50 more at the bottom for the preview band: with y = 342 the height
    // is 392, and the band runs from 342 to 388.
    laidHeight = y + (state.asSize ? os->gp(24) : os->gp(50));
}

// --- a page ---

TstyleModPage::TstyleModPage(plat::Control* aowner) : TqvControl(aowner) {
    colBut = new TQVbutton(this);
    sizeBut = new TQVbutton(this);
    colBut->onClick = [this](TObject*) { edit(false); };
    sizeBut->onClick = [this](TObject*) { edit(true); };
}

// Sets the captions for one object type, 6 for polygons, 2 for lines and 1 for points. Another
// type leaves the captions as they were.
void TstyleModPage::setType(int objType) {
    ftype = objType;
    struct Captions {
        int type;
        const char *colour, *size;
    };
    constexpr Captions rows[] = {{6, "Modify fill colour", "Modify hatch spacing"},
                                 {2, "Modify line colour", "Modify line width"},
                                 {1, "Modify symbol colour", "Modify symbol size"}};
    for (const Captions& r : rows)
        if (r.type == objType) {
            colBut->setCaption(os->wd("style", r.colour));
            sizeBut->setCaption(os->wd("style", r.size));
        }
    // The box belongs to polygon pages, and the null test keeps a second call from making another
    // one. Elsewhere hideBox stays null, which showHide and Resize allow for.
    if (objType == 6 && !hideBox) {
        hideBox = new TcheckBox(this);
        hideBox->setColour(dlgColour);
        hideBox->setCaption(os->wd("styles", "Hide polygon boundaries"));
        hideBox->onClick = [this](TObject*) {
            // The tick is written straight into the style link and reported at once; with no layer
            // set it changes nothing.
            if (TstyleLink* sk = link()) {
                setHideEdge(*sk, hideBox->checked());
                if (onChanged) onChanged(this);
            }
        };
    }
}

// The style link being edited: the layer's if one is set, else the live layer's, else null.
// Callers must test for null.
TstyleLink* TstyleModPage::link() const {
    if (flay) return flay->styleLink.get();
    return flive ? flive->styleLink.get() : nullptr;
}

void TstyleModPage::showHide() {
    if (hideBox && link()) hideBox->setchecked(hidesEdge(*link()));
    invalidate();
}

void TstyleModPage::setLay(Tlayer* layer) {
    flay = layer;
    // Just a real layer displaces the live one. Passing null clears flay alone, so setLay(nullptr)
    // after setLive keeps the live layer; setLive mirrors this.
    if (layer) flive = nullptr;
    showHide();
}

void TstyleModPage::setLive(Tlivelayer* live) {
    flive = live;
    if (live) flay = nullptr;
    showHide();
}

void TstyleModPage::reEnter() { showHide(); }

void TstyleModPage::edit(bool sizeButton) {
    TstyleModBox box(this);
    // The box is a child of this page until the dialog takes it, so it is hidden to keep it from
    // showing here.
    box.setVisible(false);
    box.setType(flay, flive, ftype, sizeButton);
    // execute uses this as the dialog's caption, so the window carries the text of the pressed
    // button.
    box.setCaption((sizeButton ? sizeBut : colBut)->caption());
    // Called with the box fully set up but not yet run, which lets a listener replace its onShow.
    if (onEditor) onEditor(box);
    if (box.execute(sizeButton ? *sizeBut : *colBut)) invalidate();
    if (onChanged) onChanged(this);
}

void TstyleModPage::Paint(plat::Canvas& canvas) {
    fillManagerPage(canvas, clientRect());
    TstyleLink* sk = link();
    if (!sk) return;
    for (const bool size : {false, true}) {
        const plat::Control& but = size ? *sizeBut : *colBut;
        const plat::Rect b = but.boundsRect();
        const plat::Rect frame{b.left - os->gp(4), b.top - os->gp(4), width() - os->gp(48), b.bottom + os->gp(4)};
        penOf(canvas, kNavy, plat::PenStyle::Alternate);
        canvas.setBrushColour(Tos::FadeColour(dlgColour, 0xFFFFFF, 30));
        canvas.rectangle(frame);
        // Each pair of object type and colour or size has its own slot. The slot may hold null,
        // which is why the swatches below test mod first.
        const TmodRec* mod = sk->fmods[static_cast<std::size_t>(modSlot(ftype, size))].get();
        const std::vector<std::string> lines = modSummary(mod);
        canvas.setFontColour(kBlue);
        // Several lines start 4 higher than a single one. With a button top of 12, two lines are
        // drawn at 10 and 21, and one line at 14.
        int y = lines.size() > 1 ? b.top - os->gp(2) : b.top + os->gp(2);
        for (const std::string& line : lines) {
            canvas.textOut(b.right + os->gp(6), y, line);
            y += os->gp(11);
        }
        // The swatch leaves 4 free above and below: a button 20 high gives a frame of 28 and a
        // swatch of 20. Sizes get none.
        const int h = frame.bottom - frame.top - 8;
        if (mod && mod->option == TmodRec::fixed && !size) {
            canvas.setBrushColour(mod->mincolI);
            penOf(canvas, kBlack, plat::PenStyle::Solid);
            canvas.ellipse({frame.right - os->gp(4) - h, frame.top + 4, frame.right - os->gp(4), frame.top + 4 + h});
        } else if (mod && mod->option == TmodRec::simple && !size) {
            // A simple range is drawn as a strip twice as wide as it is high, one vertical line
            // for each pixel. For a height of 20 the fade runs from 0 to 97.5 percent over 40
            // columns.
            const int right = frame.right - os->gp(4), left = right - 2 * h;
            for (int x = left; x < right; ++x) {
                penOf(canvas, Tos::FadeColour(mod->mincolI, mod->maxcolI, 100.0 * (x - left) / (2 * h)), plat::PenStyle::Solid);
                line(canvas, x, frame.top + 4, x, frame.top + 4 + h);
            }
        }
    }
}

void TstyleModPage::Resize() {
    const int x = os->gp(50), w = os->gp(150);
    colBut->setBounds(x, os->gp(12), w, os->gp(20));
    sizeBut->setBounds(x, os->gp(48), w, os->gp(20));
    if (hideBox) hideBox->setBounds(x, os->gp(76), os->gp(250), os->gp(20));
}

// --- the tabs ---

TstyleModTabs::TstyleModTabs(plat::Control* aowner) : TqvTabPage(aowner) {
    // As in the project's tab set, onTab is kept empty while the pages are being made and added.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    polyP = new TstyleModPage(tabs);
    lineP = new TstyleModPage(tabs);
    pointP = new TstyleModPage(tabs);
    polyP->setType(6);
    lineP->setType(2);
    pointP->setType(1);
    polyT = add(os->wd("general", "polygons"));
    polyT->setPage(polyP);
    lineT = add(os->wd("general", "lines"));
    lineT->setPage(lineP);
    pointT = add(os->wd("general", "points"));
    pointT->setPage(pointP);
    // The pages' reports are passed on with this tab set as the sender. onChanged is looked up at
    // the time of the call, so an owner may assign it after construction.
    for (TstyleModPage* p : {polyP, lineP, pointP})
        p->onChanged = [this](TObject*) {
            if (onChanged) onChanged(this);
        };
}

// All three pages get the same layer, since each edits different slots of its one style link.
void TstyleModTabs::setLay(Tlayer* layer) {
    for (TstyleModPage* p : {polyP, lineP, pointP}) p->setLay(layer);
}

void TstyleModTabs::setLive(Tlivelayer* live) {
    for (TstyleModPage* p : {polyP, lineP, pointP}) p->setLive(live);
}

void TstyleModTabs::reEnter() {
    for (TstyleModPage* p : {polyP, lineP, pointP}) p->reEnter();
}
