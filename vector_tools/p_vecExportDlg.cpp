/*
 * Builds and runs the page on which the user picks what to export, and hands those choices to the
 * export state, which does the writing. The constructor creates the optional controls that the
 * type's offer calls for; the others stay null, and later methods test for that. Clicks end in
 * doClick2, which copies control values into the state and then updates what is enabled. Opening a
 * source runs the other way: sourceOpened fills the state first and the controls from it. Both
 * ways of saving read the lists once more before they write.
 */
#include "vector_tools/p_vecExportDlg.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_filepicker.h"
#include "controls/i_forms.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "geometry/i_LL_projman.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "raster/p_LatLong_panel.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecActCodes.h"

namespace {

constexpr TColor kGreyText = 0x808080;

template <class Page>
TQVbutton* button(Page& page, const std::string& caption) {
    auto* b = new TQVbutton(&page);
    b->setCaption(caption);
    // The handler holds the page by reference, so it must not run once the page is gone.
    b->onClick = [&page](TObject* sender) { page.doClick(sender); };
    return b;
}

template <class Page>
TcheckBox* box(Page& page, const std::string& caption, bool radio) {
    auto* b = new TcheckBox(&page);
    b->setAutosize(false);
    // The flag names no group. It is chooseKind that keeps just one of the three kind boxes
    // checked.
    b->asRadio = radio;
    b->setCaption(caption);
    b->onClick = [&page](TObject* sender) { page.doClick(sender); };
    return b;
}

template <class Page>
TlistBox* checkList(Page& page) {
    auto* list = new TlistBox(&page);
    list->setcheckList(true);
    list->onClick = [&page](TObject* sender) { page.doClick(sender); };
    return list;
}

// Item i of the list stands for entries[i], and readEntries relies on that order. The items are
// set before the ticks because setSelected addresses them by index.
void showEntries(TlistBox& list, const std::vector<TcheckEntry>& entries) {
    std::vector<std::string> texts;
    for (const TcheckEntry& e : entries) texts.push_back(e.text);
    list.setItems(texts);
    for (std::size_t i = 0; i < entries.size(); ++i) list.setSelected(static_cast<int>(i), entries[i].checked);
}

// Stops at the shorter of the two, so entries without a list item keep their flag: with five
// entries and three items, entries 3 and 4 stay as they were.
void readEntries(const TlistBox& list, std::vector<TcheckEntry>& entries) {
    for (std::size_t i = 0; i < entries.size() && static_cast<int>(i) < list.count(); ++i)
        entries[i].checked = list.selected(static_cast<int>(i));
}

}  // namespace

// The state is built first because its offer decides which controls exist. The offer may be null,
// in which case just the style list and the buttons are made.
TvecExportDlg::TvecExportDlg(int fType, const std::string& mapDefinition) : state(fType), mapDefinition_(mapDefinition) {
    const TexportOffer* offer = state.offer;
    frame.caption = os->wd("general", "Export to") + " " + os->fileDescription(fType);
    bSet types;
    types.set(static_cast<std::size_t>(fType));
    // The set holds the one type this page was opened for, which is also the default extension.
    saveBut->setF(types);
    saveBut->files.defaultext = fType;
    saveBut->files.withlive = saveBut->files.withLiveAppend = saveBut->files.withSelect = false;
    if (frame.openedOnLive) {  // the result always goes to a file
        saveBut->setVisible(true);
        if (saveLiveBut) saveLiveBut->setVisible(false);
    }
    if (offer && offer->projection) {
        // The page owns the parameters and the panel gets a plain pointer to them. pp_ and projBox
        // are made together, so a test of pp_ also covers projBox.
        pp_ = std::make_unique<TProjParams>();
        if (!mapDefinition.empty()) pp_->setdef(mapDefinition);
        projBox = new TprojPanel(this);
        projBox->setPP(pp_.get());
        // A panel that changes height moves everything below it, so the whole page is laid out
        // again.
        projBox->onChangeHeight = [this](TObject*) { doResize2(); };
    }
    if (offer && offer->kinds) {
        polyBox = box(*this, os->wd("utilities", "Export polygons"), true);
        lineBox = box(*this, os->wd("utilities", "Export lines"), true);
        pointBox = box(*this, os->wd("utilities", "Export points"), true);
        lowerBox = box(*this, os->wd("utilities", "Allow lowercase field names"), false);
        polyBox->setchecked(true);
        lowerBox->setchecked(true);
    }
    if (offer && offer->attributes) attBox = checkList(*this);
    featureBox = checkList(*this);
    selBut = button(*this, os->wd("general", "Select all"));
    deselBut = button(*this, os->wd("general", "De-select all"));
    dirBut = button(*this, os->wd("actions", "Save files to directory"));
    if (frame.openedOnLive) dirBut->setVisible(false);
    if (offer && offer->names) {
        layerBox = new TcomboBox(this);
        layerBox->onClick = [this](TObject* sender) { doClick(sender); };
        // Closing the drop-down passes layerBox itself as the sender, so doClick2 takes the same
        // branch as for a click.
        layerBox->onCloseUp = [this](TObject*) { doClick(layerBox); };
        layerEdit = new Tedit(this);
        layerEdit->onChange = [this](TObject* sender) { doClick(sender); };
    }
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    // Can hide an object but never shows one: pendingVisible is cleared for drawing objects the
    // state does not keep and is left alone otherwise.
    frame.onObject = [this](TObject* sender) {
        if (const auto* gob = dynamic_cast<const Tgob*>(sender); gob && !state.keeps(*gob)) frame.pendingVisible = false;
    };
    frame.onSaveFile = [this](TObject*) { saveFile(); };
    // Has to come last, since it uses the buttons without testing them for null.
    showEnabled2();
}

// Defined here because the header only declares TProjParams, and unique_ptr needs the complete
// type to delete it.
TvecExportDlg::~TvecExportDlg() = default;

// Sorts events by comparing the sender with the controls. What follows the chain runs for every
// sender except the save button, which returns at once because the page is closing.
void TvecExportDlg::doClick2(TObject* sender) {
    if (sender == frame.sourceButton) {
        sourceOpened();
    } else if (sender == frame.saveButton) {
        if (frame.closeDialogue) frame.closeDialogue();  // the page goes on the next turn
        return;
    } else if (sender == polyBox || sender == lineBox || sender == pointBox) {
        chooseKind(static_cast<TcheckBox*>(sender));
    } else if (sender == selBut || sender == deselBut) {
        // Sets each item to true for selBut and to false for deselBut, then reads the lists back
        // so that the state agrees with what is shown.
        for (int i = 0; i < featureBox->count(); ++i) featureBox->setSelected(i, sender == selBut);
        readLists();
        frame.refreshEnabled = true;
    } else if (sender == featureBox || sender == attBox) {
        readLists();
        frame.refreshEnabled = true;
    } else if (layerBox && sender == layerBox) {
        state.nameChoice = layerBox->itemIndex();
    } else if (layerEdit && sender == layerEdit) {
        state.singleName = layerEdit->gettext();
    } else if (sender == dirBut) {
        saveToDirectory();
    }
    // The lowercase box has no branch of its own; its value is picked up here whichever control
    // was clicked.
    if (lowerBox) state.lower = lowerBox->checked();
    frame.refreshEnabled = frame.g.getcount() > 0;
    showEnabled2();
    invalidate();
}

void TvecExportDlg::sourceOpened() {
    TvecAct& act = vecActor();
    // Must come first: the attributes, kind, styles and names shown below are taken from the
    // state.
    state.sourceOpened(act.features, act.dataFields);
    if (attBox) showEntries(*attBox, state.attributes);
    if (polyBox) {
        polyBox->setchecked(state.shpType == 6);
        lineBox->setchecked(state.shpType == 2);
        pointBox->setchecked(state.shpType == 1);
    }
    showStyles();
    if (layerBox) {
        layerBox->setItems(state.nameItems);
        layerBox->setItemIndex(0);
        layerEdit->settext(state.singleName);
    }
    // A definition carried by the first source replaces the one in the panel. Without one, the
    // panel keeps what it had, at first the map's definition. The pointer is passed again after
    // the change although it is the same object.
    if (pp_ && frame.g.getcount() > 0 && !frame.g.getitem(0)->projectionDef.empty()) {
        pp_->setdef(frame.g.getitem(0)->projectionDef);
        projBox->setPP(pp_.get());
    }
    opened_ = frame.g.getcount() > 0;
}

void TvecExportDlg::showStyles() { showEntries(*featureBox, state.styles); }

void TvecExportDlg::readLists() {
    readEntries(*featureBox, state.styles);
    if (attBox) readEntries(*attBox, state.attributes);
}

// Checks the chosen box and unchecks the other two, then passes the kind's number to the state: 2
// for lines, 1 for points, otherwise 6. The style list is refilled afterwards because it is shown
// from the state.
void TvecExportDlg::chooseKind(TcheckBox* chosen) {
    for (TcheckBox* b : {polyBox, lineBox, pointBox}) b->setchecked(b == chosen);
    state.chooseKind(chosen == lineBox ? 2 : chosen == pointBox ? 1 : 6);
    showStyles();
    frame.refresh();
}

// Gives an empty string when the type has no projection panel.
std::string TvecExportDlg::panelDefinition() const { return pp_ ? pp_->getdef() : std::string(); }

void TvecExportDlg::saveFile() {
    if (frame.g.getcount() == 0) return;
    plat::Application::setBusyCursor(true);
    readLists();
    state.save(*frame.g.getitem(0), saveBut->filename(), mapDefinition_, panelDefinition());
    plat::Application::setBusyCursor(false);
}

void TvecExportDlg::saveToDirectory() {
    TfilePicker picker(this);
    // Cancelling leaves here, before the state or the cursor has been touched.
    if (!picker.ChooseSaveDirectory("export")) return;
    plat::Application::setBusyCursor(true);
    readLists();
    state.saveToDirectory(frame.g, frame.fileList, picker.path(), mapDefinition_, panelDefinition(),
                          [this](int percent) { setPercent(percent); });
    // Puts the progress display back to zero after the last report.
    setPercent(0);
    plat::Application::setBusyCursor(false);
    if (frame.showDone) frame.showDone();
}

// Uses two conditions: opened_ is set by sourceOpened, while loaded looks at the sources present
// now. Saving to a directory also needs at least one entry in the file list.
void TvecExportDlg::showEnabled2() {
    const bool loaded = frame.g.getcount() > 0;
    if (featureBox) featureBox->setEnabled(opened_);
    if (attBox) attBox->setEnabled(opened_);
    selBut->setEnabled(opened_);
    deselBut->setEnabled(opened_);
    dirBut->setEnabled(loaded && frame.fileList.count() > 0);
    if (polyBox && opened_) {
        polyBox->setEnabled(state.kindEnabled(6));
        lineBox->setEnabled(state.kindEnabled(2));
        pointBox->setEnabled(state.kindEnabled(1));
    }
    if (layerBox) {
        layerBox->setEnabled(opened_);
        // A single name can be typed only while the first item of the name list is chosen.
        layerEdit->setEnabled(opened_ && state.nameChoice == 0);
    }
    if (projBox) projBox->setenabled(opened_);
}

// Stacks the controls from the top down, with top as the next free position. Optional controls
// that are null take no room.
void TvecExportDlg::doResize2() {
    const int w = xdivide - 2 * x;
    int top = y;
    if (projBox) {
        projBox->setBounds(x, top, w, projBox->naturalHeight());
        top += projBox->naturalHeight() + os->gp(4);
    }
    if (polyBox) {
        int at = top;
        // The number beside a box is the distance to whatever comes next. Before gp is applied the
        // boxes start at 0, 20, 40 and 84, and the block takes 128.
        for (const auto& [b, step] : {std::pair{polyBox, 20}, {lineBox, 20}, {pointBox, 44}, {lowerBox, 44}}) {
            b->setBounds(x, at, w, os->gp(18));
            at += os->gp(step);
        }
        top = at;
    }
    // The extra 88 is the room for the name controls: measured from below, the edit starts at 68
    // and is 20 high.
    const int bottom = height() - os->gp(90) - (layerBox ? os->gp(88) : 0);
    const int room = bottom - top;
    if (attBox) {
        // Shares the room between two lists and their headings. Leaving gp aside, a room of 400
        // gives 176 here; the style list then starts at 216 and gets 184, ending exactly at 400.
        // The minimum of 40 lets the lists run past bottom on a low page instead of vanishing.
        const int half = room / 2 - os->gp(24);
        attBox->setBounds(x, top + os->gp(18), w, std::max(os->gp(40), half));
        top = attBox->boundsRect().bottom + os->gp(4);
    }
    featureBox->setBounds(x, top + os->gp(18), w, std::max(os->gp(40), bottom - top - os->gp(18)));
    const int below = featureBox->boundsRect().bottom + os->gp(4);
    selBut->setBounds(x, below, selBut->width(), os->gp(20));
    deselBut->setBounds(x + selBut->width() + os->gp(4), below, deselBut->width(), os->gp(20));
    if (layerBox) {
        layerBox->setBounds(x, below + os->gp(44), w, os->gp(20));
        layerEdit->setBounds(x + os->gp(110), below + os->gp(68), w - os->gp(110), os->gp(20));
    }
    // Takes its place from the save button, which must have been positioned by then.
    const plat::Rect save = saveBut->boundsRect();
    dirBut->setBounds(save.right + os->gp(4), save.top, dirBut->width(), save.bottom - save.top);
}

void TvecExportDlg::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    // Draws a heading over a control, grey when the control is disabled, and nothing when it is
    // null or hidden. This is why optional controls can be passed without a test.
    const auto above = [&canvas](const plat::Control* c, const std::string& text) {
        if (!c || !c->visible()) return;
        const plat::Rect r = c->boundsRect();
        canvas.setFontColour(c->enabled() ? 0 : kGreyText);
        canvas.textOut(r.left, r.top - os->gp(16), text);
    };
    above(attBox, os->wd("general", "Attributes to export"));
    above(featureBox, os->wd("general", "Styles to export"));
    // For these three types the texts speak of features, for others of layers.
    const bool feature = state.fType == 125 || state.fType == 146 || state.fType == 182;
    above(layerBox, os->wd("actions", feature ? "Value for feature name" : "Value for layer name"));
    if (layerEdit && layerEdit->visible()) {
        const plat::Rect r = layerEdit->boundsRect();
        canvas.setFontColour(layerEdit->enabled() ? 0 : kGreyText);
        canvas.textOut(x, r.top + os->gp(3), os->wd("actions", feature ? "Single feature name" : "Single layer name"));
    }
}

void registerVecExportDialog(std::function<std::string()> mapDefinition) {
    registerVecDialog("TvecExportDlg", [mapDefinition](int code, const std::string&) {
        const int type = exportTypeOfCode(code);
        // A code whose type has no offer opens no page.
        if (!exportOffer(type)) return;
        auto* page = new TvecExportDlg(type, mapDefinition ? mapDefinition() : std::string());
        page->display();
    });
}
