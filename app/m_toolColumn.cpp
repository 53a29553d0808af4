/*
 * Builds and runs the column of tool buttons with its map and page tabs. Clicks from the tabs,
 * buttons and boxes meet in doClick, which passes them to the state object st; sync then copies
 * that state onto the controls and doResize lays them out, in that order. The state calls back
 * through hooks to show the options panel or open a menu. Links to the rest of the program go
 * through panels, whose functions are tested before use because they may be unset. The style
 * buttons show live swatches, and their arrows open menus that change the current style.
 */
#include "app/m_toolColumn.h"

#include <algorithm>
#include <cmath>

#include "app/m_toolOptions.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_filebutton.h"
#include "controls/i_menu.h"
#include "controls/i_tabs.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "furniture/i_papers.h"
#include "layout/p_sizePages.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "project/p_layer.h"
#include "project/p_map.h"
#include "style/i_style.h"
#include "style/i_style_preview.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"

using namespace toolColumn;

namespace {

// Windows colour values ($00BBGGRR).
constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kBlue = 0xFF0000, kNavy = 0x800000, kSilver = 0xC0C0C0;
constexpr TColor kMenuColour = 0xF0F0F0, kGreyCaption = 0x3C3C3C, kPressedFace = 0xFFDCC8;
constexpr TColor kCream = 0xDCFFFF, kGreen = 0x00FF00, kRed = 0x0000FF, kPageText = 0xFFBEB4;
constexpr TColor kBoxBack = 0xFCFCFC, kHatch = 0xF5F5F5;
const bSet kImageTypes = [] {
    bSet s;
    for (int t : {3, 4, 5, 33}) s.set(static_cast<std::size_t>(t));
    return s;
}();

// The 0 for a plain face means "no colour of its own", so black cannot serve as a face colour
// here.
TColor faceOf(Tface face) {
    switch (face) {
        case Tface::style: return Tos::FadeColour(kCream, kWhite, 50);
        case Tface::edit: return Tos::FadeColour(kGreen, kWhite, 95);
        case Tface::plain: break;
    }
    return 0;
}

// Leaves the canvas with a solid brush and the default pen, not with what the caller had set
// before.
void dottedFrame(plat::Canvas& c, const plat::Rect& r, TColor colour) {
    c.setPen(plat::alternatePen(colour));
    c.setBrushStyle(plat::BrushStyle::Clear);
    c.rectangle(r);
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setPen(plat::Pen{});
}

}  // namespace

TtoolColumn::TtoolColumn(plat::Control* owner, int nominalScreenHeight)
    : TqvControl(owner), nominalHeight_(nominalScreenHeight) {
    setColour(kWhite);
    build();
}

TtoolColumn::~TtoolColumn() = default;

int TtoolColumn::heightOf(const TtoolButton& b) const { return os->gp(double(unscaledHeight(b, nominalHeight_))); }

void TtoolColumn::build() {
    setBounds(0, 0, os->gp(40), height());
    tooltabs = new Ttabs(this);
    tooltabs->setColour(kMenuColour);
    mapT = tooltabs->add(os->wd("tools", "Map"));
    layoutT = tooltabs->add(os->wd("tools", "Page"));
    threeT = tooltabs->add(os->wd("tools", "3D"));
    threeT->enabled = false;
    for (Ttab* t : {mapT, layoutT, threeT}) t->tabcolour = kMenuColour;
    tooltabs->setSel(mapT);
    tooltabs->SetBounds(0, 2, os->gp(200), os->gp(22));
    tooltabs->redrawtabs();
    buildButtons();
    buildPageControls();
    int widest = 0;
    // Captions are measured on a throwaway bitmap, each in its button's own font, so the column is
    // wide enough for the longest translated caption. A button with an options arrow needs 12
    // scaled pixels more.
    for (Tbutton* b : a) {
        plat::Bitmap scratch(1, 1);
        plat::Canvas c(scratch);
        c.setFont(b->font());
        widest = std::max(widest, c.textWidth(b->caption()) + (b->hasOptions ? os->gp(12) : 0));
    }
    const int tabsRight = layoutT->tabbox.right + 4;
    setBounds(0, 0, std::max(widest + 54, tabsRight), height());
    // Connected only after the map tab was selected above, so that selection cannot run doClick
    // while the buttons are still missing.
    tooltabs->onTab = [this](TObject* tab) { doClick(tab); };
    const std::string logo = os->basedir() + "logo.bmp";
    if (os->FileExists(logo)) {
        plat::Bitmap picture;
        if (picture.loadFromBmpFile(logo) && picture.width() > 0) {
            // Scaled once to the column's width with its proportions kept: a 200 by 100 picture in
            // a column 120 wide becomes 120 by 60. The white ground matters because Paint leaves
            // white out when drawing it.
            logobm = std::make_unique<plat::Bitmap>(width(), roundEven(double(picture.height()) * width() / picture.width()));
            logobm->fill(kWhite);
            plat::Canvas c(*logobm);
            Tos::BitmapToBox(c, picture, {0, 0, logobm->width(), logobm->height()});
        }
    }
    menu = std::make_unique<TPopUpMenu>();
    for (int code : kOtherCodes)
        menu->add(toolName(code), [this, code](plat::Object*) {
            st.chooseOther(code);
            sync();
        });
    bindHooks();
    sync();
    doResize(this);
}

void TtoolColumn::buildButtons() {
    const int standard = unscaledHeight(kMapButtons[0], nominalHeight_);
    auto make = [&](const TtoolButton& b, int iconSlot) {
        auto* but = new Tbutton(this);
        but->autoSize = false;
        but->setCaption(os->wd("tools", b.caption));
        but->isStateBut = true;
        but->setCursor(plat::Cursor::HandPoint);
        // The cursor's picture on the face's colour: the button copies the icon whole.
        auto icon = std::make_unique<plat::Bitmap>(32, 32);
        icon->fill(faceOf(b.face) ? faceOf(b.face) : kWhite);
        plat::drawCursor(*icon, b.code);
        // The button holds a bare pointer, and icons_ owns the bitmap and has to keep it while the
        // button can draw. The page buttons' icons follow the map buttons' in the same store, so
        // no slot is used twice.
        but->toolicon = icon.get();
        icons_[static_cast<std::size_t>(iconSlot)] = std::move(icon);
        but->fontcolour = kBlack;
        but->selectedFontcolour = kBlue;
        but->selectedColour = kPressedFace;
        but->texttop = standard / 4;
        if (const TColor face = faceOf(b.face)) but->colour = face;
        but->hasOptions = b.hasArrow;
        but->onClick = [this](TObject* s) { doClick(s); };
        but->onDrawing = [this](TObject* s, int, const plat::Rect& r, bool) { doDraw(s, r); };
        return but;
    };
    for (std::size_t i = 0; i < kMapButtons.size(); ++i) {
        a[i] = make(kMapButtons[i], static_cast<int>(i));
        // The arrow of the kOther button gets no handler here; its menu is opened through the
        // openOtherMenu hook.
        if (kMapButtons[i].hasArrow && kMapButtons[i].code != kOther)
            a[i]->onOption = [this](TObject* s) { doOption(s); };
    }
    for (std::size_t i = 0; i < kPageButtons.size(); ++i) {
        a1[i] = make(kPageButtons[i], static_cast<int>(kMapButtons.size() + i));
        a1[i]->setVisible(false);
    }
    // The position in kMapButtons is also the position in a, because the loop above fills both in
    // step. The code must exist in the table: there is no check for one that is not found.
    auto at = [this](int code) { return a[static_cast<std::size_t>(mapButtonOf(code) - kMapButtons.data())]; };
    polyBut = at(6);
    lineBut = at(7);
    pointBut = at(8);
    textBut = at(11);
    dataBut = at(3);
    editbut = at(12);
    optBut = new Tbutton(this);
    optBut->isStateBut = true;
    optBut->setVisible(false);
    optBut->setCursor(plat::Cursor::HandPoint);
    optBut->autoSize = false;
    optBut->align = 1;
    optBut->setCaption(st.optCaption());
    optBut->colour = kPressedFace;
    optBut->selectedColour = Tos::FadeColour(kRed, kWhite, 85);
    optBut->downLineColour = kBlack;
    optBut->onClick = [this](TObject* s) { doClick(s); };
}

void TtoolColumn::buildPageControls() {
    auto button = [this](const std::string& caption) {
        auto* b = new Tbutton(this);
        b->autoSize = false;
        b->setCaption(os->wd("layout", caption));
        b->setVisible(false);
        b->onClick = [this](TObject* s) { doClick(s); };
        return b;
    };
    auto box = [this](const std::string& caption, const std::string& hint) {
        auto* c = new TcheckBox(this);
        c->setCaption(os->wd("printing", caption));
        c->setHint(os->wd("printing", hint));
        c->setchecked(true);
        c->setColour(kBoxBack);
        c->setVisible(false);
        c->onClick = [this](TObject* s) { doClick(s); };
        return c;
    };
    pageBut = button("Page setup");
    mapBox = box("Preview map", "Display the map in the map box");
    outlineBox = box("Show boxes", "Display a red outline around furniture boxes");
    printBut = button("Print");
    auto* save = new TsaveFileButton(this, "image", 33, kImageTypes);
    save->autoSize = false;
    save->setCaption(os->wd("layout", "Save image"));
    save->setVisible(false);
    // The click itself goes through doClick like that of the other buttons, while the chosen file
    // name arrives separately in onResult.
    save->onPreClick = [this](TObject* s) { doClick(s); };
    save->onResult = [this, save](TObject*) {
        if (panels.saveImage) panels.saveImage(save->filename());
    };
    saveBut = save;
}

void TtoolColumn::bindHooks() {
    TtoolColumnHooks& h = st.hooks;
    h.showOptions = [this](int tool) {
        if (!options_) return;
        // A panel still at (0, 0) counts as not yet placed and is lined up with the options
        // button; one with another position stays where it is.
        if (options_->boundsRect().left == 0 && options_->boundsRect().top == 0)
            options_->setBounds(options_->boundsRect().left, optBut->boundsRect().top - os->gp(24), options_->width(),
                                options_->height());
        options_->setTool(tool);
        options_->setVisible(true);
        options_->bringToFront();
    };
    h.hideOptions = [this] {
        if (options_) options_->setVisible(false);
    };
    h.openOtherMenu = [this] { openOtherMenu(); };
    h.tabChanged = [this](bool mapTab) { tabChanged(mapTab); };
}

void TtoolColumn::setMap(Tmap* value) {
    map_ = value;
    refreshHints();
}

void TtoolColumn::setOptionsPanel(TToolOptions* value) {
    options_ = value;
    // When the panel is hidden, doClick recognises it as the sender and tells the state, so the
    // options button follows.
    if (options_) options_->onHide = [this](TObject* s) { doClick(s); };
}

int TtoolColumn::indexInRow(const std::array<Tbutton*, 14>& row, const TObject* sender) const {
    for (std::size_t i = 0; i < row.size(); ++i)
        if (row[i] == sender) return static_cast<int>(i);
    return -1;
}

void TtoolColumn::doClick(TObject* sender) {
    if (sender == mapT || sender == layoutT || sender == threeT) {
        // The selected tab decides, not the sender, so every tab other than the map tab is passed
        // on as false.
        st.selectTab(tooltabs->selected() == mapT);
    } else if (const int i = indexInRow(a, sender); i >= 0) {
        st.clickMapButton(i);
    } else if (auto it = std::find(a1.begin(), a1.end(), sender); it != a1.end()) {
        st.clickPageButton(static_cast<int>(it - a1.begin()));
    } else if (sender == optBut) {
        st.pushButtonClicked();
        st.clickOptions();
    } else if (sender == pageBut) {
        st.pushButtonClicked();
        openPaperMenu();
    } else if (sender == printBut) {
        st.pushButtonClicked();
        if (panels.print) panels.print();
    } else if (options_ && sender == options_) {
        // Tested before the general branch, as the state must also learn that the options panel
        // has gone.
        st.otherSenderClicked();
        st.optionsHidden();
    } else {
        // The check boxes and the save button end up here. The boxes pass on the checked state
        // they have at the time of the call.
        st.otherSenderClicked();
        if (sender == mapBox && panels.previewMap) panels.previewMap(mapBox->checked());
        if (sender == outlineBox && panels.showBoxes) panels.showBoxes(outlineBox->checked());
    }
    // sync comes first because it shows or hides the options button, and doResize makes room for
    // that button only while it is visible.
    sync();
    doResize(this);
}

void TtoolColumn::setTool(int code) {
    st.setTool(code);
    // The cursor follows the tool the state holds after the call, and only where that tool has a
    // button of its own; the kOther button is left out.
    if (const TtoolButton* b = mapButtonOf(st.ftool); b && b->code != kOther) setCursorIndex(st.ftool);
    sync();
    doResize(this);
}

void TtoolColumn::HideOptions() {
    st.HideOptions();
    sync();
}

void TtoolColumn::sync() {
    // The state's fset is 0 for the map tab and 1 for the page tab; the page controls show only
    // for 1.
    const bool mapTab = st.fset == 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool down = static_cast<int>(i) == st.mapDown;
        a[i]->setVisible(mapTab);
        // setstate is called only on a difference, so sync can be run as often as needed.
        if (a[i]->state() != (down ? TQVbutton::pressed : TQVbutton::released))
            a[i]->setstate(down ? TQVbutton::pressed : TQVbutton::released);
        a[i]->fontcolour = down ? kBlack : kGreyCaption;
        a[i]->redraw();
    }
    for (std::size_t i = 0; i < a1.size(); ++i) {
        const bool down = static_cast<int>(i) == st.pageDown;
        a1[i]->setVisible(!mapTab && st.fset == 1);
        if (a1[i]->state() != (down ? TQVbutton::pressed : TQVbutton::released))
            a1[i]->setstate(down ? TQVbutton::pressed : TQVbutton::released);
        a1[i]->fontcolour = down ? kBlack : kGreyCaption;
    }
    optBut->setVisible(mapTab && st.optVisible);
    optBut->setEnabled(st.optEnabled);
    if (optBut->state() != (st.optDown ? TQVbutton::pressed : TQVbutton::released))
        optBut->setstate(st.optDown ? TQVbutton::pressed : TQVbutton::released);
    optBut->setCaption(st.optCaption());
    optBut->redraw();
    const bool page = !mapTab && st.fset == 1;
    for (plat::Control* c : std::initializer_list<plat::Control*>{pageBut, printBut, saveBut, mapBox, outlineBox})
        c->setVisible(page);
    // Called on every sync, not just when the tool changed, so the receiver must accept repeats.
    // If it called setTool without a check of its own, the two would call each other without end.
    if (panels.toolChanged) panels.toolChanged(st.ftool);
    invalidate();
}

void TtoolColumn::tabChanged(bool mapTab) {
    // The controls must match the new tab before the visibility of the print button is read below.
    sync();
    if (printBut->visible() && panels.printerName)
        printBut->setHint(os->wd("general", "Printer") + ": " + panels.printerName());
    if (panels.tabShown) panels.tabShown(mapTab);
}

void TtoolColumn::Resize() {
    TqvControl::Resize();
    doResize(this);
}

void TtoolColumn::doResize(TObject*) {
    // The first setBounds in build() can bring a resize before the tabs and buttons exist.
    if (!tooltabs) return;
    const int w = width();
    tooltabs->SetBounds(0, 2, w - 3, os->gp(22));
    int y = os->gp(24);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int h = heightOf(kMapButtons[i]);
        a[i]->setBounds(0, y, w - 1, h);
        y += h;
        // The options button goes right under the pressed map button and pushes the later ones
        // down. With unscaled sizes and a pressed button ending at 100, it covers 99 to 119,
        // overlapping by one pixel, and the next button starts at 124. The options panel moves
        // along vertically but keeps its left edge.
        if (static_cast<int>(i) == st.mapDown && optBut->visible()) {
            optBut->setBounds(0, y - 1, w - 1, os->gp(20));
            if (options_) options_->setBounds(options_->boundsRect().left, optBut->boundsRect().top - os->gp(24),
                                              options_->width(), options_->height());
            y += os->gp(24);
        }
    }
    // The page row starts at the same height as the map row and is laid out even while hidden, so
    // its positions are ready when the tab changes.
    int py = os->gp(24);
    for (std::size_t i = 0; i < a1.size(); ++i) {
        const int h = heightOf(kPageButtons[i]);
        a1[i]->setBounds(0, py, w - 1, h);
        py += h;
    }
    py += os->gp(4);
    const int inner = w - 2 * os->gp(4);
    pageBut->setBounds(os->gp(4), py, inner, os->gp(20));
    mapBox->setBounds(os->gp(4), py + os->gp(80), w - os->gp(8), 16);
    outlineBox->setBounds(os->gp(4), py + os->gp(98), w - os->gp(8), 16);
    printBut->setBounds(os->gp(4), py + os->gp(128), inner, os->gp(20));
    saveBut->setBounds(os->gp(4), py + os->gp(152), inner, os->gp(20));
    invalidate();
}

void TtoolColumn::Paint(plat::Canvas& c) {
    const int w = width(), h = height();
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(kMenuColour);
    c.fillRect({0, 0, w, 24});
    c.setPen(plat::alternatePen(kBlue));
    c.polyline({{w - 1, 0}, {w - 1, 24}});
    Tos::NullFill(c, {0, 24, w, h}, kHatch, kBoxBack);
    c.setPen(plat::solidPen(static_cast<int>(kSilver)));
    c.polyline({{w - 1, 24}, {w - 1, h}});
    if (logobm) c.drawTransparent(0, h - logobm->height(), *logobm, kWhite);
    const bool mapTab = st.fset == 0;
    // The line is drawn under the last button of the row in use, and so moves down when the
    // options button takes up room.
    int bottom = 0;
    if (mapTab) {
        bottom = a.back()->boundsRect().bottom;
    } else {
        bottom = a1.back()->boundsRect().bottom;
    }
    c.polyline({{0, bottom}, {w, bottom}});
    if (!mapTab && panels.pageSize) {
        double pw = 0, ph = 0;
        panels.pageSize(pw, ph);
        useInterfaceFont(c);
        c.setFontColour(kPageText);
        c.setOpaqueText(false);
        const int y = pageBut->boundsRect().bottom + os->gp(4);
        // Without a paper list the name is empty, but the size below it is still drawn.
        const std::string name = panels.papers && panels.papers() ? paperName(*panels.papers(), pw, ph) : "";
        const std::string size = pageSizeText(pw, ph);
        fontman->TopTextOut(c, (w - c.textWidth(name)) / 2, y, name);
        fontman->TopTextOut(c, (w - c.textWidth(size)) / 2, y + os->gp(14), size);
    }
}

void TtoolColumn::doDraw(TObject* sender, const plat::Rect& r) {
    auto* but = static_cast<Tbutton*>(sender);
    plat::Canvas* c = but->backCanvas();
    if (!c) return;
    plat::Rect w = r;
    // Leaves the caption's height free at the top, more of it on a tall screen, and the arrow's
    // width free at the right.
    w.top += os->gp(nominalHeight_ >= 900 ? 30 : 20);
    w.right -= os->gp(12);
    const int index = indexInRow(a, sender);
    // The page buttons use the same drawing handler but are not in this row, so they get nothing
    // extra.
    if (index < 0) return;
    const int code = kMapButtons[static_cast<std::size_t>(index)].code;
    auto centredBottom = [&](const std::string& text, TColor colour) {
        useInterfaceFont(*c);
        c->setFontColour(colour);
        c->setOpaqueText(false);
        fontman->TopTextOut(*c, w.left + (w.width() - c->textWidth(text)) / 2, w.bottom - os->gp(14), text);
    };
    if (code == kOther) {
        if (const std::string shows = st.otherShows(); !shows.empty()) centredBottom(shows, kBlack);
    } else if (code == 3) {
        centredBottom(clickLayerName(map_ && map_->clickLayer() ? map_->clickLayer()->name : ""), kBlue);
    } else if (styleObjectType(code) != 0) {
        drawSwatch(*c, code, r, w);
    }
}

void TtoolColumn::drawSwatch(plat::Canvas& c, int code, const plat::Rect& r, const plat::Rect& w) {
    // Without the hook the mode is 1, which shows the style swatch. For polygons, modes 3 and 4
    // draw a word in a dotted frame, and other modes draw the frame alone.
    const int mode = panels.addMode ? panels.addMode() : 1;
    if (code == 6 && mode != 1) {
        const plat::Rect box{w.left + os->gp(16), w.top + os->gp(28), w.right - os->gp(6), r.bottom};
        dottedFrame(c, box, kBlue);
        const std::string word = mode == 3 ? "Eraser" : mode == 4 ? "Modifier" : "";
        if (!word.empty()) {
            useInterfaceFont(c);
            c.setFontColour(kBlue);
            c.setOpaqueText(false);
            fontman->drawCentredText(c, os->wd("general", word), (box.left + box.right) / 2, (box.top + box.bottom) / 2);
        }
        return;
    }
    Tstylesetrec* set = panels.liveStyles ? panels.liveStyles() : nullptr;
    if (!set) return;
    const int obType = styleObjectType(code);
    Tstyledef sd;
    sd.ssr = set;
    const std::string& key = currentStyleKey(*set, obType);
    // At most nine digits are accepted, so stoll can neither throw nor overflow. An empty, longer
    // or non-numeric key gives -1 and leads to the default style.
    const bool digits = !key.empty() && key.size() < 10 && std::all_of(key.begin(), key.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    const int at = digits ? set->IndexOf(static_cast<std::int64_t>(std::stoll(key))) : -1;
    // The default also replaces a style that is found but belongs to another object type, so a
    // line button cannot show a polygon style.
    if (at < 0 || !set->getStyleDef(sd, at) || sd.obType != obType) styleman->getDefaultStyle(obType, sd);
    // The swatch starts below the caption: a font size of 9 gives 16.2, rounded to 16, plus the
    // caption's own offset.
    const int top = roundEven(a[0]->getfsize() * 1.8) + a[0]->texttop;
    const plat::Rect box{28, top, r.right - os->gp(16), r.bottom - os->gp(4)};
    if (box.width() <= 0 || box.height() <= 0) return;
    // styleman is shared, so its current style is noted, as null when it is the default, and put
    // back after drawing. sd is a local and must not stay set once this method returns.
    Tstyledef* before = styleman->isDefaultStyleDef() ? nullptr : &styleman->styleDef();
    styleman->setStyleDef(&sd);
    styleman->Patch(c, box, os->screenPPMM());
    styleman->setStyleDef(before);
}

void TtoolColumn::refreshHints() {
    // The data button's hint depends on the map alone, so it is set even when there are no live
    // styles for the others.
    dataBut->setHint(dataHint(map_ && map_->clickLayer() ? map_->clickLayer()->name : ""));
    Tstylesetrec* set = panels.liveStyles ? panels.liveStyles() : nullptr;
    if (!set) return;
    for (Tbutton* b : {polyBut, lineBut, pointBut, textBut})
        b->setHint(styleHint(*set, styleObjectType(kMapButtons[static_cast<std::size_t>(indexInRow(a, b))].code)));
}

void TtoolColumn::doProjectChanged() {
    refreshHints();
    // The swatches and the layer name are painted as part of each button's drawing, so new project
    // data appears only after a redraw.
    for (Tbutton* b : a) b->redraw();
}

void TtoolColumn::openOtherMenu() {
    // Taken before the menu opens, because choosing a row changes the tool. The state gets the
    // earlier tool once the menu has closed, which relies on Popup not returning sooner. The sync
    // before it shows the button's pressed state while the menu is up.
    const int remembered = st.ftool;
    Tbutton* other = a.back();
    const plat::Point p = clientToScreen({other->boundsRect().right, other->boundsRect().top});
    sync();
    menu->Popup(p.x, p.y);
    st.otherMenuClosed(remembered);
    sync();
}

void TtoolColumn::doOption(TObject* sender) {
    if (st.hooks.hideProjectManager) st.hooks.hideProjectManager();
    if (panels.refreshLayerColumn) panels.refreshLayerColumn();
    // The column passes itself as the sender to mean "edit the styles"; openStyleMenu does so when
    // its Edit button was used.
    if (sender == this) {
        if (panels.editLiveStyles) panels.editLiveStyles();
        return;
    }
    if (sender == dataBut) return openLayerMenu(*dataBut);
    const int index = indexInRow(a, sender);
    if (index < 0) return;
    const int obType = styleObjectType(kMapButtons[static_cast<std::size_t>(index)].code);
    if (obType != 0) openStyleMenu(*a[static_cast<std::size_t>(index)], obType);
}

void TtoolColumn::openLayerMenu(const plat::Control& at) {
    std::vector<TlayerFacts> facts;
    if (map_)
        for (int i = 0; i < map_->getcount(); ++i) {
            const Tlayer* l = map_->getitem(i);
            facts.push_back({l->name, l->fileclass == 1, l->getvis(), l == map_->clickLayer()});
        }
    layerMenu = std::make_unique<TPopUpMenu>();
    for (const TlayerMenuRow& row : hitLayerRows(facts)) {
        // The tag is copied into the handler, since the rows are gone by the time an item is
        // chosen. chooseHitLayer uses it as the layer's index in the map.
        plat::MenuItem& item = layerMenu->add(row.caption, [this, tag = row.tag](plat::Object*) { chooseHitLayer(tag); });
        item.checked = row.ticked;
    }
    const plat::Point p = clientToScreen({at.boundsRect().right, at.boundsRect().top});
    layerMenu->Popup(p.x, p.y);
}

void TtoolColumn::chooseHitLayer(int tag) {
    // The index is checked against the map as it is now. A tag outside its layers gives null,
    // which is passed on as the choice of no layer.
    Tlayer* layer = map_ && tag >= 0 && tag < map_->getcount() ? map_->getitem(tag) : nullptr;
    if (map_) map_->setClickLayer(layer);
    dataBut->setHint(dataHint(layer ? layer->name : ""));
    dataBut->redraw();
}

bool TtoolColumn::popUp(TQVmenu& m, const plat::Control& at) {
    // The menu opens at the control's top right corner. The bounds are converted from the column's
    // coordinates, so the control must be a direct child of the column.
    const plat::Point p = clientToScreen({at.boundsRect().right, at.boundsRect().top});
    return m.PopUp(p.x, p.y);
}

void TtoolColumn::openStyleMenu(Tbutton& but, int obType) {
    Tstylesetrec* set = panels.liveStyles ? panels.liveStyles() : nullptr;
    if (!set) return;
    static const std::pair<int, const char*> titles[] = {
        {6, "Choose polygon style"}, {2, "Choose line style"}, {1, "Choose point style"}, {20, "Choose text style"}};
    listMenu = std::make_unique<TQVmenu>(nullptr);
    TQVmenu& m = *listMenu;
    for (const auto& [type, title] : titles)
        if (type == obType) m.setCaption(os->wd("styles", title));
    m.buttonCaption = os->wd("styles", "Edit");
    m.maxcount = 8;
    const std::vector<TstyleMenuRow> rows = styleMenuRows(*set, obType);
    // Menu row and entry in rows share the same index; the picture and drawing handlers below
    // depend on it, so nothing else may be added to the menu or sorted.
    for (const TstyleMenuRow& row : rows) m.add(row.caption, row.id);
    // The "none" row's picture: an empty style of the type.
    previewBm_ = std::make_unique<plat::Bitmap>(140, obType == 6 ? 66 : 50);
    previewBm_->fill(kWhite);
    {
        Tstyledef empty;
        empty.obType = obType;
        plat::Canvas pc(*previewBm_);
        const int margin = obType == 6 ? 8 : 0;
        Tstyledef* before = styleman->isDefaultStyleDef() ? nullptr : &styleman->styleDef();
        styleman->setStyleDef(&empty);
        styleman->Patch(pc, {margin, margin, previewBm_->width() - margin, previewBm_->height() - margin},
                        os->screenPPMM());
        styleman->setStyleDef(before);
    }
    auto pictureOf = [this, set, &rows](int row) -> const plat::Bitmap* {
        const int id = rows[static_cast<std::size_t>(row)].id;
        // A negative id marks the "none" row. A style that is not found gives null, and the row is
        // then drawn without a picture.
        if (id < 0) return previewBm_.get();
        Tstylerec* sr = set->getrec(id);
        return sr ? getPreview(*sr) : nullptr;
    };
    m.onMeasureItem = [&](plat::Object*, plat::Canvas& c, int& width, int& height) {
        const plat::Bitmap* pic = pictureOf(m.itemindex());
        const int pw = pic ? pic->width() : 0, ph = pic ? pic->height() : 0;
        // A picture 140 wide beside a text of 80 makes a row 236 wide; a picture 66 high makes it
        // 71 high.
        width = pw + c.textWidth(m.items[m.itemindex()]) + 16;
        height = ph + 5;
    };
    m.onDrawItem = [&](plat::Object*, plat::Canvas& c, const plat::Rect& box, bool selected) {
        const int row = m.itemindex();
        const bool current = rows[static_cast<std::size_t>(row)].current;
        c.setBrushStyle(plat::BrushStyle::Solid);
        // The selection colour wins over the tint of the current style, and the dotted frame
        // appears only while the current row is not selected.
        c.setBrushColour(selected ? os->selColour : current ? Tos::FadeColour(kWhite, kNavy, 10) : kWhite);
        c.fillRect(box);
        if (current && !selected) dottedFrame(c, box, kBlack);
        const plat::Bitmap* pic = pictureOf(row);
        const int pw = pic ? pic->width() : 0;
        if (pic) c.drawTransparent(box.left + 2, box.top + 2, *pic, kWhite);
        useInterfaceFont(c);
        c.setOpaqueText(false);
        c.setFontColour(selected ? kWhite : current ? kNavy : kBlack);
        fontman->VCentredText(c, box.left + 2 + pw + 8, (box.top + box.bottom) / 2, m.items[row]);
    };
    const bool points = obType == 1;
    // The flag belongs to the shared style manager, so it is raised only while the point menu is
    // open and put back before any of the returns below.
    const bool actualBefore = styleman->actualSizePointsInPatch;
    if (points) styleman->actualSizePointsInPatch = true;
    bool editAsked = false;
    m.onButton = [&](TObject*) { editAsked = true; };
    const bool chosen = popUp(m, but);
    styleman->actualSizePointsInPatch = actualBefore;
    // Both handlers refer to locals of this method, while the menu lives on in listMenu until the
    // next one replaces it; they are cleared so that it cannot call them later.
    m.onMeasureItem = nullptr;
    m.onDrawItem = nullptr;
    // Checked before the choice, so a press of the Edit button opens the editor whatever popUp
    // returned.
    if (editAsked) return doOption(this);
    if (!chosen) return;
    chooseStyle(*set, obType, Tos::ListID(&m.items, m.itemindex()));
    but.setHint(styleHint(*set, obType));
    but.redraw();
    if (panels.refreshPalette) panels.refreshPalette();
}

bool TtoolColumn::editCustomPaper(Tpaper& paper) {
    TpagePage custom(nullptr);
    // Papers are held in thousandths of the dialog's unit: a width of 0.21 is edited as 210 mm and
    // divided back afterwards. The paper is changed only when the dialog is accepted.
    custom.setWidthmm(paper.width * 1000);
    custom.setHeightmm(paper.Height * 1000);
    if (!custom.execute(*pageBut)) return false;
    paper.width = custom.widthmm() / 1000;
    paper.Height = custom.heightmm() / 1000;
    return true;
}

void TtoolColumn::openPaperMenu() {
    Tpapers* papers = panels.papers ? panels.papers() : nullptr;
    if (!papers || !panels.setPageSize) return;
    listMenu = std::make_unique<TQVmenu>(nullptr);
    for (int i = 0; i < papers->names.count(); ++i) listMenu->add(paperRowText(*papers, i), i);
    const plat::Rect b = pageBut->boundsRect();
    const plat::Point p = clientToScreen({b.left, b.bottom});
    if (!listMenu->PopUp(p.x, p.y)) return;
    const int index = Tos::ListID(&listMenu->items, listMenu->itemindex());
    Tpaper* paper = papers->getPaper(index);
    if (!paper) return;
    // The last row is the custom paper, whose size is asked for first; cancelling leaves the page
    // as it was. An accepted size is written into the list's own entry and so is offered again
    // next time.
    if (index == papers->names.count() - 1 && !editCustomPaper(*paper)) return;
    panels.setPageSize(paper->width * 1000, paper->Height * 1000);
    // Only the strip below the page setup button is repainted, where Paint writes the paper's name
    // and size.
    invalidate({0, b.bottom, width(), b.bottom + 50});
}
