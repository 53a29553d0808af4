/*
 * Lets the user look through a live layer's back-ups in a modal dialog, save one to a file or
 * choose one. execute fills the list, selects the first row and starts a timer that fills the list
 * again every second. select loads a back-up into g, which both the preview and saveAs read, and
 * keeps its number in findex, where -1 means none. When execute returns true, findex is the number
 * of the back-up chosen.
 */
#include "manager/p_backUpBrowser.h"

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/i_preview.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "platform/timer.h"
#include "project/p_backup.h"
#include "project/p_livelayer.h"
#include "raster/i_Draw.h"
#include "style/i_style.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

TBackUpBrowser::TBackUpBrowser(plat::Control* aowner, Tlivelayer& live)
    : TqvControl(aowner), g(std::make_unique<TgobArray>()), timer(std::make_unique<plat::Timer>()), live_(live) {
    preview = new TpreviewBox(this);
    preview->onRedraw = [this](plat::Canvas& canvas) { drawPreview(canvas); };
    listBox = new TlistBox(this);
    listBox->onClick = [this](TObject*) { select(listBox->itemIndex()); };
    bSet types;
    types.set(1);
    saveBut = new TvecSaveFileButton(this, "backups", 1, types);
    saveBut->setCaption(os->wd("general", "Save as"));
    saveBut->onResult = [this](TObject*) { saveAs(saveBut->filename()); };
    saveBut->setEnabled(false);
    timer->setInterval(1000);
    timer->onTimer = [this](plat::Object*) { fill(true); };
    const plat::Rect screen = plat::screenRect();
    // Adding 50 before the division rounds to the nearest pixel: a screen 768 high gives 65330 /
    // 100 = 653.
    setBounds(0, 0, (screen.width() * 70 + 50) / 100, (screen.height() * 85 + 50) / 100);
}

TBackUpBrowser::~TBackUpBrowser() = default;

void TBackUpBrowser::fill(bool keep) {
    const int row = listBox->itemIndex();
    TStringList list;
    if (live_.backUp) live_.backUp->getList(list, 0);
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i) items.push_back(list[i]);
    numbers_.clear();
    // Must be refilled together with the list, since select finds the back-up of row i in
    // numbers_[i].
    for (int i = 0; i < list.count(); ++i) numbers_.push_back(static_cast<int>(list.object(i)));
    listBox->setItems(items);
    if (keep && row < listBox->count()) listBox->setItemIndex(row);
}

void TBackUpBrowser::select(int row) {
    listBox->setItemIndex(row);
    findex = row;
    saveBut->setEnabled(row >= 0);
    g->clear();
    // g is already empty here, so the redraw shows no objects, and findex at -1 makes saveAs and
    // finish refuse.
    if (row < 0 || row >= static_cast<int>(numbers_.size())) {
        findex = -1;
        preview->redraw();
        return;
    }
    findex = numbers_[static_cast<std::size_t>(row)];
    if (live_.backUp) live_.backUp->retrieve(*g, findex);
    // The bounds must be worked out before initView, which takes the view's extent from them.
    g->updateBounds();
    preview->initView(g->x1, g->y1, g->x2, g->y2);
    preview->ZoomToExtentPlus();
    preview->redraw();
}

bool TBackUpBrowser::saveAs(const std::string& filename) {
    if (filename.empty() || findex < 0) return false;
    return TwriteDra().write(*g, filename);
}

void TBackUpBrowser::drawPreview(plat::Canvas& canvas) {
    Tview* view = preview->View();
    if (!view || g->getcount() == 0) return;
    plat::Application::setBusyCursor(true);
    // A reference into the shared default symbol, so the size set for the preview has to be put
    // back after drawing or it would stay in force elsewhere.
    double& symbolSize = styleman->defSymbol().size;
    const double saved = symbolSize;
    symbolSize = 2.0;
    view->canvas = &canvas;
    TdrawFile df;
    df.startDraw(*view);
    df.Draw(*g, live_.getSSR());
    df.EndDraw();
    symbolSize = saved;
    plat::Application::setBusyCursor(false);
}

// Stops the refilling whatever the answer. Result 7 comes from the button captioned "Clear all
// back-ups" and returns false, as no back-up is left to choose.
bool TBackUpBrowser::finish(int result) {
    timer->setEnabled(false);
    if (result == 7) {
        if (live_.backUp) live_.backUp->clear();
        return false;
    }
    return result == 1 && findex >= 0;
}

bool TBackUpBrowser::execute() {
    fill(false);
    select(listBox->count() > 0 ? 0 : -1);
    timer->setEnabled(true);
    TQVdlg host;
    // dlg points at a local dialog, so it is reset before host goes out of scope.
    dlg = &host;
    host.setCaption(os->wd("live", "Browse back-ups"));
    host.noBut->setCaption(os->wd("live", "Clear all back-ups"));
    const int result = host.showModal(this);
    dlg = nullptr;
    return finish(result);
}

void TBackUpBrowser::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    canvas.setFontColour(0);
    canvas.textOut(os->gp(4), os->gp(2), os->wd("edit", "Back-ups"));
}

void TBackUpBrowser::Resize() {
    const int x = os->gp(150);
    preview->setBounds(x, 0, std::max(1, width() - x), height());
    // The list ends at 4 + 146 = 150, where the preview begins.
    listBox->setBounds(os->gp(4), os->gp(18), os->gp(146), std::max(1, height() - os->gp(18) - os->gp(28)));
    saveBut->setBounds(os->gp(4), height() - os->gp(24), os->gp(100), os->gp(20));
}
