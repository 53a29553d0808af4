// The renderer's style list items (composed on its item bitmap and copied in one step),
// their heights, the filling of style lists, and the thumbnails of surface databases.
#include <algorithm>
#include <cstdint>
#include <exception>

#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_wordwrap.h"
#include "database/i_sqlite_db.h"
#include "database/i_sqlite_ini.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/decoded_image.h"
#include "platform/region.h"
#include "raster/i_Render.h"
#include "style/i_colour_range.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kGrey = 0x808080, kSilver = 0xC0C0C0;
constexpr int kSampleWidth = 60;  // px, the sample column's width w
// Records of this type are drawn by drawRecord through range_ as a colour range, and doMeasureItem
// gives them the fixed item height. The other types pass through the work style sd1_.
constexpr int kRangeType = 14;
constexpr int kSurfaceFileType = 148;  // forms (145) and other files have no thumbnail
constexpr const char* kThumbnailKey = "qv_thumbnail";
constexpr const char* kSurfaceHeader = "surface-1-header";

// Starts from the canvas's present font and changes only what is set here. It also resets the
// alignment to left and top, so a caller that wants right-aligned text must set the alignment
// after this call, not before.
void programFont(plat::Canvas& canvas, int points, TColor colour) {
    plat::Font font = canvas.font();
    font.name = os->fontname();
    font.weight = 400;
    font.italic = font.underline = false;
    canvas.setFont(font);
    canvas.setFontSize(points);
    canvas.setFontColour(colour);
    canvas.setOpaqueText(false);
    canvas.setTextAlign(plat::taLeft | plat::taTop);
}

// The styles' groups of an empty set of object types, in their order.
constexpr int kGroupOrder[] = {6, 2, 1, 20};

}  // namespace

// --- style items ---

void Trender::DrawItem(plat::Canvas& canvas, const plat::Rect& box, Tstyledef& sd, bool withMargin) {
    // The margin is 6 pixels on each side, not scaled: a box of 100 by 40 leaves 88 by 28 for the
    // patch.
    const int m = withMargin ? 6 : 0;
    styleman->setStyleDef(&sd);
    styleman->Patch(canvas, {box.left + m, box.top + m, box.right - m, box.bottom - m}, os->getppmm());
}

void Trender::DrawItem(plat::Canvas& canvas, const plat::Rect& box, Tstyledef& sd, const std::string& name,
                       bool highlit, bool enabled, bool withDescription) {
    const int iw = box.width(), ih = box.height();
    if (iw <= 0 || ih <= 0) return;
    // The style manager is shared, so its scale is kept here and put back once the item is copied;
    // drawing a list item then leaves the scale of other work as it was.
    const double savedPpmm = styleman->ppmm, savedMp = styleman->currentMp;
    const double screen = os->getppmm();
    styleman->ppmm = screen;
    // Turns the style's preview scale into map units per screen pixel. With previewscale 1000 and
    // 4 pixels per millimetre this is 1000 / 4000 = 0.25.
    styleman->currentMp = sd.previewscale / (screen * 1000);
    styleman->setStyleDef(&sd);
    plat::Bitmap& bm = itemBitmap(iw, ih);
    {
        // The block ends the canvas on the bitmap before copyRect reads the bitmap. The order
        // inside matters too: the fill covers what the last item left, then the sample, then the
        // texts on top.
        plat::Canvas on(bm);
        const TColor text = fillItem(on, canvas, highlit, enabled, iw, ih);
        drawSample(on, sd, ih, enabled);
        drawItemTexts(on, sd, name, iw, ih, text, highlit, withDescription);
    }
    // The bitmap may be larger than this item, so only its top-left iw by ih pixels are copied.
    canvas.copyRect(box, bm, {0, 0, iw, ih}, plat::Canvas::srcCopy);
    styleman->ppmm = savedPpmm;
    styleman->currentMp = savedMp;
}

// Fills the item and returns the text colour that goes with the fill. Disabled wins over highlit;
// an item that is neither takes the brush and font colours the list set on its own canvas.
TColor Trender::fillItem(plat::Canvas& on, const plat::Canvas& list, bool highlit, bool enabled, int iw, int ih) const {
    TColor back = list.brushColour(), text = list.fontColour();
    if (!enabled) back = kDisabledItem, text = kGrey;
    else if (highlit) back = os->selColour, text = kWhite;
    // The clear pen and solid brush stay on the canvas, and the callers rely on that: for their
    // later fillRect calls they change the brush colour alone.
    on.setPen(plat::clearPen());
    on.setBrushStyle(plat::BrushStyle::Solid);
    on.setBrushColour(back);
    on.fillRect({0, 0, iw, ih});
    return text;
}

void Trender::DrawItem(plat::Canvas& canvas, const plat::Rect& box, Tstylesetrec& ssr, const TcolourRange& cr,
                       const std::string& name, bool highlit, bool enabled) {
    const int iw = box.width(), ih = box.height();
    if (iw <= 0 || ih <= 0) return;
    const double screen = os->getppmm();
    styleman->ppmm = screen;
    plat::Bitmap& bm = itemBitmap(iw, ih);
    {
        plat::Canvas on(bm);
        const TColor text = fillItem(on, canvas, highlit, enabled, iw, ih);
        programFont(on, os->fontsize(9), text);
        on.textOut(os->gp(4), os->gp(4), name);
        // The colour bands lie below the name. With gp(n) equal to n and an item of 200 by 40 they
        // run from (24, 16) to (196, 38), and the patch, 2 further in, is 168 by 18.
        const plat::Rect bands{os->gp(24), os->gp(16), iw - os->gp(4), ih - os->gp(2)};
        on.setBrushColour(enabled ? kWhite : kDisabledItem);
        on.fillRect(bands);
        programFont(on, os->fontsize(7), kSilver);
        // Right and bottom alignment makes the bands' top right corner the end of the text, so the
        // kind of values stands just above the bands. It must follow programFont, which sets left
        // and top.
        on.setTextAlign(plat::taRight | plat::taBottom);
        on.textOut(bands.right, bands.top, os->wd("data", cr.asStrings ? "String values" : "Numeric values"));
        // Keeps the patch from painting over the name and the caption above the bands. The clip is
        // removed before the canvas is handed on.
        on.selectClipRegion(plat::Region(bands), plat::rgnCopy);
        const int m = os->gp(2);
        styleman->RangePatch(on, {bands.left + m, bands.top + m, bands.right - m, bands.bottom - m}, ssr, cr, screen,
                             enabled);
        on.removeClip();
        styleman->DefaultCanvas(on);
    }
    canvas.copyRect(box, bm, {0, 0, iw, ih}, plat::Canvas::srcCopy);
}

// One bitmap serves the drawing of both item kinds and the measuring. It may still hold an earlier
// item, so a user that draws must fill its whole area first, and must be done with it before the
// next call.
plat::Bitmap& Trender::itemBitmap(int width, int height) {
    if (!itembm_) {
        itembm_ = std::make_unique<plat::Bitmap>();
        itembm_->setPixelFormat(plat::PixelFormat::pf24bit);
    }
    // Each side grows on its own and never shrinks: after 300 by 40, a request for 200 by 60 gives
    // 300 by 60. Items of changing size then soon need no new allocation.
    if (itembm_->width() < width || itembm_->height() < height)
        itembm_->setSize(std::max(width, itembm_->width()), std::max(height, itembm_->height()));
    return *itembm_;
}

// Paints the sample column over the item's fill, so a highlit item still shows its style on white.
// With gp(n) equal to n the column is 72 wide and the sample is 60 by 28, at (6, 6).
void Trender::drawSample(plat::Canvas& on, Tstyledef& sd, int ih, bool enabled) {
    const int w = os->gp(kSampleWidth);
    on.setBrushColour(enabled ? kWhite : kDisabledItem);
    on.fillRect({0, 0, os->gp(12) + w, ih});
    const plat::Rect sample{os->gp(6), os->gp(6), os->gp(6) + w, os->gp(34)};
    // A style without an object type has nothing to patch and gets an empty dotted frame; the line
    // returns to its first point to close it.
    if (sd.obType == 0) {
        on.setPen(Tos::dottedpen(kBlack));
        on.polyline({{sample.left, sample.top}, {sample.right, sample.top}, {sample.right, sample.bottom},
                     {sample.left, sample.bottom}, {sample.left, sample.top}});
        return;
    }
    // The clip is wider than the sample, so a style may reach past it, but stays a pixel inside
    // the item's left, top and bottom edges. With gp(n) equal to n it ends at 76, short of the
    // name at 80.
    on.selectClipRegion(plat::Region(plat::Rect{1, 1, os->gp(16) + w, ih - 1}), plat::rgnCopy);
    styleman->Patch(on, sample, os->getppmm(), true, enabled);
    on.removeClip();
}

void Trender::drawItemTexts(plat::Canvas& on, Tstyledef& sd, const std::string& name, int iw, int ih, TColor text,
                            bool highlit, bool withDescription) {
    const int w = os->gp(kSampleWidth);
    programFont(on, os->fontsize(9), text);
    // The height of the name, which may take several lines, decides where the description starts
    // below.
    const int nameHeight = fontman->TopMultiTextOut(on, os->gp(20) + w, os->gp(6), name);
    programFont(on, os->fontsize(8), kSilver);
    if (withCategory && !sd.category.empty()) {
        on.setTextAlign(plat::taRight | plat::taTop);
        on.textOut(iw - 4, os->gp(6), sd.category);
    }
    // Only a key that passes isStyleNumber is printed, its baseline 4 pixels above the item's
    // bottom.
    if (isStyleNumber(sd.uid)) {
        on.setTextAlign(plat::taRight | plat::taBaseline);
        on.textOut(iw - 4, ih - 4, sd.uid);
    }
    if (!withDescription || sd.description.empty()) return;
    // Besides the smaller font, this returns the alignment to left and top after the right-aligned
    // category and number. Font size, width and line spacing match those of DrawitemHeight, so at
    // equal item width the text wraps as it was measured; change both together.
    programFont(on, os->fontsize(7), highlit ? kDisabledItem : kGrey);
    ww().canvas = &on;
    ww().width = iw - os->gp(12) - w;
    ww().linespacing = 1.0;
    ww().setvalue(sd.description);
    ww().draw(os->gp(22) + w, os->gp(10) + nameHeight);
}

// Returns the item's height in pixels and leaves the height of the wrapped description in
// sd.listheight, 0 without one. The program font stays set on the canvas.
int Trender::DrawitemHeight(plat::Canvas& canvas, Tstyledef& sd, int width) {
    if (sd.description.empty()) {
        sd.listheight = 0;
        return os->gp(40);
    }
    programFont(canvas, os->fontsize(7), kGrey);
    ww().canvas = &canvas;
    ww().width = width - os->gp(12) - os->gp(kSampleWidth);
    ww().linespacing = 1.0;
    ww().setvalue(sd.description);
    sd.listheight = ww().height();
    // The name takes gp(20) and the item is at least gp(40) high. With gp(n) equal to n, a
    // description of 15 gives 40 and one of 35 gives 55.
    return sd.listheight > os->gp(20) ? os->gp(20) + sd.listheight : os->gp(40);
}

// Made at first use and shared by measuring and drawing. Each use must set canvas, width and line
// spacing before setvalue, since those left from the last use belong to another item and a canvas
// that may be gone.
TwordWrapLite& Trender::ww() {
    if (!ww_) ww_ = std::make_unique<TwordWrapLite>();
    return *ww_;
}

// --- lists ---

void Trender::refreshList(TStringList& items, Tstylesetrec& ssr, const std::vector<int>& obTypes) {
    // An empty set leaves the items as they are; they are not cleared.
    if (ssr.getcount() == 0) return;
    items.beginUpdate();
    items.clear();
    // One pass over the set, adding each record of a wanted type with its key as the text and its
    // address as the object. The list doesn't own the records, so it must be filled again before
    // any of them is freed.
    const auto addOfType = [&](auto wanted) {
        for (int i = 0; i < ssr.getcount(); ++i)
            if (Tstylerec* rec = ssr.getrec(i); rec && wanted(rec->obType))
                items.add(ssr.list[i], reinterpret_cast<std::intptr_t>(rec));
    };
    if (obTypes.empty()) {
        // One pass per group, so the items come grouped by type, in set order within a group.
        // Types outside kGroupOrder are left out: colour ranges, type 14, appear only when obTypes
        // names them.
        for (int type : kGroupOrder) addOfType([type](int t) { return t == type; });
    } else {
        // A single pass, so the items keep the order of the set whatever the order of obTypes, and
        // a type named twice adds nothing twice.
        addOfType([&obTypes](int t) { return std::find(obTypes.begin(), obTypes.end(), t) != obTypes.end(); });
    }
    items.endUpdate();
}

void Trender::refreshList(TlistBox& list, Tstylesetrec* ssr, const std::vector<int>& obTypes) {
    // The handlers find the style set through Tag, so the set must live as long as the list shows
    // it. With 0 they draw nothing and measure the fixed height. They also hold this renderer,
    // which must outlive them.
    list.Tag = ssr ? reinterpret_cast<std::intptr_t>(ssr) : 0;
    list.setItemHeight(os->gp(40));
    list.onDrawItem = [this](TlistBox& l, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
        doDrawItem(l, canvas, index, rect, selected);
    };
    list.onMeasureItem = [this](TlistBox& l, int index) {
        return doMeasureItem(l.Tag, l.item(index), l.itemObject(index), l.width());
    };
    if (!ssr) return;
    // Works on a copy of the present lines because refreshList leaves its items alone for an empty
    // set; starting from an empty list would wipe the box in that case.
    TStringList items;
    for (int i = 0; i < list.count(); ++i) items.add(list.item(i), list.itemObject(i));
    refreshList(items, *ssr, obTypes);
    list.setLines(items);
}

// Rebuilds the one work style sd1_ from a record. It is cleared first since it still holds the
// last item, and its content is good only until the next call, whether that draws or measures.
void Trender::itemStyle(Tstylesetrec& ssr, const std::string& key, const Tstylerec& rec) {
    if (!sd1_) sd1_ = std::make_unique<Tstyledef>();
    Tstyledef& sd = *sd1_;
    sd.clear();
    sd.ssr = &ssr;
    // The lines only: the record's change handler stays the record's, so that the work style
    // outlives no record it was built from.
    TNotifyEvent own = std::move(sd.thisdef.onChange);
    sd.thisdef = rec.a;
    sd.thisdef.onChange = std::move(own);
    sd.obType = rec.obType;
    sd.uid = key;
    sd.name = Tos::ReadS(&rec.a, "name", "");
    sd.refresh();
}

void Trender::drawRecord(plat::Canvas& canvas, const plat::Rect& rect, Tstylesetrec& ssr, const std::string& key,
                         const Tstylerec& rec, bool selected, bool enabled, TColor symbolColour) {
    if (rec.obType == kRangeType) {
        if (!range_) range_ = std::make_unique<TcolourRange>();
        range_->setdef(rec.a.text());
        return DrawItem(canvas, rect, ssr, *range_, range_->name, selected, enabled);
    }
    itemStyle(ssr, key, rec);
    // A negative symbolColour keeps the symbol's own colour; 0 is a colour too, black. The change
    // is made on the work style after itemStyle has filled it.
    if (symbolColour >= 0 && sd1_->Symbol) {
        sd1_->Symbol->colour = symbolColour;
        sd1_->Symbol->tint = 100;
    }
    DrawItem(canvas, rect, *sd1_, sd1_->name, selected, enabled, true);
}

void Trender::doDrawItem(TlistBox& list, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
    // A tag below 1 means no style set, and the index is checked before the list is asked for the
    // item.
    if (list.Tag < 1 || index < 0 || index >= list.count()) return;
    auto& ssr = *reinterpret_cast<Tstylesetrec*>(list.Tag);
    const std::string key = list.item(index);
    auto* rec = reinterpret_cast<const Tstylerec*>(list.itemObject(index));
    try {
        // A line without a record is plain text, drawn with the font and brush the list has set.
        if (!rec) {
            canvas.fillRect(rect);
            canvas.textOut(rect.left, rect.top, key);
            return;
        }
        drawRecord(canvas, rect, ssr, key, *rec, selected, list.enabled(), -1);
    } catch (const std::exception& e) {
        log("doDrawItem " + key + " " + e.what());  // the item stays as the list left it
    }
}

// Works as for the list box, with handlers of its own because the combo box's drawing also passes
// on tag2 as the symbol colour and greys plain lines when disabled.
void Trender::refreshList(TcomboBox& combo, Tstylesetrec* ssr, const std::vector<int>& obTypes) {
    combo.Tag = ssr ? reinterpret_cast<std::intptr_t>(ssr) : 0;
    combo.setItemHeight(os->gp(40));
    combo.onDrawItem = [this](TcomboBox& c, plat::Canvas& canvas, int index, const plat::Rect& rect,
                              bool selected) { doDrawItem(c, canvas, index, rect, selected); };
    combo.onMeasureItem = [this](TcomboBox& c, int index) {
        return doMeasureItem(c.Tag, c.item(index), c.itemObject(index), c.width());
    };
    if (!ssr) return;
    TStringList items;
    for (int i = 0; i < combo.count(); ++i) items.add(combo.item(i), combo.itemObject(i));
    refreshList(items, *ssr, obTypes);
    combo.setLines(items);
}

void Trender::doDrawItem(TcomboBox& combo, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
    if (combo.Tag < 1 || index < 0 || index >= combo.count()) return;
    auto& ssr = *reinterpret_cast<Tstylesetrec*>(combo.Tag);
    const std::string key = combo.item(index);
    auto* rec = reinterpret_cast<const Tstylerec*>(combo.itemObject(index));
    try {
        if (rec) return drawRecord(canvas, rect, ssr, key, *rec, selected, combo.getEnabled(), combo.tag2);
        // Plain lines get the program font here; the canvas's own font colour is kept unless the
        // box is disabled, when both text and background change.
        programFont(canvas, os->fontsize(9), combo.getEnabled() ? canvas.fontColour() : kGrey);
        if (!combo.getEnabled()) canvas.setBrushColour(kDisabledItem);
        canvas.fillRect(rect);
        canvas.setOpaqueText(false);
        fontman->VCentredText(canvas, rect.left + 8, (rect.top + rect.bottom) / 2, key);
    } catch (const std::exception& e) {
        log("doDrawItem " + key + " " + e.what());  // the item stays as the box left it
    }
}

int Trender::doMeasureItem(plat::Canvas& canvas, std::intptr_t tag, const std::string& key, std::intptr_t object,
                           int width) {
    auto* rec = reinterpret_cast<const Tstylerec*>(object);
    // Ranges and plain lines have no description to wrap, so they need neither the work style nor
    // a text measurement.
    if (tag < 1 || !rec || rec->obType == kRangeType) return os->gp(40);
    itemStyle(*reinterpret_cast<Tstylesetrec*>(tag), key, *rec);
    return DrawitemHeight(canvas, *sd1_, width);
}

int Trender::doMeasureItem(std::intptr_t tag, const std::string& key, std::intptr_t object, int width) {
    // Asking for 1 by 1 creates the bitmap if there is none and otherwise returns it at its
    // present size, so measuring doesn't shrink or replace it.
    plat::Canvas canvas(itemBitmap(1, 1));  // measures text only
    return doMeasureItem(canvas, tag, key, object, width);
}

// --- thumbnails ---

const plat::DecodedImage* Trender::getPreviewJpeg(TliteIni& header) {
    // Null when the blob is missing, empty or can't be decoded. The image belongs to the renderer
    // and is loaded anew by each successful read, so a pointer from an earlier call then refers to
    // the new picture.
    TmemStream blob;
    if (!header.readIniBlob(kThumbnailKey, blob) || blob.empty()) return nullptr;
    if (!jpeg_) jpeg_ = std::make_unique<plat::DecodedImage>();
    if (!jpeg_->loadFromMemory(blob) || jpeg_->isEmpty()) return nullptr;
    return jpeg_.get();
}

const plat::Bitmap* Trender::getPreview(TliteIni& header) {
    const plat::DecodedImage* image = getPreviewJpeg(header);
    if (!image) return nullptr;
    if (!thumb_) thumb_ = std::make_unique<plat::Bitmap>();
    thumb_->setPixelFormat(plat::PixelFormat::pf24bit);
    thumb_->setSize(image->width(), image->height());
    // The bitmap is reused, so the fill removes the last thumbnail before the image is drawn at
    // its own size.
    thumb_->fill(kWhite);
    plat::Canvas on(*thumb_);
    image->draw(on, 0, 0);
    return thumb_.get();
}

namespace {

// The header table of an existing surface database, read by read; none for other files.
template <typename Tresult, typename Tread>
const Tresult* fromSurface(const std::string& filename, Tread read) {
    // The type and the existence are checked before a database is opened, so other files and
    // missing ones cost no open.
    if (os->getFileType(filename) != kSurfaceFileType || !os->FileExists(filename)) return nullptr;
    TliteDB db;
    db.setfile(filename);
    if (!db.valid() || db.tables().indexOf(kSurfaceHeader) < 0) return nullptr;
    // The database and header end with this function, so read must return something that outlives
    // them; both callers return objects the renderer keeps.
    TliteIni header(&db, kSurfaceHeader);
    return read(header);
}

}  // namespace

// Exceptions from the database or the decoding reach the caller here, whereas getPreview by file
// name reports them and returns null.
const plat::DecodedImage* Trender::getPreviewJpeg(const std::string& filename) {
    return fromSurface<plat::DecodedImage>(filename, [this](TliteIni& h) { return getPreviewJpeg(h); });
}

const plat::Bitmap* Trender::getPreview(const std::string& filename) {
    try {
        return fromSurface<plat::Bitmap>(filename, [this](TliteIni& h) { return getPreview(h); });
    } catch (const std::exception&) {
        reportError("fail 1");
        return nullptr;
    }
}
