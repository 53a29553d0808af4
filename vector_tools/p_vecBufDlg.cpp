/*
 * Connects the controls of the buffer zones page to a TbufZones object, which holds the settings
 * and runs the engine. A control event reaches one handler, which passes the new value to the
 * state and then copies the state back to the controls and redraws the preview. Typing a width is
 * the exception: it only marks a refresh as waiting, and the refresh button, another setting or a
 * destination then applies it. The settings stay disabled until a source has been loaded.
 */
#include "vector_tools/p_vecBufDlg.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/canvas.h"
#include "style/i_style.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecSave.h"

namespace {

constexpr TColor kGreyText = 0x808080;

// The fill of a polygon zone by its style number: 1 green, 2 blue, others red, at a fifth.
const char* zoneFill(int styleNumber) {
    return styleNumber == 1 ? "green:20" : styleNumber == 2 ? "blue:20" : "red:20";
}

}  // namespace

TvecBuf::TvecBuf() {
    frame.caption = os->wd("actions", "Buffer zones");
    // The tick is set before the handler is attached, so building the page does not count as a
    // click.
    const auto box = [this](const std::string& caption, bool ticked) {
        auto* b = new TcheckBox(this);
        b->setCaption(caption);
        b->setchecked(ticked);
        b->onClick = [this](TObject* sender) { doClick(sender); };
        return b;
    };
    fixedBox = box(os->wd("action", "Fixed width buffers"), true);
    dataBox = box(os->wd("action", "Buffer width from data"), false);
    fixedBox->asRadio = dataBox->asRadio = true;
    lineBox = box(os->wd("actions", "Result as lines"), true);
    mergeBox = box(os->wd("actions", "Merge buffers of different objects"), true);
    widEdit = new Tedit(this);
    // Set before onChange is attached, so the starting text is not taken for a width typed by the
    // user.
    widEdit->settext(state.widthText);
    widEdit->onChange = [this](TObject* sender) { doClick(sender); };
    fieldsBox = new TlistBox(this);
    fieldsBox->onClick = [this](TObject* sender) { doClick(sender); };
    numBox = new TcomboBox(this);
    numBox->onClick = [this](TObject* sender) { doClick(sender); };
    // The end of a drop-down is passed on as a click of the box itself, so doClick2 recognises it
    // by the same sender test.
    numBox->onCloseUp = [this](TObject*) { doClick(numBox); };
    typeBox = new TcomboBox(this);
    typeBox->onClick = [this](TObject* sender) { doClick(sender); };
    typeBox->onCloseUp = [this](TObject*) { doClick(typeBox); };
    // The button may be missing, hence the test. The word is chosen at the moment of the click,
    // not when the page is built.
    if (saveLiveBut) saveLiveBut->onClick = [this](TObject*) { toLive(frame.openedOnSelection ? "select" : "live"); };
    state.buf.onPercent = onPercent;
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onDraw2 = [this](plat::Canvas& canvas) { doDraw2(canvas); };
    frame.onSave = [this](TObject*) { doSave(); };
    // Nothing is loaded yet, so this switches off all the settings.
    showEnabled2();
}

TvecBuf::~TvecBuf() = default;

// Loading already runs the engine, so the preview has zones to show at once. It runs again for
// each new source, so what it builds must cope with repeated calls.
void TvecBuf::loaded() {
    state.load(frame.g);
    std::vector<std::string> names{os->wd("general", TbufZones::kCaptionField)};
    // Only the first entry is translated, the rest are the layer's column names. The list keeps
    // the order of state.fields, because chooseField takes the list index as an index into it.
    for (int i = 1; i < state.fields.count(); ++i) names.push_back(state.fields[i]);
    fieldsBox->setItems(names);
    fieldsBox->setItemIndex(0);
    // Made on the first load and not again. It is left out when the dialog works on a selection,
    // and it takes its place from saveLiveBut, just above it.
    if (saveLiveBut && !frame.openedOnSelection && !appendLiveBut) {
        appendLiveBut = new TQVbutton(this);
        appendLiveBut->setCaption(os->wd("actions", "Append to live layer"));
        appendLiveBut->onClick = [this](TObject*) { toLive("live append"); };
        const plat::Rect back = saveLiveBut->boundsRect();
        appendLiveBut->setBounds(back.left, back.top - os->gp(24), appendLiveBut->width(), os->gp(20));
    }
    preview->redraw();
}

// A sender that is none of the known controls returns without a redraw. The others fall through to
// the shared steps at the end, except the width field.
void TvecBuf::doClick2(TObject* sender) {
    if (sender == frame.sourceButton) loaded();
    else if (sender == fixedBox) {
        // Both boxes are set explicitly, so clicking the one that is already ticked cannot leave
        // the pair with neither ticked.
        dataBox->setchecked(false);
        fixedBox->setchecked(true);
        state.setFixed();
    } else if (sender == dataBox) {
        fixedBox->setchecked(false);
        dataBox->setchecked(true);
        state.setFromData();
    } else if (sender == fieldsBox) state.chooseField(fieldsBox->itemIndex());
    else if (sender == numBox) state.chooseNumber(numBox->itemIndex());
    else if (sender == typeBox) state.chooseType(typeBox->itemIndex());
    else if (sender == lineBox) state.setLines(lineBox->checked());
    else if (sender == mergeBox) state.setMerge(mergeBox->checked());
    else if (sender == widEdit) {
        // The zones have not changed yet, so the preview is left alone and only the refresh button
        // and the controls are updated.
        state.typeWidth(widEdit->gettext());
        frame.refreshEnabled = state.refreshPending;
        showEnabled2();
        return;
    } else if (sender == frame.refreshButton) state.refresh();
    else return;
    frame.refreshEnabled = state.refreshPending;
    // Choosing the residue type clears linesTicked inside the state, and the box has to follow.
    lineBox->setchecked(state.linesTicked);
    preview->redraw();
    showEnabled2();
}

// Works from the state alone, so it has to run after each change of it. The width field and the
// field list exclude each other: one serves fixed widths, the other widths from data.
void TvecBuf::showEnabled2() {
    for (plat::Control* c : {static_cast<plat::Control*>(fixedBox), static_cast<plat::Control*>(dataBox),
                             static_cast<plat::Control*>(numBox), static_cast<plat::Control*>(typeBox)})
        c->setEnabled(state.loaded);
    widEdit->setenabled(state.loaded && state.fixed);
    fieldsBox->setEnabled(state.loaded && !state.fixed);
    lineBox->setEnabled(state.linesEnabled);
    mergeBox->setEnabled(state.mergeEnabled);
}

void TvecBuf::doResize2() {
    // The lists are filled on the first layout only, so a later resize keeps the user's choice.
    // Item order matters: item 0 of the counts means one zone, and the types follow kBufferTypes,
    // whose index chooseType expects.
    if (!filled_) {
        std::vector<std::string> counts, types;
        for (int n = 1; n <= TbufZones::kMaxZones; ++n) counts.push_back(std::to_string(n));
        for (const TbufferType& t : kBufferTypes) types.push_back(os->wd("actions", t.text));
        numBox->setItems(counts);
        numBox->setItemIndex(0);
        typeBox->setItems(types);
        typeBox->setItemIndex(0);
        filled_ = true;
    }
    int top = y;
    fixedBox->setBounds(x, top, xdivide - 2 * x, os->gp(18));
    top += os->gp(20);
    widEdit->setBounds(os->gp(150), top, os->gp(60), os->gp(20));
    top += os->gp(24);
    refreshBut->setBounds(os->gp(150), top, refreshBut->width(), os->gp(20));
    top += os->gp(24);
    dataBox->setBounds(x, top, xdivide - 2 * x, os->gp(18));
    top += os->gp(20);
    fieldsBox->setBounds(2 * x, top, xdivide - 3 * x, os->gp(100));
    top += os->gp(4) + os->gp(100);
    numBox->setBounds(os->gp(150), top, os->gp(60), os->gp(20));
    // A larger step than the others, as Paint writes the "Buffer zone type" caption in the gap
    // above the type box.
    top += os->gp(44);
    typeBox->setBounds(x, top, xdivide - 2 * x, os->gp(20));
    top += os->gp(24);
    lineBox->setBounds(x, top, xdivide - 2 * x, os->gp(18));
    top += os->gp(24);
    mergeBox->setBounds(x, top, xdivide - 2 * x, os->gp(18));
}

// The labels are placed from the bounds of their controls, so they follow doResize2 without
// positions of their own. They stay grey until a source is loaded.
void TvecBuf::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setFontColour(state.loaded ? 0 : kGreyText);
    const plat::Rect num = numBox->boundsRect(), wid = widEdit->boundsRect(), type = typeBox->boundsRect();
    canvas.textOut(x, num.top + os->gp(3), os->wd("actions", "Number of buffer zones"));
    canvas.textOut(x, wid.top + os->gp(3), os->wd("actions", "Buffer zone width"));
    canvas.textOut(wid.right + os->gp(4), wid.top + os->gp(3), units->LinearUnitStr());
    canvas.textOut(x, type.top - os->gp(18), os->wd("actions", "Buffer zone type"));
}

void TvecBuf::doDraw2(plat::Canvas&) {
    Tview* view = preview->View();
    if (!view || state.gb.getcount() == 0) return;
    df.directColour = false;
    // Set for this drawing only. It is cleared afterwards so that df does not go on styling other
    // objects as zones, and the style manager is reset because zoneStyle_ is rewritten for each
    // zone.
    df.styleOf = [this](const Tgob& zone) { return zoneStyle(zone); };
    df.startDraw(*view);
    df.Draw(state.gb, nullptr);
    df.EndDraw();
    df.styleOf = nullptr;
    styleman->setStyleDef(nullptr);
}

// Returns the address of one member that is reused, so the result holds only until the next call.
// Clearing it first keeps the fill of a polygon zone from carrying over to a line zone. A polygon
// with style number 2 gets "blue:20".
Tstyledef* TvecBuf::zoneStyle(const Tgob& zone) {
    if (zone.obType() != 2 && zone.obType() != 6) return nullptr;
    zoneStyle_.clear();
    if (zone.obType() == 2)
        zoneStyle_.setProperty("line.colour", "red");
    else
        zoneStyle_.setProperty("fill.colour", zoneFill(zone.styleNumber));
    return &zoneStyle_;
}

void TvecBuf::doSave() {
    state.applyPending();
    const std::string target = saveBut->filename();
    if (!frame.SaveResultAs(state.gb, target, 0)) return;
    // Only a real file name is reported to the live site, so that a layer showing that file can be
    // refreshed. The live words name no file.
    TvecLiveSite* site = vecActor().live;
    if (site && !isLiveWord(target)) site->refreshLayerFile(target);
}

// Without a live site, or when storing fails, the dialogue stays open. Closing must remain the
// last step, since no member may be touched once the page is gone.
void TvecBuf::toLive(const std::string& word) {
    TvecLiveSite* site = vecActor().live;
    if (!site || !state.storeLive(*site, word)) return;
    if (frame.closeDialogue) frame.closeDialogue();  // frees the page
}

// The maker ignores its number argument. An empty caption keeps the "Buffer zones" title set by
// the constructor.
void registerVecBufDialog() {
    registerVecDialog("TvecBuf", [](int, const std::string& caption) {
        auto* page = new TvecBuf();
        if (!caption.empty()) page->frame.caption = caption;
        page->display();
    });
}
