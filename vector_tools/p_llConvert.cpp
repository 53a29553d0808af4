/*
 * Converts a vector or terrain file from one map projection to another, and saves the result. open
 * reads the file and guesses the source system; setSource and setTarget change the systems;
 * convert produces the result and save writes it. Vector work always starts from the untouched
 * copy in sG and fills the caller's layers, while terrain goes from ter1 into LLter.
 * refreshEnabled and saveEnabled tell the caller whether the result still fits the chosen systems.
 */
#include "vector_tools/p_llConvert.h"

#include <algorithm>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "geometry/i_LL_projman.h"
#include "raster/p_3d_files.h"
#include "raster/p_LatLong.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_vecAct.h"

namespace {

constexpr int kLatLongWgs84 = 101;
const char* const kFallback = "epsg,32601";

// Every vertex of the object through longitude and latitude; false, the object as it was,
// when one does not convert.
bool convertObject(TlatLong& from, TlatLong& to, Tgob& gob) {
    // The conversion runs on a copy that replaces the vertices only when each one succeeded, so a
    // failure halfway leaves no mixed coordinates.
    TpolyXyValues xy(gob.xy);
    for (Txyvalues& part : xy)
        for (xyrec& p : part)
            if (!convertBetween(from, to, p.x, p.y, p.x, p.y)) return false;
    gob.xy = std::move(xy);
    gob.updateBounds();
    return true;
}

}  // namespace

TllConvert::TllConvert() = default;
TllConvert::~TllConvert() = default;

std::string TllConvert::defaultProjection() {
    TQVini* ini = settings();
    return ini ? ini->readString("settings", "projection", "uk national grid") : "uk national grid";
}

void TllConvert::changed() {
    // Differing systems call for a conversion before saving; with equal systems there is nothing
    // to convert, so saving is allowed at once.
    refreshEnabled = opened && differ();
    saveEnabled = opened && !refreshEnabled;
}

void TllConvert::setSource(const TProjParams& p) {
    sLL.setP(p);
    changed();
}

void TllConvert::setTarget(const TProjParams& p) {
    tLL.setP(p);
    changed();
}

void TllConvert::sourceFromExtent() {
    // Works from sx1 to sy2, so the extent must be set first. Coordinates that look like degrees
    // are taken as longitude and latitude, others as the default projection.
    if (TlatLong::ProbablyLL(sx1, sy1, sx2, sy2)) sLL.setdef(sLL.defstr(kLatLongWgs84));
    else sLL.setdef(defaultProjection());
}

bool TllConvert::open(const std::string& file, TgobArrays& g) {
    sG.clear();
    // LLter was given ter1 as its source, so it is released first.
    LLter.reset();
    ter1.reset();
    opened = refreshEnabled = saveEnabled = fellBack_ = false;
    leftOut = 0;
    fClass = Tos::FileClass(os->getFileType(file));
    bool read = false;
    // An image returns true with opened still false, so convert does nothing until started() has
    // been called.
    if (fClass == vector) read = openVector(file, g);
    else if (fClass == terrain) read = openTerrain(file);
    else if (fClass == raster) return true;  // the image's reader goes on
    // A file of any other class also ends here, since read stays false.
    if (!read) {
        reportError(os->wd("actions", "The file could not be read") + ": " + file);
        fClass = none;
        return false;
    }
    started();
    return true;
}

void TllConvert::imageSystems() {
    sourceFromExtent();
    tLL.setdef(sLL.getdef());
}

void TllConvert::fallBack() {
    sLL.setdef(kFallback);
    tLL.setdef(kFallback);
    // The flag makes started() keep the fallback target and not replace it with the default
    // projection.
    fellBack_ = true;
}

void TllConvert::started() {
    if (!fellBack_) tLL.setdef(defaultProjection());
    opened = true;
    changed();
    // changed() allows saving when the systems are equal, but a file just opened has nothing new
    // to save, so this must come after it.
    saveEnabled = false;
}

bool TllConvert::openVector(const std::string& file, TgobArrays& g) {
    TStringList files;
    files.add(file);
    vecActor().Import(sG, files);
    if (sG.getcount() == 0) return false;
    // The caller gets a working copy; sG keeps the original coordinates for each later conversion.
    g.copy(sG);
    g.updateBounds();
    const std::string def = sG.getitem(0)->projectionDef;
    // A projection stored with the first layer takes precedence; only without one is the system
    // guessed from the extent.
    if (!def.empty()) {
        sLL.setdef(def);
    } else {
        sG.updateBounds();
        sx1 = sG.x1, sy1 = sG.y1, sx2 = sG.x2, sy2 = sG.y2;
        sourceFromExtent();
    }
    return true;
}

bool TllConvert::openTerrain(const std::string& file) {
    ter1 = std::make_unique<TTer>();
    if (!ter1->setFilename(file) || ter1->cols() == 0) {
        ter1.reset();
        return false;
    }
    sx1 = ter1->minx(), sy1 = ter1->miny(), sx2 = ter1->maxx(), sy2 = ter1->maxy();
    smp = ter1->cellsize();
    // The extent must be known by now. Both systems start equal, so this first conversion keeps
    // the terrain in its own system; started() sets the default target afterwards.
    imageSystems();
    convertTerrain();
    return LLter != nullptr;
}

void TllConvert::convertTerrain() {
    LLter = std::make_unique<TLLter>();
    LLter->onPercent = onPercent;
    // LLter works with pointers to this object's systems, not with copies made here.
    LLter->sLL = &sLL;
    LLter->tLL = &tLL;
    if (!LLter->setsource(*ter1) || !LLter->convert()) {
        // The error text belongs to LLter, so it is reported before the reset. A null LLter then
        // tells openTerrain and save that there is no result.
        reportError(LLter->err());
        LLter.reset();
    }
}

void TllConvert::convert(TgobArrays& g) {
    if (!opened) return;
    refreshEnabled = false;
    if (fClass == vector) {
        g.clear();
        // Starting again from the original keeps rounding errors and left-out objects from adding
        // up over several conversions.
        g.copy(sG);
        leftOut = 0;
        if (differ())
            for (int l = 0; l < g.getcount(); ++l) {
                TgobArray& layer = *g.getitem(l);
                // Running backwards keeps the remaining indices right when an object is deleted.
                for (int i = layer.getcount() - 1; i >= 0; --i) {
                    setpercent(static_cast<int>((layer.getcount() - i) * 100.0 / layer.getcount()));
                    if (convertObject(sLL, tLL, *layer.getItem(i))) continue;
                    layer.Delete(i);
                    ++leftOut;
                }
                layer.updateBounds();
            }
        setpercent(0);
        g.updateBounds();
        if (leftOut > 0)
            reportWarning(std::to_string(leftOut) + " objects were left out: a vertex could not be converted");
    } else if (fClass == terrain) {
        convertTerrain();
    }
    saveEnabled = true;
}

bool TllConvert::save(TgobArrays& g, const std::string& file) {
    bool saved = false;
    std::string why;
    if (fClass == vector) {
        TgobArray merged;
        g.saveTo(merged);
        merged.updateBounds();
        // The merged layer carries the target system, so that opening the saved file finds its
        // projection.
        merged.projectionDef = tLL.getdef();
        TwriteDra writer;
        saved = writer.write(merged, file);
        why = writer.err();
    } else if (fClass == terrain && LLter) {
        saved = LLter->saveToFile(file);
        why = LLter->err();
    }
    if (!saved) reportError(os->wd("general", "writing file failed") + (why.empty() ? "" : ": " + why));
    return saved;
}

// The grid belongs to LLter and is lost at the next conversion or opening; callers must not keep
// the pointer.
Tgrid* TllConvert::targetGrid() const { return LLter ? LLter->target() : nullptr; }

bool TllConvert::slopeShading() const {
    const Tgrid* grid = targetGrid();
    // Shading is refused for a grid that looks like degrees, since slopes need distances and
    // heights in comparable units.
    return grid && !TlatLong::ProbablyLL(grid->minx(), grid->miny(), grid->maxx(), grid->maxy());
}
