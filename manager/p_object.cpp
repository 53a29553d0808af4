/*
 * Builds the object editor dialog with its basic page and lays the dialog out. The constructor
 * publishes the dialog in objectMan, makes four tabs of which the first gets a page, adds three
 * buttons and hides the dialog before sizing it. Resize places the tabs above a strip of buttons,
 * and the destructor withdraws the global pointer.
 */
#include "manager/p_object.h"

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "raster/p_styleCtrl.h"

TobjectMan* objectMan = nullptr;

TbasicPage::TbasicPage(plat::Control* aowner) : TqvControl(aowner) {
    textEdit = new Tedit(this);
    textEdit->setMag(14.0 / 10);
    heightEdit = new Tedit(this);
    hJustBox = new TcomboBox(this);
    vJustBox = new TcomboBox(this);
    captionMemo = new Tmemo(this);
    styleBox = new TpickStyle(this);
    auto repaintPage = [this](TObject*) { invalidate(); };
    textEdit->onChange = heightEdit->onChange = repaintPage;
    hJustBox->onClick = vJustBox->onClick = repaintPage;
}

void TbasicPage::Paint(plat::Canvas& canvas) { TqvControl::Paint(canvas); }

// The page lays itself out only for an object, which it is never given.
void TbasicPage::Resize() {
    if (!gob) return;
}

TobjectMan::TobjectMan(plat::Control* owner) : TqvDialogue(owner) {
    objectMan = this;
    setCaption(os->wd("edit", "Edit object"));
    tabs = new Ttabs(this);
    {
        // The tab handler is empty within this block, so adding tabs does not run it.
        const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
        basicP = new TbasicPage(tabs);
        basicT = tabs->add(os->wd("edit", "Basics"));
        basicT->setPage(basicP);
        actionsT = tabs->add(os->wd("edit", "Actions"));
        attributesT = tabs->add(os->wd("edit", "Attributes"));
        attachmentsT = tabs->add(os->wd("edit", "Attachments"));
    }
    closeBut = new TQVbutton(this);
    closeBut->setCaption(os->wd("general", "Close"));
    deleteBut = new TQVbutton(this);
    deleteBut->setCaption(os->wd("general", "Delete"));
    verticesBut = new TQVbutton(this);
    verticesBut->setCaption(os->wd("general", "Edit vertices"));
    verticesBut->setHint(os->wd("general", "You can also right-click on an object to edit its vertices"));
    setVisible(false);
    // Resize uses the tabs and all three buttons without null checks, so the size is set after
    // they exist.
    setBounds(0, 0, 500, 350);
}

TobjectMan::~TobjectMan() {
    // The check keeps a newer dialog's pointer when an older one is destroyed after it.
    if (objectMan == this) objectMan = nullptr;
}

void TobjectMan::Resize() {
    TqvForm::Resize();
    const int strip = os->gp(24), w = clientRect().width(), h = clientRect().height();
    // The tabs keep a height of at least 1 when the window is shorter than the strip.
    tabs->SetBounds(0, 0, w, std::max(1, h - strip));
    const int y = h - os->gp(22), bh = os->gp(20), bw = os->gp(70);
    verticesBut->setBounds(os->gp(2), y, os->gp(90), bh);
    // Unscaled, a width of 500 puts Close at 500 - 4 - 70 = 426 and Delete at 500 - 8 - 140 = 352,
    // a gap of 4.
    closeBut->setBounds(w - os->gp(4) - bw, y, bw, bh);
    deleteBut->setBounds(w - os->gp(8) - 2 * bw, y, bw, bh);
}
