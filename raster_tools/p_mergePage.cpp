/*
 * Runs the Merge and clip page: it lets the user choose sources, set the extract rectangle by
 * edits or by dragging on a guide map, preview the result and save it. Input from edits and mouse
 * goes to the page state, which changes the engine; writeEdits then brings the controls up to date
 * and checkSize the Save button. Preview and saving both run the engine's makeExtract, told apart
 * by whether a target is set. The guide map is drawn once into guidebm and only the red rectangle
 * is added at each paint, so refreshTiles and doLayout must rebuild it when sources or size
 * change.
 */
#include "raster_tools/p_mergePage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/i_Edit.h"
#include "controls/i_forms.h"
#include "controls/i_preview.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_trans.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "raster/i_BitMan.h"
#include "raster/i_Draw.h"
#include "raster/p_3d_files.h"
#include "raster/p_3d_render.h"
#include "raster_tools/p_calibImage.h"
#include "raster_tools/p_clipBox.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

constexpr TColor kRed = 0x0000FF, kNavy = 0x800000, kGrey = 0x808080;

bSet typeSet(std::initializer_list<int> types) {
    bSet set;
    for (const int t : types) set.set(static_cast<std::size_t>(t));
    return set;
}

std::string sectionOf(int fileClass) {
    switch (fileClass) {
        case mergeClass::raster: return "raster extract";
        case mergeClass::terrain: return "3d extract";
        default: return "vector extract";
    }
}

// The source types and the save types with their defaults, by kind.
bSet sourceTypes(int fileClass) {
    switch (fileClass) {
        case mergeClass::raster: return typeSet({3, 4, 5});
        case mergeClass::terrain: return typeSet({11, 44, 154});
        default: return typeSet({1});
    }
}

struct TsaveKind {
    bSet types;
    int defaultType;
};

// Terrain drawn as contours falls through to the last line, since its result is a drawing and is
// saved like a vector extract.
TsaveKind saveKind(int fileClass, bool asContours) {
    if (fileClass == mergeClass::raster) return {typeSet({3, 4, 5, 140}), 4};
    if (fileClass == mergeClass::terrain && !asContours) return {typeSet({11}), 11};
    return {typeSet({1}), 1};
}

struct TeditRow {
    TmergeEdit edit;
    const char* caption;
    const char* group;
};

// The rows must stay in the order of TmergeEdit: the edits are created and written by row index,
// but editChanged finds them by the enum's value.
const TeditRow kEditRows[kMergeEdits] = {
    {TmergeEdit::centreX, "centre X", "general"}, {TmergeEdit::centreY, "centre Y", "general"},
    {TmergeEdit::width, "width", "general"},      {TmergeEdit::height, "height", "general"},
    {TmergeEdit::minX, "min X", "general"},       {TmergeEdit::minY, "min Y", "general"},
    {TmergeEdit::maxX, "max X", "general"},       {TmergeEdit::maxY, "max Y", "general"},
    {TmergeEdit::spacing, "contour spacing", "3d"},
};

std::string metresText(double v) { return os->DoubleToStr(v, 2) + " m"; }

}  // namespace

TmergePage::TmergePage(TQVini* settingsStore, int fileClass)
    : TbitmapPage("general"), ini(settingsStore), group(sectionOf(fileClass)) {
    mg.fileclass = fileClass;
    // Read before the buttons and edits are made, because it decides the save types and whether
    // there is a spacing edit.
    if (fileClass == mergeClass::terrain && ini) mg.asContours = ini->readString("3d extract", "as contours", "no") == "yes";
    TStringList section;
    if (ini) ini->ReadSectionValues(group, section);
    mg.init(section);
    preview->setVisible(false);
    xdivide = os->gp(300);

    chooseBut = new TvecOpenFileButton(this, group + " files", mg.format, sourceTypes(fileClass));
    chooseBut->multiselect = true;
    chooseBut->setCaption(os->wd("general", "Choose source file or files"));
    chooseBut->onResult = [this](TObject*) {
        std::string dir;
        TStringList names;
        chooseBut->asList(dir, names);
        chooseSources(dir, names);
    };
    const TsaveKind kind = saveKind(fileClass, mg.asContours);
    saveBut = new TvecSaveFileButton(this, group, kind.defaultType, kind.types);
    saveBut->setCaption(os->wd("raster", "Save result as"));
    saveBut->onResult = [this](TObject*) { saveTo(saveBut->filename()); };
    for (int i = 0; i < kMergeEdits; ++i) {
        edits[i] = nullptr;
        // The slot stays null for kinds without contours, so every loop over the edits has to test
        // for null.
        if (kEditRows[i].edit == TmergeEdit::spacing && !(fileClass == mergeClass::terrain && mg.asContours)) continue;
        edits[i] = new Tedit(this);
        edits[i]->leftCaption = os->wd(kEditRows[i].group, kEditRows[i].caption);
        if (kEditRows[i].edit != TmergeEdit::spacing) edits[i]->rightCaption = units->LinearUnitStr();
        const TmergeEdit e = kEditRows[i].edit;
        edits[i]->onChange = [this, e](TObject*) { editChanged(e); };
    }
    tabs = new Ttabs(this);
    tabs->add(os->wd("general", "Extent of extract"));
    tabs->add(os->wd("general", "Preview"));
    // Selected before onTab is set, so the first selection cannot run tabChanged while the page is
    // still being built.
    tabs->setSel(tabs->gettab(0));
    tabs->onTab = [this](TObject*) { tabChanged(); };
    // Fills only the file list; the tiles are read when display calls refreshTiles, which keeps
    // the centre restored from the settings.
    restoreSources();
}

TmergePage::~TmergePage() { mg.clear(); }

TqvDialogue* TmergePage::display() {
    const plat::Rect area = os->workarea();
    setBounds(0, 0, area.width() - 100, area.height() - 150);
    refreshTiles(false);
    return TbitmapPage::display(area.width() - 100, area.height() - 150, os->wd("general", "Merge and clip"),
                                area.width() - os->gp(200), area.height() - os->gp(200));
}

void TmergePage::restoreSources() {
    TStringList section;
    if (ini) ini->ReadSectionValues(group, section);
    if (mg.dir.empty() || !os->DirectoryExists(mg.dir)) return;
    if (mg.allFiles) {
        // Without a "files" line nothing was saved before, and the page opens empty instead of
        // taking in the whole folder.
        if (Tos::IndexOfKey(&section, "files") < 0) return;
        TStringList names;
        os->FileList(mg.dir, mg.ext, names);
        for (int i = 0; i < names.count(); ++i)
            mg.filelist.add(names[i].find('/') == std::string::npos ? mg.dir + names[i] : names[i]);
        return;
    }
    const int count = os->ReadI(&section, "files", 0);
    // A count larger than the section has lines cannot be true, so the loop stops there. Files
    // that have gone are passed over: "files=3" with the second one deleted restores two.
    for (int n = 1; n <= count && n <= section.count(); ++n) {
        const std::string name = Tos::ReadS(&section, "file " + std::to_string(n), "");
        if (!name.empty() && os->FileExists(mg.dir + name)) mg.filelist.add(mg.dir + name);
    }
}

// ---------------------------------------------------------------- layout and edits

void TmergePage::doLayout() {
    const int x = os->gp(4), rowH = os->gp(20), step = os->gp(24), editX = os->gp(100), editW = os->gp(80);
    chooseBut->setBounds(x, x, chooseBut->width(), rowH);
    int top = x + os->gp(60);
    for (int i = 0; i < kMergeEdits; ++i) {
        // Leaves a wider gap between the size rows and the corner rows, where captions writes
        // "or...". If gp returned its argument, the rows would start at 64, 88, 112 and 136 and
        // the fifth at 176 instead of 160.
        if (i == 4) top += os->gp(40) - step;
        if (edits[i]) edits[i]->setBounds(editX, top, editW, rowH);
        top += step;
    }
    saveBut->setBounds(x, height() - step, saveBut->width(), rowH);
    const int imageTop = x + os->gp(60), tabH = os->gp(20);
    // The box keeps at least one pixel each way, even in a window too small for it.
    imageBox = plat::Rect{xdivide, imageTop, std::max(xdivide + 1, width() - os->gp(4)),
                          std::max(imageTop + 1, height() - os->gp(4))};
    tabs->SetBounds(xdivide, imageTop - tabH, imageBox.width(), tabH);
    updateGuide();
    invalidate();
}

void TmergePage::writeEdits() {
    // settext may call onChange, and the flag makes editChanged return at once, so writing the
    // texts does not count as user input. Only texts that differ are written: the edit being typed
    // in already matches the state and is left alone.
    TscopedValue<bool> quiet(supress, true);
    for (int i = 0; i < kMergeEdits; ++i)
        if (edits[i] && edits[i]->gettext() != st.text(kEditRows[i].edit)) edits[i]->settext(st.text(kEditRows[i].edit));
}

void TmergePage::editChanged(TmergeEdit e) {
    if (supress) return;
    Tedit* edit = edits[static_cast<int>(e)];
    if (!edit) return;
    st.edited(e, edit->gettext());
    writeEdits();
    checkSize();
    // The preview shown no longer fits the changed numbers, so it is blanked and the page goes
    // back to the extent tab.
    if (previewShown()) {
        mg.clearImage();
        tabs->setSel(tabs->gettab(0));
    }
    invalidate(imageBox);
}

void TmergePage::checkSize() {
    if (mg.fileclass != mergeClass::raster || !st.hasSources()) return;
    saveBut->setEnabled(st.sizeAllowed(mg.imageLimit()));
    pixelStr = st.pixelStr(mg.imageLimit());
    // Repaints just the strip in which captions writes the pixel text.
    invalidate(plat::Rect{0, height() - os->gp(44), os->gp(200), height() - os->gp(24)});
}

// ---------------------------------------------------------------- sources

void TmergePage::chooseSources(const std::string& dir, const TStringList& names) {
    mg.clear();
    tileImages.clear();
    if (names.count() == 0) return refreshTiles(true);
    mg.dir = dir;
    Tos::appendBackslash(mg.dir);
    for (int i = 0; i < names.count(); ++i) mg.filelist.add(mg.dir + Tos::ExtractFileName(names[i]));
    // The first name speaks for all: its extension, without the dot and in lower case, becomes the
    // engine's, so "a.TIF" gives "tif".
    std::string e = Tos::ExtractFileExt(names[0]);
    if (!e.empty() && e[0] == '.') e.erase(0, 1);
    mg.ext = lowerAscii(e);
    mg.format = os->getFileType(names[0]);
    TStringList all;
    os->FileList(mg.dir, mg.ext, all);
    // Compared by number only: 12 names chosen from a folder with 12 such files count as all, and
    // the settings then store "files=all" instead of the names.
    mg.allFiles = all.count() == names.count();
    refreshTiles(true);
}

void TmergePage::refreshTiles(bool recentre) {
    // The cached bitmaps are indexed by tile and would belong to other files after a change of
    // sources.
    tileImages.clear();
    st.refreshTiles(recentre);
    fileStr = st.fileStr();
    const bool sources = st.hasSources();
    for (int i = 0; i < 4; ++i)
        if (edits[i]) edits[i]->setEnabled(sources);
    saveBut->setEnabled(sources);
    // Emptied here, because checkSize returns early without sources or for other kinds and would
    // leave the old text.
    pixelStr.clear();
    if (sources) {
        writeEdits();
        checkSize();
    }
    updateGuide();
    invalidate();
}

// ---------------------------------------------------------------- tabs and saving

bool TmergePage::previewShown() const { return tabs->selected() && tabs->selected()->index == 1; }

void TmergePage::selectTab(int index) {
    tabs->setSel(tabs->gettab(index));
    tabChanged();
}

void TmergePage::tabChanged() {
    if (previewShown() && !plat::isEmpty(imageBox)) {
        plat::Application::setBusyCursor(true);
        mg.previewBox = imageBox;
        setPercent(-1);
        // Set only for the length of this run and taken off again below, so saving later uses the
        // page's own handler.
        mg.onPercent = [this](TObject*) {
            setPercent(mg.percent());  // the page's own, passed on to onPercent
            invalidate(imageBox);
        };
        // With no target the engine only builds the preview and writes no file.
        mg.target.clear();
        mg.makeExtract();
        mg.onPercent = nullptr;
        plat::Application::setBusyCursor(false);
        writeEdits();
    }
    invalidate(imageBox);
}

bool TmergePage::saveTo(const std::string& filename) {
    if (filename.empty() || !st.hasSources()) return false;
    // Entering centre X again makes the state rewrite the corner texts, which a drag leaves
    // behind, and sets the engine's centre and extent to the values shown.
    if (edits[0]) {
        st.edited(TmergeEdit::centreX, edits[0]->gettext());
        writeEdits();
    }
    // The settings are stored before the extract is made, so they are kept even if it fails.
    if (ini) {
        TStringList lines;
        st.section(lines);
        // Erased first, or "file n" lines of a longer earlier list would remain in the section.
        ini->EraseSection(group);
        for (int i = 0; i < lines.count(); ++i) {
            // Split at the first equals sign only, so a folder name containing one survives:
            // "source directory=/a=b/" gives the value "/a=b/".
            const std::size_t eq = lines[i].find('=');
            ini->writestring(group, lines[i].substr(0, eq), lines[i].substr(eq + 1));
        }
        ini->save();
    }
    plat::Application::setBusyCursor(true);
    mg.target = filename;
    mg.previewBox = imageBox;
    mg.onPercent = onPercent;
    const bool written = mg.makeExtract();
    // Cleared so that a later run for the preview cannot write to this file.
    mg.target.clear();
    plat::Application::setBusyCursor(false);
    if (!written) {
        reportError(mg.err().empty() ? os->wd("general", "Nothing to extract") : mg.err());
        return false;
    }
    refreshShownFile(filename);
    invalidate(imageBox);
    return true;
}

// ---------------------------------------------------------------- the guide map

void TmergePage::drawTile(plat::Canvas& canvas, Tview& view, int index) {
    TTileRec& t = mg.tile(index);
    const std::string& file = mg.filelist[index];
    switch (mg.fileclass) {
        case mergeClass::vector: {
            // The drawing is kept in the tile and read once. The pointer is set before reading, so
            // a file that gives nothing is not read again at each redraw.
            if (!t.g) {
                t.g = std::make_unique<TgobArray>();
                readDra(*t.g, file);
            }
            TdrawFile draw;
            draw.QuickDraw(canvas, view.width(), view.height(), *t.g, view.centrex, view.centrey, view.mp());
            break;
        }
        case mergeClass::raster: {
            if (tileImages.empty()) tileImages.resize(static_cast<std::size_t>(mg.tileCount()));
            auto& image = tileImages[static_cast<std::size_t>(index)];
            if (!image) {
                image = std::make_unique<plat::Bitmap>();
                // A failed read leaves an empty bitmap in the cache: the test on its width skips
                // it, and the file is not tried again until the sources are refreshed.
                if (!sharedBitman().GetAsBmp(*image, file)) image->setSize(0, 0);
            }
            if (image->width() > 0) sharedBitman().RenderBitmap(view, *image, t.x1, t.y1, t.mp, 100);
            break;
        }
        default: {
            Tgrid* grid = t.loadedGrid();
            if (!grid) {
                // The format picks the reader. One that fails is released, so loadedGrid finds
                // nothing, the tile shows its outline alone, and the next redraw tries again.
                if (mg.format == 11) {
                    t.ter = std::make_unique<TTer>();
                    if (!t.ter->setFilename(file)) t.ter.reset();
                } else {
                    t.grid = std::make_unique<TArcGrid>();
                    if (!t.grid->setFilename(file)) t.grid.reset();
                }
                grid = t.loadedGrid();
            }
            if (grid) TgridRender().Preview(view, *grid);
            break;
        }
    }
}

void TmergePage::updateGuide() {
    const int w = imageBox.width(), h = imageBox.height();
    // In a box this small the previous guide and its bitmap are left as they are.
    if (w < 100 || h <= 0) return;
    // Only a single source is drawn with its contents; with several, the tiles are just outlined,
    // which avoids loading each file.
    previewTiles = mg.filelist.count() == 1;
    guidebm = plat::Bitmap(w, h);
    guidebm.setPixelFormat(plat::PixelFormat::pf24bit);
    guidebm.fill(fadedColour(dlgColour));
    guide = st.guide(w, h);
    if (!guide.drawsTiles) return;
    plat::Canvas canvas(guidebm);
    Tview view;
    view.box = plat::Rect{0, 0, w, h};
    // The same centre and scale as the guide, so that the tile contents fall inside the boxes
    // computed by guide.box.
    view.centrex = guide.centrex, view.centrey = guide.centrey;
    view.setmp(guide.mpp);
    view.canvas = &canvas;
    const plat::Rect u = guide.box(mg.minx, mg.miny, mg.maxx, mg.maxy);
    canvas.setPen(plat::alternatePen(kGrey));
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.rectangle(u);
    canvas.setFontColour(0);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    const std::string top = metresText(mg.maxy), bottom = metresText(mg.miny);
    canvas.textOut(u.left - 8 - canvas.textWidth(top), u.top - canvas.fontHeight() / 2, top);
    canvas.textOut(u.left - 8 - canvas.textWidth(bottom), u.bottom - canvas.fontHeight() / 2, bottom);
    Ttrans trans;
    for (const auto& [x, value] : {std::pair{u.left, mg.minx}, std::pair{u.right, mg.maxx}}) {
        const std::string text = metresText(value);
        trans.move(canvas, x, u.top, -std::numbers::pi / 2);
        canvas.textOut(8, -canvas.fontHeight() / 2, text);
        trans.clear();
    }
    for (int i = 0; i < mg.tileCount(); ++i) {
        const TTileRec& t = mg.tile(i);
        const plat::Rect r = guide.box(t.x1, t.y1, t.x2, t.y2);
        canvas.setPen(plat::solidPen(0));
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        if (previewTiles) drawTile(canvas, view, i);
        // drawTile may leave another pen and brush on the canvas, so both are set again before the
        // outline.
        canvas.setPen(plat::solidPen(0));
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.rectangle(r);
        if (!TmergePageState::nameShown(r)) continue;
        const std::string name = Tos::ExtractFilePrefix(Tos::ExtractFileName(mg.filelist[i]));
        canvas.textOut((r.left + r.right - canvas.textWidth(name)) / 2, (r.top + r.bottom - canvas.fontHeight()) / 2,
                       name);
    }
}

// ---------------------------------------------------------------- painting and the mouse

void TmergePage::captions(plat::Canvas& canvas) {
    for (int i = 0; i < kMergeEdits; ++i)
        if (edits[i]) {
            fontman->CaptionL(canvas, edits[i], edits[i]->leftCaption);
            if (!edits[i]->rightCaption.empty()) fontman->CaptionR(canvas, edits[i], edits[i]->rightCaption);
        }
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setFontColour(kNavy);
    const int x = os->gp(4), below = os->gp(28);
    if (!mg.dir.empty() && st.hasSources()) {
        canvas.textOut(x, below, mg.dir);
        canvas.textOut(x, below + canvas.fontHeight(), fileStr);
    } else {
        canvas.textOut(x, below, fileStr);
    }
    canvas.setFontColour(0);
    // Halfway between the height and the min X edit, in the gap doLayout leaves there.
    if (edits[3] && edits[4]) {
        const int y = (edits[3]->boundsRect().bottom + edits[4]->boundsRect().top) / 2 - canvas.fontHeight() / 2;
        canvas.textOut(60, y, os->wd("general", "or") + "...");
    }
    if (!pixelStr.empty()) canvas.textOut(x, height() - os->gp(44), pixelStr);
}

void TmergePage::paintExtent(plat::Canvas& canvas) {
    guidebm.draw(canvas, imageBox.left, imageBox.top);
    if (!st.hasSources() || !guide.drawsTiles) return;
    // selectBox is kept in page coordinates, moved by the corner of imageBox, because the mouse
    // methods test against it. It is renewed at each paint and so follows edits and drags.
    selectBox = plat::moved(st.selectBox(guide), imageBox.left, imageBox.top);
    canvas.setPen(plat::Pen{false, 2, kRed, plat::PenStyle::Solid, {}});
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.rectangle(selectBox);
    canvas.setFontColour(kRed);
    const std::string w = os->DoubleToStr(mg.extentx, 2) + "m", h = os->DoubleToStr(mg.extenty, 2) + "m";
    canvas.textOut((selectBox.left + selectBox.right - canvas.textWidth(w)) / 2, selectBox.top - 10 - canvas.fontHeight(),
                   w);
    Ttrans trans;
    trans.move(canvas, selectBox.right, (selectBox.top + selectBox.bottom) / 2, -std::numbers::pi / 2);
    canvas.textOut(-canvas.textWidth(h) / 2, 2, h);
    trans.clear();
}

void TmergePage::paintPreview(plat::Canvas& canvas) {
    if (mg.bm.width() > 0 && mg.bm.height() > 0) {
        canvas.setBrushColour(colour());
        Tos::BitmapToBox(canvas, mg.bm, imageBox, mg.bm.width(), mg.bm.height());
        return;
    }
    // An empty bitmap, as after an extract that failed, shows as a bare red frame.
    canvas.setPen(plat::solidPen(kRed));
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.rectangle(imageBox);
}

void TmergePage::Paint(plat::Canvas& canvas) {
    TbitmapPage::Paint(canvas);
    captions(canvas);
    if (plat::isEmpty(imageBox)) return;
    if (previewShown())
        paintPreview(canvas);
    else
        paintExtent(canvas);
}

void TmergePage::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TbitmapPage::MouseDown(button, shift, x, y);
    if (previewShown() || !st.hasSources() || !guide.drawsTiles) return;
    hit = Tos::hitbox(selectBox, x, y, 3);
    lastx = x, lasty = y;
}

void TmergePage::MouseMove(plat::ShiftState shift, int x, int y) {
    TbitmapPage::MouseMove(shift, x, y);
    if (previewShown() || !st.hasSources() || !guide.drawsTiles) return;
    // While the left button is up, each move finds anew what lies under the mouse. Once it is down
    // hit stays as it was, so a drag keeps its edge even when the mouse runs ahead of it.
    if (!(shift & plat::ssLeft)) {
        plat::Cursor cursor = plat::Cursor::Default;
        hit = Tos::hitbox(selectBox, x, y, 3, cursor);
        setCursor(cursor);
        lastx = x, lasty = y;
        return;
    }
    if (hit <= 0) return;
    // drag takes the step since the last move, not the way from the press, so lastx and lasty must
    // move on after it. Five pixels right on the east edge at 2 m a pixel widen the extent by 10
    // m.
    st.drag(hit, x - lastx, y - lasty, guide.mpp);
    writeEdits();
    checkSize();
    lastx = x, lasty = y;
    invalidate(imageBox);
}
