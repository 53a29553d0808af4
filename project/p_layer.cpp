/*
 * Ties a layer's loaded files to its styles, its click handling and its section of the project
 * file. load brings files in through attachFile, picks the style set when the layer had no files
 * before, and works out the extent; PrepareToDraw then hands the current style pointers to the
 * style link. files and fileNames run in step and must change together. fssr points to ownSsr or
 * to the map's set, and fsd->ssr has to follow it. getHits leaves its result in hitRecord and
 * clickValue, hitEdge and hitOb in hitRec.
 */
#include "project/p_layer.h"

#include <algorithm>
#include <exception>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "project/p_boundaries.h"
#include "project/p_dataLink.h"
#include "project/p_drawingTwin.h"
#include "project/p_layerFile.h"
#include "project/p_map.h"
#include "project/p_mask.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "raster/i_BitTile.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

constexpr int kDrawing = 1, kDxf = 7, kWebFile = 186;

bool sameText(const std::string& a, const std::string& b) { return Tos::StrEqual(a, b); }

// The file types whose one drawing the style link prepares for.
bool preparesDrawing(int type) {
    return type == 1 || type == 2 || type == 125 || type == 146 || type == 182 || isTwinType(type);
}

void addOnce(TStringList& list, const std::string& name) {
    if (!name.empty() && list.indexOf(name) < 0) list.add(name);
}

// The project's folder, against which paths are written and read.
std::string projectDir(const Tmap* map) { return map && map->project ? map->project->fdir : std::string(); }

}  // namespace

const TStringList* findDataLink(const TdataLinks& links, const std::string& name) {
    for (const TdataLinkList& link : links)
        if (sameText(link.name, name)) return &link.lines;
    return nullptr;
}

void addDataLink(TdataLinks& links, const std::string& name, const TStringList& lines) {
    for (TdataLinkList& link : links)
        if (sameText(link.name, name)) {
            for (int i = 0; i < lines.count(); ++i) link.lines.add(lines[i]);
            return;
        }
    links.push_back({name, lines});
}

void saveDataLinks(const TdataLinks& links, const std::string& owner, TStringList& list) {
    for (const TdataLinkList& link : links) {
        list.add("[links:" + owner + ":" + link.name + "]");
        for (int i = 0; i < link.lines.count(); ++i) list.add(link.lines[i]);
        list.add("");
    }
}

Tlayer::Tlayer(Tmap* owner) : map(owner), styleLink(std::make_unique<TstyleLink>()) {
    styleLink->layer = this;
    // Without a map there is no shared style set, and fssr stays null until a drawing or style
    // file brings one.
    fssr = map ? map->ssr.get() : nullptr;
}

Tlayer::~Tlayer() { freeOwned(); }

// Runs inside the destructor, where an escaping exception would end the program, so a standard
// exception is caught and logged. step tells how far it got: "a" for the files, "b" for links,
// styles, table and boundaries, "c" for the rest.
void Tlayer::freeOwned() {
    const char* step = "a";
    try {
        for (auto& file : files)
            if (changed && file && file->dra) file->dra->setChanged(true);
        files.clear();
        fileNames.clear();
        step = "b";
        dataLinks.clear();
        styleLink.reset();
        // fsd may point to ownSsr, which is still alive here: as a member it is freed only after
        // the destructor's body.
        fsd.reset();
        delete externalData;
        externalData = nullptr;
        delete boundaries;
        boundaries = nullptr;
        step = "c";
        qv3Links.reset();
        fmask.reset();
        hitRecord.clear();
        ManualHitRecord.clear();
    } catch (const std::exception&) {
        log(std::string("layer destroy failure ") + step);
    }
}

// --- files ---

Tfile& Tlayer::attachFile(const std::string& filename) {
    auto file = std::make_unique<Tfile>();
    // Asked before the file is appended, so only a file joining an empty layer is flagged.
    file->isFirst = files.empty();
    // A refused file is reported but still appended; load reads its reason afterwards and decides
    // whether it stays.
    if (!file->load(filename)) reportError("The file " + filename + " cannot be loaded: " + file->reason);
    fileNames.push_back(os->getFileType(filename) == kDxf ? dxfTwin(filename) : filename);
    files.push_back(std::move(file));
    return *files.back();
}

void Tlayer::load(const TStringList& names, bool keepRefused) {
    if (fileType == 0 && names.count() > 0) {
        fileType = os->getFileType(names[0]);
        if (fileType == kDxf) fileType = kDrawing;
        fileclass = Tos::FileClass(fileType);
        dir = Tos::ExtractFilePath(names[0]);
    }
    const bool hadFiles = !files.empty();
    for (int i = 0; i < names.count(); ++i) {
        // Compared in the form in which attachFile stores it: a DXF file stands in fileNames under
        // its twin's name, so a test by its own name would let it in twice.
        const std::string twin = os->getFileType(names[i]) == kDxf ? dxfTwin(names[i]) : names[i];
        if (std::find(fileNames.begin(), fileNames.end(), twin) != fileNames.end()) continue;
        if (attachFile(names[i]).reason.empty() || keepRefused) continue;
        // attachFile has already appended the refused file, so it is taken off the end of both
        // lists to keep them in step.
        files.pop_back();
        fileNames.pop_back();
    }
    // Styles are chosen only by the load that brings the first files; a later load leaves fssr and
    // fsd as they are.
    if (!hadFiles && !files.empty()) {
        Tfile& first = *files.front();
        // What a web layer holds is known only once its first file is loaded, so the class is
        // worked out again from that file's type.
        if (fileType == kWebFile) fileclass = Tos::FileClass(first.ftype2);
        if (fileclass == 1) {
            // A drawing's own styles serve only when it is the single file loaded; with two or
            // more files the map's set is used for all of them.
            if (files.size() == 1 && first.dra && first.dra->ContainsStyles()) {
                ownSsr = std::make_unique<Tstylesetrec>(first.dra->getIni());
                fssr = ownSsr.get();
                fstyleFile = fileNames.front();
            } else {
                fssr = map ? map->ssr.get() : nullptr;
            }
            fsd = std::make_unique<Tstyledef>();
            fsd->ssr = fssr;
        } else if (fileclass == 2) {
            fdepth = first.fdepth;
            isMono = first.isMono;
        }
    }
    refreshBounds();
    // Set again by each load, so a caller with a value of its own has to set it afterwards.
    isLL = probablyLL;
}

void Tlayer::removeFile(int index) {
    if (index < 0 || index >= getcount()) return;
    files.erase(files.begin() + index);
    fileNames.erase(fileNames.begin() + index);
    // When the last file goes there is nothing to measure, and the extent keeps its former values.
    if (!files.empty()) refreshBounds();
}

void Tlayer::refreshBounds() {
    if ((fileclass != 1 && fileclass != 2) || files.empty()) return;
    // The extent starts inside out, so that the first file measured replaces all four sides.
    x1 = y1 = 2147483647;
    x2 = y2 = -2147483647;
    for (auto& file : files) {
        x1 = std::min(x1, file->getx1());
        y1 = std::min(y1, file->gety1());
        x2 = std::max(x2, file->getx2());
        y2 = std::max(y2, file->gety2());
    }
    // Judged by the numbers alone, with half a degree to spare in x: an extent from 5.9, 45.8 to
    // 10.5, 47.8 passes, one reaching 430000 does not. Only vector layers can pass.
    probablyLL = fileclass == 1 && x1 >= -180.5 && y1 >= -90 && x2 <= 180.5 && y2 <= 90;
}

bool Tlayer::getvis() const {
    if (hidden) return false;
    if (!map) return true;
    const double scale = map->view->scale();
    // The upper end is left out, so layers with ranges 0 to 50000 and 50000 to 100000 never show
    // together: at exactly 50000 only the second does.
    return dropin <= scale && scale < dropout;
}

Tmask& Tlayer::getMask() {
    if (!fmask) fmask = std::make_unique<Tmask>();
    return *fmask;
}

void Tlayer::setColour(int value) {
    colour = value;
    for (auto& file : files)
        if (Ttile* tile = file->getTile()) {
            tile->blackcolour = value;
            // Dropped together with the colour change, so that no bitmap made with the former
            // black stays in use.
            tile->monochromeBm.reset();
        }
}

void Tlayer::setstylefile(const std::string& value) {
    // Nothing changes for the name already set, nor for a name with ".stl" anywhere in it.
    if (value == fstyleFile || value.find(".stl") != std::string::npos) return;
    if (!fstyleFile.empty()) ownSsr.reset();
    fstyleFile = os->FileExists(value) ? value : std::string();
    // The map's set is the starting point, so a missing file or a drawing without styles ends up
    // with it.
    fssr = map ? map->ssr.get() : nullptr;
    if (!fstyleFile.empty()) {
        if (os->getFileType(fstyleFile) != kDrawing) {
            ownSsr = std::make_unique<Tstylesetrec>(fstyleFile);
            fssr = ownSsr.get();
        } else if (DRAhasStyles(fstyleFile)) {
            TreadDraIni settings;
            settings.setFilename(fstyleFile);
            if (settings.ini()) {
                ownSsr = std::make_unique<Tstylesetrec>(*settings.ini());
                fssr = ownSsr.get();
            }
        }
        // Keeps the rule that a style file is named only while ownSsr holds its styles;
        // writeVectorKeys then writes "default" for a file that gave none.
        if (!ownSsr) fstyleFile.clear();
    }
    // fsd may still point to the set freed above, so it must be turned to the new one before it is
    // used. styleLink gets the new set at the next PrepareToDraw.
    if (fsd) fsd->ssr = fssr;
}

int Tlayer::trueFileType() const {
    return fileType == kWebFile && !files.empty() ? files.front()->ftype2 : fileType;
}

Tstylesetrec* Tlayer::getSSR() const { return fssr; }

TgobArray* Tlayer::drawingOf(int file) const {
    Tfile& f = *getitem(file);
    // For a layer in degrees, gXY takes the place of the file's own drawing when there is one. The
    // index is not checked here and must be below getcount().
    if (isLL && f.gXY) return f.gXY.get();
    return f.dra.get();
}

void Tlayer::PrepareToDraw() {
    // Taken afresh on each call, because load and setstylefile can replace both objects.
    styleLink->ssr = fssr;
    styleLink->fsd = fsd.get();
    const int type = trueFileType();
    // The link prepares for the objects of one drawing, so a layer with several files stops here
    // with only the style pointers set.
    if (!preparesDrawing(type) || files.size() != 1) return;
    if (type == kDrawing) styleLink->externalData = externalData;
    if (TgobArray* g = files.front()->dra.get()) styleLink->prepareToDraw(*g);
}

void Tlayer::getFileList(TStringList& list) const {
    for (const std::string& name : fileNames) addOnce(list, name);
    addOnce(list, fstyleFile);
    addOnce(list, dataLinkFile(externalData));
    if (fmask) addOnce(list, fmask->fname);
}

// --- hits ---

std::string Tlayer::clickValueOf(TgobArray& g, int index) const {
    Tgob& ob = *g.getItem(index);
    std::string value;
    if (!dataLinks.empty()) {
        std::string key;
        const TStringList* link = findDataLink(dataLinks, clickField);
        // A link list bearing the click field's name is searched by the object's value in that
        // field; failing that, the list "qv_id" is searched by the object's id.
        if (link) {
            key = ob.getdata(clickField);
        } else {
            link = findDataLink(dataLinks, "qv_id");
            key = ob.id();
        }
        if (link) value = Tos::ReadS(link, key, "");
    }
    // A value from a link list is final: it is returned without urlPrefix and the table is not
    // asked.
    if (!value.empty()) return value;
    const std::string external = "external:";
    const std::size_t at = clickField.find(external);
    if (at != std::string::npos) {
        // The field name is what follows the marker: "external:photo" asks for column "photo". The
        // value stays empty without a table, a column or a row for the object.
        const int col = styleLink->externalField(clickField.substr(at + external.size()));
        if (externalData && col >= 0 && externalData->getRow(&ob)) value = externalData->getValue(col);
    } else {
        value = ob.getdata(clickField);
    }
    if (clickOption == clickExe || clickOption == clickUrl) value = urlPrefix + value;
    return value;
}

int Tlayer::getHits(Tview& view, int hitchoice, const Txyvalues& xy) {
    hitRecord.clear();
    ManualHitRecord.clear();
    // An unset option counts as internal from here on, and the change stays in the layer.
    if (clickOption == 0) clickOption = clickInternal;
    clickValue.clear();
    int count = 0;
    if (xy.empty()) return 0;
    // The snap distance is set in screen pixels and turned into map units here: 4 pixels at an
    // mp() of 2.5 give 10.
    const double snap = view.snapPixels * view.mp();
    double bx1 = xy[0].x, by1 = xy[0].y, bx2 = bx1, by2 = by1;
    for (const xyrec& p : xy) {
        bx1 = std::min(bx1, p.x);
        by1 = std::min(by1, p.y);
        bx2 = std::max(bx2, p.x);
        by2 = std::max(by2, p.y);
    }
    // Internal and access clicks gather the hits of every file. The other options stop at the
    // first file with a hit and record only its first object.
    const bool everyHit = clickOption == clickInternal || clickOption == clickAccess;
    for (int f = 0; f < getcount(); ++f) {
        if (!everyHit && count > 0) break;
        TgobArray* g = drawingOf(f);
        if (!g) continue;
        // The area has been reduced to its bounding box. With hitchoice 0 or a single point the
        // test is made at the corner (bx1, by1) with the snap distance, otherwise over the whole
        // box without it.
        const bool hit = hitchoice == 0 || xy.size() == 1 ? g->hit(bx1, by1, snap) : g->BoxHit(bx1, by1, bx2, by2);
        if (!hit) continue;
        ThitList& hits = g->hits();
        if (everyHit) {
            for (int i = 0; i < hits.getcount(); ++i) hitRecord.push_back({f, hits.getitem(i)->index});
            count += hits.getcount();
        } else {
            const int index = hits.getitem(0)->index;
            hitRecord.push_back({f, index});
            count = 1;
            // Only options 5 to 7 carry a value; for the others clickValue stays empty, as cleared
            // above.
            if (clickOption >= clickExe) clickValue = clickValueOf(*g, index);
        }
    }
    ManualHitRecord = hitRecord;
    return count;
}

bool Tlayer::hitEdge(double x, double y, double snap) {
    // Cleared first, because hitRec keeps its former content after a miss and counts only while
    // hasHitRec is true.
    hasHitRec = false;
    if (fileType != kDrawing || !snapTo) return false;
    for (auto& file : files)
        if (file->dra && file->dra->hitEdge(x, y, snap)) {
            hitRec.assign(*file->dra->hits().getitem(0));
            return hasHitRec = true;
        }
    return false;
}

bool Tlayer::hitOb(double x, double y, double snap, const std::vector<int>& obTypes) {
    hasHitRec = false;
    if (fileType != kDrawing) return false;
    // Type numbers outside the set's range are ignored, and an empty list leaves no type chosen.
    TobTypes types;
    for (int t : obTypes)
        if (t >= 0 && t < static_cast<int>(types.size())) types.set(static_cast<std::size_t>(t));
    for (auto& file : files) {
        if (!file->dra) continue;
        // The hits go into a list of this call, not into the drawing's own hits() that getHits and
        // hitEdge read.
        ThitList hits;
        if (file->dra->doHit(hits, x, y, snap, true, true, types) && hits.getcount() > 0) {
            hitRec.assign(*hits.getitem(0));
            return hasHitRec = true;
        }
    }
    return false;
}

int Tlayer::hitfile(double x, double y) {
    for (int i = 0; i < getcount(); ++i) {
        Tfile& f = *getitem(i);
        // The edges count as inside. Where extents overlap, the file earliest in the list answers.
        if (x >= f.getx1() && x <= f.getx2() && y >= f.gety1() && y <= f.gety2()) return i;
    }
    return -1;
}

// --- the project file ---

void Tlayer::saveToList(TStringList& list, int n) const {
    const std::string root = projectDir(map);
    // Paths go through enToken with the project's folder; without a map or project that folder is
    // empty.
    const auto path = [&](const std::string& p) { return os->enToken(root, p); };
    list.add("[layer " + std::to_string(n) + "]");
    list.add("name=" + name);
    list.add("file type=" + Tos::getEXT(fileType));
    list.add("directory=" + path(dir));
    list.add("files=" + std::to_string(getcount()));
    for (int k = 0; k < getcount(); ++k)
        list.add("file " + std::to_string(k + 1) + "=" + Tos::ExtractFileName(fileNames[static_cast<std::size_t>(k)]));
    // From here on most keys are written only when they differ from the layer's defaults, so a
    // missing key stands for the default.
    if (dropin > 0) list.add("drop in=" + Tos::DoubleToStrUK(dropin, 2));
    if (dropout != defaultDropOut) list.add("drop out=" + Tos::DoubleToStrUK(dropout, 2));
    if (hidden) list.add("hidden=yes");
    if (hiddenObs) list.add("hidden objects=yes");
    if (opacity < 100) list.add("opacity=" + std::to_string(opacity));
    if (fmask && !fmask->fname.empty()) {
        list.add("mask file=" + path(fmask->fname));
        if (fmask->insideTint < 100) list.add("mask inside=" + std::to_string(fmask->insideTint));
        if (fmask->insideGrayscale) list.add("mask inside grey=yes");
        if (fmask->outsideTint < 100) list.add("mask outside=" + std::to_string(fmask->outsideTint));
        if (fmask->outsideGrayscale) list.add("mask outside grey=yes");
    }
    if (fileclass == 1) writeVectorKeys(list);
    if (fileclass == 2) writeRasterKeys(list);
    list.add("");
    // These are sections of their own, such as "[links:Roads:qv_id]" for a layer named Roads, so
    // they must come after the layer's last key and its closing empty line.
    saveDataLinks(dataLinks, name, list);
}

void Tlayer::writeVectorKeys(TStringList& list) const {
    list.add("styles=" + (fstyleFile.empty() ? std::string("default") : os->enToken(projectDir(map), fstyleFile)));
    const bool external = externalData != nullptr;
    if (external) list.add("external data=" + externalData->getdef());
    std::string click;
    switch (clickOption) {
        case clickInternal: click = "internal"; break;
        // Options that need the external table fall back when there is none: "both" and the access
        // form become "internal", while "external" writes no click line at all.
        case clickExternal: click = external ? "external" : ""; break;
        case clickBoth: click = external ? "both" : "internal"; break;
        case clickAccess: click = external ? "access form:" + externalData->accessForm : "internal"; break;
        case clickExe: click = "exe:" + clickField; break;
        case clickUrl: click = "url:" + clickField; break;
        case clickFile: click = "file:" + clickField; break;
        default: break;
    }
    if (!click.empty()) list.add("on click=" + click);
    if ((clickOption == clickExe || clickOption == clickUrl) && !urlPrefix.empty()) {
        std::string prefix = urlPrefix;
        // Spaces in a program's prefix are written as "~", so "view -f " becomes "view~-f~"; a URL
        // prefix is written unchanged.
        if (clickOption == clickExe) std::replace(prefix.begin(), prefix.end(), ' ', '~');
        list.add("url prefix=" + prefix);
    }
    // Each entry already has the form id=path, so "12=plan.pdf" becomes the key line
    // "link-12=plan.pdf".
    if (clickOption == clickFile && qv3Links)
        for (int i = 0; i < qv3Links->count(); ++i) list.add("link-" + (*qv3Links)[i]);
    // The click layer belongs to the map, which holds one; it is saved as a mark on the layer it
    // points to.
    if (map && map->fclickLayer == this) list.add("hitable=yes");
    if (snapTo) list.add("snap to=yes");
    // The style link adds its lines to the same section, so this has to run before saveToList
    // closes it with the empty line.
    styleLink->saveToIni(list);
}

void Tlayer::writeRasterKeys(TStringList& list) const {
    // The colour matters only for a monochrome image, so for other rasters it is not saved even
    // when set.
    if (isMono) list.add("colour=" + std::to_string(colour));
    if (whiteTransparent) list.add("white transparent=yes");
    if (TransparentMerge) list.add("transparent merge=yes");
    if (blackTakesPrecedence) list.add("black takes precedence=yes");
    if (grayscale) list.add("grey scale=yes");
    if (pixelMultiply != 1) list.add("multiply=" + Tos::DoubleToStrUK(pixelMultiply, 8));
}
