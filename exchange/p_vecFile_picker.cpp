/*
 * Joins the file picker to its preview panel and lets the browse buttons run one shared picker. A
 * pick takes a ticket and waits a moment; then the preview gets the file and the OK button is
 * settled, unless the ticket has gone stale. The filter decides the preview mode, and the size
 * handler places the panel and shows it by that mode. A browse button copies its settings into the
 * shared picker, runs it and, on a choice, copies the names back.
 */
#include "exchange/p_vecFile_picker.h"

#include <algorithm>
#include <exception>

#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "exchange/p_vecFile_panel.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"

namespace {

constexpr int kPreviewDelay = 20;  // milliseconds from a pick to its preview
constexpr int kBrowsePause = 10;   // milliseconds before the shared picker runs
constexpr int kSaveGlyph = 8;

plat::Control* ownerOrMain(plat::Control* owner) { return owner ? owner : plat::Application::mainForm(); }

// The first allowed type, for a button whose default type is not allowed.
int firstType(const bSet& types) {
    for (std::size_t t = 0; t < types.size(); ++t)
        if (types.test(t)) return static_cast<int>(t);
    return 0;
}

}  // namespace

TFilePickerPlus* fileLinks = nullptr;

TFilePickerPlus& sharedFileLinks() {
    if (!fileLinks) fileLinks = new TFilePickerPlus();
    return *fileLinks;
}

void freeFileLinks() {
    delete fileLinks;
    fileLinks = nullptr;
}

// --- the picker ---

TFilePickerPlus::TFilePickerPlus(plat::Control* owner) : TfilePicker(ownerOrMain(owner)) {
    fp = new TfilePreview(this);
    fp->setVisible(false);
    onFilter = [this](TObject*) { filterChanged(); };
    onFilePicked = [this](TObject*) { filePicked(); };
    onSizeChanged = [this](TObject*) { sizeChanged(); };
    onFinish = [this](TObject*) { finished(); };
    // Run once by hand, after fp is made, so that the mode fits the filter the picker starts with.
    filterChanged();
}

TFilePickerPlus::~TFilePickerPlus() {
    pending.finish();
    // The handlers capture this; cleared here, none can run into the half-destroyed picker.
    onFilter = onFilePicked = onSizeChanged = onFinish = nullptr;
}

void TFilePickerPlus::filterChanged() {
    const TpreviewMode mode = previewMode(filter(), defaultExt());
    fp->asStyles = mode.asStyles;
    fp->asData = mode.asData;
    withPreview = mode.withPreview;
}

void TFilePickerPlus::sizeChanged() {
    try {
        fp->setBounds(previewBox.left, previewBox.top, previewBox.width(), previewBox.height());
        fp->setVisible(withPreview);
    } catch (const std::exception& e) {
        log("** placing the preview of " + fp->filename() + " failed: " + e.what());
    }
}

void TFilePickerPlus::filePicked() {
    const int mode = pickMode();
    if (mode == 2 || mode == 3) return;
    const int ticket = pending.pick();
    if (withPreview && mode != 1 && okBut) okBut->setEnabled(false);  // until the preview judged the file
    // The lambda keeps a weak copy of the flag under the same name. Once the picker is destroyed
    // the copy has expired, and the test stops before it touches pending, which is a member of the
    // picker.
    os->delay(kPreviewDelay, [this, ticket, alive = std::weak_ptr<bool>(alive)](TObject*) {
        if (!alive.expired() && pending.current(ticket)) previewPicked();
    });
}

void TFilePickerPlus::previewPicked() {
    // The name is read after the delay, and the panel gets it before enableOk() asks fp->valid().
    if (withPreview) fp->setFilename(filename());
    enableOk();
}

void TFilePickerPlus::enableOk() {
    if (!okBut || dlg->state == 0) return;
    okBut->setEnabled(previewOkEnabled(pickMode(), !filename().empty(), withPreview, fp->valid()));
}

void TFilePickerPlus::finished() {
    // Stale tickets first: a preview still waiting must not refill the panel cleared below.
    pending.finish();
    fp->setFilename("");
    fp->setVisible(false);
    withPreview = false;
}

// --- the browse buttons ---

TvecOpenFileButton::TvecOpenFileButton(plat::Control* owner, const std::string& group, int defaulttype,
                                       const bSet& filter)
    : TopenFileButton(owner, group, defaulttype, filter) {
    onBrowse = [this](TObject*) { pendingResult = pick(); };
}

bool TvecOpenFileButton::pick() {
    TFilePickerPlus& picker = sharedFileLinks();
    picker.setF(files.filter());
    picker.setDef(files.defaultext > 0 ? files.defaultext : firstType(files.filter()));
    picker.defaultFilename = defaultfile;
    // Multiple choice is switched off for saving, whatever the button's multiselect says.
    picker.multiselect = multiselect && !files.issave;
    picker.withOverwritePrompt = wantOverwritePrompt;
    os->delay(kBrowsePause);
    const bool chosen = files.issave ? picker.save(files.group)
                        : allownew   ? picker.openOrNew(files.group)
                                     : picker.open(files.group);
    if (!chosen) return false;
    files.fname = picker.filename();
    // An empty list still counts as the one file in fname.
    files.fcount = std::max(1, picker.filenames().count());
    files.fmultiname = picker.multiname();
    if (files.fmultiname.find('|') == std::string::npos)  // a name saved to or typed: its folder and name
        files.fmultiname = Tos::ExtractFilePath(files.fname) + "|" + Tos::ExtractFileName(files.fname);
    return true;
}

TvecSaveFileButton::TvecSaveFileButton(plat::Control* owner, const std::string& group, int defaulttype,
                                       const bSet& filter)
    : TvecOpenFileButton(owner, group, defaulttype, filter) {
    // pick() reads this flag at browse time, so setting it after the base constructor is enough to
    // send it to save().
    files.issave = true;
    option = kSaveGlyph;
    updateHint();
}
