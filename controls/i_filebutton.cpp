/*
 * Lets the user choose a file from a dialog or a drop-down and reports the outcome through events.
 * A click asks files for its entries, then either browses at once or builds an owner-drawn menu
 * from them. A chosen entry goes through files.choose, which stores the answer and says whether to
 * browse, report or do nothing. The flag files.processed links choice and closing: it is cleared
 * before the menu opens, set by choose, and read by closed to tell a dismissed menu from a used
 * one.
 */
#include "controls/i_filebutton.h"

#include "controls/i_Edit.h"
#include "controls/i_winfilepicker.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"

namespace {

constexpr int blue = 0xFF0000;
constexpr int white = 0xFFFFFF;
constexpr int grey = 0x808080;

void setEntryFont(plat::Canvas& canvas, bool bold) {
    plat::Font font = canvas.font();
    font.name = os->fontname();
    font.weight = bold ? 700 : 400;
    canvas.setFont(font);
    canvas.setFontSize(os->fontsize());
}

}  // namespace

TopenFileButton::TopenFileButton(plat::Control* owner, const std::string& group, int defaulttype,
                                 const bSet& filter)
    : TQVbutton(owner), files(group, defaulttype, filter, false) {
    option = 7;
    onClick = [this](TObject*) { clicked(); };
    // The first button makes the recent-file store, which later buttons and TfileButtonState then
    // share.
    if (!recent) recent = new Trecent();
    updateHint();
}

void TopenFileButton::updateHint() { setHint(files.hint()); }

void TopenFileButton::setF(const bSet& value) {
    files.setF(value);
    updateHint();
}

void TopenFileButton::setFilter(const std::string& value) {
    files.setFilter(value);
    updateHint();
}

bool TopenFileButton::browse() {
    // A handler replaces the dialog completely: it has to set pendingResult and the fields of
    // files itself, as nothing is copied from a picker on this path.
    if (onBrowse) {
        onBrowse(this);
        return pendingResult;
    }
    TwinFilePicker picker;
    picker.filter = files.filter();
    picker.defaultext = files.defaultext;
    picker.multiselect = multiselect;
    picker.wantOverwritePrompt = wantOverwritePrompt;
    picker.fname = files.fname;
    // A cancelled dialog returns before the assignments, so the former choice stays in place.
    if (!(files.issave ? picker.save(files.group) : picker.open(files.group))) return false;
    files.fname = picker.filename();
    files.fmultiname = picker.multiname();
    files.fcount = picker.filenames().count();
    return true;
}

void TopenFileButton::browseAtOnce() {
    if (!browse()) return;
    // False makes a multiple choice go to the recent files as a whole.
    files.recordBrowsed(false);
    if (onResult) onResult(this);
}

void TopenFileButton::clicked() {
    files.fcount = 0;
    if (onPreClick) onPreClick(this);
    // Without a recent-file store there is no menu, so the click goes straight to the dialog and
    // reports a cancel through onAbort.
    if (!recent) {
        if (browse()) {
            if (onResult) onResult(this);
        } else if (onAbort) {
            onAbort(this);
        }
        return;
    }
    const TStringList& recentFiles = recent->getGroup(files.group);
    fentries = files.entries(recentFiles, livelayerpresent);
    // Recent files are added last by entries, so looking at the last entry is enough.
    const bool hasRecent = !fentries.empty() && fentries.back().tag == feRecent;
    if (!hasRecent && !files.withclear && files.customList.empty()) {
        fentries.clear();
        browseAtOnce();
        return;
    }
    buildMenu();
    const plat::Point at = clientToScreen({0, height()});
    // Cleared before Popup, or a choice from an earlier menu would make closed take this one as
    // used.
    files.processed = false;
    // The menu tells of its closing a moment later: the button may be gone by then.
    menu->onClose = [this, alive = std::weak_ptr<bool>(alive_)](TObject*) {
        if (alive.lock()) closed();
    };
    menu->Popup(at.x, at.y);
}

void TopenFileButton::buildMenu() {
    menu = std::make_unique<TPopUpMenu>();
    menu->ownerDraw = true;
    // The handlers keep the index, not the entry, so fentries must stay unchanged while this menu
    // can still call them.
    for (std::size_t i = 0; i < fentries.size(); ++i) {
        const TfileEntry& entry = fentries[i];
        plat::MenuItem& item = menu->add(entry.tag == feSeparator ? "-" : entry.text,
                                        [this, i](plat::Object*) { entryClicked(fentries[i]); });
        item.enabled = entry.enabled;
        item.onMeasureItem = [this, i](plat::Object*, plat::Canvas& c, int& w, int& h) {
            measureEntry(fentries[i], c, w, h);
        };
        item.onDrawItem = [this, i](plat::Object* sender, plat::Canvas& c, const plat::Rect& r, bool selected) {
            drawEntry(sender, fentries[i], c, r, selected);
        };
    }
}

void TopenFileButton::entryClicked(const TfileEntry& entry) {
    switch (files.choose(entry)) {
    case TfileAction::none:
        return;
    case TfileAction::browse:
        if (browse()) {
            files.recordBrowsed(true);
            if (onResult) onResult(this);
        } else if (onAbort) {
            // A cancelled dialog aborts here; choose has already set processed, so closed does not
            // report a second abort.
            onAbort(this);
        }
        return;
    case TfileAction::result:
        if (onResult) onResult(this);
        return;
    }
}

void TopenFileButton::closed() {
    // Reached with processed still false when the menu was dismissed without a choice; both the
    // sound and the event depend on onAbort being set.
    if (files.processed || !onAbort) return;
    os->sound(5);
    onAbort(this);
}

void TopenFileButton::measureEntry(const TfileEntry& entry, plat::Canvas& canvas, int& width,
                                   int& height) const {
    if (entry.tag == feSeparator) {
        // A separator sets its height and leaves the width as it came.
        height = os->gp(8);
        return;
    }
    height = os->gp(20);
    // The font must be set before measuring, in the same weight that drawEntry uses.
    setEntryFont(canvas, entry.tag == feBrowse);
    width = canvas.textWidth(entry.caption()) + indent + 8;
    if (entry.tag == feBrowse) {
        setEntryFont(canvas, false);
        // Matches the offsets in drawEntry: with indent 0, a caption 40 wide and a filter text 60
        // wide, the width is 124 and the filter text runs from 60 to 120.
        width += canvas.textWidth(files.filterCap()) + 16;
    }
}

void TopenFileButton::drawEntry(plat::Object* item, const TfileEntry& entry, plat::Canvas& canvas,
                                const plat::Rect& r, bool selected) const {
    // Other unselected entries keep the brush the canvas came with.
    if (selected)
        canvas.setBrushColour(static_cast<int>(os->selColour));
    else if (entry.tag == feBrowse)
        canvas.setBrushColour(white);
    canvas.fillRect(r);
    if (entry.tag == feSeparator) {
        const int middle = (r.top + r.bottom) / 2;
        canvas.setPenColour(grey);
        canvas.polyline({{r.left, middle}, {r.right, middle}});
        canvas.setPenColour(white);
        canvas.polyline({{r.left, middle + 1}, {r.right, middle + 1}});
        return;
    }
    // Keeps textOut from painting a background over the row; the solid brush is put back before
    // onDrawItem gets the canvas.
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    const bool isBrowse = entry.tag == feBrowse;
    setEntryFont(canvas, isBrowse);
    const std::string text = entry.caption();
    const int y = r.top + (r.bottom - r.top - canvas.fontHeight()) / 2;
    canvas.textOut(r.left + indent + 4, y, text);
    if (isBrowse) {
        // Measured while the bold font is still set, since the caption was drawn in it.
        const int x = r.left + indent + canvas.textWidth(text) + 20;
        setEntryFont(canvas, false);
        if (!selected) canvas.setFontColour(blue);
        canvas.textOut(x, y, files.filterCap());
    }
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    // Browse, clear and the live-layer entries do not reach the caller's handler.
    if ((entry.tag == feRecent || entry.tag >= feFirstCustom) && onDrawItem) onDrawItem(item, canvas, r, selected);
}

TsaveFileButton::TsaveFileButton(plat::Control* owner, const std::string& group, int defaulttype,
                                 const bSet& filter)
    : TopenFileButton(owner, group, defaulttype, filter) {
    files.issave = true;
    option = 8;
    // The base constructor made the hint while issave was still false, so it has to be made again
    // in save mode.
    updateHint();
}
