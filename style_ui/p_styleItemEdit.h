#pragma once
// The "Edit style" tab (TstyleItemEdit): the preview on the left and the strip of the style's
// pages on the right, over the routing of TstyleItemState. The pages the kind does not use
// stay in the strip, disabled. The "Symbol" tab is the point symbol's editor, the "Text" tab
// the text style editor, "Fill", "Line" and "Label" the fill, line and label tabs, each
// loaded only for the kinds it serves; the label's "Arrow" tab shows its arrow on the preview.
// The strip's title names the kind ("Polygon style" …), in navy at the right of its tab row
// where the tabs leave room; a kind without a title keeps the one shown.
//
// Every change of a page goes through the shared property writer (state.ed); the preview is
// drawn again after each and the "Edit style" tab's caption follows the name.
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_control.h"
#include "style_ui/p_styleItemState.h"
#include "style_ui/p_styleTabTable.h"

class TcaptionEdit;
class TfillEdit;
class TlineEdit;
class TStylePreview;
class TstyleBasics;
class TsymboldataEdit;
class TtextDataEdit;
class Ttab;
class Ttabs;

class TstyleItemEdit : public TqvControl {
public:
    explicit TstyleItemEdit(plat::Control* aowner);
    ~TstyleItemEdit() override;

    void setSSR(Tstylesetrec* value) { state.setSSR(value); }
    // Binds a record of the set and loads every page (none empties them).
    void setSR(Tstylerec* value);
    // Whether a page's tab is enabled now.
    bool tabEnabled(TstylePage page) const;
    Ttab* tabOf(TstylePage page) const;

    TstyleItemState state;
    Ttabs* tabs;
    TStylePreview* preview;
    std::string title;  // the strip's
    TstyleBasics* ge = nullptr;
    TsymboldataEdit* symbolP = nullptr;  // the "Symbol" tab
    TtextDataEdit* textP = nullptr;      // the "Text" tab
    TfillEdit* fillP = nullptr;          // the "Fill" tab
    TlineEdit* lineP = nullptr;          // the "Line" tab
    TcaptionEdit* labelP = nullptr;      // the "Label" tab

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    struct Tpage {
        Ttab* tab;
        TstylePage page;
    };
    void buildPages();
    // Loads the pages and the preview from the resolved style and enables the tabs by kind.
    void reload();
    void showScaleList();
    void drawTitle(plat::Canvas& canvas);

    std::vector<Tpage> pages_;
};
