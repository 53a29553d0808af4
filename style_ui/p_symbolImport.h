#pragma once
// The symbol import dialog (TsymbolImport): a new custom symbol made from the lines and
// polygons of a drawing (mode 0, "From a DRA file") or from characters of a font (mode 1,
// "From a font"), shown large with its insertion point to drag, previewed as the style set
// will get it, and added to a style set or, from characters, saved as a drawing.
//
// Rules:
// - The choices live in TsymbolImportState; the form draws them and hands it the pointer.
// - The dialog is non-modal; closing it frees the page with its maker.
// - "DONE" flashes only after the symbol was added; a refusal is reported.
#include <functional>
#include <string>

#include "foundation/i_base_control.h"
#include "platform/bitmap.h"
#include "style_ui/p_symbolImportState.h"

class TcheckBox;
class Tedit;
class TfontPick;
class TopenFileButton;
class TqvDialogue;
class TsaveFileButton;

class TsymbolImport : public TqvControl {
public:
    TsymbolImport(plat::Control* aowner, int mode);
    ~TsymbolImport() override;
    // The page in a non-modal dialog of its own, freed when the dialog closes.
    void display();
    // Closes the dialog; the page and the dialog are freed later.
    void close();
    // The controls' work, as their events run it.
    void reload();
    void addTo(int entry, const std::string& filename);

    TsymbolImportState state;
    TopenFileButton* openBut = nullptr;
    TfontPick* fp = nullptr;
    TcheckBox *boldBox = nullptr, *italicBox = nullptr;
    Tedit* StrEdit = nullptr;
    TsaveFileButton* saveDRAbut = nullptr;
    Tedit* nameEdit;
    TsaveFileButton* saveBut;
    TqvDialogue* dlg = nullptr;
    std::function<void()> onClosed;  // the dialog closed: the page goes
    plat::Rect previewBox;
    int xdivide;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;

private:
    void drawOutlines();
    void updatePreview();
    void drawShapes(plat::Canvas& canvas, int fill, const std::function<plat::Point(double, double)>& at);

    plat::Bitmap bm, bm1;
};
