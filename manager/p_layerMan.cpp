/*
 * Runs the layers page: a list whose row 0 is the live layer and whose further rows are the map's
 * layers from last to first, the buttons that add, remove, reorder and copy them, and the settings
 * pages beside it. An action changes the map, then update refills the list and updateButtons sets
 * the buttons, shows the page that suits the row and fires onLayerSelect, through which the page
 * asks for a new size. Actions do nothing until a project with a map is set. Rows and layer
 * indexes run in opposite directions, so they must be converted.
 */
#include "manager/p_layerMan.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "data_ui/p_layDataPage.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_File.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "manager/p_layerSetUp.h"
#include "manager/p_livePages.h"
#include "manager/p_manager.h"
#include "manager/p_managerRules.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "raster/i_BitMan.h"

namespace {

constexpr TColor kBlack = 0, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kSilver = 0xC0C0C0,
                 kGrey = 0x808080, kInvisible = 15132390;
constexpr int kListWidth = 200;

std::uint64_t filesBytes(const std::vector<std::string>& files) {
    std::uint64_t total = 0;
    for (const std::string& f : files) {
        std::error_code ec;
        const auto n = std::filesystem::file_size(f, ec);
        // On an error file_size returns the largest value of its type, which would wrap the total,
        // so such a file counts as 0 bytes.
        if (!ec) total += n;
    }
    return total;
}

// The line runs in thirds: a 30 by 30 box at the origin gives (0,15), (10,10), (20,20), (30,15).
// The brush and pen colours stay changed for the caller.
void waveIcon(plat::Canvas& c, const plat::Rect& b, TColor fill, TColor pen) {
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(fill);
    c.setPenColour(pen);
    c.rectangle(b);
    const int w = b.width(), h = b.height();
    c.polyline({{b.left, b.top + h / 2},
                {b.left + w / 3, b.top + h / 3},
                {b.right - w / 3, b.bottom - h / 3},
                {b.right, b.top + h / 2}});
}

}  // namespace

TlayerMan::TlayerMan(plat::Control* aowner, TManager* manager) : TqvControl(aowner), manager_(manager) {
    listBox = new TlistBox(this);
    listBox->onDrawItem = [this](TlistBox&, plat::Canvas& c, int index, const plat::Rect& r, bool selected) {
        drawRow(c, index, r, selected);
    };
    listBox->onClick = [this](TObject*) { listClick(); };
    bSet types;
    for (int t : LayerTypes()) types.set(static_cast<std::size_t>(t));
    addBut = new TvecOpenFileButton(this, "layers", 1, types);
    addBut->setCaption(os->wd("project", "Add layer"));
    addBut->multiselect = true;
    addBut->onResult = [this](TObject*) { addLayer(addBut->count() > 1 ? addBut->multiname() : addBut->filename()); };
    auto button = [this](const std::string& caption, std::function<void()> action) {
        auto* b = new TQVbutton(this);
        b->setCaption(caption);
        // The action is moved into the handler, since the parameter ends with this call while the
        // button lives on.
        b->onClick = [action = std::move(action)](TObject*) { action(); };
        return b;
    };
    delBut = button(os->wd("project", "Remove layer"), [this] { removeLayer(); });
    upBut = button(os->wd("project", "Up"), [this] { moveLayerUp(); });
    downBut = button(os->wd("project", "Down"), [this] { moveLayerDown(); });
    upBut->option = 5;  // arrow glyphs
    downBut->option = 6;
    upBut->setHint(os->wd("project", "Move layer up"));
    downBut->setHint(os->wd("project", "Move layer down"));
    copyBut = button(os->wd("project", "Copy layer to the live layer"), [this] { copyToLive(); });
    // Made on aowner rather than on this control, because it stands beside the list;
    // TlayersPage::Resize places it.
    livepage = new TlivePage(aowner, manager);
}

std::vector<int> TlayerMan::LayerTypes() {
    const TbitMan& b = sharedBitman();
    return TlayerRows::layerTypes(b.fIsECW, b.fIsSid);
}

int TlayerMan::row() const { return listBox->itemIndex(); }

void TlayerMan::setproject(Tproject* project) {
    fproject = project;
    // Done before the list is refilled, so the set-up page is not left on a layer index of the
    // former project.
    if (layerSetup) layerSetup->setIndex(-1);
    livepage->setProj(project);
    update();
}

void TlayerMan::clear() {
    // With fproject null, update, updateButtons and the actions return at once and can't reach the
    // old map.
    fproject = nullptr;
    listBox->setItems({});
    rows.clear();
    livepage->lastTab = livepage->fileT;
}

// Rebuilds the list from the map. With layers A, B, C at 0, 1, 2 the rows are Live layer, C, B, A.
// The step text names the part under way for the message of failed.
void TlayerMan::update() {
    if (!fproject || !fproject->fmap) return;
    Tmap& map = *fproject->fmap;
    const char* step = "1";
    try {
        // The old row and its text must be read before setItems replaces the rows; refill gets
        // them and returns the row to select.
        const int old = listBox->itemIndex();
        const std::string remembered = old >= 0 ? listBox->item(old) : std::string();
        step = "2";
        std::vector<std::string> items{os->wd("general", "Live layer")};
        for (int i = map.getcount() - 1; i >= 0; --i) items.push_back(map.getitem(i)->name);
        listBox->setItems(items);
        step = "3";
        const int r = rows.refill(items, remembered, old >= 0, map.liveLayer->getcount() > 0);
        step = "5";
        listBox->setItemIndex(r);
    } catch (const std::exception& e) {
        failed("Tlayerman update ", step, e);
        return;
    }
    updateButtons();
}

// Takes a layer index of the map, not a row. An index out of range and the row already selected
// are both ignored.
void TlayerMan::select(int index) {
    if (!fproject || !fproject->fmap) return;
    const int n = fproject->fmap->getcount();
    if (index < 0 || index >= n) return;
    const int r = TlayerRows::rowOfLayer(index, n);
    if (r == listBox->itemIndex()) return;
    // A counter, not a flag, so holds can nest. It is raised before updateButtons because
    // onLayerSelect there asks for a page size.
    if (manager_) ++manager_->repressSize;
    listBox->setItemIndex(r);
    updateButtons();
    if (manager_) --manager_->repressSize;
}

void TlayerMan::showpage(int choice) {
    if (!layerSetup) return;
    Ttab* tab = choice == 23 ? layerSetup->styleT : choice == 24 ? layerSetup->visT : nullptr;
    if (!tab) return;
    layerSetup->tabs->setSel(tab);
}

void TlayerMan::updateButtons() {
    if (!fproject || !fproject->fmap) return;
    Tmap& map = *fproject->fmap;
    const char* step = "1";
    try {
        const int n = map.getcount();
        int r = listBox->itemIndex();
        if (r < 0 && listBox->count() > 0) {
            listBox->setItemIndex(0);
            r = -1;
        }
        const int L = TlayerRows::layerOfRow(r, n);
        step = "2";
        const bool isVector = L >= 0 && L < n && map.getitem(L)->fileclass == 1;
        const TlayerButtons b = TlayerRows::buttons(r, listBox->count(), isVector);
        delBut->setEnabled(b.remove);
        upBut->setEnabled(b.up);
        downBut->setEnabled(b.down);
        copyBut->setEnabled(b.copy);
        step = "3";
        if (layerSetup) {
            layerSetup->setVisible(b.setUpShown);
            if (b.setUpShown)
                layerSetup->setIndex(L);
            else
                layerSetup->dropGone();  // hidden, it holds no removed layer
            if (L < 0) layerSetup->lastTab = layerSetup->visT;
        }
        livepage->setVisible(b.livePagesShown);
        step = "4";
        // Fired after both pages are shown or hidden, because TlayersPage::doSizeForPage tests
        // which of them is visible.
        if (onLayerSelect) onLayerSelect(this);
    } catch (const std::exception& e) {
        failed("TlayerMan updatbuttons ", step, e);
    }
    invalidate();
}

void TlayerMan::failed(const char* what, const char* step, const std::exception& e) {
    log(std::string(what) + step + ": " + e.what());
    reportWarning(std::string(what) + step);
}

// Keeps repressSize raised while the pages switch, then asks for the size once, after the count is
// back down.
void TlayerMan::listClick() {
    if (manager_) ++manager_->repressSize;
    updateButtons();
    if (manager_) {
        --manager_->repressSize;
        manager_->doSizeForPage(manager_->lastTab);
    }
}

void TlayerMan::layersUpdate(TObject* sender) {
    if (manager_ && manager_->onLayersUpdate) manager_->onLayersUpdate(sender);
}

void TlayerMan::addLayer(const std::string& result) {
    if (!fproject || !fproject->fmap) return;
    pendingFiles = TlayerRows::pendingFiles(result);
    if (pendingFiles.empty()) return;
    // Set after the early returns, so they can't leave it at 1, and put back to 0 before the size
    // is asked for at the end.
    if (manager_) manager_->repressSize2 = 1;
    showpage(24);
    Tmap& map = *fproject->fmap;
    if (recent) recent->add("layers", pendingFiles.front());
    TStringList files;
    for (const std::string& f : pendingFiles) files.add(f);
    Tlayer* lay = map.addLayer("", files);
    update();
    // A layer just added is the map's last and so stands in row 1. Row 0, the live layer, is taken
    // if the map is still empty.
    listBox->setItemIndex(map.getcount() > 0 ? 1 : 0);
    listClick();
    // The view moves just for the map's first layer; with others present the current view is kept.
    if (lay && map.getcount() == 1) firstView(*lay, pendingFiles.front());
    layersUpdate(this);
    if (manager_) {
        manager_->repressSize2 = 0;
        manager_->doSizeForPage(manager_->lastTab);
    }
}

void TlayerMan::firstView(Tlayer& lay, const std::string& chosen) {
    Tmap& map = *fproject->fmap;
    const double cap = TlayerRows::firstViewCap(filesBytes(lay.fileNames), maxScale);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    // An image without calibration is zoomed to like any other layer.
    if (lay.fileclass == 2 && sharedBitman().calibrated(chosen, x1, y1, x2, y2, mp) && mp > 0) {
        Tview& view = *map.view;
        view.setmp(mp);
        const double cx = (lay.x1a + lay.x2a) / 2, cy = (lay.y1a + lay.y2a) / 2;
        // The middle of a layer of several files can fall in a gap. With x1a 0 and x2a 100 the
        // middle is 50; if hitfile finds no file there, or the layer has one file, the view
        // centres on the chosen file's calibrated extent instead.
        const bool onAFile = lay.getcount() > 1 && lay.hitfile(cx, cy) >= 0;
        view.centrex = onAFile ? cx : (x1 + x2) / 2;
        view.centrey = onAFile ? cy : (y1 + y2) / 2;
    } else {
        map.zoomtoextent(cap);
    }
}

void TlayerMan::removeLayer() {
    if (!fproject || !fproject->fmap) return;
    Tmap& map = *fproject->fmap;
    const int r = listBox->itemIndex();
    if (r < 1) return;
    const int p = r - 1;
    // The selection moves to the row above first, so that the set-up page leaves this layer before
    // Delete removes it. From row 1 it goes to the live layer.
    listBox->setItemIndex(r - 1);
    listClick();
    // With 3 layers, row 1 gives p 0 and so index 2, the last layer of the map.
    map.Delete(map.getcount() - 1 - p);
    update();
    updateButtons();
    layersUpdate(this);
}

void TlayerMan::moveLayerUp() {
    if (!fproject || !fproject->fmap) return;
    const int r = listBox->itemIndex(), n = fproject->fmap->getcount();
    // Row 0 is fixed and row 1 has no layer above it. The list shows the map in reverse, so up in
    // the list is moveDown in the map. If the map refuses, nothing is refreshed.
    if (r <= 1 || !fproject->fmap->moveDown(TlayerRows::layerOfRow(r, n))) return;
    update();
    // The refill works from the old row, so the moved layer's new row is set here explicitly.
    listBox->setItemIndex(r - 1);
    updateButtons();
    layersUpdate(nullptr);
}

void TlayerMan::moveLayerDown() {
    if (!fproject || !fproject->fmap) return;
    const int r = listBox->itemIndex(), n = fproject->fmap->getcount();
    if (r < 1 || r >= listBox->count() - 1 || !fproject->fmap->moveUp(TlayerRows::layerOfRow(r, n))) return;
    update();
    listBox->setItemIndex(r + 1);
    updateButtons();
    layersUpdate(nullptr);
}

void TlayerMan::copyToLive() {
    if (!fproject || !fproject->fmap) return;
    Tmap& map = *fproject->fmap;
    Tlivelayer& live = *map.liveLayer;
    const int r = listBox->itemIndex();
    const int L = TlayerRows::layerOfRow(r, map.getcount());
    if (L < 0 || L >= map.getcount()) return;
    Tlayer& lay = *map.getitem(L);
    const bool wasEmpty = live.getcount() == 0, single = lay.getcount() == 1;
    for (const std::string& f : lay.fileNames) live.append(f);
    // Style and external data go along when the live layer held nothing before and the layer is a
    // single file; otherwise the live layer keeps its own. wasEmpty has to be read before the
    // append loop, which fills the live layer.
    if (wasEmpty && single) {
        live.styleLink = std::move(lay.styleLink);
        if (lay.externalData) {
            // externalData is a raw owning pointer: the old object is deleted first, and the
            // layer's pointer is set to null after the transfer, so that the removed layer no
            // longer holds it.
            delete live.externalData;
            live.externalData = lay.externalData;
            lay.externalData = nullptr;
        }
    }
    // Acts on the selected row, which is still r. The reference lay must not be used after this
    // call.
    removeLayer();
    if (fproject->onRedraw) fproject->onRedraw(this);
    if (manager_) manager_->livelayerchanged();
}

void TlayerMan::drawRow(plat::Canvas& c, int index, const plat::Rect& rect, bool selected) {
    if (!fproject || !fproject->fmap) return;
    Tmap& map = *fproject->fmap;
    const int n = map.getcount();
    const int L = TlayerRows::layerOfRow(index, n);
    if (index > 0 && (L < 0 || L >= n)) {  // a row the map no longer holds, until the next refill
        listBox->defaultDraw(c, index, rect);
        return;
    }
    Tlayer* lay = index == 0 ? nullptr : map.getitem(L);
    const bool liveObjects = map.liveLayer->getcount() > 0;
    TColor back = listBox->colour();
    if (selected)
        back = os->selColour;
    else if (lay && !lay->getvis())
        back = kInvisible;
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(back);
    c.fillRect(rect);
    const int h = rect.height();
    TypeIcon(c, lay, {rect.left + 2, rect.top + 2, rect.left + h - 2, rect.bottom - 2});
    useInterfaceFont(c);
    c.setOpaqueText(false);
    const plat::TextMetrics m = c.textMetrics();
    const int y = rect.top + (h - m.ascent - m.descent) / 2;
    plat::Font f = c.font();
    const std::string name = index == 0 ? os->wd("general", "Live layer") : lay->name;
    if (index == 0 && liveObjects) {
        f.weight = 700;
        c.setFont(f);
    }
    c.setFontColour(selected ? kWhite : index == 0 && liveObjects ? kRed : kBlack);
    c.textOut(rect.left + os->gp(38), y, name);
    if (index == 0 && !liveObjects)
        c.textOut(rect.left + os->gp(38) + c.textWidth(name) + os->gp(16), y, "(" + os->wd("general", "Empty") + ")");
    // The weight may still be bold from a live layer with objects, so it is reset. A height of 20
    // becomes 14 for the file type.
    f.weight = 400;
    f.height = f.height * 7 / 10;
    c.setFont(f);
    // For type 186 the layer is asked for its true type; the live layer counts as type 1.
    const int type = lay ? (lay->fileType == 186 ? lay->trueFileType() : lay->fileType) : 1;
    std::string ext = Tos::getEXT(type);
    for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    c.textOut(rect.left + h + 1, y, ext);
    if (index == 0) {
        c.setPen(plat::alternatePen(kGrey));
        c.polyline({{rect.left, rect.bottom - 1}, {rect.right, rect.bottom - 1}});
        c.setPen(plat::solidPen(kBlack));
    }
    // A side effect of painting: a hidden vector layer stops being the click layer when its row is
    // drawn.
    if (lay && lay->fileclass == 1 && map.clickLayer() == lay && !lay->getvis()) map.setClickLayer(nullptr);
}

// A null lay stands for the live layer, whose contents are looked up in the global project, not in
// fproject. A layer that matches none of the branches gets no icon.
void TlayerMan::TypeIcon(plat::Canvas& c, Tlayer* lay, const plat::Rect& box) {
    c.setPen(plat::solidPen(kBlack));
    if (!lay) {
        const bool objects = project && project->fmap && project->fmap->liveLayer->getcount() > 0;
        waveIcon(c, box, objects ? TmanagerRules::faded(kRed, kWhite, 65) : kWhite, kBlack);
        return;
    }
    const bool vis = lay->getvis();
    const int w = box.width(), h = box.height();
    if (lay->fileclass == 1) {
        const bool click = lay->map && lay->map->clickLayer() == lay;
        waveIcon(c, box, kWhite, !vis ? kSilver : click ? kBlue : kBlack);
        if (lay->isLL) {
            plat::Font f = c.font();
            f.weight = 700;
            f.height = -std::max(1, h / 3);
            c.setFont(f);
            c.setFontColour(kBlack);
            c.setOpaqueText(false);
            c.textOut(box.left + 1, box.bottom - h / 3 - 1, "LL");
        }
    } else if (lay->fileType == 179) {
        // our own globe glyph for a web map layer
        c.setBrushStyle(plat::BrushStyle::Solid);
        c.setBrushColour(kWhite);
        c.setPenColour(vis ? kBlack : kGrey);
        c.ellipse(box);
        c.polyline({{box.left, box.top + h / 2}, {box.right, box.top + h / 2}});
        c.polyline({{box.left + w / 2, box.top}, {box.left + w / 2, box.bottom}});
    } else if (lay->fileclass == 2) {
        // Rounds i * size / 5 to whole pixels, and neighbours share an edge, so no gap shows. A
        // size of 18 gives the edges 0, 4, 7, 11, 14, 18.
        auto edge = [](int origin, int size, int i) { return origin + (i * size * 2 + 5) / 10; };
        c.setBrushStyle(plat::BrushStyle::Solid);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col) {
                TColor cell;
                if (lay->isMono || lay->fdepth == 1)
                    cell = (row + col) % 2 == 1 ? kWhite : lay->colour;
                else if (lay->grayscale) {
                    // Runs from 0 to 240. Row 1, column 2 gives 70, copied into the three colour
                    // bytes as 0x464646.
                    const int g = (row * 50 + col * 10) % 256;
                    cell = g | g << 8 | g << 16;
                } else {
                    cell = (row * 3355440 + col * 671088) & 0xFFFFFF;
                }
                if (!vis) cell = TmanagerRules::faded(cell, kSilver, 80);
                c.setBrushColour(cell);
                c.fillRect({edge(box.left, w, col), edge(box.top, h, row), edge(box.left, w, col + 1),
                            edge(box.top, h, row + 1)});
            }
    } else if (lay->fileclass == 4) {
        c.setBrushStyle(plat::BrushStyle::Solid);
        c.setBrushColour(kWhite);
        c.setPenColour(kBlack);
        c.rectangle(box);
        // Shades the upper two thirds line by line: a height of 18 gives 12 lines, and y 6 is 50
        // percent of the way. One pixel is left free at the left and right for the frame.
        for (int y = 0; y < h * 2 / 3; ++y) {
            c.setBrushColour(TmanagerRules::faded(kWhite, 16757940, y * 100 / std::max(1, h * 2 / 3)));
            c.fillRect({box.left + 1, box.top + y, box.right - 1, box.top + y + 1});
        }
        c.setBrushColour(6599780);
        c.setPenColour(6599780);
        c.polygon({{box.left + 1, box.bottom - 1}, {box.left + w / 2, box.top + h / 4}, {box.right - 1, box.bottom - 1}});
        c.setBrushColour(kWhite);
        // Drawn after the larger triangle to cover its tip. Both share an apex; in a 16 by 16 box
        // this one spans x 6 to 10 at y 6.
        c.polygon({{box.left + w / 2 - w / 8, box.top + h / 4 + h / 8}, {box.left + w / 2, box.top + h / 4},
                   {box.left + w / 2 + w / 8, box.top + h / 4 + h / 8}});
        c.setPenColour(0x000080);
        c.polyline({{box.left + w / 4, box.bottom - h / 6}, {box.right - w / 4, box.bottom - h / 6}});
    }
}

void TlayerMan::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    canvas.setFontColour(kBlack);
    canvas.textOut(os->gp(4), os->gp(3), os->wd("project", "Layers"));
    canvas.setPenColour(kSilver);
    canvas.polyline({{width() - 1, 0}, {width() - 1, height()}});
    const int r = listBox->itemIndex();
    if (r < 0) return;
    const plat::Rect lb = listBox->boundsRect();
    // The middle of the selected row in this control's pixels: list top 20, top index 2, row 5 and
    // row height 20 give 20 + 60 + 10 = 90. A row scrolled out of the list falls outside lb, and
    // then no bracket is drawn.
    const int rowMid = lb.top + (r - listBox->topIndex()) * listBox->itemHeight() + listBox->itemHeight() / 2;
    if (rowMid < lb.top || rowMid > lb.bottom) return;
    canvas.setPen(plat::alternatePen(kBlue));
    const int x = width() - os->gp(10);
    // A bracket open towards the settings page on the right; the next line ties it to the selected
    // row.
    canvas.polyline({{width() - 1, os->gp(8)}, {x, os->gp(8)}, {x, height() - os->gp(8)}, {width() - 1, height() - os->gp(8)}});
    canvas.polyline({{lb.right, rowMid}, {x, rowMid}});
    canvas.setPen(plat::solidPen(kBlack));
}

void TlayerMan::Resize() {
    const int w = width() - os->gp(24), x = os->gp(4);
    // The 104 units hold the 20 above the list and the 72 that the three button rows and their
    // gaps take below, with 12 to spare. A low window still gets a list of 40 units.
    listBox->setBounds(x, os->gp(20), w, std::max(os->gp(40), height() - os->gp(104)));
    int y = listBox->boundsRect().bottom + os->gp(4);
    addBut->setBounds(x, y, w, os->gp(20));
    y += os->gp(24);
    delBut->setBounds(x, y, w - os->gp(48), os->gp(20));
    upBut->setBounds(x + w - os->gp(44), y, os->gp(20), os->gp(20));
    downBut->setBounds(x + w - os->gp(20), y, os->gp(20), os->gp(20));
    y += os->gp(24);
    copyBut->setBounds(x, y, w, os->gp(20));
    updateButtons();
}

// --- the page ---

TlayersPage::TlayersPage(plat::Control* aowner, TManager* manager) : TqvControl(aowner) {
    layerMan = new TlayerMan(this, manager);
    layerSetUp = new TlayerSetUp(this);
    layerSetUp->setVisible(false);
    // TlayerMan is built before the set-up page exists, hence its null tests of layerSetup.
    layerMan->layerSetup = layerSetUp;
    layerMan->onLayerSelect = [this](TObject*) { doSizeForPage(); };
    layerSetUp->onRowLook = [this](TObject*) { layerMan->listBox->invalidate(); };
    layerSetUp->onRename = [this](TObject*) {
        const int r = layerMan->row();
        if (r >= 1 && layerSetUp->layer()) {
            std::vector<std::string> items = layerMan->listBox->items();
            items[static_cast<std::size_t>(r)] = layerSetUp->layer()->name;
            // setItems replaces all the rows, so the selection is set again. The pages are not
            // bound anew, as updateButtons is not called here.
            layerMan->listBox->setItems(items);
            layerMan->listBox->setItemIndex(r);
        }
    };
}

void TlayersPage::clear() {
    layerSetUp->clear();
    layerSetUp->setVisible(false);
    layerMan->clear();
}

void TlayersPage::setproject(Tproject* project) {
    fproject = project;
    // Both pages get the handler here, so onSizeForPage must be assigned before setproject is
    // called.
    layerMan->livepage->onsizeForPage = onSizeForPage;
    layerSetUp->onSizeForPage = onSizeForPage;
    layerMan->setproject(project);
    layerSetUp->setproject(project);
    // layerMan->setproject has already run this, but before layerSetUp had the project; this run
    // sets the layer index again with the project in place.
    layerMan->updateButtons();
}

void TlayersPage::doSizeForPage() {
    if (!onSizeForPage) return;
    TlivePage* live = layerMan->livepage;
    if (live->visible() && live->lastTab) {
        // The data tab has tabs of its own, so the inner one is remembered and passed on for
        // sizing in its place. The set-up page below does the same.
        if (live->tabs->selected() == live->dataT) live->lastTab = live->dataP->tabs->selected();
        onSizeForPage(live->lastTab);
    }
    if (layerSetUp->visible() && fproject && fproject->fmap && fproject->fmap->getcount() > 0 && layerSetUp->lastTab) {
        if (layerSetUp->tabs->selected() == layerSetUp->dataT) layerSetUp->lastTab = layerSetUp->dataP->tabs->selected();
        onSizeForPage(layerSetUp->lastTab);
    }
}

void TlayersPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    if (!layerMan->livepage->visible()) return;
    const int x = os->gp(kListWidth), strip = os->gp(20);
    // This title strip fills the 20 units that Resize leaves free above livepage.
    canvas.setBrushColour(kWhite);
    canvas.fillRect({x, 0, width(), strip});
    TlayerMan::TypeIcon(canvas, nullptr, {x + os->gp(2), os->gp(1), x + os->gp(20), os->gp(19)});
    useInterfaceFont(canvas);
    canvas.setFontSize(10);
    canvas.setOpaqueText(false);
    canvas.setFontColour(kBlack);
    canvas.textOut(x + os->gp(24), os->gp(3), os->wd("layers", "Live layer set-up"));
}

void TlayersPage::Resize() {
    const int x = os->gp(kListWidth);
    layerMan->setBounds(0, 0, x, height());
    layerSetUp->setBounds(x, 0, std::max(1, width() - x), std::max(1, height() - 2));
    // The live and set-up pages share the area right of the list, since updateButtons shows them
    // by row. The max calls keep sizes at 1 or more in a small window.
    layerMan->livepage->setBounds(x, os->gp(20), std::max(1, width() - x), std::max(1, height() - os->gp(20)));
}
