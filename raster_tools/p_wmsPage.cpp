/*
 * Builds the dialogue for Web Map Service sites: one page loads, updates, edits and saves a site
 * file, the other draws a map tile from such a file and saves it as an image. On the site page
 * `site` holds the state; loading and updating flatten the client's layer tree into a TwmsService,
 * hand it to `site`, and showRows copies the result to the controls, while clicks and edits go
 * back into `site`. The tile page shares none of that state: it reads what it needs from the file
 * it is given, so changes reach it through a saved file.
 */
#include "raster_tools/p_wmsPage.h"

#include <algorithm>
#include <cmath>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_forms.h"
#include "controls/i_listbox.h"
#include "controls/i_messages.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "raster/i_BitMan.h"
#include "raster/i_wms.h"
#include "raster_tools/p_bitmapOps.h"

namespace {

constexpr TColor kNavy = 0x800000, kSilver = 0xC0C0C0, kBlue = 0xFF0000, kWhite = 0xFFFFFF;
// The side of the square tile in pixels, and also the divisor that turns the entered width into
// the view's scale.
constexpr int kTileSize = 1024;
constexpr int kSiteType = 179;

bSet typeSet(std::initializer_list<int> types) {
    bSet set;
    for (const int t : types) set.set(static_cast<std::size_t>(t));
    return set;
}

// Visits parents before children, so the rows come out in tree order. A leaf's name joins
// layersAvailable even without a title, but a row needs a title; an untitled group gives no row,
// yet its children are still visited. `codes` may be a member of `s` itself, as serviceOf passes
// it, so s.projections must not be changed in here.
void walk(const TwmsLayer& layer, const std::vector<std::string>& codes, TwmsService& s, bool isRoot) {
    const bool leaf = layer.childCount() == 0;
    if (!isRoot && leaf) {
        if (!s.layersAvailable.empty()) s.layersAvailable += ",";
        s.layersAvailable += layer.name;
    }
    if (!isRoot && !layer.title.empty()) {
        TwmsRow row;
        row.name = layer.name, row.title = layer.title, row.description = layer.description;
        row.level = layer.level, row.leaf = leaf, row.queryable = layer.queryable;
        row.dropIn = layer.dropIn, row.dropOut = layer.dropOut;
        for (const std::string& code : codes) {
            TwmsRow::Tbox b;
            b.code = code;
            // Codes without bounds for this layer are left out, so boxes can be shorter than codes
            // and has to be looked up by code, not by position.
            if (layer.bounds(code, b.x1, b.y1, b.x2, b.y2)) row.boxes.push_back(b);
        }
        // Set before the row is moved away below, and kept at the first titled leaf that has a
        // name.
        if (leaf && s.firstLeaf.empty()) s.firstLeaf = layer.name;
        s.rows.push_back(std::move(row));
    }
    for (int i = 0; i < layer.childCount(); ++i) walk(*layer.getChild(i), codes, s, false);
}

// The comma list of names, items in double quotes read whole.
std::vector<std::string> names(std::string list) {
    std::vector<std::string> out;
    while (!list.empty()) {
        const std::string item = Tos::GetnextEx(list, ',');
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

}  // namespace

// Without a root the result carries just the version, title and description. The projections are
// filled in before the walk, which asks each layer for its bounds in every one of them.
TwmsService serviceOf(const Twms& wms) {
    TwmsService s;
    s.version = wms.version();
    s.title = wms.title;
    s.description = wms.description;
    if (!wms.root) return s;
    for (const TwmsCrs& crs : wms.root->projections) s.projections.push_back(crs.name);
    walk(*wms.root, s.projections, s, true);
    return s;
}

// Turns nearly white pixels pure white, in place. All three channels must exceed 240: 241, 245,
// 250 becomes white, while 240, 255, 255 stays as it is.
void whitenTile(plat::Bitmap& bm) {
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) {
            const int c = bm.pixel(x, y);
            if ((c & 255) > 240 && ((c >> 8) & 255) > 240 && ((c >> 16) & 255) > 240) bm.setPixel(x, y, kWhite);
        }
}

// The corner with the smaller x and y, half the tile's extent from the centre. A bitmap 1024 wide
// with cx = 5000 and mp = 2 gives x1 = 5000 - 1024 = 3976.
void tileCorner(const plat::Bitmap& bm, double cx, double cy, double mp, double& x1, double& y1) {
    x1 = cx - bm.width() * mp / 2;
    y1 = cy - bm.height() * mp / 2;
}

// ---------------------------------------------------------------- the site page

TwmsPage::TwmsPage(plat::Control* owner)
    : TqvControl(owner),
      wms(std::make_unique<Twms>()),
      openBut(new TvecOpenFileButton(this, "wms", kSiteType, typeSet({kSiteType}))),
      saveBut(new TvecSaveFileButton(this, "wms", kSiteType, typeSet({kSiteType}))),
      updateBut(new Tbutton(this)),
      urledit(new Tedit(this)),
      projList(new TcomboBox(this)),
      listBox(new TlistBox(this)),
      memo(new Tmemo(this)) {
    setColour(dlgColour);
    withBackground = true;
    openBut->setCaption(os->wd("general", "Load"));
    openBut->onResult = [this](TObject*) { setFile(openBut->filename()); };
    saveBut->setCaption(os->wd("general", "Save as"));
    saveBut->onResult = [this](TObject*) { saveAs(saveBut->filename()); };
    updateBut->setCaption(os->wd("general", "Update"));
    updateBut->onClick = [this](TObject*) { update(); };
    // Typing goes straight into `site`; `quiet` holds this back while setFile fills the edit
    // itself.
    urledit->onChange = [this](TObject*) {
        if (!quiet) site.write("url", urledit->gettext());
    };
    memo->setVert(true);
    projList->onCloseUp = [this](TObject*) { projectionChosen(projList->gettext()); };
    // An index outside the list draws the box's current text instead of an entry.
    projList->onDrawItem = [this](TcomboBox& box, plat::Canvas& c, int index, const plat::Rect& r, bool selected) {
        const auto& codes = site.service().projections;
        drawProjection(c, index >= 0 && index < static_cast<int>(codes.size()) ? codes[static_cast<std::size_t>(index)]
                                                                                : box.gettext(),
                       r, selected);
    };
    listBox->setMultiSelect(true);
    listBox->onClick = [this](TObject*) { rowClicked(listBox->itemIndex()); };
    listBox->onDrawItem = [this](TlistBox&, plat::Canvas& c, int index, const plat::Rect& r, bool selected) {
        drawRow(c, index, r, selected);
    };
    // Rows differ in height, as descriptions wrap and some rows have a scale line.
    listBox->onMeasureItem = [this](TlistBox&, int index) { return measureRow(index); };
    // Has to come last: it fills the edit, list, memo and projection box made above.
    setFile("");
}

TwmsPage::~TwmsPage() = default;

// Rebuilds the page from the capabilities text kept in the file, where update() goes by the URL in
// the edit. A missing URL and capabilities that do not parse both end in site.failed(), and the
// controls are refreshed either way.
void TwmsPage::setFile(const std::string& name) {
    site.setFile(name);
    {
        // Without this guard, putting the stored URL into the edit would set off onChange and
        // write it back to `site` as if it had been typed.
        TscopedValue<bool> still(quiet, true);
        urledit->settext(site.read("url"));
    }
    saveBut->defaultfile = name;
    const std::string url = site.read("url");
    if (!url.empty()) {
        wms->setCapabilities(url, site.read("capabilities"));
        if (wms->valid())
            site.loaded(serviceOf(*wms));
        else
            site.failed();
    } else {
        site.failed();
    }
    showRows();
    invalidate();
}

// Asks the server at the URL now in the edit, under a busy cursor. On success `site` receives the
// capabilities text along with the parsed service, so that a saved file can be opened later by
// setFile.
bool TwmsPage::update() {
    plat::Application::setBusyCursor(true);
    wms->setUrl(urledit->gettext());
    plat::Application::setBusyCursor(false);
    if (!wms->valid()) {
        // The page is brought to its failed state before the error is reported, so the list behind
        // the message is already up to date.
        site.failed();
        showRows();
        reportSound();
        reportError(os->wd("layers", "Failed to connect to the Web Map Server"));
        return false;
    }
    site.updated(wms->capabilities(), serviceOf(*wms));
    showRows();
    return true;
}

bool TwmsPage::saveAs(const std::string& target) {
    if (site.saveAs(target)) return true;
    reportError(os->wd("general", "The file could not be written") + ": " + target);
    return false;
}

// Copies `site` to the controls. The list gets one title per row in the same order, so a list
// index is also an index into site.rows(); clicking, measuring and drawing rely on that.
void TwmsPage::showRows() {
    std::vector<std::string> titles;
    for (const TwmsRow& row : site.rows()) titles.push_back(row.title);
    listBox->setItems(titles);
    // Done after setItems, since the marks belong to the new items.
    for (int i = 0; i < static_cast<int>(site.rows().size()); ++i) listBox->setSelected(i, site.rows()[i].selected);
    const TwmsService& s = site.service();
    // Left empty when there is neither title nor description, instead of showing a bare line
    // break.
    memo->setText(s.title.empty() && s.description.empty() ? std::string() : s.title + "\r\n" + s.description);
    projList->setItems(s.projections);
    projList->settext(site.projection());
}

// The list has already changed its mark when this runs, and `site` is told the new state. Groups
// are then unmarked in the list, so the highlight stays with leaves, which are the layers that can
// be asked for.
void TwmsPage::rowClicked(int index) {
    if (index < 0 || index >= static_cast<int>(site.rows().size())) return;
    site.clickRow(index, listBox->selected(index));
    if (!site.rows()[static_cast<std::size_t>(index)].leaf) listBox->setSelected(index, false);
}

void TwmsPage::projectionChosen(const std::string& code) {
    if (code.empty()) return;
    site.chooseProjection(code);
}

// The code is drawn first and its name in silver behind it, placed by the measured width of the
// code. A code without a known name stands alone.
void TwmsPage::drawProjection(plat::Canvas& canvas, const std::string& code, const plat::Rect& rect, bool selected) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(selected ? os->selColour : kWhite);
    canvas.fillRect(rect);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    const int y = rect.top + (rect.height() - canvas.fontHeight()) / 2;
    canvas.setFontColour(selected ? kWhite : 0);
    canvas.textOut(rect.left + os->gp(4), y, code);
    const std::string name = projectionName(code);
    if (name.empty()) return;
    canvas.setFontColour(kSilver);
    canvas.textOut(rect.left + canvas.textWidth(code) + os->gp(14), y, name);
}

// Adds up what drawRow will paint: title, wrapped description, scale line. The font factor 0.8,
// the indent per level and the 1.3 passed to WordWrap appear in both methods and have to be
// changed together, or texts run into the next row.
int TwmsPage::measureRow(int index) {
    if (index < 0 || index >= static_cast<int>(site.rows().size())) return os->gp(24);
    const TwmsRow& row = site.rows()[static_cast<std::size_t>(index)];
    int h = os->gp(18);
    if (!row.description.empty()) {
        // Word wrap needs a canvas to measure on and none is passed in, so a bitmap of one pixel
        // provides it.
        plat::Bitmap scratch(1, 1);
        plat::Canvas canvas(scratch);
        canvas.setFontSize(static_cast<int>(std::lround(os->fontsize() * 0.8)));
        h += fontman->WordWrap(canvas, 0, 0, listBox->width() - os->gp(8) * (row.level + 1), row.description, false, 1.3) +
             os->gp(4);
    }
    if (!scaleLine(row.dropIn, row.dropOut).empty()) h += os->gp(10);
    return h;
}

void TwmsPage::drawRow(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
    if (index < 0 || index >= static_cast<int>(site.rows().size())) return;
    const TwmsRow& row = site.rows()[static_cast<std::size_t>(index)];
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(selected ? os->selColour : kWhite);
    canvas.fillRect(rect);
    canvas.setPen(plat::solidPen(kSilver));
    canvas.polyline({{rect.left, rect.bottom - 1}, {rect.right, rect.bottom - 1}});
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    // Indents by tree level; groups are told from leaves by colour.
    const int x = rect.left + os->gp(8) * row.level;
    canvas.setFontColour(row.leaf ? 0 : kNavy);
    canvas.textOut(x, rect.top + os->gp(2), row.title);
    canvas.setFontColour(kSilver);
    canvas.setFontSize(static_cast<int>(std::lround(os->fontsize() * 0.8)));
    int y = rect.top + os->gp(16);
    if (!row.description.empty())
        y += fontman->WordWrap(canvas, x + os->gp(4), y, rect.width() - os->gp(8) * (row.level + 1), row.description, true,
                               1.3);
    const std::string scales = scaleLine(row.dropIn, row.dropOut);
    if (!scales.empty()) canvas.textOut(x + os->gp(4), y, scales);
}

void TwmsPage::Resize() {
    TqvControl::Resize();
    const int m = os->gp(4), h = os->gp(20);
    // The three buttons share the widest one's width, and the column to their right starts after
    // it.
    const int c = std::max({openBut->width(), updateBut->width(), saveBut->width()});
    openBut->setBounds(m, m, c, h);
    // Kept at 1 or more, so a very narrow page does not give the controls a negative width.
    const int right = c + 2 * m, wide = std::max(1, width() - right - os->gp(4));
    urledit->setBounds(right, m + os->gp(24), wide, h);
    memo->setBounds(right, m + os->gp(48), wide, os->gp(96));
    const int projTop = m + os->gp(148);
    projList->setBounds(os->gp(120), projTop, os->gp(300), h);
    updateBut->setBounds(m, projTop + os->gp(24), c, h);
    listBox->setBounds(right, projTop + os->gp(24), wide, std::max(1, height() - projTop - os->gp(24) - m));
    saveBut->setBounds(m, projTop + os->gp(48), c, h);
    // Descriptions wrap to the list's width, so row heights change with it; the rows are set again
    // once the new bounds are in place.
    showRows();
}

void TwmsPage::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    // Labels are placed from the controls' bounds, so they follow whatever Resize did.
    const plat::Rect url = urledit->boundsRect(), m = memo->boundsRect(), p = projList->boundsRect();
    canvas.setFontColour(0);
    // The scheme is painted as part of the label; the edit's own text is what goes to `site` and
    // to setUrl.
    canvas.textOut(url.left - canvas.textWidth("URL  http://") - os->gp(4), url.top + os->gp(3), "URL  http://");
    const std::string service = os->wd("layers", "Service");
    canvas.textOut(m.left - canvas.textWidth(service) - os->gp(4), m.top + os->gp(3), service);
    canvas.textOut(os->gp(4), p.top + os->gp(3), os->wd("layers", "Projection code"));
    if (!site.filename().empty()) {
        canvas.setFontColour(kNavy);
        const plat::Rect b = openBut->boundsRect();
        canvas.textOut(b.right + os->gp(4), b.top + os->gp(3),
                       os->shortenedFilename(canvas, width() - b.right - os->gp(8), site.filename()));
    }
}

// ---------------------------------------------------------------- the tile page

TwmsTilePage::TwmsTilePage(plat::Control* owner)
    : TqvControl(owner),
      openBut(new TvecOpenFileButton(this, "wms", kSiteType, typeSet({kSiteType}))),
      saveBut(new TvecSaveFileButton(this, "wms", 3, typeSet({3, 4, 5}))),
      updateBut(new Tbutton(this)),
      xedit(new Tedit(this)),
      yedit(new Tedit(this)),
      wedit(new Tedit(this)),
      vw(std::make_unique<Tview>()) {
    setColour(dlgColour);
    withBackground = true;
    openBut->setCaption(os->wd("general", "Load"));
    openBut->onResult = [this](TObject*) { setFile(openBut->filename()); };
    saveBut->setCaption(os->wd("raster", "Save tile as"));
    saveBut->onResult = [this](TObject*) { saveTile(saveBut->filename()); };
    // Nothing can be saved before a tile exists, nor updated before a file is chosen; setFile and
    // update() switch the two buttons from here on.
    saveBut->setEnabled(false);
    updateBut->setCaption(os->wd("general", "Update"));
    updateBut->onClick = [this](TObject*) { update(); };
    updateBut->setEnabled(false);
    const char* captions[] = {"Centre X", "Centre Y", "Width"};
    Tedit* edits[] = {xedit, yedit, wedit};
    for (int i = 0; i < 3; ++i) {
        edits[i]->leftCaption = os->wd("general", captions[i]);
        edits[i]->rightCaption = units->LinearUnitStr();
    }
    xedit->settext("0");
    yedit->settext("0");
    wedit->settext("1000");
}

TwmsTilePage::~TwmsTilePage() = default;

// Drops the tile of the previous file and disables saving, so that an old tile is not saved under
// the new site. The file itself is not read until update().
void TwmsTilePage::setFile(const std::string& name) {
    ffile = name;
    bm.reset();
    updateBut->setEnabled(!name.empty());
    saveBut->setEnabled(false);
    invalidate();
}

// Draws the tile for the centre and width now in the edits. It returns false without a file, with
// an invalid client, with a width of zero or less, or when drawing fails; in the last three cases
// a sound is played as well.
bool TwmsTilePage::update() {
    if (ffile.empty()) return false;
    if (!bm) {
        bm = std::make_unique<plat::Bitmap>(kTileSize, kTileSize);
        bm->setPixelFormat(plat::PixelFormat::pf24bit);
    }
    // The bitmap is reused between updates, so the last tile has to be wiped first.
    bm->fill(kWhite);
    TwmsSite site;  // read through a working copy: the site file is never written
    site.setFile(ffile);
    Twms client;
    client.setCapabilities(site.read("url"), site.read("capabilities"));
    vw->centrex = units->LinearValue(xedit->gettext());
    vw->centrey = units->LinearValue(yedit->gettext());
    // A converted width of 1000 gives 1000 / 1024 = 0.9765625. The tile is square, so the same
    // scale serves its height.
    vw->setmp(units->LinearValue(wedit->gettext()) / kTileSize);
    vw->box = plat::Rect{0, 0, kTileSize, kTileSize};
    bool drawn = false;
    if (client.valid() && vw->mp() > 0) {
        plat::Canvas canvas(*bm);
        // The view outlives this local canvas, so the pointer is cleared again before the block
        // ends.
        vw->canvas = &canvas;
        for (const std::string& layer : names(site.read("layers"))) client.image().addLayer(layer);
        drawn = client.image().Draw(*vw, site.read("projection"));
        vw->canvas = nullptr;
    }
    if (!drawn) reportSound();
    saveBut->setEnabled(true);
    invalidate();
    return drawn;
}

// Whitens the tile itself, not a copy, then saves it with its corner and scale. done() is called
// after a successful save; a failure reports the manager's message.
bool TwmsTilePage::saveTile(const std::string& target) {
    if (!bm || target.empty()) return false;
    whitenTile(*bm);
    double x1 = 0, y1 = 0;
    // Position and scale come from the view as the last update() set it, not from the edits, so
    // numbers typed since then do not misplace the saved tile.
    tileCorner(*bm, vw->centrex, vw->centrey, vw->mp(), x1, y1);
    TbitMan& man = sharedBitman();
    if (!man.savetofile(*bm, target, x1, y1, vw->mp())) {
        reportError(man.err());
        return false;
    }
    done();
    return true;
}

void TwmsTilePage::Resize() {
    TqvControl::Resize();
    const int m = os->gp(4), h = os->gp(20), row = os->gp(24);
    openBut->setBounds(m, m, openBut->width(), h);
    Tedit* edits[] = {xedit, yedit, wedit};
    // The edits take rows 1 to 3 below the load button, and the two other buttons rows 4 and 5.
    for (int i = 0; i < 3; ++i) edits[i]->setBounds(os->gp(80), m + row * (i + 1), os->gp(80), h);
    updateBut->setBounds(m, m + row * 4, updateBut->width(), h);
    saveBut->setBounds(m, m + row * 5, saveBut->width(), h);
}

void TwmsTilePage::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    for (Tedit* e : {xedit, yedit, wedit}) {
        fontman->CaptionL(canvas, e, e->leftCaption);
        fontman->CaptionR(canvas, e, e->rightCaption);
    }
    const plat::Rect b = openBut->boundsRect();
    if (!ffile.empty()) {
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.setFontColour(kBlue);
        canvas.textOut(b.right + os->gp(4), b.top + os->gp(3),
                       os->shortenedFilename(canvas, width() - b.width() - os->gp(16), ffile));
    }
    if (!bm) return;
    // The tile fills the space below the save button, which Resize has placed. On a page too small
    // for it nothing more is drawn.
    const plat::Rect box{os->gp(4), saveBut->boundsRect().top + os->gp(24), width() - os->gp(4), height() - os->gp(4)};
    if (plat::isEmpty(box)) return;
    plat::Rect used;
    canvas.setBrushColour(colour());
    Tos::BitmapToBox(canvas, *bm, box, used);
    canvas.setPen(plat::solidPen(0x808080));
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    // BitmapToBox reports in `used` where the tile went; the frame lies one pixel outside that, so
    // it covers none of the tile.
    canvas.rectangle(plat::grown(used, 1));
}

// ---------------------------------------------------------------- the tabs

TwmsTabs::TwmsTabs() : TtabPage(nullptr) {}

TwmsTabs::~TwmsTabs() = default;

// Sets up the tabs inside a new dialogue, shows it and returns it. Each call adds two tabs and a
// new site page, so it is meant to run once per object.
TqvDialogue* TwmsTabs::display() {
    setBounds(0, 0, 1000, 800);
    auto* d = new TqvDialogue(nullptr, true);
    d->setBounds(os->gp(100), os->gp(100), 1000, 800);
    d->setWin(this);
    siteTab = tabs()->add(os->wd("actions", "Create or edit site"));
    tileTab = tabs()->add(os->wd("actions", "Import tile"));
    wp = new TwmsPage(this);
    siteTab->setPage(wp);
    // The tile page is made when its tab is first chosen, not when the dialogue opens.
    tabs()->onTab = [this](TObject*) {
        if (tabs()->selected() == tileTab) showTile();
    };
    d->setCaption(BitOpName(30));
    d->show();
    return d;
}

void TwmsTabs::showTile() {
    // Made once and kept, so its file, edits and tile are still there after switching tabs.
    if (tileP) return;
    tileP = new TwmsTilePage(this);
    tileTab->setPage(tileP);
}
