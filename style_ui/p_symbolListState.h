#pragma once
// The "Symbol set" list of the custom symbols tab (TsymbolListState): the set's symbol
// styles first, then every built-in symbol not listed yet, with "New symbol", "Delete",
// "Copy symbol" and the import and export of custom symbols.
//
// Rules:
// - A row is custom when it carries its record; built-in rows carry none.
// - "Export custom symbols" is enabled while the first row is custom, "Delete" while a
//   custom row is chosen, "Copy symbol" while any row is chosen; the "Edit" tab only for a
//   chosen custom row, captioned with its name.
// - Every change goes straight into the set in memory; its owner writes it.
// - Imports read a drawing's, project's or style-set file's styles, or an older symbol set
//   (.syb) or style file (.stl) converted, and offer their custom symbols in the style import dialog (mode 1);
//   exports offer the set's symbols to a style-set file (mode 11), which writes itself once
//   changed. The dialog is the owner's (runImportDialog); onChanged fires after every import.
#include <functional>
#include <string>
#include <vector>

class TQVini;
class Tstylerec;
class Tstylesetrec;

struct TsymbolRow {
    std::string text;          // the style number of a custom symbol, the name of a built-in one
    Tstylerec* sr = nullptr;   // the custom symbol's record (not owned)
};

class TsymbolListState {
public:
    static constexpr int kImportSymbols = 1, kExportSymbols = 11;
    // The style import dialog over a target and a source set in a mode; true when confirmed.
    using TimportDialog = std::function<bool(Tstylesetrec& target, Tstylesetrec& source, int mode)>;

    void setSsr(Tstylesetrec* value);
    Tstylesetrec* ssr() const { return fssr; }
    void refill();
    // Chooses a row (-1 none) and runs the click handling: the editor gets the record.
    void select(int row);
    int selected() const { return fselected; }
    const std::vector<TsymbolRow>& rows() const { return frows; }
    bool isCustom(int row) const;
    // The name a row shows: a custom symbol's "name", a built-in symbol's text.
    std::string rowName(int row) const;

    bool exportEnabled() const { return !frows.empty() && frows.front().sr; }
    bool deleteEnabled() const { return isCustom(fselected); }
    bool copyEnabled() const { return fselected >= 0 && fselected < int(frows.size()); }
    bool editEnabled() const { return isCustom(fselected); }
    std::string editCaption() const;
    // The symbol was renamed on the element page.
    void renamed();

    void deleteSelected();
    void newSymbol();
    void copySymbol();
    // False when nothing was imported (reported where the file is refused).
    bool importFrom(const std::string& filename);
    bool exportTo(const std::string& filename);

    std::function<void(Tstylerec* sr)> onEdit;  // the editor loads the chosen custom symbol
    std::function<void()> onOpenEdit;           // the "Edit" tab is shown
    std::function<void()> onChanged;            // after an import
    std::function<void()> onRefresh;            // rows, buttons or the "Edit" tab changed
    TimportDialog runImportDialog;
    // The font factor older style files convert text sizes by (the drawing tier gives the
    // font manager's).
    std::function<double(const std::string& fontname)> fontFactor = [](const std::string&) { return 1.0; };

private:
    bool doImport(TQVini& ini);
    bool refuseSource(const std::string& filename);
    void selectRecord(Tstylerec* sr);
    void refresh();

    Tstylesetrec* fssr = nullptr;
    std::vector<TsymbolRow> frows;
    int fselected = -1;
};
