// Page templates (.QVpage) written and read, and version-3 layouts read, by the furniture
// manager.
//
// Rules:
// - A template is written UTF-8 in one piece through a temporary file (the reader sees the
//   old file or the new); templates and layouts are read UTF-8 when valid, else
//   Windows-1252, and never written back while read.
// - The sections of a template are taken in file order; only those named "furniture…" make
//   items, and "Page" may stand anywhere.
// - A version-3 title becomes a metafile of the title text held by its item; nothing of it
//   goes into the layout's store.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_text.h"
#include "furniture/i_Collar.h"
#include "furniture/i_Collar_draw.h"
#include "furniture/i_Meta.h"
#include "furniture/i_North.h"
#include "furniture/i_imagedata.h"
#include "furniture/i_legdata.h"
#include "furniture/i_rtfdata.h"
#include "furniture/i_scalebar.h"
#include "geometry/i_LL.h"
#include "layout/p_furniture.h"
#include "layout/p_furnitureKeys.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"
#include "style/i_style_colour.h"

namespace {

constexpr int kEmfFileType = 18;

// The project a page belongs to: its own, else the one the manager is bound to.
Tproject* ownerOf(const Tfurniture& manager, const TpageItem& page) {
    return page.project() ? page.project() : manager.proj;
}

// The page's children freed; a map box among them is the project's no more.
void clearPage(TpageItem& page, Tproject* owner) {
    if (owner && owner->mapBox) {
        for (const TpageItem* item = owner->mapBox; item; item = item->parent)
            if (item->parent == &page) {
                owner->mapBox = nullptr;
                break;
            }
    }
    page.clear();
}

// The map item as the project's map box, the project's collar taking its collar data.
void takeMapBox(Tproject* owner, TpageItem& item) {
    if (!owner || item.fType != TpageItem::mapBox) return;
    owner->mapBox = &item;
    if (owner->fmap && owner->fmap->collar) owner->fmap->collar->Load(*item.collarData);
}

void writeSections(Tfurniture& manager, TpageItem& item, TStringList& list, int& n) {
    for (int i = 0; i < item.getcount(); ++i) {
        TpageItem& child = *item.getItem(i);
        list.add("[furniture " + std::to_string(++n) + "]");
        manager.saveToList(child, list);
        list.add("");
        writeSections(manager, child, list, n);
    }
}

void mergeMetadata(Tproject& owner, const TStringList& lines) {
    for (int i = 0; i < lines.count(); ++i) {
        std::string rest = lines[i];
        const std::string name = Tos::Trim(Tos::GetnextEx(rest, '='));
        if (Tos::IndexOfKey(&owner.metadata, name) < 0) owner.metadata.add(lines[i]);
    }
    owner.metadata.sort();
}

// --- version-3 layouts ---

// The item type of a version-3 box's "type".
int version3Type(const std::string& word) {
    struct Row {
        const char* word;
        int type;
    };
    static const Row rows[] = {
        {"map", TpageItem::mapBox},  {"scale bar", TpageItem::scaleBarBox}, {"north", TpageItem::northArrow},
        {"doc", TpageItem::word},    {"bmp", TpageItem::image},             {"emf", TpageItem::image},
        {"image", TpageItem::image}, {"rtf", TpageItem::rtf},               {"rtf panel", TpageItem::rtf},
        {"text", TpageItem::text},   {"title", TpageItem::emf},             {"legend", TpageItem::legend},
    };
    const std::string lower = lowerAscii(word);
    for (const Row& row : rows)
        if (lower == row.word) return row.type;
    return TpageItem::blank;
}

void setTitleFont(plat::Canvas& canvas, TQVini& ini, const std::string& section, int points) {
    plat::Font font;
    font.name = ini.readString(section, "font", "Arial");
    font.weight = ini.readString(section, "bold", "no") == "yes" ? 700 : 400;
    font.italic = ini.readString(section, "italic", "no") == "yes";
    canvas.setFont(font);
    canvas.setFontSize(points);
}

// The title of a version-3 title box drawn, centred, into a metafile its size at 10 units a
// millimetre: its bytes.
std::vector<std::uint8_t> titleMetafile(TQVini& ini, const std::string& section) {
    const std::string title = ini.readString(section, "title", "");
    plat::Bitmap scratch(1, 1);
    plat::Canvas measure(scratch);
    setTitleFont(measure, ini, section, 1000);
    const plat::TextMetrics metrics = measure.textMetrics();
    Tmeta meta;
    meta.ppmm = 10;
    meta.width = measure.textWidth(title) / 10.0;
    meta.height = (metrics.ascent + metrics.descent) / 10.0;
    int xi = 0, yi = 0;
    meta.getxy(xi, yi, meta.width, meta.height);
    plat::Canvas& canvas = meta.canvas();
    setTitleFont(canvas, ini, section, 800);
    canvas.setOpaqueText(false);
    canvas.setTextAlign(plat::taCenter | plat::taTop);
    canvas.setFontColour(styleColours::colourFromName(ini.readString(section, "font colour", "0")));
    canvas.textOut(xi / 2, yi, title);
    std::vector<std::uint8_t> bytes;
    meta.savetomem(bytes);
    return bytes;
}

// The lines of a version-3 box as the current items read them: "colour" is also the panel's
// colour, and a title's picture is embedded in place of any file.
TStringList version3Lines(TQVini& ini, const std::string& section, int type) {
    TStringList source, lines;
    ini.ReadSectionValues(section, source);
    for (int i = 0; i < source.count(); ++i) {
        const std::string& line = source[i];
        std::string key, value;
        const bool keyed = furnKeys::splitLine(line, key, value);
        if (type == TpageItem::emf && keyed && (key == "data" || key == "filename" || key == "embed")) continue;
        lines.add(line);
        if (keyed && key == "colour") lines.add("panel colour=" + value);
    }
    if (type == TpageItem::emf) {
        lines.add("data=" + Tos::hexFromMem(titleMetafile(ini, section)));
        lines.add("embed=yes");
    }
    return lines;
}

struct Tfolders {
    std::string dir, parentdir;
};

void loadVersion3Data(Tfurniture& manager, TpageItem& item, const TStringList& lines, const Tfolders& folders) {
    switch (item.fType) {
        case TpageItem::mapBox:
            item.collarData->loadfromList(lines);
            if (manager.proj && manager.proj->page) {
                manager.proj->mapBox = &item;
                if (item.collarData->collarType < 0) manager.defaultMap();
            }
            break;
        case TpageItem::rtf:
            item.rtfdata->dir = folders.dir;
            item.rtfdata->parentdir = folders.parentdir;
            item.rtfdata->loadfromList(lines);
            break;
        case TpageItem::northArrow: item.north->loadfromList(lines); break;
        case TpageItem::text: item.TextData->loadfromList(lines); break;
        case TpageItem::scaleBarBox:
            item.scaleBar->loadfromList(lines);
            if (item.scaleBar->scaleType >= 100 && item.topM == 0) item.topM = 1.0;
            break;
        case TpageItem::emf:
        case TpageItem::image:
        case TpageItem::word:
            item.imageData->dir = folders.dir;
            item.imageData->parentdir = folders.parentdir;
            if (item.fType == TpageItem::emf) item.imageData->fileType = kEmfFileType;
            item.imageData->loadfromList(lines);
            break;
        case TpageItem::legend: {
            TlegData& legend = *item.legData;
            legend.autoHeight = false;
            legend.polys = true;
            legend.lines = legend.points = legend.textobs = false;
            legend.layername = "live";
            legend.option = "all";
            break;
        }
        default: break;
    }
}

TpageItem& loadVersion3Item(Tfurniture& manager, TpageItem& page, const std::string& section, TQVini& ini,
                            const Tfolders& folders) {
    const int type = version3Type(ini.readString(section, "type", "blank"));
    const TStringList lines = version3Lines(ini, section, type);
    TpageItem& item = *page.getItem(page.add());
    item.setType(type);
    item.clearValues();
    furnKeys::load(furnitureKeys::panelRows<TpageItem>(), item, lines, [&](const std::string& key, const std::string& value) {
        if (key == "projection" && manager.proj && manager.proj->fmap) manager.proj->fmap->LL->setdef(value);
    });
    loadVersion3Data(manager, item, lines, folders);
    return item;
}

}  // namespace

bool Tfurniture::SaveBoxes(TpageItem& page, const std::string& filename) {
    TStringList list;
    list.add("[Page]");
    list.add("paper width=" + Tos::DoubleToStrUK(page.widthmm, 2));
    list.add("paper height=" + Tos::DoubleToStrUK(page.heightmm, 2));
    list.add("");
    if (const Tproject* owner = ownerOf(*this, page); owner && owner->metadata.count() > 0) {
        list.add("[metadata]");
        for (int i = 0; i < owner->metadata.count(); ++i) list.add(owner->metadata[i]);
        list.add("");
    }
    int n = 0;
    writeSections(*this, page, list, n);
    return saveFileAtomically(filename, list.text());
}

bool Tfurniture::LoadBoxes(TpageItem& page, const std::string& filename) {
    log("furniture load boxes: " + filename);
    if (!os->FileExists(filename)) return false;
    log("furniture load boxes ok");
    TQVini ini(filename, true);
    if (!ini.sectionExists("Page")) {
        log("furniture load boxes end");
        return false;
    }
    Tproject* owner = ownerOf(*this, page);
    clearPage(page, owner);
    for (const TQVini::Tsection& section : ini.sections()) {
        log("furniture load boxes: " + section.name);
        const std::string name = lowerAscii(section.name);
        if (name == "page") {
            page.widthmm = ini.readFloatUK(section.name, "paper width", 297);
            page.heightmm = ini.readFloatUK(section.name, "paper height", 210);
        } else if (name == "metadata") {
            if (owner) mergeMetadata(*owner, *section.lines);
        } else if (name.starts_with("furniture")) {
            takeMapBox(owner, *loadItem(page, section.name, ini));
        }
    }
    log("furniture load boxes end");
    return true;
}

bool Tfurniture::LoadFromQV3(TpageItem& page, const std::string& filename) {
    if (!os->FileExists(filename)) return false;
    TQVini ini(filename, true);
    if (!ini.sectionExists("Project")) return false;
    Tproject* owner = ownerOf(*this, page);
    clearPage(page, owner);
    page.widthmm = ini.readFloatUK("Project", "paper width", 297);
    page.heightmm = ini.readFloatUK("Project", "paper height", 210);
    // A layout holds no more boxes than it has sections: a larger count is cut to that.
    const int count = std::min(ini.readInteger("Map", "boxes", 0), static_cast<int>(ini.sections().size()));
    if (count <= 0) return false;
    const Tfolders folders = owner ? Tfolders{owner->fdir, owner->fparentdir} : Tfolders{ini.dir(), ini.parentDir()};
    for (int n = 1; n <= count; ++n) takeMapBox(owner, loadVersion3Item(*this, page, "Map-box " + std::to_string(n), ini, folders));
    return true;
}
