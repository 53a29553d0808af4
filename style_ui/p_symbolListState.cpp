// The custom symbols list: rows, buttons, commands, imports and exports.
#include "style_ui/p_symbolListState.h"

#include <filesystem>
#include <memory>

#include "foundation/i_File.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "project/i_QV3_stl.h"
#include "project/i_QV3_syb.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "style/i_symbolman.h"
#include "style_ui/p_styleSource.h"

namespace {

// Builds the rows from the set in fssr plus the built-in symbols, and runs the commands on them.
// fselected is an index into frows, so whatever changes the set must call refill() and then
// select() again, which also hands the record to the editor. Imports turn each kind of file into
// settings in memory, and doImport() makes a temporary set of them for the dialog; exports use the
// same dialog with the roles swapped.
constexpr int kSymbolKind = 17, kDrawingFile = 1, kOlderStyleFile = 23, kSymbolFile = 39;
const char* const kStyles = "styles";
const char* const kRecentGroup = "symbol sets";

// The symbol manager with its built-in symbols made.
TsymbolMan& symbolManager() {
    TsymbolMan& sm = styleman->symbolMan();
    if (!sm.hasBasicSymbols()) sm.MakeBasicSymbols();
    return sm;
}

std::string term(const std::string& text) { return os->wd("styles", text); }

bool sameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    return std::filesystem::absolute(a, ec).lexically_normal() == std::filesystem::absolute(b, ec).lexically_normal();
}

}  // namespace

void TsymbolListState::setSsr(Tstylesetrec* value) {
    // A null set is ignored and the list keeps the one it has.
    if (!value) return;
    fssr = value;
    // The old index means nothing in the new set's rows, so it goes before they are built.
    fselected = -1;
    refill();
    select(-1);
}

void TsymbolListState::refill() {
    frows.clear();
    if (!fssr) return refresh();
    TsymbolMan& sm = symbolManager();
    TStringList list;
    sm.SymbolList(*fssr, list);
    // The list's object is the symbol's record, and carrying it is what makes the row custom.
    for (int i = 0; i < list.count(); ++i) frows.push_back({list[i], reinterpret_cast<Tstylerec*>(list.object(i))});
    // Entry 0 of the built-in symbols is left out of the list.
    for (int i = 1; i < sm.basicSymbols.count(); ++i) {
        const std::string& name = sm.basicSymbols[i];
        bool listed = false;
        // A built-in symbol whose name is already the text of a row is not added a second time.
        for (const TsymbolRow& row : frows) listed = listed || row.text == name;
        if (!listed) frows.push_back({name, nullptr});
    }
    // The selection is kept by position, not by record. If row 5 was chosen and only 5 rows
    // remain, nothing is chosen.
    if (fselected >= int(frows.size())) fselected = -1;
    refresh();
}

bool TsymbolListState::isCustom(int row) const { return row >= 0 && row < int(frows.size()) && frows[std::size_t(row)].sr; }

std::string TsymbolListState::rowName(int row) const {
    if (row < 0 || row >= int(frows.size())) return "";
    const TsymbolRow& r = frows[std::size_t(row)];
    return r.sr ? Tos::ReadS(&r.sr->a, "name", r.text) : r.text;
}

std::string TsymbolListState::editCaption() const { return editEnabled() ? rowName(fselected) : term("Edit"); }

void TsymbolListState::refresh() {
    if (onRefresh) onRefresh();
}

void TsymbolListState::select(int row) {
    fselected = row >= 0 && row < int(frows.size()) ? row : -1;
    // Only custom rows reach the editor; built-in ones have no record to edit.
    if (isCustom(fselected) && onEdit) onEdit(frows[std::size_t(fselected)].sr);
    refresh();
}

void TsymbolListState::renamed() { refresh(); }

void TsymbolListState::selectRecord(Tstylerec* sr) {
    // The rows must be rebuilt first, or a record just added would not be found.
    refill();
    int row = -1;
    for (std::size_t i = 0; i < frows.size(); ++i)
        if (frows[i].sr == sr) row = int(i);
    select(row);
    if (row >= 0 && onOpenEdit) onOpenEdit();
}

void TsymbolListState::deleteSelected() {
    if (!fssr || !isCustom(fselected)) return;
    // The record is looked up by its pointer, because row positions need not match record
    // positions in the set.
    Tstylerec* sr = frows[std::size_t(fselected)].sr;
    for (int i = 0; i < fssr->getcount(); ++i)
        if (fssr->getrec(i) == sr) {
            fssr->deleteStyle(i);
            break;
        }
    fselected = -1;
    refill();
    select(-1);
}

void TsymbolListState::newSymbol() {
    if (!fssr) return;
    styleman->symbolMan().NewSymbol(*fssr);
    // Takes the last record of the set as the one just made.
    selectRecord(fssr->getrec(fssr->getcount() - 1));
}

void TsymbolListState::copySymbol() {
    if (!fssr || !copyEnabled()) return;
    // A copy of the row, because selectRecord() clears and rebuilds frows.
    const TsymbolRow row = frows[std::size_t(fselected)];
    // A custom symbol is passed by its record with an empty name, a built-in one by its name with
    // a null record.
    selectRecord(symbolManager().DuplicateSymbol(*fssr, row.sr, row.sr ? "" : row.text));
}

bool TsymbolListState::refuseSource(const std::string& filename) {
    reportError(term("This file does not contain a style set"));
    // A refused file is also dropped from the recent list, when there is one.
    if (recent) recent->remove(kRecentGroup, filename);
    return false;
}

bool TsymbolListState::importFrom(const std::string& filename) {
    if (!fssr) return false;
    if (sameFile(filename, fssr->fileName())) {
        reportNotice(term("You cannot import a file into itself"));
        return false;
    }
    std::unique_ptr<TQVini> ini;
    switch (os->getFileType(filename)) {
        case kDrawingFile:
            ini = drawingSettings(filename);
            if (!ini->sectionExists(kStyles)) return refuseSource(filename);
            break;
        case kOlderStyleFile: {
            // Converted through a temporary store, removed once read.
            const std::string temp = os->tempfilename("ini");
            bool converted = false;
            TStringList lines;
            {
                // This block ends the converter and the store before the temporary file is
                // removed; the lines read into the list outlive both.
                Tstl stl(fontFactor);
                stl.setSource(filename);
                TQVini store(temp);
                converted = stl.save(store);
                if (converted) store.saveToList(lines);
            }
            if (converted) ini = std::make_unique<TQVini>(lines);
            std::error_code ec;
            // Runs whether or not the conversion worked, so it has to stay ahead of the refusal. A
            // failed removal is ignored.
            std::filesystem::remove(temp, ec);
            if (!converted) return refuseSource(filename);
            break;
        }
        case kSymbolFile: {
            TsymbSet symbols;
            symbols.setfname(filename);
            ini = std::make_unique<TQVini>();
            if (!symbols.save(*ini)) return false;
            break;
        }
        default: {
            // Checked before opening, so a missing file is refused like one without styles.
            if (!os->FileExists(filename)) return refuseSource(filename);
            TQVini file(filename, true);
            if (!file.sectionExists(kStyles)) return refuseSource(filename);
            TStringList lines;
            // The dialog works on this copy of the lines, not on the opened file.
            file.saveToList(lines);
            ini = std::make_unique<TQVini>(lines);
        }
    }
    const bool confirmed = doImport(*ini);
    // Fires even when the dialog was cancelled or no symbols were found; the return value tells
    // the difference.
    if (onChanged) onChanged();
    return confirmed;
}

bool TsymbolListState::doImport(TQVini& ini) {
    Tstylesetrec source(ini, true);
    // Without a file name, and with changed reset after the dialog, the temporary set has nothing
    // to write back.
    source.setFileName("");
    bool any = false;
    // Stops at the first symbol found, since one is enough to open the dialog.
    for (int i = 0; i < source.getcount() && !any; ++i) any = source.getrec(i)->obType == kSymbolKind;
    if (!any) {
        reportNotice(term("There are no custom symbols in this style set"));
        return false;
    }
    const bool confirmed = runImportDialog && runImportDialog(*fssr, source, kImportSymbols);
    source.changed = false;
    if (confirmed) {
        refill();
        // Hands the editor its record again, as the import may have changed what stands in the
        // chosen row.
        select(fselected);
    }
    return confirmed;
}

bool TsymbolListState::exportTo(const std::string& filename) {
    if (!fssr) return false;
    if (sameFile(filename, fssr->fileName())) {
        reportNotice(term("You cannot export a file to itself"));
        return false;
    }
    TQVini ini(filename);
    Tstylesetrec target(ini, true);
    // Here the file's set is the target and needs its name, because it writes itself once changed.
    // The listed set is only the source, so no refill follows.
    target.setFileName(filename);
    return runImportDialog && runImportDialog(target, *fssr, kExportSymbols);
}
