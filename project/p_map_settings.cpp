// The map's sections of the project file: the map group ("[map 1]", or "Map" of a version 3
// file) with the view and coordinate system, the style set, the layer groups ("layer N" or
// "Map-layer N") and the measurement units; the click actions shared with the macro command
// "modify layer"; the changes of a layer by macro; and go-to-id.
//
// Rules:
// - The store is read as it stands: counts ("layers", "files") are held to the groups and
//   lines present, so a count of a billion reads what the file holds and no more.
// - Paths are read with path tokens expanded against the project's folder, "\" as "/".
// - Visible layers are read first; when a hidden one was met the project redraws, then the
//   hidden ones are read into the layers their groups made.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_view.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_epsg.h"
#include "geometry/i_LL_projman.h"
#include "project/i_QV3_stl.h"
#include "project/p_boundaries.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_mask.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "style/i_style.h"
#include "style/i_stylesetman.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

// kDrawing and kGml are compared with a layer's fileType: gotoID searches layers of the first
// kind, and readLayer gives a layer of the second the mastermap style file whatever its style
// option says.
constexpr int kDrawing = 1, kGml = 73, kMultiplyDecimals = 8;
constexpr int kDocumentColumn = -3;  // FindFromDataValue's id column

// Only the word "yes" turns a flag on; an empty value, "1" or "true" reads as no.
bool isYes(const std::string& value) { return Tos::StrEqual(value, "yes"); }

bool startsWithNoCase(const std::string& s, std::string_view prefix) {
    return s.size() >= prefix.size() && Tos::StrEqual(s.substr(0, prefix.size()), std::string(prefix));
}

std::string slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Without a project the folder is empty, so callers need no null check of their own.
std::string projectFolder(const Tproject* project) { return project ? project->fdir : std::string(); }

// A path of the store or of a macro list, tokens expanded against the project's folder.
std::string expanded(const Tproject* project, const std::string& value) {
    // Tokens are expanded first, so a backslash brought in by a token's value is turned as well.
    return slashed(os->detoken(projectFolder(project), value));
}

// Converts the older style file named after the project, in its folder, into the store;
// false when there is none or it holds no styles.
bool olderStylesInto(TQVini& ini, const Tproject* project) {
    // An empty project name would make the file name below just ".stl", so it is refused here.
    if (!project || project->fname.empty()) return false;
    const std::string file = project->fdir + Tos::ExtractFilePrefix(project->fname) + ".stl";
    if (!os->FileExists(file)) return false;
    Tstl converter([](const std::string& font) { return fontman->fontfactor(font); });
    converter.setSource(file);
    return converter.save(ini);
}

// An empty folder stays empty: adding "/" would turn a relative file name into one at the root.
// "maps" becomes "maps/", and "maps/" is left alone.
std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Blanks of an "exe:" prefix are stored as "~".
std::string prefixRead(const std::string& value, int clickOption) {
    std::string prefix = value;
    // The click option must be settled before this runs, so both callers call initOnClick first.
    // For the other options "~" is kept, since it may be a real character of the address.
    if (clickOption == Tlayer::clickExe) std::replace(prefix.begin(), prefix.end(), '~', ' ');
    return prefix;
}

// The numbers of the store's groups named prefix + N, 1 <= N <= count, ascending.
std::vector<int> groupNumbers(const TQVini& ini, const std::string& prefix, int count) {
    std::vector<int> numbers;
    // The walk goes over the groups present, not from 1 to count, so a huge count costs nothing.
    // With count 1000000000 and the groups "layer 3" and "layer 1" the result is 1, 3.
    for (const TQVini::Tsection& section : ini.sections()) {
        if (!startsWithNoCase(section.name, prefix)) continue;
        const std::string digits = section.name.substr(prefix.size());
        // Nine digits at most keep the number within an int, so stoi cannot throw. "layer 2b" and
        // a bare "layer " are passed over.
        if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
        const int n = std::stoi(digits);
        // "layer 1" and "layer 01" both give 1, which is listed once so that one group does not
        // make two layers.
        if (n >= 1 && n <= count && std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
    }
    // Groups may stand in any order in the store; the layers are made in the order of their
    // numbers.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// An external table from a definition, kept only when it works.
void setExternal(Tlayer& lay, const std::string& definition) {
    // The table is tied to the layer's first drawing, or to none when the layer has no files.
    TgobArray* g = lay.getcount() > 0 ? lay.getitem(0)->dra.get() : nullptr;
    auto* link = new TdataLink(g);
    link->setdef(definition);
    if (!link->valid) {
        delete link;
        link = nullptr;
    }
    // Both pointers are set together, to null after a failed definition, so the layer and its
    // style link agree. The old pointer is overwritten without a delete: a layer that already has
    // a table must go through dropExternal first, as ModifyLayer does.
    lay.externalData = link;
    lay.styleLink->externalData = link;
}

void dropExternal(Tlayer& lay) {
    // The layer owns the table and the style link only borrows it, so there is one delete and two
    // pointers to reset.
    delete lay.externalData;
    lay.externalData = nullptr;
    lay.styleLink->externalData = nullptr;
}

// Smart boundaries over the layer's one drawing, sharing its style link and external table.
void makeBoundaries(Tlayer& lay) {
    // The old boundaries go first, so the early return below leaves the layer with none rather
    // than with stale ones.
    delete lay.boundaries;
    lay.boundaries = nullptr;
    TgobArray* g = lay.getcount() == 1 ? lay.getitem(0)->dra.get() : nullptr;
    if (lay.styleLink->boundaryDef.empty() || !g) return;
    lay.boundaries = new Tboundaries(g);
    lay.boundaries->sk = lay.styleLink.get();
    // The pointer is copied as it stands now, so callers settle the external table before they
    // come here.
    lay.boundaries->externalData = lay.externalData;
    lay.boundaries->setDef(lay.styleLink->boundaryDef);
}

}  // namespace

// --- reading ---

bool Tmap::loadfromFile(const std::string& filename) {
    // A missing file is refused before anything changes, so the current map and the project's
    // folders stay as they were.
    if (!os->FileExists(filename)) return false;
    if (project) {
        // The folder must be set before the store is read, because loadfromIni and readLayer
        // expand paths against it.
        project->fdir = Tos::ExtractFilePath(filename);
        // With its trailing separators gone, the folder's own name is the part that
        // ExtractFilePath takes off: "/maps/town/" gives the parent "/maps/".
        std::string parent = project->fdir;
        while (!parent.empty() && (parent.back() == '/' || parent.back() == '\\')) parent.pop_back();
        project->fparentdir = Tos::ExtractFilePath(parent);
    }
    TQVini ini(filename, true);
    return loadfromIni(ini);
}

bool Tmap::loadfromIni(TQVini& ini) {
    setpercent(9);
    clear();
    setpercent(10);
    const bool qv3 = project && project->qv3mode;
    const std::string g = qv3 ? "Map" : "map 1";
    // The view.
    view->centrex = ini.readFloatUK(g, "centre x", 50000);
    view->centrey = ini.readFloatUK(g, "centre y", 50000);
    double scale = ini.readFloatUK(g, "scale", 0);
    // A scale that is absent or 0 is worked out from the pixel sizes: 1 metre per pixel at 4
    // pixels per mm gives 1 * 4 * 1000 = 4000, that is 1:4000. The result is also kept in the
    // metadata, where designScale picks it up below.
    if (scale == 0) {
        scale = ini.readFloatUK(g, "metres per pixel", 1) * ini.readFloatUK(g, "pixels per mm", os->getppmm()) * 1000;
        if (project) Tos::WriteS(&project->metadata, "initial scale", Tos::DoubleToStrUK(scale, 2));
    }
    view->designScale = project ? os->ReadDUK(&project->metadata, "initial scale", 0) : 0;
    // An infinite or NaN scale is not equal to 0 and so passes the test above; it is replaced here
    // before it reaches the view.
    if (!std::isfinite(scale)) scale = 10000;
    view->setscale(scale);
    view->rotation = ini.readFloatUK(g, "rotation", 0);
    // -1 stands for no colour given; saveMapSection writes any negative value as 16777215, which
    // is white.
    backgroundColour = ini.readInteger(g, "background colour", -1);
    view->tool = styleman->ToolCode(qv3 ? ini.readString("Project", "tool", "pan") : ini.readString(g, "tool", "pan"));
    // The coordinate system.
    const std::string def = ini.readString(g, "projection", "uk national grid");
    // getnext takes items off the string it is given, so it works on a copy and def stays whole
    // for setdef.
    std::string items = def;
    const std::string code = Tos::getnext(items);
    // The definition carried by the project is imported before setdef is called, so that the code
    // can be resolved there even if the installed table lacks it.
    if (Tos::StrEqual(code, "epsg") && ini.valueExists(g, "epsg") && projMan && projMan->epsg)
        projMan->epsg->ImportIfAbsent(Tos::getnext(items), ini.readString(g, "epsg", ""));
    LL->setdef(def);
    view->projection = def;
    setpercent(11);
    // The style set: the store's, else the project's older style file converted into it, else
    // the default set written into it.
    if (!ini.sectionExists("styles") && !olderStylesInto(ini, project)) styleman->SaveDefaultStyles(ini);
    setpercent(15);
    // Whichever source the styles came from, they are in the store by now, so one load serves all
    // three cases.
    ssr->loadFromFile(ini);
    setpercent(30);
    // The style manager gets a raw pointer while the map keeps ssr, so a change of ssr means
    // setting this again. It is set before any layer is read.
    styleman->styleSetMan->defaultSSR = ssr.get();
    // The layers.
    const int n = ini.readInteger(g, "layers", 0);
    const std::string prefix = qv3 ? "Map-layer " : "layer ";
    // Indexes are kept, not references, so the second pass finds each layer through getitem
    // however the layer list stores them.
    std::vector<std::pair<std::string, int>> made;  // group, layer index
    bool hiddenMet = false;
    for (int i : groupNumbers(ini, prefix, n)) {
        const std::string grp = prefix + std::to_string(i);
        // A group without files makes no layer, so a layer's index can be lower than its group
        // number less one.
        if (ini.readInteger(grp, "files", 0) > 0) {
            Tlayer& lay = *addlayer(ini.readString(grp, "name", ""));
            lay.dropin = ini.readFloatUK(grp, "drop in", 0);
            lay.dropout = ini.readFloatUK(grp, "drop out", Tlayer::defaultDropOut);
            lay.hidden = isYes(ini.readString(grp, "hidden", "no"));
            const int k = getcount() - 1;
            made.push_back({grp, k});
            // Visibility is asked only now, after the view's scale, the drop limits and the hidden
            // flag have been set.
            if (lay.getvis()) {
                log("load layer " + grp + " " + std::to_string(k));
                readLayer(ini, grp, k);
                log("load layer end");
            } else {
                hiddenMet = true;
            }
        }
        // Progress follows the group number from 30 to 80: with n = 4, group 1 gives 42.5, rounded
        // to 43, and group 4 gives 80. n cannot be 0 here, since groupNumbers would then have
        // returned nothing.
        setpercent(static_cast<int>(std::lround(i * 50.0 / n + 30)));
    }
    setpercent(80);
    setpercent(100);
    if (hiddenMet) {
        // The visible layers are drawn before the rest are read, so the user does not wait for
        // layers that are not shown.
        if (project && project->onRedraw) project->onRedraw(this);
        for (const auto& [grp, k] : made)
            if (!getitem(k)->getvis()) readLayer(ini, grp, k);
    }
    units.loadFromIni(ini, "measurement units");
    gaz.loadfromIni(g, ini);
    if (!qv3) buttonPanel.load(ini, projectFolder(project));
    return true;
}

// Fills the layer that loadfromIni made at index k from group g. When none of the group's files
// exist it returns early, and the layer stays in the map with just its name, drop limits and
// hidden flag.
void Tmap::readLayer(TQVini& ini, const std::string& g, int k) {
    const std::string folder = withSeparator(expanded(project, ini.readString(g, "directory", projectFolder(project))));
    log("directory = " + folder);
    const TStringList* lines = ini.getSection(g);
    // Each file needs a line of its own, so the number of lines bounds the loop:
    // "files=1000000000" in a group of 12 lines tries 12 names.
    const int count = std::min(ini.readInteger(g, "files", 0), lines ? lines->count() : 0);
    TStringList names;
    for (int K = 1; K <= count; ++K) {
        // Tokens are expanded in the directory only; a file name is taken as written and joined to
        // it. Gaps in the numbering and missing files are skipped.
        const std::string name = slashed(ini.readString(g, "file " + std::to_string(K), ""));
        if (!name.empty() && os->FileExists(folder + name)) names.add(folder + name);
    }
    if (names.empty()) return;
    addlayerFiles(k, names);
    Tlayer& lay = *getitem(k);
    lay.hiddenObs = isYes(ini.readString(g, "hidden objects", "no"));
    if (lay.fileclass == 1) {
        std::string style;
        if (Tos::StrEqual(ini.readString(g, "style option", "internal"), "mastermap") || lay.fileType == kGml) {
            style = os->basedir() + "mastermap.QVstyles";
            withGMLshadows = isYes(ini.readString(g, "with shadows", ""));
        } else {
            style = ini.readString(g, "styles", "");
            if (!style.empty()) style = expanded(project, style);
        }
        lay.setstylefile(style);
        const std::string external = ini.readString(g, "external data", "");
        // The table comes before the click action, because initOnClick accepts "external", "both"
        // and "access form" only when the layer has one.
        if (!external.empty()) setExternal(lay, external);
        std::string click = ini.readString(g, "on click", "");
        // "on hit" is an alternative key, read only when "on click" is absent or empty.
        if (click.empty()) click = ini.readString(g, "on hit", "");
        if (!click.empty()) initOnClick(lay, click, lines);
        lay.urlPrefix = prefixRead(ini.readString(g, "url prefix", ""), lay.clickOption);
        lay.snapTo = isYes(ini.readString(g, "snap to", "no"));
        if (isYes(ini.readString(g, "hitable", "no"))) setClickLayer(&lay);
        // fssr is taken after setstylefile has run and handed over before the link reads its own
        // settings from the group.
        lay.styleLink->ssr = lay.fssr;
        lay.styleLink->loadFromIni(g, ini);
        if (project && project->qv3mode && !lay.styleLink->importedStyles.empty())
            lay.setstylefile(lay.styleLink->importedStyles);
        // Boundaries come last, as they need the definition just read into the style link and the
        // external table set above.
        if (!lay.styleLink->boundaryDef.empty() && lay.getcount() == 1) makeBoundaries(lay);
    } else if (lay.fileclass == 2) {
        log("bitmap layer: " + lay.fileNames.back());
        if (lay.isMono) lay.setColour(ini.readInteger(g, "colour", 0));
        lay.whiteTransparent = isYes(ini.readString(g, "white transparent", "no"));
        lay.TransparentMerge = isYes(ini.readString(g, "transparent merge", "no"));
        lay.blackTakesPrecedence = isYes(ini.readString(g, "black takes precedence", "no"));
        lay.grayscale = isYes(ini.readString(g, "grey scale", "no"));
        lay.pixelMultiply = ini.readFloatUK(g, "multiply", 1);
    }
    // "blend" wins when both keys are present. A value outside the range is held to it, so 250
    // reads as 100.
    lay.opacity = std::clamp(ini.readInteger(g, ini.valueExists(g, "blend") ? "blend" : "opacity", 100), 0, 100);
    const std::string maskFile = ini.readString(g, "mask file", "");
    if (!maskFile.empty()) {
        const std::string file = expanded(project, maskFile);
        if (os->FileExists(file)) lay.getMask().setname(file);
    }
    Tmask& mask = lay.getMask();
    // Either of these keys selects the separate inside and outside settings, and the single "mask"
    // code below is then ignored. The one that is absent counts as 100.
    if (ini.valueExists(g, "mask inside") || ini.valueExists(g, "mask outside")) {
        mask.insideTint = ini.readInteger(g, "mask inside", 100);
        mask.insideGrayscale = isYes(ini.readString(g, "mask inside grey", "no"));
        mask.outsideTint = ini.readInteger(g, "mask outside", 100);
        mask.outsideGrayscale = isYes(ini.readString(g, "mask outside grey", "no"));
        return;
    }
    // The single code: 1 sets the outside tint to 0, 2 the inside tint to 0, 3 gives the outside
    // the stored intensity, and 4 does the same in grey, hence the fallthrough. With "mask=4" and
    // "mask intensity=40" the outside is grey at 40. An absent code counts as 3 with intensity
    // 100.
    switch (ini.readInteger(g, "mask", 3)) {
        case 1: mask.outsideTint = 0; break;
        case 2: mask.insideTint = 0; break;
        case 4: mask.outsideGrayscale = true; [[fallthrough]];
        case 3: mask.outsideTint = ini.readInteger(g, "mask intensity", 100); break;
        default: break;
    }
}

bool Tmap::attachLinks(const std::string& section, const TStringList& lines) {
    const std::string prefix = "links:";
    if (!startsWithNoCase(section, prefix)) return false;
    const std::string rest = section.substr(prefix.size());
    // "links:Roads:survey" gives the owner "Roads" and the link name "survey"; "links:Roads" gives
    // an empty link name. Only the first colon divides, so later ones stay in the link name.
    const std::size_t colon = rest.find(':');
    const std::string owner = rest.substr(0, colon);
    const std::string linkName = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    bool any = false;
    // Layer names need not be unique: every layer with the owner's name gets the links. The result
    // is false when no layer has it.
    for (auto& lay : layer)
        if (Tos::StrEqual(lay->name, owner)) {
            addDataLink(lay->dataLinks, linkName, lines);
            any = true;
        }
    return any;
}

// --- writing ---

void Tmap::saveMapSection(TStringList& list, int boxes, int width, int height) const {
    const auto real = [](double value, int decimals) { return Tos::DoubleToStrUK(value, decimals); };
    list.add("[map 1]");
    list.add("background colour=" + std::to_string(backgroundColour < 0 ? 16777215 : backgroundColour));
    list.add("boxes=" + std::to_string(boxes));
    list.add("furniture mode=1");
    // saveLayerSections numbers its groups from 1 to this count, which is the range loadfromIni
    // accepts.
    list.add("layers=" + std::to_string(getcount()));
    list.add("centre x=" + real(view->centrex, 3));
    list.add("centre y=" + real(view->centrey, 3));
    list.add("scale=" + real(view->scale(), 3));
    list.add("rotation=" + real(view->rotation, 1));
    // Reading falls back on these two values only when the scale is absent or 0.
    list.add("metres per pixel=" + real(view->mp(), 6));
    list.add("pixels per mm=" + real(view->ppmm(), 6));
    list.add("tool=" + styleman->toolname(view->tool));
    list.add("width=" + std::to_string(width));
    list.add("height=" + std::to_string(height));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // This method is const but getBounds is not, hence the cast.
    const_cast<Tmap*>(this)->getBounds(x1, y1, x2, y2);
    list.add("x max limit=" + real(x2, 3));
    list.add("x min limit=" + real(x1, 3));
    list.add("y max limit=" + real(y2, 3));
    list.add("y min limit=" + real(y1, 3));
    const std::string def = LL->getdef();
    list.add("projection=" + def);
    std::string items = def;
    // The first getnext removes the word "epsg", so the second one returns the code itself. The
    // definition text is stored with the project for loadfromIni to import on a machine that lacks
    // the code.
    if (Tos::StrEqual(Tos::getnext(items), "epsg") && projMan && projMan->epsg) {
        const std::string wkt = projMan->epsg->getWKT(Tos::getnext(items));
        if (!wkt.empty()) list.add("epsg=" + wkt);
    }
    if (gaz.size() > 0) {
        list.add("gazetteers=" + std::to_string(gaz.size()));
        list.add("last gazetteer=" + gaz.lastGaz);
    }
    list.add("");
}

void Tmap::saveLayerSections(TStringList& list) {
    for (int i = 0; i < getcount(); ++i) {
        // The division is reached only with at least one layer. Three layers report 0, 33 and 66.
        setpercent(i * 100 / getcount());
        getitem(i)->saveToList(list, i + 1);
    }
}

// --- click actions, macro changes, go-to-id ---

void Tmap::initOnClick(Tlayer& lay, const std::string& s, const TStringList* section) {
    // v is shortened by cut as prefixes are recognised, and the later tests see what is left. Text
    // that matches nothing leaves the click option as it was.
    std::string v = s;
    const bool external = lay.externalData != nullptr;
    // A prefix ending in ":" is cut up to and including the first ":".
    const auto cut = [&v](std::string_view prefix) {
        if (!startsWithNoCase(v, prefix)) return false;
        v = v.substr(v.find(':') + 1);
        return true;
    };
    if (Tos::StrEqual(v, "internal")) lay.clickOption = Tlayer::clickInternal;
    if (Tos::StrEqual(v, "external") && external) lay.clickOption = Tlayer::clickExternal;
    if (Tos::StrEqual(v, "both") && external) lay.clickOption = Tlayer::clickBoth;
    if (startsWithNoCase(v, "access form") && external) {
        lay.clickOption = Tlayer::clickAccess;
        const std::size_t colon = v.find(':');
        lay.externalData->accessForm = colon == std::string::npos ? std::string() : v.substr(colon + 1);
    }
    const std::pair<std::string_view, int> fields[] = {
        {"exe:", Tlayer::clickExe}, {"url:", Tlayer::clickUrl}, {"file:", Tlayer::clickFile}};
    // The loop goes on with the shortened text, so "url:file:x" is cut twice and ends as a file
    // click on "x", while "file:url:x" keeps the field "url:x".
    for (const auto& [prefix, option] : fields)
        if (cut(prefix)) {
            lay.clickOption = option;
            lay.clickField = v;
        }
    TgobArray* g = lay.getcount() == 1 ? lay.getitem(0)->dra.get() : nullptr;
    // v may already have lost its prefix, so "file:document" gets here as well as plain
    // "document". The links need exactly one drawing to go into.
    if (!Tos::StrEqual(v, "document") || !g) return;
    // A drawing may have no column table yet; -1 then leads to the column being added.
    int col = g->columns() ? g->columns()->indexOf("document") : -1;
    if (col < 0) col = g->addColumn("document", "", 1);
    if (section)
        for (int i = 0; i < section->count(); ++i) {
            const std::string& line = (*section)[i];
            const std::size_t eq = line.find('=');
            const std::string name = Tos::Trim(line.substr(0, eq));
            if (!startsWithNoCase(name, "link-") || eq == std::string::npos) continue;
            // The five characters of "link-" are taken off: "link-12=plans/a.pdf" gives the id
            // "12" and the value "plans/a.pdf".
            const std::string id = name.substr(5), value = line.substr(eq + 1);
            const int index = g->FindFromDataValue(kDocumentColumn, id);
            if (index >= 0) g->getItem(index)->setcol(col, value);
            // Each link is also kept as "id=value" on the layer, even when no object has that id.
            if (!lay.qv3Links) lay.qv3Links = std::make_unique<TStringList>();
            lay.qv3Links->add(id + "=" + value);
        }
    // Set even without a section to read links from: a click then opens the file named in the
    // object's "document" column.
    lay.clickOption = Tlayer::clickFile;
    lay.clickField = "document";
}

// Applies a macro's list to a layer already loaded. Most keys that are absent keep the current
// value.
void Tmap::ModifyLayer(Tlayer& lay, const TStringList& list) {
    const TStringList* l = &list;
    lay.name = Tos::ReadS(l, "new name", lay.name);
    lay.dropin = os->ReadDUK(l, "drop in", lay.dropin);
    lay.dropout = os->ReadDUK(l, "drop out", lay.dropout);
    // Unlike the fields around them, these two do not fall back on the current state: a list
    // without "hidden" shows the layer.
    lay.hidden = isYes(Tos::ReadS(l, "hidden", "no"));
    lay.hiddenObs = isYes(Tos::ReadS(l, "hidden objects", "no"));
    lay.opacity = std::clamp(os->ReadI(l, "opacity", lay.opacity), 0, 100);
    if (lay.fileclass == 1) {
        const std::string styles = Tos::ReadS(l, "styles", "");
        if (!styles.empty() && os->FileExists(expanded(project, styles))) lay.setstylefile(expanded(project, styles));
        std::string external = Tos::ReadS(l, "external data", "");
        if (!external.empty()) {
            // The old table goes before the new definition is tried, so both "close" and a
            // definition that fails leave the layer without one.
            dropExternal(lay);
            // In a macro list ";" stands in for the "," of a definition.
            std::replace(external.begin(), external.end(), ';', ',');
            if (!Tos::StrEqual(external, "close")) setExternal(lay, external);
        }
        // The prefix is read only together with "on click". An empty "on click=" keeps the action
        // and changes just the prefix.
        if (Tos::IndexOfKey(l, "on click") >= 0) {
            const std::string click = Tos::ReadS(l, "on click", "");
            if (!click.empty()) initOnClick(lay, click, l);
            lay.urlPrefix = prefixRead(Tos::ReadS(l, "url prefix", ""), lay.clickOption);
        }
        lay.styleLink->ssr = lay.fssr;
        lay.styleLink->setProperties(l);
        if (!lay.styleLink->boundaryDef.empty() && lay.getcount() == 1) makeBoundaries(lay);
    } else if (lay.fileclass == 2 && lay.isMono) {
        TColor colour = lay.colour;
        int tint = 100;
        // A name that is not recognised leaves the colour unchanged; the tint is required by the
        // call but not used.
        if (styleman->colourFromName(Tos::ReadS(l, "colour", std::to_string(lay.colour)), colour, tint))
            lay.setColour(colour);
    }
    const std::string maskFile = Tos::ReadS(l, "mask file", "");
    if (maskFile.empty()) return;
    Tmask& mask = lay.getMask();
    const std::string file = Tos::StrEqual(maskFile, "clear") ? std::string() : expanded(project, maskFile);
    // "clear" and a file that does not exist both remove the mask. readLayer differs: there a
    // missing file leaves the mask name untouched.
    if (file.empty() || !os->FileExists(file)) {
        mask.setname("");
        return;
    }
    mask.setname(file);
    mask.insideTint = os->ReadI(l, "mask inside", mask.insideTint);
    mask.insideGrayscale = isYes(Tos::ReadS(l, "mask inside grey", Tos::BoolAsStr(mask.insideGrayscale)));
    mask.outsideTint = os->ReadI(l, "mask outside", mask.outsideTint);
    mask.outsideGrayscale = isYes(Tos::ReadS(l, "mask outside grey", Tos::BoolAsStr(mask.outsideGrayscale)));
}

// All ids are tried before any caption, so an id in the last layer wins over an equal caption in
// the live layer. Within each pass the live layer comes first, then the drawing layers in map
// order.
bool Tmap::gotoID(const std::string& id) {
    // Column -3 is the id, -2 the caption.
    for (int column : {-3, -2}) {
        TgobArray* found = nullptr;
        int index = liveLayer->FindFromDataValue(column, id);
        if (index >= 0) found = liveLayer.get();
        for (auto it = layer.begin(); !found && it != layer.end(); ++it) {
            if ((*it)->fileType != kDrawing) continue;
            for (auto& file : (*it)->files) {
                // A file without a drawing counts as no match.
                index = file->dra ? file->dra->FindFromDataValue(column, id) : -1;
                if (index < 0) continue;
                found = file->dra.get();
                Tgob& ob = *found->getItem(index);
                // An object that has a file record is read from it first, so that the seed and
                // bounds used below come from its full data.
                if (ob.filerec()) file->dra->doread(&ob);
                break;
            }
        }
        if (!found) continue;
        Tgob& ob = *found->getItem(index);
        // The seed has to be worked out before hasSeed is asked.
        found->getseed(ob);
        const bool seeded = ob.hasSeed();  // none for an object without parts
        // Without a seed the middle of the object's bounds serves: x1 = 100 and x2 = 300 give 200.
        // Only the centre moves; scale and rotation stay.
        view->centrex = seeded ? ob.seedx() : (ob.x1 + ob.x2) / 2;
        view->centrey = seeded ? ob.seedy() : (ob.y1 + ob.y2) / 2;
        return true;
    }
    return false;
}
