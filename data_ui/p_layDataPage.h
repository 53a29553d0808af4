#pragma once
// The project manager's "Data" tab (TlayDataPage): the tabs "Attributes" (TlayData: the
// layer's attribute table, loaded only when the page is shown), "External data link" and
// "Click options" (p_layPages), over a vector layer or the live layer. Edits change the
// objects in memory; a layer's drawing is written when the user presses Update. Which layer
// is shown, the link refresh's pace, Update and "Save as CSV" follow p_layDataState.
//
// With an external link the linked table's columns follow the layer's (TdataStr), under a
// header strip naming the internal and the external data with the link drawn between the
// link columns; a "Create record" cell adds the external row. A changed link (another or
// none) always binds the table again, so it never shows a link that is gone. Update writes
// the drawing and the linked table's edits.
//
// The host sets readOnly, onEdit and onSizeForPage, calls setLay (nil when no vector layer is
// chosen) or setLive, and re-enters the page when its tab is shown.
#include <functional>
#include <memory>

#include "data_ui/p_layDataState.h"
#include "controls/i_forms.h"

class TdataLink;
namespace plat {
class Bitmap;
}
class TdataTable;
class TgobArray;
class Tlayer;
class Tlivelayer;
class TlayLinkPage;
class TlayMousePage;
class Ttab;

class TlayData : public TqvControl {
public:
    explicit TlayData(plat::Control* aowner);
    ~TlayData() override;
    void setLive(Tlivelayer* value);
    void setLay(Tlayer* value);
    // Binds an object array; the array shown already changes nothing.
    void setG(TgobArray* value);
    // Re-reads the link, at most once per second; arrays under 1000 objects, and any array
    // whose link changed, are bound again.
    void UpdateLink();
    // The grid's "Create record": the external row for its overValue, then the link re-read.
    void doNeedNewExternal();
    // Commits the link's pending edit and writes a CSV or dBase table back to its file
    // (those are edited in a copy); false, reported, when that failed. Update runs it.
    bool saveLink();
    // The header strip above the table: 19 pixels while external columns show, else empty.
    plat::Rect headRect() const;
    TdataTable* table() const { return ftable; }
    TgobArray* objects() const { return fg; }

    TlayDataState* state = nullptr;  // the page's, for the refresh's pace
    bool selectionOnly = false;
    std::function<std::uint32_t()> clock;  // milliseconds; the system's tick count unless set
    TNotifyEvent onRebind;  // after the table was bound again (its controller's events were reset)

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;

private:
    void doSaveCSV();
    // Takes the layer's link and binds the table again when due.
    void refreshLink();
    // The table bound to the array with the page's link, its events hooked.
    void bind(TgobArray* value);
    // The x of a link column's mark on the page.
    int markOf(int col) const;
    TdataTable* ftable;
    TgobArray* fg = nullptr;
    TdataLink* externalData = nullptr;
    Tlivelayer* flive = nullptr;
    Tlayer* flay = nullptr;
    std::unique_ptr<plat::Bitmap> fbm;  // the link's icon on the strip's colour; dropped on each binding
};

class TlayDataPage : public TqvTabPage {
public:
    explicit TlayDataPage(plat::Control* aowner);
    void setLay(Tlayer* value);
    void setLive(Tlivelayer* value);
    Tlayer* layer() const { return state.layer(); }
    Tlivelayer* liveLayer() const { return flive; }
    // The live layer changed: its table built again.
    void update();
    // Re-reads the click options while their tab is shown.
    void updateClickOption();
    void doClick(TObject* sender) override;
    // Loads the pending layer's table (on re-entry).
    void setFromPending();

    Ttab* inT;
    Ttab* exT;
    Ttab* mouseT;
    TlayData* inPage;
    TlayLinkPage* exPage;
    TlayMousePage* mouseP;
    TlayDataState state;
    bool readOnly = false;
    TNotifyEvent onEdit;
    std::function<void(Ttab* tab)> onSizeForPage;

private:
    void hookEdits();
    void doEdit();
    Tlivelayer* flive = nullptr;
};
