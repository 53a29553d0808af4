/*
 * Shows the choices for generating a style set and hands them to its TDraStyles member, which does
 * the work. Clicks on the list, the file button and the check box all arrive in doClick, which
 * copies the new state into styles and repaints. execute runs the dialog and gives its modal
 * result to finish, which picks the target and saves. runDraStyles wraps the whole sequence and
 * passes the written file to the caller's editor.
 */
#include "vector_tools/p_draStylesDlg.h"

#include <algorithm>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_dlg.h"
#include "controls/i_filepicker.h"
#include "controls/i_listbox.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"

namespace {

constexpr int kDrawing = 1, kProject = 17, kStyleSet = 181;
constexpr int kOk = 1, kYes = 6;
constexpr TColor kBlue = 0xFF0000;

bSet typesOf(std::initializer_list<int> types) {
    bSet set;
    for (const int t : types) set.set(static_cast<std::size_t>(t));
    return set;
}

}  // namespace

// The page is built without a parent and is given to the dialog only in execute. Its controls take
// the page as their parent.
TDraStylesPage::TDraStylesPage(const std::string& drawing) : TqvControl(nullptr), styles(drawing) {
    lb = new TlistBox(this);
    const TStringList sources = styles.sources();
    std::vector<std::string> items;
    for (int i = 0; i < sources.count(); ++i) items.push_back(sources[i]);
    lb->setItems(items);
    // Row 0 is "style number", which matches the initial field of -2. It is set before onClick is
    // attached, so building the page triggers no doClick.
    lb->setItemIndex(0);
    lb->onClick = [this](TObject* sender) { doClick(sender); };
    openBut = new TvecOpenFileButton(this, "styles", kStyleSet, typesOf({kDrawing, kProject, kStyleSet}));
    openBut->setCaption(os->wd("styles", "Choose source style set (optional)"));
    openBut->files.withclear = true;
    openBut->onResult = [this](TObject* sender) { doClick(sender); };
    unusedBox = new TcheckBox(this);
    unusedBox->setCaption(os->wd("styles", "Include unused styles"));
    unusedBox->setEnabled(false);
    unusedBox->onClick = [this](TObject* sender) { doClick(sender); };
    dlg = new TQVdlg();
    dlg->setCaption(os->wd("styles", "Generate style set for DRA file"));
    dlg->yesBut->setCaption(os->wd("styles", "Save styles to DRA"));
    // The picker sits behind a replaceable function, so finish can run with another way of
    // choosing the target. The target stays untouched when the picker is cancelled.
    chooseTarget = [this](std::string& target) {
        TfilePicker picker(this);
        picker.setF(typesOf({kStyleSet}));
        picker.setDef(kStyleSet);
        if (!picker.save("styles")) return false;
        target = picker.filename();
        return true;
    };
    layout();
}

// The dialog is created without an owner, so the page has to delete it.
TDraStylesPage::~TDraStylesPage() { delete dlg; }

void TDraStylesPage::layout() {
    const int w = os->gp(300);
    // A drawing with many columns would make the list very tall, so its height stops at 300; the
    // controls below are placed from the height actually used.
    const int listHeight = std::min(lb->NaturalHeight(), 300);
    lb->setBounds(8, 20, w - 16, listHeight);
    openBut->setBounds(8, 20 + listHeight + 28, openBut->width(), os->gp(20));
    unusedBox->setBounds(18, 20 + listHeight + 68, w - 26, os->gp(16));
    setBounds(0, 0, w, listHeight + 88 + 20);
}

void TDraStylesPage::doClick(TObject* sender) {
    if (sender == lb) {
        styles.chooseSource(lb->itemIndex());
    } else if (sender == openBut) {
        styles.chooseSourceSet(openBut->filename());
        // The file button can also clear its choice, which disables the box again.
        unusedBox->setEnabled(styles.unusedEnabled());
    } else if (sender == unusedBox) {
        styles.includeUnused = unusedBox->checked();
    }
    invalidate();
}

bool TDraStylesPage::finish(int result) {
    // The box may still be ticked after the source set was cleared, so the tick counts only while
    // a source set is chosen.
    styles.includeUnused = unusedBox->checked() && styles.unusedEnabled();
    if (result == kYes) return styles.saveToDrawing();
    if (result != kOk) return false;
    std::string target;
    // The order matters: a missing chooser or a cancelled choice ends here with false, before
    // anything is written.
    return chooseTarget && chooseTarget(target) && styles.saveToFile(target);
}

bool TDraStylesPage::execute() { return finish(dlg->showModal(this)); }

void TDraStylesPage::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setFontColour(0);
    canvas.textOut(8, 2, os->wd("styles", "Choose source of style names"));
    if (!styles.sourceStyles.empty()) {
        canvas.setFontColour(kBlue);
        // The file name goes into the gap that layout leaves between the button and the check box.
        canvas.textOut(8, openBut->boundsRect().bottom + 2, Tos::ExtractFileName(styles.sourceStyles));
    }
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void runDraStyles(const std::string& drawing, const std::function<void(const std::string& file)>& editStyleSet) {
    TDraStylesPage page(drawing);
    // fname is set before writing begins, so it names a finished file only when execute returned
    // true.
    if (page.execute() && editStyleSet) editStyleSet(page.styles.fname);
}
