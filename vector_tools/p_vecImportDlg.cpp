/*
 * Builds the controls that a file type's offer calls for and carries the user's choices between
 * them, the import state and the frame. Control events go to doClick with the control as sender,
 * and doClick2 picks the action by that sender, then updates what is enabled and repaints. After
 * files are opened, filesOpened loads the features and units into the state, while CSV sources
 * come in through csvOpened. The frame calls back for each object (doObject) and before saving
 * (preSave), so the filter and the units act there. The factor lives both in state.multiply and
 * frame.multiply, and the two are kept equal here.
 */
#include "vector_tools/p_vecImportDlg.h"

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_filepicker.h"
#include "controls/i_forms.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_projman.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "project/p_preferences.h"
#include "raster/p_LatLong_panel.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecActCodes.h"

namespace {

constexpr TColor kGreyText = 0x808080;

// The captions above the CSV combos, in the order of TcsvField, then the format's.
const char* const kCsvCaptions[] = {"Data field containing X value", "Data field containing East/West indicator",
                                    "Data field containing Y value", "Data field containing North/South indicator",
                                    "Data field containing Z value", "Data field containing caption",
                                    "Data field containing style number"};
// Turns a combo's index into its field. It must follow the order of the enumerators, since
// doResize2 uses the value of TcsvField::z as an index into csvBoxes and Paint takes the captions
// by the same positions.
constexpr TcsvField kCsvOrder[] = {TcsvField::x, TcsvField::ew, TcsvField::y, TcsvField::ns,
                                   TcsvField::z, TcsvField::caption, TcsvField::style};

TQVbutton* button(TvecImportDlg& page, const std::string& caption) {
    auto* b = new TQVbutton(&page);
    b->setCaption(caption);
    b->onClick = [&page](TObject* sender) { page.doClick(sender); };
    return b;
}

}  // namespace

// Makes only the controls the type's offer allows and leaves the other pointers null, which the
// layout, paint and enabling code tests for. Type 7, for example, gets units and a feature list,
// type 24 the CSV controls, and type 182 the projection panel and a list.
TvecImportDlg::TvecImportDlg(int fType, const TProjParams* mapSystem) : state(fType) {
    const TimportOffer* offer = state.offer;
    frame.caption = os->wd("general", "Import") + " " + os->fileDescription(fType);
    bSet types;
    types.set(static_cast<std::size_t>(fType));
    if (fType == 24) types.set(162);  // the workbook picker offers .xls and .xlsx
    openBut->setF(types);
    openBut->files.defaultext = fType;
    openBut->files.withlive = openBut->files.withSelect = false;
    openBut->multiselect = offer && offer->manyFiles;
    if (frame.openedOnLive) openBut->setVisible(true);  // the files to import into the live layer
    if (offer && *offer->list) {
        featureBox = new TlistBox(this);
        featureBox->setcheckList(true);
        featureBox->onClick = [this](TObject* sender) { doClick(sender); };
        selBut = button(*this, os->wd("general", "Select all"));
        deselBut = button(*this, os->wd("general", "De-select all"));
    }
    if (offer && offer->csvColumns) {
        openBut->setCaption(os->wd("general", "Choose source file"));
        for (std::size_t i = 0; i < std::size(kCsvOrder); ++i) {
            auto* b = new TcomboBox(this);
            b->onClick = [this](TObject* sender) { doClick(sender); };
            // Closing the drop-down passes b itself, because doClick2 recognises a combo by its
            // address.
            b->onCloseUp = [this, b](TObject*) { doClick(b); };
            csvBoxes.push_back(b);
        }
        formatBox = new TcomboBox(this);
        formatBox->setItems(std::vector<std::string>(std::begin(kCoordinateFormats), std::end(kCoordinateFormats)));
        formatBox->setItemIndex(0);
        formatBox->onClick = [this](TObject* sender) { doClick(sender); };
        formatBox->onCloseUp = [this](TObject*) { doClick(formatBox); };
        commaEdit = new Tedit(this);
        commaEdit->settext(std::string(1, delimiter()));
        commaEdit->onChange = [this](TObject* sender) { doClick(sender); };
        viewBut = button(*this, os->wd("actions", "View " + Tos::getEXT(fType) + " file"));
        // Dropped before the frame opens new files, because the reader still works on a layer of
        // the earlier ones.
        frame.onPreOpenFiles = [this](TObject*) { state.csv.reset(); };
        frame.onOpenFiles = [this](TObject* sender) { csvOpened(sender); };
    }
    if (offer && offer->manyFiles && !frame.openedOnLive) dirbut = button(*this, os->wd("actions", "Save files to directory"));
    if (offer && offer->units) {
        unitBox = new TcomboBox(this);
        unitBox->onClick = [this](TObject* sender) { doClick(sender); };
        unitBox->onCloseUp = [this](TObject*) { doClick(unitBox); };
    }
    if (offer && offer->projection) {
        state.projection = std::make_unique<TlatLong>();
        if (mapSystem) state.projection->setP(*mapSystem);
        // The panel edits this record of its own; state.projection keeps its parameters until
        // doClick2 copies pp_ over after a change.
        pp_ = std::make_unique<TProjParams>();
        pp_->assign(state.projection->getP());
        projBox = new TprojPanel(this);
        projBox->setPP(pp_.get());
        projBox->onChange = [this](TObject* sender) { doClick(sender); };
        projBox->onChangeHeight = [this](TObject*) { doResize2(); };
    }
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onObject = [this](TObject* sender) { doObject(sender); };
    frame.onPreSave = [this](TObject* sender) {
        if (auto* layer = dynamic_cast<TgobArray*>(sender)) state.preSave(*layer);
    };
    showEnabled2();
}

// Defaulted here because pp_ needs the full TProjParams to delete it, and the header only declares
// that class.
TvecImportDlg::~TvecImportDlg() = default;

// The optional controls are tested for null before the comparison, or an absent one would match a
// null sender.
void TvecImportDlg::doClick2(TObject* sender) {
    if (sender == frame.sourceButton) filesOpened();
    else if (featureBox && sender == featureBox) featuresChecked();
    else if (selBut && (sender == selBut || sender == deselBut)) {
        // The comparison gives true for selBut and false for deselBut, so one loop serves both;
        // featuresChecked then copies the ticks into the state.
        for (int i = 0; i < featureBox->count(); ++i) featureBox->setSelected(i, sender == selBut);
        featuresChecked();
    } else if (unitBox && sender == unitBox) unitChosen();
    else if (dirbut && sender == dirbut) saveToDirectory();
    else if (projBox && sender == projBox) state.projection->setP(*pp_);
    else if (formatBox && sender == formatBox) {
        if (state.csv) state.csv->numFormat = std::max(0, formatBox->itemIndex());
        // The new format shows only once the source is read again, so the refresh is offered here
        // and the reading left to it.
        frame.refreshEnabled = true;
    } else if (commaEdit && sender == commaEdit) delimiterTyped();
    else if (viewBut && sender == viewBut) {
        if (frame.fileList.count() > 0) os->ViewFile(frame.fileList[0]);
    } else {
        for (std::size_t i = 0; i < csvBoxes.size(); ++i)
            if (sender == csvBoxes[i]) {
                state.chooseCsv(kCsvOrder[i], csvBoxes[i]->itemIndex());
                frame.refreshEnabled = true;
            }
    }
    // A choice can change what is available: leaving the first format disables the East/West and
    // North/South combos, and the repaint then greys their captions.
    showEnabled2();
    invalidate();
}

// Takes over what the import left in the shared TvecAct: the feature names and the reported
// factor. setUnits must come before frame.multiply and showUnits, which use the unit it chose.
void TvecImportDlg::filesOpened() {
    TvecAct& act = vecActor();
    if (featureBox) {
        state.setFeatures(act.features);
        std::vector<std::string> names;
        for (int i = 0; i < state.features.count(); ++i) names.push_back(state.features[i]);
        featureBox->setItems(names);
        for (int i = 0; i < featureBox->count(); ++i) featureBox->setSelected(i, true);
    }
    state.setUnits(act.multiply, frame.g);
    frame.multiply = state.multiply;
    showUnits();
    opened_ = true;
}

// Only the first character counts: a stored ";x" gives a semicolon, while an empty entry or absent
// preferences give a comma.
char TvecImportDlg::delimiter() const {
    const std::string stored = preferences ? preferences->read("csv delimiter", ",") : std::string(",");
    return stored.empty() ? ',' : stored[0];
}

void TvecImportDlg::csvOpened(TObject* sender) {
    if (!sender) {  // the refresh button: the source read again with the choices
        state.rereadCsv();
        return;
    }
    std::string file = frame.fileList.count() > 0 ? frame.fileList[0] : std::string();
    // a workbook is read from its chosen sheet's CSV file, which a declined choice leaves absent
    if (!file.empty() && (state.fType == 24 || state.fType == 162)) file = TvecAct::workbookCsvFile();
    // With no file the state is left as it is, and since onPreOpenFiles has already dropped the
    // reader, showCsv then empties the combos.
    state.setUpCsv(frame.g, file, delimiter());
    df.withCaptions = true;
    showCsv();
}

void TvecImportDlg::showCsv() {
    for (std::size_t i = 0; i < csvBoxes.size(); ++i) {
        csvBoxes[i]->setItems(state.csvChoices(kCsvOrder[i]));
        csvBoxes[i]->setItemIndex(state.csvChosen(kCsvOrder[i]));
    }
}

void TvecImportDlg::delimiterTyped() {
    const std::string text = commaEdit->gettext();
    if (text.empty()) return;
    // Stored even when no source is open, so that csvOpened uses it for the next file.
    if (preferences) preferences->write("csv delimiter", text.substr(0, 1));
    if (!state.csv || frame.fileList.count() == 0) return;
    // For a workbook this is the CSV file of the chosen sheet, which fileList[0] is not.
    const std::string file = state.csv->filename();  // a copy: the reader is made anew
    state.setUpCsv(frame.g, file, text[0]);
    showCsv();
    frame.initPreview();
}

void TvecImportDlg::showUnits() {
    if (!unitBox) return;
    std::vector<std::string> names;
    int chosen = 0;
    // The position depends on whether degrees lead the list: feet are item 3 without them and item
    // 4 with them. The names come from the global units object, the codes from state.units.
    for (std::size_t i = 0; i < state.units.size(); ++i) {
        names.push_back(units->LongUnitsName(state.units[i]));
        if (state.units[i] == state.unit) chosen = static_cast<int>(i);
    }
    unitBox->setItems(names);
    unitBox->setItemIndex(chosen);
}

void TvecImportDlg::unitChosen() {
    const int index = unitBox->itemIndex();
    if (index < 0 || index >= static_cast<int>(state.units.size())) return;
    state.chooseUnit(state.units[static_cast<std::size_t>(index)]);
    frame.multiply = state.multiply;
}

void TvecImportDlg::featuresChecked() {
    for (int i = 0; i < featureBox->count(); ++i) state.check(i, featureBox->selected(i));
    frame.refreshEnabled = true;
}

void TvecImportDlg::doObject(TObject* sender) {
    // This can only hide: an object the filter keeps is left as the frame decided, and a sender
    // that is no Tgob is ignored.
    if (const auto* gob = dynamic_cast<const Tgob*>(sender); gob && !state.keeps(*gob)) frame.pendingVisible = false;
}

void TvecImportDlg::saveToDirectory() {
    TfilePicker picker(this);
    if (!picker.ChooseSaveDirectory("import")) return;
    const std::string folder = picker.path();
    plat::Application::setBusyCursor(true);
    state.saveToDirectory(frame.g, frame.fileList, folder, [this](int percent) { setPercent(percent); });
    setPercent(0);
    plat::Application::setBusyCursor(false);
    if (frame.showDone) frame.showDone();
}

// Works out the enabled state of the optional controls from the current state alone, so it can be
// called after any change. Saving to a directory needs at least two files, and units and
// projection wait for filesOpened.
void TvecImportDlg::showEnabled2() {
    const bool listed = featureBox && featureBox->count() > 0;
    if (featureBox) featureBox->setEnabled(listed);
    if (selBut) selBut->setEnabled(listed);
    if (deselBut) deselBut->setEnabled(listed);
    if (dirbut) dirbut->setEnabled(frame.fileList.count() > 1);
    if (unitBox) unitBox->setEnabled(opened_);
    if (projBox) projBox->setenabled(opened_);
    const bool csvOpen = state.csv != nullptr;
    for (std::size_t i = 0; i < csvBoxes.size(); ++i) {
        const bool hemisphere = kCsvOrder[i] == TcsvField::ew || kCsvOrder[i] == TcsvField::ns;
        csvBoxes[i]->setEnabled(csvOpen && (!hemisphere || state.hemispheresApply()));
    }
    if (formatBox) formatBox->setEnabled(csvOpen);
    if (viewBut) viewBut->setEnabled(csvOpen);
}

// Stacks the controls that exist from the top down, with top as the next free position, and gives
// the list the height that remains. It runs again when the projection panel changes height, as the
// list below has to move.
void TvecImportDlg::doResize2() {
    const int w = xdivide - 2 * x;
    int top = y;
    if (unitBox) {
        unitBox->setBounds(x + os->gp(100), top, w - os->gp(100), os->gp(20));
        top += os->gp(44);
    }
    if (commaEdit) {
        commaEdit->setBounds(x + os->gp(100), top, os->gp(30), os->gp(20));
        viewBut->setBounds(x + os->gp(140), top, viewBut->width(), os->gp(20));
        top += os->gp(28);
        for (TcomboBox* b : csvBoxes) {
            // The format combo is slotted in after the four coordinate columns it concerns and
            // before the Z column.
            if (b == csvBoxes[static_cast<std::size_t>(TcsvField::z)]) {
                formatBox->setBounds(x, top + os->gp(18), w, os->gp(20));
                top += os->gp(44);
            }
            // Each row takes 44 units: the combo covers 18 to 38 and Paint draws its caption 16
            // above it, at 2, which leaves 6 before the next row.
            b->setBounds(x, top + os->gp(18), w, os->gp(20));
            top += os->gp(44);
        }
    }
    if (projBox) {
        projBox->setBounds(x, top, w, projBox->naturalHeight());
        top += projBox->naturalHeight() + os->gp(4);
    }
    if (featureBox) {
        const int bottom = height() - os->gp(90) - os->gp(24);
        // At least gp(40) high, so that a low page cannot give the list a negative height.
        featureBox->setBounds(x, top + os->gp(18), w, std::max(os->gp(40), bottom - top - os->gp(18)));
        const int below = featureBox->boundsRect().bottom + os->gp(4);
        selBut->setBounds(x, below, selBut->width(), os->gp(20));
        deselBut->setBounds(x + selBut->width() + os->gp(4), below, deselBut->width(), os->gp(20));
    }
    if (dirbut) {
        const plat::Rect save = saveBut->boundsRect();
        dirbut->setBounds(save.right + os->gp(4), save.top, dirbut->width(), save.bottom - save.top);
    }
}

void TvecImportDlg::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    // Captions are drawn text and not controls, so they follow the control's visibility and
    // enabled state here. Callers work out the position from the control's bounds before the null
    // test, hence the outer conditions.
    const auto caption = [&canvas](const plat::Control* control, int cx, int cy, const std::string& text) {
        if (!control || !control->visible()) return;
        canvas.setFontColour(control->enabled() ? 0 : kGreyText);
        canvas.textOut(cx, cy, text);
    };
    if (unitBox) {
        const plat::Rect r = unitBox->boundsRect();
        caption(unitBox, x, r.top + os->gp(3), os->wd("general", "Original units"));
    }
    if (commaEdit) {
        caption(commaEdit, x, commaEdit->boundsRect().top + os->gp(3), os->wd("general", "delimiter"));
        for (std::size_t i = 0; i < csvBoxes.size(); ++i)
            caption(csvBoxes[i], x, csvBoxes[i]->boundsRect().top - os->gp(16), os->wd("actions", kCsvCaptions[i]));
        caption(formatBox, x, formatBox->boundsRect().top - os->gp(16), os->wd("actions", "Format of coordinates"));
    }
    if (featureBox) {
        const plat::Rect r = featureBox->boundsRect();
        // The group has to suit the caption in the offer: "Data fields to import" of type 182 is
        // looked up under actions, "Features" of the other types under general.
        const std::string group = state.fType == 182 ? "actions" : "general";
        caption(featureBox, x, r.top - os->gp(16), os->wd(group, state.offer->list));
    }
}

void registerVecImportDialog(std::function<const TProjParams*()> mapSystem) {
    registerVecDialog("TvecImportDlg", [mapSystem](int code, const std::string&) {
        if (!importCodeOpens(code)) return;
        // Without a map system the panel starts from the parameters a new TlatLong has.
        auto* page = new TvecImportDlg(importTypeOfCode(code), mapSystem ? mapSystem() : nullptr);
        page->display();
    });
}
