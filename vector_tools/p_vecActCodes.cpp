/*
 * Turns a utility code into either a dialog or a small action on a file. A code is first looked up
 * in a fixed table. A dialog row leads to a map of makers keyed by dialog name, which must be
 * filled by registration before the code is used, while a file-action row is carried out by the
 * dispatcher on a drawing the user picks. The query functions consult the same table and map as
 * the dispatcher, so they answer for the state of registration at the moment of the call.
 */
#include "vector_tools/p_vecActCodes.h"

#include <map>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "vector/i_Dra_index.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_vecAct.h"

namespace {

using A = TvecFileAction;

// Several codes may share one dialog and differ only in the argument: 110 to 113 all open
// TvecPolygons, with 6, 2, 1 and 20. A row needs either a dialog name or an action other than
// none, and its code must be unique, since the lookup stops at the first match.
constexpr TvecActionRow kRows[] = {
    {81, "TmergePage", 1, "", A::none},
    {82, "TvecDelete", 0, "Extract objects by simple criteria", A::none},
    {85, "TvecResample", 85, "Resample lines and polygons", A::none},
    {87, "TvecOneStyle", 0, "Set objects to one style", A::none},
    {88, "TvecIntersect", 0, "", A::none},
    {89, "TvecSQL", 0, "Extract objects by SQL criteria", A::none},
    {90, "TvecSort", 0, "Sort objects", A::none},
    {101, "TvecCalib", 101, "", A::none},
    {102, "TvecCalib", 102, "", A::none},
    {103, "TvecCalib", 103, "", A::none},
    {104, "TvecCalib", 104, "", A::none},
    {105, "TvecCalib", 105, "", A::none},
    {106, "TtriDlg", 0, "", A::none},
    {110, "TvecPolygons", 6, "", A::none},
    {111, "TvecPolygons", 2, "", A::none},
    {112, "TvecPolygons", 1, "", A::none},
    {113, "TvecPolygons", 20, "", A::none},
    {120, "TvecSpatial", 0, "", A::none},
    {142, "TvecNodes", 142, "", A::none},
    {160, "TvecBuf", 0, "", A::none},
    {180, "TvecGenerate", 0, "", A::none},
    {200, "TvecInherit", 0, "", A::none},
    {201, "", 0, "", A::makeIndex},
    {230, "TvecFlood", 0, "", A::none},
    {231, "TvecSpag2", 0, "", A::none},
    {232, "TvecNodes", 232, "", A::none},
    {233, "", 0, "", A::toggleReadOnly},
    {234, "TvecText", 0, "", A::none},
    {240, "", 0, "", A::resetLabels},
    {241, "TvecCaptions", 1, "Modify captions", A::none},
    {242, "TvecCaptions", 0, "Modify captions", A::none},
    {3006, "TvecNodes", 3006, "", A::none},
    {3008, "TvecStyleNum", 0, "", A::none},
    {3009, "TvecStyleNames", 0, "", A::none},
};

// The map is built on the first call, so a unit may register its dialog during static
// initialisation without depending on the order in which units are initialised.
std::map<std::string, TvecDialogMaker>& makers() {
    static std::map<std::string, TvecDialogMaker> registered;
    return registered;
}

void showNumber(int code) { reportWarning(numbersText("", {static_cast<double>(code)})); }

// Every object's label back at its default place; a file that yields no objects stays as it is.
bool resetLabels(const std::string& file) {
    TgobArray g;
    // Stopping here leaves the file unwritten, and the false result keeps display from calling
    // showDone.
    if (!readDra(g, file)) return false;
    for (int i = 0; i < g.getcount(); ++i) {
        g.getItem(i)->setLabelx(0);
        g.getItem(i)->setLabely(0);
    }
    return TwriteDra().write(g, file);
}

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed. Callers have to test it for null.
const TvecActionRow* vecActionRow(int code) {
    for (const TvecActionRow& row : kRows)
        if (row.code == code) return &row;
    return nullptr;
}

// A second registration under the same name replaces the first. Removing a name that was not
// registered does nothing.
void registerVecDialog(const std::string& dialog, TvecDialogMaker maker) {
    if (maker)
        makers()[dialog] = std::move(maker);
    else
        makers().erase(dialog);
}

bool vecDialogRegistered(const std::string& dialog) { return makers().count(dialog) > 0; }

// Mirrors the choice made in display and must be kept in step with it. Code 201 gives true at any
// time because it is a file action, 90 only while TvecSort has a maker, and 999 gives false
// because it has no row.
bool vecActionOpens(int code) {
    const TvecActionRow* row = vecActionRow(code);
    return row && (row->action != A::none || vecDialogRegistered(row->dialog));
}

// Goes straight to the makers without the code table. The empty caption leaves the dialog with its
// own.
bool makeVecDialog(const std::string& dialog, int argument) {
    const auto maker = makers().find(dialog);
    if (maker == makers().end()) return false;
    // Runs a copy, because a maker that registers or removes makers could otherwise destroy the
    // function while it is running.
    const TvecDialogMaker make = maker->second;
    make(argument, std::string());
    return true;
}

void TvecAct::display(int code) {
    const TvecActionRow* row = vecActionRow(code);
    if (!row) return showNumber(code);
    if (row->action == A::none) {
        const auto maker = makers().find(row->dialog);
        if (maker == makers().end()) return showNumber(code);
        const TvecDialogMaker make = maker->second;  // the dialog may register makers itself
        // Only a caption that is set is looked up as a term: code 90 passes the term for "Sort
        // objects", code 81 an empty string.
        make(row->argument, *row->caption ? os->wd("actions", row->caption) : std::string());
        return;
    }
    // From here on the row is a file action. With no pickDrawing set the name is empty, which ends
    // the action just as an empty pick does.
    const std::string file = pickDrawing ? pickDrawing() : std::string();
    if (file.empty()) return;
    // Handled before the progress and busy state are touched, so this branch has nothing to put
    // back when it returns.
    if (row->action == A::toggleReadOnly) {
        reportWarning(os->wd("actions", DRAToggleReadOnly(file) ? "The file is now marked as read-only"
                                                                : "The file is no longer marked as read-only"));
        return;
    }
    os->percentCaption.clear();
    setpercent(1);
    if (showBusy) showBusy(true);
    bool finished;
    if (row->action == A::makeIndex) {
        TdraIndex index;
        index.onPercent = onPercent;
        finished = index.save(file);
    } else {
        finished = resetLabels(file);
    }
    // Progress and the busy state are put back whether or not the work succeeded, and before
    // showDone, which follows success only.
    setpercent(0);
    if (showBusy) showBusy(false);
    if (finished && showDone) showDone();
}
