#pragma once
// The text item's "Style" tab (TtextPage): the rich-text editor over the item's text, every
// edit copied into the item at once and drawn on the "Preview" tab's preview, within the
// item's margins. The item keeps its font size as a character height in millimetres; the
// editor shows and writes points (editorPoints, itemMillimetres).
//
// Rules:
// - Loading the item into the editor writes nothing back: its events are unbound meanwhile.
// - The editor is loaded at the page's first layout; selected before that only sizes the
//   preview.
#include "controls/i_Edit.h"

class TpageItem;
class TpreviewBox;
class TRtfEdit;

class TtextPage : public TownedControl {
public:
    explicit TtextPage(TObject* aowner);
    ~TtextPage() override;

    // The preview of the "Preview" tab (not owned): 20 mm margin, a page behind it.
    void setPreview(TpreviewBox* preview);
    TpreviewBox* preview() const { return fpreview; }
    void setSelected(TpageItem* item);
    void refreshPreview();

    TRtfEdit* rtfEdit;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void load();
    void bind(bool on);
    void doChangeParams();
    void doClick();
    void drawPreview(plat::Canvas& canvas);

    TpreviewBox* fpreview = nullptr;
    TpageItem* fselected = nullptr;
    bool placed = false;
};
