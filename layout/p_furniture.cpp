/*
 * Reads a project's page items from numbered ini sections into a tree, writes them back, and keeps
 * legends tied to their layers. doNeedFurniture is the way in: a project as sender has its
 * sections read, a map as sender has its legends refreshed. It also sets proj, the project that
 * most other methods here work on, so it has to run before them. Saving walks the tree with
 * parents before children, and loading depends on that order, because a section names its parent
 * by an id worked out from the items read so far. When no map section was read, a map is made and
 * the items are put inside it.
 */
#include "layout/p_furniture.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_view.h"
#include "furniture/i_Collar.h"
#include "furniture/i_Collar_draw.h"
#include "furniture/i_North.h"
#include "furniture/i_imagedata.h"
#include "furniture/i_legdata.h"
#include "furniture/i_locdata.h"
#include "furniture/i_rtfdata.h"
#include "furniture/i_scalebar.h"
#include "geometry/i_LL.h"
#include "layout/p_frameRules.h"
#include "layout/p_furnitureKeys.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"

Tfurniture* furniture = nullptr;

namespace {

// Writing and reading are not mirror images. The word "emf" is read back as an image, "title" as
// text and "zoom" as a location map, while "page" is in no readAs list and so reads as blank.
struct TypeRow {
    int code;
    const char* name;   // the display term
    const char* word;   // written as "type="
    std::vector<const char*> readAs;  // the words read back as the code
};

const std::vector<TypeRow>& typeRows() {
    static const std::vector<TypeRow> rows = {
        {TpageItem::blank, "", "blank", {}},
        {TpageItem::mapBox, "Map", "map", {"map"}},
        {TpageItem::rtf, "Rich text (RTF)", "rtf", {"rtf", "rtf panel"}},
        {TpageItem::northArrow, "North point", "north", {"north"}},
        {TpageItem::scaleBarBox, "Scale bar", "scale bar", {"scale bar"}},
        {TpageItem::text, "Text", "text", {"text", "title"}},
        {TpageItem::emf, "", "emf", {}},
        {TpageItem::page, "Page", "page", {}},
        {TpageItem::legend, "Legend", "legend", {"legend"}},
        {TpageItem::image, "Image", "image", {"image", "bmp", "emf"}},
        {TpageItem::location, "Location map", "location", {"location", "zoom"}},
        {TpageItem::word, "Word document", "word", {"word"}},
    };
    return rows;
}

// The pointer leads into a static table and stays valid; an unknown code gives null, which callers
// must test.
const TypeRow* rowOf(int code) {
    for (const TypeRow& row : typeRows())
        if (row.code == code) return &row;
    return nullptr;
}

// The data object of each type, read from and written to a section's lines.
struct DataRow {
    int type;
    std::function<void(TpageItem&, const TStringList&)> load;
    std::function<void(const TpageItem&, TStringList&)> save;
};

// Builds a row from a pointer to the member that holds the data, so one template serves every data
// class. Both functions use the object without testing it, so an item of that type must already
// have its data object when they run.
template <class Data>
DataRow dataRow(int type, std::unique_ptr<Data> TpageItem::*data) {
    return {type, [data](TpageItem& item, const TStringList& list) { (item.*data)->loadfromList(list); },
            [data](const TpageItem& item, TStringList& list) { (item.*data)->SaveToList(list); }};
}

// Three types share imageData. Blank and page have no row, so the null result means there is no
// data to load or save.
const DataRow* dataRowOf(int type) {
    static const std::vector<DataRow> rows = {
        dataRow(TpageItem::mapBox, &TpageItem::collarData),  dataRow(TpageItem::rtf, &TpageItem::rtfdata),
        dataRow(TpageItem::northArrow, &TpageItem::north),   dataRow(TpageItem::scaleBarBox, &TpageItem::scaleBar),
        dataRow(TpageItem::text, &TpageItem::TextData),      dataRow(TpageItem::emf, &TpageItem::imageData),
        dataRow(TpageItem::image, &TpageItem::imageData),    dataRow(TpageItem::word, &TpageItem::imageData),
        dataRow(TpageItem::legend, &TpageItem::legData),     dataRow(TpageItem::location, &TpageItem::locData),
    };
    for (const DataRow& row : rows)
        if (row.type == type) return &row;
    return nullptr;
}

// Every item below and including item, parent before children.
void walk(TpageItem& item, const std::function<void(TpageItem&)>& visit) {
    visit(item);
    for (int i = 0; i < item.getcount(); ++i) walk(*item.getItem(i), visit);
}

// The parent an item read now names: the latest item read with that id, which is the last in
// a walk of the tree read so far; the page for -1 or an id of no item. The ids are worked
// out along the walk as getid gives them: an item's index in its parent, less 100 to the
// power of each level above its parent's (in 32-bit arithmetic that wraps).
void lastWithId(TpageItem& item, std::uint32_t offset, std::uint32_t factor, std::int32_t id, TpageItem*& found) {
    for (int i = 0; i < item.getcount(); ++i) {
        TpageItem& child = *item.getItem(i);
        // At the first level the offset is 0, so ids are plain indexes. One level down it is -100,
        // so index 1 gets -99, and the next level starts at -10100. Items under different parents
        // can share an id; a later match replaces an earlier one.
        if (static_cast<std::int32_t>(offset + static_cast<std::uint32_t>(i)) == id) found = &child;
        // The unsigned types make the wrap well defined, where signed overflow would not be.
        lastWithId(child, offset - factor, factor * 100, id, found);
    }
}

TpageItem& parentOf(TpageItem& page, int id) {
    TpageItem* found = &page;
    lastWithId(page, 0, 100, id, found);
    return *found;
}

TsectionValue valuesOf(TQVini& ini, const std::string& section) {
    // The section name is copied but the ini is held by reference, so the returned function must
    // not outlive it.
    return [&ini, section](const std::string& key, const std::string& def) { return ini.readString(section, key, def); };
}

double optionNumber(const std::string& key, double def) {
    const TStringList* options = os ? os->options() : nullptr;
    double d = def;
    // Sets d again because a failed parse may have changed it. A missing os or option list gives
    // def as well.
    if (options && !Tos::StrToDoubleUK(Tos::ReadS(options, key, ""), d)) d = def;
    return d;
}

std::string optionText(const std::string& key, const std::string& def) {
    const TStringList* options = os ? os->options() : nullptr;
    return options ? Tos::ReadS(options, key, def) : def;
}

// A map's section holds its panel's lines, then its collar's from "collar type" on (which
// the collar always writes first): the two share "opacity" and "border width". A section
// without that line is read whole by both.
int collarStart(const TStringList& list) {
    for (int i = 0; i < list.count(); ++i)
        if (list[i].starts_with("collar type=")) return i;
    return -1;
}

// Takes the lines from "from" up to but not including "to".
TStringList linesOf(const TStringList& list, int from, int to) {
    TStringList lines;
    for (int i = from; i < to; ++i) lines.add(list[i]);
    return lines;
}

TStringList panelLines(const TpageItem& item, const TStringList& list) {
    const int start = item.fType == TpageItem::mapBox ? collarStart(list) : -1;
    return start < 0 ? list : linesOf(list, 0, start);
}

TStringList collarLines(const TStringList& list) {
    const int start = collarStart(list);
    return start < 0 ? list : linesOf(list, start, list.count());
}

// "7" passes, while "2.5" and "Plain map" fail. On failure value is left as it was, so the
// caller's default stands.
bool isWholeNumber(const std::string& text, int& value) {
    double d = 0;
    if (!Tos::StrToDoubleUK(text, d) || d != static_cast<double>(static_cast<long long>(d)) || d < -2147483648.0 ||
        d > 2147483647.0)
        return false;
    value = static_cast<int>(d);
    return true;
}

}  // namespace

std::string Tfurniture::typeName(int code) {
    const TypeRow* row = rowOf(code);
    return row ? row->name : "";
}

std::string Tfurniture::shortname(int code) {
    const TypeRow* row = rowOf(code);
    return row ? row->word : "";
}

// The search looks at the readAs words, not the word written on saving. Case does not matter, and
// an unknown word gives blank.
int Tfurniture::typeOf(const std::string& word) {
    const std::string lower = lowerAscii(word);
    for (const TypeRow& row : typeRows())
        if (std::find(row.readAs.begin(), row.readAs.end(), lower) != row.readAs.end()) return row.code;
    return TpageItem::blank;
}

void Tfurniture::loadFromList(TpageItem& item, const TStringList& list) {
    // Cleared first so that keys the list lacks do not keep values from an earlier load.
    item.clearValues();
    furnKeys::load(furnitureKeys::panelRows<TpageItem>(), item, panelLines(item, list), [&](const std::string& key, const std::string& value) {
        // The projection belongs to the project's map and not to the item, so loading a map box
        // changes the whole map's coordinate system.
        if (key == "projection" && proj && proj->fmap) proj->fmap->LL->setdef(value);
    });
    loadData(item, list);
}

void Tfurniture::loadData(TpageItem& item, const TStringList& list) {
    // Comes before the load so that the data object already has its folders when it reads its
    // lines.
    giveFolders(item);
    const bool map = item.fType == TpageItem::mapBox;
    if (const DataRow* row = dataRowOf(item.fType)) row->load(item, map ? collarLines(list) : list);
    if (map) {
        // An item from another project's tree does not become this project's map box. With several
        // map sections the last one read wins.
        if (proj && proj->page && item.project() == proj) proj->mapBox = &item;
        // A collar type still below 0 after loading means that none was given. defaultMap works on
        // proj->mapBox, hence the test that this item is that box.
        if (item.collarData->collarType < 0 && proj && proj->mapBox == &item) defaultMap();
    } else if (item.fType == TpageItem::scaleBarBox && item.scaleBar->scaleType >= 100 && item.topM == 0) {
        // Scale types from 100 up get a top margin of 1 mm when it is 0, so a margin saved as 0
        // comes back as 1.
        item.topM = 1.0;
    }
}

void Tfurniture::giveFolders(TpageItem& item) const {
    // The item's own project goes before the current one, so items of another project get that
    // project's folders. With neither, the folders stay as they are.
    const Tproject* project = item.project() ? item.project() : proj;
    if (!project) return;
    if (item.rtfdata) item.rtfdata->dir = project->fdir;
    if (item.imageData) {
        item.imageData->dir = project->fdir;
        item.imageData->parentdir = project->fparentdir;
    }
}

void Tfurniture::saveToList(TpageItem& item, TStringList& list) {
    list.add("type=" + shortname(item.fType));
    // Written when the parent is not the page itself. loadItem reads a missing line as -1, which
    // parentOf turns into the page.
    if (item.parent && item.parent->parent) list.add("parent=" + std::to_string(item.parent->getid()));
    furnKeys::save(furnitureKeys::panelRows<TpageItem>(), item, list);
    // Saved with the map box although it is a map setting; loadFromList puts it back on the map.
    if (item.fType == TpageItem::mapBox && proj && proj->fmap) list.add("projection=" + proj->fmap->LL->getdef());
    saveData(item, list);
}

void Tfurniture::saveData(TpageItem& item, TStringList& list) {
    giveFolders(item);
    if (const DataRow* row = dataRowOf(item.fType)) row->save(item, list);
}

TpageItem* Tfurniture::loadItem(const std::string& section, TQVini& ini) {
    if (!proj || !proj->page) return nullptr;
    return loadItem(*proj->page, section, ini);
}

TpageItem* Tfurniture::loadItem(TpageItem& page, const std::string& section, TQVini& ini) {
    TStringList lines;
    ini.ReadSectionValues(section, lines);
    const auto value = [&](const char* key, const char* def) { return Tos::ReadS(&lines, key, def); };
    const int type = typeOf(value("type", "blank"));
    // The parent has to be in the tree by now. An id that matches nothing puts the item on the
    // page instead of failing.
    TpageItem& parent = parentOf(page, os->StrToInt(value("parent", "-1")));
    const auto mm = [&](const char* key) { return furnKeys::number(value(key, "0")); };
    const int index = parent.add(type, mm("left mm"), mm("top mm"), mm("width mm"), mm("height mm"));
    TpageItem& item = *parent.getItem(index);
    // The type and position had to be read ahead of this, because the item must exist in the tree
    // before its section can be loaded into it.
    loadFromList(item, lines);
    return &item;
}

void Tfurniture::doSaveFurniture(TStringList& list) {
    if (!proj || !proj->page) {
        // The paper size is read from the very list being written, so its lines must already be
        // there; otherwise 210 by 297 is assumed. That gives a map of 180 by 267 mm with 15 mm
        // free on each side.
        const double width = Tos::StrToDoubleUK(Tos::ReadS(&list, "paper width", "210"));
        const double height = Tos::StrToDoubleUK(Tos::ReadS(&list, "paper height", "297"));
        list.add("[furniture 1]");
        list.add("type=map");
        list.add("left mm=15");
        list.add("top mm=15");
        list.add("width mm=" + Tos::DoubleToStrUK(width - 30, 6));
        list.add("height mm=" + Tos::DoubleToStrUK(height - 30, 6));
        list.add("");
        return;
    }
    int n = 0;
    // The page takes no number, and sections count from 1 in walk order. A parent therefore always
    // has a lower number than its children, as loading needs.
    walk(*proj->page, [&](TpageItem& item) {
        if (&item == proj->page) return;
        list.add("[furniture " + std::to_string(++n) + "]");
        saveToList(item, list);
        list.add("");
    });
}

void Tfurniture::doNeedFurniture(TObject* sender) {
    if (auto* map = dynamic_cast<Tmap*>(sender)) {
        // A map without a project sets proj to null, after which the methods that test it do
        // nothing.
        proj = map->project;
        if (proj && proj->page) checkLegends(*proj->page);
        return;
    }
    auto* project = dynamic_cast<Tproject*>(sender);
    if (!project || !project->ini || !project->page) return;
    proj = project;
    const std::string group = proj->qv3mode ? "Map" : "map 1";
    const std::string prefix = proj->qv3mode ? "Map-Box " : "furniture ";
    // Cleared so that the test after reading shows whether any section supplied a map box.
    proj->mapBox = nullptr;
    readSections(*proj->ini, group, prefix);
    if (!proj->mapBox) addMapAroundItems(*proj->ini, group, prefix);
}

void Tfurniture::readSections(TQVini& ini, const std::string& group, const std::string& prefix) {
    int count = ini.readInteger(group, "furniture items", 0);
    // "boxes" is consulted when "furniture items" is missing or 0.
    if (count == 0) count = ini.readInteger(group, "boxes", 0);
    for (int n = 1; n <= count; ++n) {
        const std::string section = prefix + std::to_string(n);
        const std::string type = lowerAscii(ini.readString(section, "type", "blank"));
        // Buttons make no page item: they go to the map's button panel. Map sections take their
        // own path because the frame rules and the map's collar have to follow the load.
        if (type == "button")
            readButtons(ini, section);
        else if (type == "map")
            readMapSection(ini, section);
        else
            loadItem(section, ini);
    }
}

void Tfurniture::readButtons(TQVini& ini, const std::string& section) {
    const int buttons = ini.readInteger(section, "buttons", 0);
    for (int i = 1; i <= buttons; ++i) {
        const std::string key = "button " + std::to_string(i);
        std::string command = ini.readString(section, key + "-command", "");
        // Tokens are expanded against the project folder. An empty command skips this, but its
        // button is still added.
        if (!command.empty()) command = os->detoken(proj->fdir, command);
        proj->fmap->buttonPanel.buttons.push_back({ini.readString(section, key + "-name", ""), command});
    }
}

void Tfurniture::readMapSection(TQVini& ini, const std::string& section) {
    TpageItem* item = loadItem(section, ini);
    if (!item) return;
    proj->mapBox = item;
    int frameType = 0;
    // The default text is not a number, so a section without a numeric "frame-type" keeps the
    // collar that loadItem read. A numeric one replaces that collar completely, as
    // applyVersion3Frame clears it first.
    if (isWholeNumber(ini.readString(section, "frame-type", "Plain map"), frameType))
        applyVersion3Frame(frameType, valuesOf(ini, section), *item->collarData);
    // Comes after the frame rules so that the map's collar gets the final values and not those
    // first loaded.
    proj->fmap->collar->Load(*item->collarData);
}

void Tfurniture::addMapAroundItems(TQVini& ini, const std::string& group, const std::string& prefix) {
    TpageItem& page = *proj->page;
    const double margin = optionNumber("margin", 10);
    // With a margin of 10 on a 210 by 297 page the map is 190 by 272 mm, which leaves 10 mm above
    // it and 15 mm below.
    page.addOnTop(TpageItem::mapBox, margin, margin, page.widthmm - 2 * margin, page.heightmm - 2.5 * margin);
    // Relies on addOnTop placing the new map at index 0. The loop below then takes index 1 again
    // and again, since each item moved out lets the next one slide into its place.
    TpageItem& mapItem = *page.getItem(0);
    proj->mapBox = &mapItem;
    defaultMap();
    while (page.getcount() > 1) page.getItem(1)->reparent(&mapItem, false);
    const double ppmm = ini.readFloatUK(group, "pixels per mm", os->getppmm());
    const int width = ini.readInteger(group, "width", 0), height = ini.readInteger(group, "height", 0);
    // Distances from the right and bottom edges were measured on a map of the stored pixel size. A
    // width of 800 at 4 pixels per mm is 200 mm, so a box of 190 mm scales them by 0.95. Without a
    // size or a positive ppmm the factor is 1.
    const double fw = width != 0 && ppmm > 0 ? mapItem.widthmm / (width / ppmm) : 1;
    const double fh = height != 0 && ppmm > 0 ? mapItem.heightmm / (height / ppmm) : 1;
    // Children and sections are paired by position alone: child index 0 goes with section 1.
    for (int k = 1; k <= mapItem.getcount(); ++k) {
        TpageItem& child = *mapItem.getItem(k - 1);
        const std::string section = prefix + std::to_string(k);
        const std::string anchor = ini.readString(section, "anchor", "top left");
        // With a box 190 mm wide, a "right mm" of 10, a factor of 0.95 and an item 30 mm wide, the
        // left edge comes to 190 - 9.5 - 30 = 150.5. The item's own size is not scaled.
        if (anchor.find("right") != std::string::npos)
            child.leftmm = mapItem.widthmm - ini.readFloatUK(section, "right mm", 0) * fw - child.widthmm;
        if (anchor.find("bottom") != std::string::npos)
            child.topmm = mapItem.heightmm - ini.readFloatUK(section, "bottom mm", 0) * fh - child.heightmm;
    }
}

void Tfurniture::defaultMap() {
    if (!proj || !proj->mapBox || !proj->fmap) return;
    TpageItem& item = *proj->mapBox;
    item.collarData->collarType = 3;
    // The item and the map hold separate collars, so both are given type 3 to agree.
    proj->fmap->collar->collarType = 3;
    proj->fmap->view->centrex = 400000;
    proj->fmap->view->centrey = 400000;
    proj->fmap->LL->setdef(optionText("projection", "UK"));
    item.viewMp = 1.0;
    // Last, so that the view is refreshed with the centre, projection and scale set above.
    item.refreshView();
}

// Goes through the whole tree below item. It uses proj without testing it, so a caller must have
// set proj first.
void Tfurniture::checkLegends(TpageItem& item) {
    if (item.fType == TpageItem::legend && item.legData) {
        TlegData& legend = *item.legData;
        const std::string name = legend.predefined.empty() ? legend.layername : legend.layerName2;
        Tlayer* found = nullptr;
        for (int i = 0; proj->fmap && i < proj->fmap->getcount() && !found; ++i) {
            Tlayer* layer = proj->fmap->getitem(i);
            // Layers of file class 1 are the candidates. An empty name takes the first of them;
            // otherwise the first with that exact name is taken.
            if (layer->fileclass == 1 && (name.empty() || layer->name == name)) found = layer;
        }
        // Set even when nothing was found, so a legend does not hold on to a layer that is no
        // longer in the map.
        item.layer = found;
        if (found) {
            legend.ssr = found->fssr;
            // This is a pointer into the layer's style link and not a copy. It is good only while
            // that link exists, so the check has to be repeated when layers change.
            legend.inViewList = found->styleLink ? &found->styleLink->stylesUsed : nullptr;
        } else if (proj->fmap && proj->fmap->liveLayer) {
            // With no matching layer the legend falls back on the styles of the live layer.
            legend.ssr = proj->fmap->liveLayer->getSSR();
            legend.inViewList = proj->fmap->liveLayer->styleLink ? &proj->fmap->liveLayer->styleLink->stylesUsed : nullptr;
        }
        // Follows the assignments above so that the legend is rebuilt from its new styles.
        legend.refresh();
    }
    for (int i = 0; i < item.getcount(); ++i) checkLegends(*item.getItem(i));
}

std::string Tfurniture::GetFilename(const TpageItem& item) {
    switch (item.fType) {
        case TpageItem::rtf: return item.rtfdata ? item.rtfdata->filename() : std::string();
        case TpageItem::emf:
        case TpageItem::image:
        case TpageItem::word: return item.imageData ? item.imageData->filename() : std::string();
        default: return {};
    }
}

void Tfurniture::getFileList(TStringList& list) const {
    if (!proj || !proj->page) return;
    walk(*proj->page, [&](TpageItem& item) {
        if (&item == proj->page) return;
        const std::string file = GetFilename(item);
        // A file used by several items is listed once, where the walk first meets it; names
        // already in the list are not repeated either.
        if (!file.empty() && list.indexOf(file) < 0) list.add(file);
    });
}
