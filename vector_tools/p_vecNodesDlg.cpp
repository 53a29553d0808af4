/*
 * Runs a dialog on the shared boundaries of polygons in one of three modes, set by the code given
 * to the constructor: boundary levels (142), merging (232) or colouring (3006). The constructor
 * builds the controls of its mode, and later methods skip a control whose pointer is null. A
 * chosen source goes through doOpenFiles into state, clicks arrive in doClick2, which updates
 * state and redraws the preview where needed, and doDraw2 paints from state. Until state is
 * loaded, drawing, preview clicks, saving through the frame and the making of level buttons return
 * early.
 */
#include "vector_tools/p_vecNodesDlg.h"

#include <algorithm>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecShapes.h"

namespace {

// Red sits in the low byte, so kRed is 255, and 14483455 is 0xDCFFFF: full red and green with a
// little less blue.
constexpr TColor kLightGrey = 0xDCDCDC, kDarkGrey = 0x404040, kWhite = 0xFFFFFF, kRed = 255, kSilver = 0xC0C0C0,
                 kGrey = 0x808080, kPaleYellow = 14483455;
// Values for the dash argument of pen; its default 0 matches neither and leaves the style of a new
// Pen as it is.
constexpr int kDashes = 1, kDots = 2;

bSet drawings() {
    bSet types;
    types.set(1);
    return types;
}

void pen(plat::Canvas& canvas, TColor colour, int width, int dash = 0) {
    plat::Pen p;
    p.colour = colour;
    p.width = width;
    if (dash == kDashes) {
        p.style = plat::PenStyle::UserDash;
        p.dashes = {6, 3};
    } else if (dash == kDots) {
        p.style = plat::PenStyle::Alternate;
    }
    canvas.setPen(p);
}

// The pen of a link by its level: 0 black 2 px, 1 black, 2 dashed, 3 dotted, 4 red dashed,
// 5 red dotted, deeper silver dotted.
void levelPen(plat::Canvas& canvas, int level) {
    static const struct {
        TColor colour;
        int width, dash;
    } pens[] = {{0, 2, 0}, {0, 1, 0}, {0, 1, kDashes}, {0, 1, kDots}, {kRed, 1, kDashes}, {kRed, 1, kDots}, {kSilver, 1, kDots}};
    // The depth of levels has no bound here but the table has seven pens: level 9 is clamped to
    // entry 6, the silver one, and a negative level to entry 0.
    const auto& p = pens[std::clamp(level, 0, 6)];
    pen(canvas, p.colour, p.width, p.dash);
}

// Nothing is drawn when screenParts returns false. The pen is left to the caller, which must set
// it before each link whose look differs.
void drawLink(plat::Canvas& canvas, const Tview& view, const TlinkLite& link) {
    TscreenParts points;
    if (screenParts(view, {link.xy}, points)) canvas.polyline(points.points);
}

}  // namespace

// --- the object page ---

TVecHitLite::TVecHitLite(plat::Control* owner, Tgob& object) : TqvControl(owner), g(object) {
    // Row r stands at 4 + 24 * r before scaling: the caption at 4, the style number at 28, the
    // first column at 52. Paint puts the labels 3 lower, at 7, 31 and 55, so the two must change
    // together.
    const auto edit = [this](const std::string& text, int row, int width) {
        auto* e = new Tedit(this);
        e->settext(text);
        e->setBounds(os->gp(120), os->gp(4) + row * os->gp(24), width, os->gp(20));
        return e;
    };
    const int wide = os->gp(300) - os->gp(120) - os->gp(8);
    capEdit = edit(g.caption(), 0, wide);
    styleEdit = edit(std::to_string(g.styleNumber), 1, os->gp(50));
    // An object without a layer, or a layer without columns, gets the caption and style edits
    // alone. Three columns make a page 8 + 5 * 24 = 128 high before scaling.
    const int columns = g.g && g.g->columns() ? g.g->columns()->count() : 0;
    for (int i = 0; i < columns; ++i) ed.push_back(edit(g.getcol(i), 2 + i, wide));
    setBounds(0, 0, os->gp(300), os->gp(8) + (2 + columns) * os->gp(24));
}

TVecHitLite::~TVecHitLite() = default;

// Reads the texts as they stand and writes nothing to the object; previewClicked passes them on
// once the page is confirmed.
std::vector<std::string> TVecHitLite::values() const {
    std::vector<std::string> texts;
    for (const Tedit* e : ed) texts.push_back(e->gettext());
    return texts;
}

void TVecHitLite::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setFontColour(0);
    canvas.textOut(os->gp(4), os->gp(7), os->wd("general", "default caption"));
    canvas.textOut(os->gp(4), os->gp(31), os->wd("general", "style number"));
    const Tcolumns* columns = g.g ? g.g->columns() : nullptr;
    for (std::size_t i = 0; i < ed.size() && columns; ++i)
        canvas.textOut(os->gp(4), os->gp(7) + static_cast<int>(2 + i) * os->gp(24),
                       columns->getName(static_cast<int>(i)));
}

// Any modal result other than 1 counts as cancelled, and previewClicked then drops what was typed.
bool TVecHitLite::execute() {
    TQVdlg host(this);
    host.setCaption(os->wd("actions", "Parameters"));
    return host.showModal(this) == 1;
}

// --- the dialog ---

TvecNodes::TvecNodes(int code) : state(code) {
    frame.caption = code == 142    ? os->wd("action", "Make heirarchical boundaries from polygons")
                    : code == 232  ? os->wd("actions", "Merge polygons by criteria")
                                   : os->wd("action", "Assign polygon styles so that no two adjacent polygons have the same style");
    openBut->setCaption(os->wd("actions", "Choose file of polygons"));
    openBut->multiselect = false;
    // doDraw2 paints the polygons and links itself, so the frame's default drawing is switched
    // off.
    frame.defaultdraw = false;
    if (code == 142) {
        capBox = new TlistBox(this);
        capBox->setcheckList(true);
        // There are no sources of level names to tick until doOpenFiles has filled the list.
        capBox->setEnabled(false);
        capBox->onClick = [this](TObject* sender) { doClick2(sender); };
        levelBox = new TlistBox(this);
        std::vector<std::string> items;
        for (const TlevelDivider& d : kLevelDividers) items.push_back(os->wd("actions", d.item));
        levelBox->setItems(items);
        // The first item is picked before onClick is attached, so this cannot reach doClick2 and
        // enable the refresh button. The check box and the style constant below are set up in the
        // same order.
        levelBox->setItemIndex(0);
        levelBox->onClick = [this](TObject* sender) { doClick2(sender); };
        optBox = new TcheckBox(this);
        optBox->setCaption(os->wd("actions", "Save result as polygons"));
        optBox->setchecked(true);
        optBox->setVisible(false);
        optBox->onClick = [this](TObject* sender) { doClick2(sender); };
        saveBut->setCaption(os->wd("actions", "Save result as lines"));
        saveBut->setVisible(false);
    } else {
        refreshBut->setVisible(false);
        saveBut->setCaption(os->wd("actions", "Save result"));
        saveBut->setVisible(false);
    }
    if (code == 232) {
        critBox = new TlistBox(this);
        critBox->setVisible(false);
        critBox->onClick = [this](TObject* sender) { doClick2(sender); };
    }
    if (code == 3006) {
        numEdit = new Tedit(this);
        numEdit->settext("0");
        numEdit->onChange = [this](TObject* sender) { doClick2(sender); };
    }
    refreshBut->onClick = [this](TObject* sender) { doClick2(sender); };
    refreshBut->setEnabled(false);
    frame.onOpenFiles = [this](TObject*) { doOpenFiles(); };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onDraw2 = [this](plat::Canvas& canvas) { doDraw2(canvas); };
    // Colouring has its own way of saving in state; otherwise the merged pieces are collected in a
    // local array that only has to last for the call to SaveResultAs.
    frame.onSave = [this](TObject*) {
        if (!state.loaded()) return;
        if (state.code == 3006) {
            state.saveColoured(frame, saveBut->filename());
        } else {
            TgobArray result;
            state.mergedResult(result);
            frame.SaveResultAs(result, saveBut->filename(), 0);
        }
    };
    // doOpenFiles raises this after a load for codes 232 and 3006. Code 142 leaves it false, since
    // its levels are saved by their own buttons.
    frame.saveEnabled = false;
}

// The body runs before the members are destroyed, so state is still whole when it writes back.
TvecNodes::~TvecNodes() { state.writeBack(); }

void TvecNodes::doOpenFiles() {
    frame.startOp();
    // A source counts as live by the frame's flag, by an empty name or by one of the two live
    // layer names. Those names are compared in the language of the program, so they must come from
    // the same os->wd terms.
    const bool live = frame.openedOnLive || frame.fname.empty() || frame.fname == os->wd("general", "live layer") ||
                      frame.fname == os->wd("general", "live layer selection");
    state.load(frame.g, frame.fname, live);
    frame.endOp();
    // The items come from sourceItems, which is why the load has to be done before the lists are
    // filled.
    if (capBox) {
        capBox->setItems(state.sourceItems());
        capBox->setEnabled(true);
        makeLevelButtons();
    }
    if (critBox) {
        // "all" is put in front of the source's own items. This shifts their positions by one,
        // which the index arithmetic in doClick2 counts on.
        std::vector<std::string> items{os->wd("general", "all")};
        for (const std::string& item : state.sourceItems()) items.push_back(item);
        critBox->setItems(items);
        critBox->setItemIndex(0);
        critBox->setVisible(true);
    }
    if (state.code == 3006 && frame.g.getcount() == 1) {
        // The source layer takes the colours too, for the save back to the live layer.
        TgobArray& source = *frame.g.getitem(0);
        // Objects are paired by position, item i of the source with item i of state.ga, and the
        // shorter list ends the loop: with 5 and 3 objects, three get a colour.
        for (int i = 0; i < source.getcount() && i < state.ga.getcount(); ++i)
            source.getItem(i)->styleNumber = state.ga.getItem(i)->styleNumber;
    }
    if (state.code != 142) {
        // Opening a live source hides the button again even if a file was open before, while
        // saveEnabled is raised in both cases.
        saveBut->setVisible(!frame.openedOnLive);
        frame.saveEnabled = true;
    }
    layoutControls();
    invalidate();
}

// Old buttons are hidden at once because freeLater does not promise that they are gone on return.
// Clearing levelBut then keeps layoutControls from placing them. With nothing loaded the method
// stops there.
void TvecNodes::makeLevelButtons() {
    for (TvecSaveFileButton* b : levelBut) {
        b->setVisible(false);
        Tos::freeLater(b, 0);
    }
    levelBut.clear();
    if (!state.loaded()) return;
    // Has to be set before levelButtons is called, so that the buttons are made for the current
    // state of the box.
    state.asPolygons = optBox->checked();
    for (const TlevelButton& level : state.levelButtons()) {
        auto* b = new TvecSaveFileButton(this, "vector", 1, drawings());
        b->setCaption(level.caption);
        b->setEnabled(level.enabled);
        // The tag is copied into the handler, since level refers to an element of a list that is
        // gone once the loop ends.
        b->onResult = [this, b, tag = level.tag](TObject*) { levelSaved(*b, tag); };
        levelBut.push_back(b);
    }
    optBox->setVisible(true);
    layoutControls();
}

// An empty file name ends the call before any work starts, and "DONE" is flashed only when
// saveLevel reports success.
void TvecNodes::levelSaved(TvecSaveFileButton& button, int tag) {
    if (button.filename().empty()) return;
    frame.startOp();
    const bool stored = state.saveLevel(tag, button.filename());
    frame.endOp();
    if (stored) frame.showDone();
}

// The button is disabled again because the picture now matches the ticks and the divider; the next
// change to them, or a confirmed object edit, enables it. The level buttons are remade last, from
// the refreshed state.
void TvecNodes::refreshLevels() {
    frame.startOp();
    state.refresh();
    frame.endOp();
    refreshBut->setEnabled(false);
    preview->redraw();
    makeLevelButtons();
}

// One handler serves all the controls. The null tests before the comparisons matter, since a null
// sender would otherwise match a control that this mode does not have.
void TvecNodes::doClick2(TObject* sender) {
    if (sender == frame.sourceButton) return;  // loaded through onOpenFiles
    if (capBox && sender == capBox) {
        // Ticks are only recorded here; the boundaries change when the refresh button is pressed.
        // The double bound keeps the index inside both the list and state.ticked.
        for (int i = 0; i < capBox->count() && static_cast<std::size_t>(i) < state.ticked.size(); ++i)
            state.ticked[static_cast<std::size_t>(i)] = capBox->selected(i);
        refreshBut->setEnabled(true);
    } else if (levelBox && sender == levelBox) {
        const int index = levelBox->itemIndex();
        // With no item selected the index is negative and the previous levelMode stays.
        if (index >= 0 && index < static_cast<int>(std::size(kLevelDividers))) state.levelMode = kLevelDividers[index].id;
        refreshBut->setEnabled(true);
    } else if (optBox && sender == optBox) {
        // Takes effect without a refresh, because the choice only changes the save buttons.
        makeLevelButtons();
    } else if (sender == refreshBut && state.code == 142) {
        refreshLevels();
    } else if (critBox && sender == critBox) {
        const int index = critBox->itemIndex();
        if (index < 0) return;
        state.criterionChosen = true;
        // The list position is shifted by 3 to give the merge code: "all" at index 0 becomes -3,
        // the next two entries -2 and -1, and index 3 becomes 0.
        state.mergeCode = index - 3;
        frame.startOp();
        state.merge();
        frame.endOp();
        preview->redraw();
    } else if (numEdit && sender == numEdit) {
        state.styleConstant = os->StrToInt(numEdit->gettext());
    } else if (sender == preview) {
        previewClicked();
    }
}

void TvecNodes::previewClicked() {
    Tview* view = preview->View();
    if (!view || !state.loaded()) return;
    double wx = 0, wy = 0;
    // hitPoly works in the coordinates of the map, so the point pressed on the screen is converted
    // first. A click that hits no polygon gives a negative index and opens nothing.
    view->worldXY(wx, wy, preview->downx, preview->downy);
    const int index = state.ga.hitPoly(wx, wy);
    if (index < 0) return;
    Tgob& object = *state.ga.getItem(index);
    // The page lives on the stack without an owner, so its edits can still be read after execute
    // returns and are gone when this method ends.
    TVecHitLite page(nullptr, object);
    if (page.execute()) objectConfirmed(object, page.capEdit->gettext(), page.styleEdit->gettext(), page.values());
}

// For code 142 the levels are not worked out again at once; the refresh button is enabled, so
// several objects can be edited before one refresh.
void TvecNodes::objectConfirmed(Tgob& object, const std::string& caption, const std::string& style,
                                const std::vector<std::string>& values) {
    state.objectEdited(object, caption, style, values);
    if (state.code == 142) refreshBut->setEnabled(true);
    preview->redraw();
    invalidate();
}

void TvecNodes::doResize2() {
    // Assigned again on each resize, which simply replaces the handler with an equal one.
    preview->onClick = [this](TObject* sender) { doClick2(sender); };
    layoutControls();
}

// Boxes are stacked downwards from y, while the level buttons, the check box and the refresh
// button are stacked upwards from the bottom edge.
void TvecNodes::layoutControls() {
    int top = y;
    const int width = xdivide - x - os->gp(8);
    if (capBox) {
        top += os->gp(20);
        capBox->setBounds(x, top, width, os->gp(80));
        top += os->gp(80) + os->gp(24);
        levelBox->setBounds(x, top, width, levelBox->NaturalHeight());
        int bottom = height() - os->gp(24);
        // The test comes before the decrement, so the unsigned index runs from the last button to
        // 0 without wrapping. Unscaled, at height 400 three buttons stand at 376, 352 and 328, the
        // check box at 304 and the refresh button at 280.
        for (std::size_t i = levelBut.size(); i-- > 0;) {
            levelBut[i]->setBounds(x, bottom, levelBut[i]->width(), os->gp(20));
            bottom -= os->gp(24);
        }
        optBox->setBounds(x, bottom, width, os->gp(16));
        refreshBut->setBounds(x, bottom - os->gp(24), refreshBut->width(), os->gp(20));
    }
    if (critBox) {
        top += os->gp(20);
        // The list may reach to 8 above the save button but never gets less than 20: a natural
        // height of 300 with room for 180 gives 180, and room for 5 gives 20.
        const int room = saveBut->boundsRect().top - os->gp(8) - top;
        critBox->setBounds(x, top, width, std::min(critBox->NaturalHeight(), std::max(room, os->gp(20))));
    }
    if (numEdit) numEdit->setBounds(x + 80, top, 60, 20);
}

// Labels are placed 18 above their boxes, in the gap of at least 20 that layoutControls leaves
// there.
void TvecNodes::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setFontColour(0);
    if (capBox) {
        canvas.textOut(x, capBox->boundsRect().top - os->gp(18), os->wd("actions", "Source of levels (if any)"));
        canvas.textOut(x, levelBox->boundsRect().top - os->gp(18), os->wd("actions", "Demarcation of level"));
    }
    if (critBox && critBox->visible())
        canvas.textOut(x, critBox->boundsRect().top - os->gp(18), os->wd("actions", "Criteria for merging"));
    if (numEdit) canvas.textOut(x, numEdit->boundsRect().top + 3, os->wd("actions", "Style constant"));
}

void TvecNodes::doDraw2(plat::Canvas& canvas) {
    Tview* view = preview->View();
    if (!view || !state.loaded()) return;
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    const auto fill = [&](const Tgob& polygon, TColor colour, TColor outline, int width) {
        TscreenParts parts;
        if (!screenParts(*view, polygon.xy, parts)) return;
        canvas.setBrushColour(colour);
        pen(canvas, outline, width);
        fillParts(canvas, parts);
    };
    if (state.code == 142) {
        // The order of painting sets what lies on top: fills, then names, then links, then the red
        // nodes.
        for (int i = 0; i < state.polys.getcount(); ++i) fill(*state.polys.getItem(i), kLightGrey, kWhite, 3);
        canvas.setFontColour(0);
        for (int i = 0; i < state.polys.getcount(); ++i) {
            const Tgob& polygon = *state.polys.getItem(i);
            // levelNames runs parallel to polys but may be shorter, and a name needs a seed point
            // to stand on.
            if (static_cast<std::size_t>(i) >= state.levelNames.size() || !polygon.hasSeed()) continue;
            std::int32_t sx = 0, sy = 0;
            view->screenXY(polygon.seedx(), polygon.seedy(), sx, sy);
            const std::string& name = state.levelNames[static_cast<std::size_t>(i)];
            // Half the text width is taken off to centre the name on the seed: 50 wide at sx = 200
            // starts at 175.
            canvas.textOut(sx - canvas.textWidth(name) / 2, sy - 6, name);
        }
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        for (const auto& link : state.lil.links) {
            levelPen(canvas, link->level);
            drawLink(canvas, *view, *link);
        }
        pen(canvas, 0, 1);
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(kRed);
        for (const auto& node : state.lil.nodes) {
            std::int32_t sx = 0, sy = 0;
            view->screenXY(node->x, node->y, sx, sy);
            canvas.ellipse({sx - 2, sy - 2, sx + 3, sy + 3});
        }
    } else if (state.code == 232 && state.gb) {
        canvas.setFontColour(0);
        for (int i = 0; i < state.gb->getcount(); ++i) {
            const Tgob& piece = *state.gb->getItem(i);
            if (piece.state == -1) continue;
            fill(piece, kPaleYellow, 0, 1);
            const std::string text = state.criterionText(piece);
            if (text.empty() || !piece.hasSeed()) continue;
            std::int32_t sx = 0, sy = 0;
            view->screenXY(piece.seedx(), piece.seedy(), sx, sy);
            canvas.textOut(sx - canvas.textWidth(text) / 2, sy - 6, text);
        }
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        for (const auto& link : state.lil.links) {
            // A negative id on either side marks the link as part of the outline, drawn 2 wide
            // while enabled.
            const bool outer = link->leftid < 0 || link->rightid < 0;
            if (link->enabled) {
                pen(canvas, 0, outer ? 2 : 1);
            } else {
                // A disabled link is drawn twice: a white line first, then grey dots over it, so
                // that white shows between the dots.
                pen(canvas, kWhite, 1);
                drawLink(canvas, *view, *link);
                pen(canvas, kGrey, 1, kDots);
            }
            drawLink(canvas, *view, *link);
        }
    } else {
        // Reached for code 3006, and also for 232 as long as state.gb is null.
        for (int i = 0; i < state.polys.getcount(); ++i) {
            const Tgob& polygon = *state.polys.getItem(i);
            // Each style number adds 15 per cent of fade: 1 gives 15, 2 gives 30, 6 gives 90. The
            // cap of 100 is met at 7, so styles from 7 up look alike.
            fill(polygon, Tos::FadeColour(kLightGrey, kDarkGrey, std::min(100.0, 15.0 * polygon.styleNumber)), 0, 1);
        }
    }
    // Leaves a plain black pen and a solid brush for whatever is drawn next on this canvas.
    pen(canvas, 0, 1);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void registerVecNodesDialog() {
    registerVecDialog("TvecNodes", [](int code, const std::string& caption) {
        auto* page = new TvecNodes(code);
        // An empty caption keeps the one the constructor chose by code.
        if (!caption.empty()) page->frame.caption = caption;
        page->display();
    });
}
