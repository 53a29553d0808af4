/*
 * Keeps the shading dialog's state and turns the user's choices into renderer settings.
 * loadSurface reads a grid and seeds the altitude texts and limits from it; chooseStyleSet gathers
 * colour ranges; previewRange must then run before a render, since only there do the texts and the
 * colour choice reach the settings. enabled derives what the controls may do from that same state,
 * and reliefSize and darker serve the making of images. The 3D utilities' action object is also
 * kept here, made on first request.
 */
#include "vector_tools/p_3dShading.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/image_limits.h"
#include "raster/p_3d_files.h"
#include "style/i_style.h"
#include "style/i_styleset.h"

namespace {

constexpr int kTerrain = 11, kRangeType = 14, kMostSamplesOverImage = 5;

std::string heightText(double z) { return os->DoubleToString(z, 4); }

// Text that does not parse, or parses to infinity or not-a-number, counts as 0, so the renderer
// gets finite altitude limits.
double number(const std::string& text) {
    double d = 0;
    return os->StrToDouble(text, d) && std::isfinite(d) ? d : 0.0;
}

}  // namespace

T3dShading::T3dShading(int option) : option(option) {}

T3dShading::~T3dShading() = default;

Tgrid* T3dShading::grid() const { return surface_.get(); }

std::string T3dShading::heightReadout(double x, double y) const {
    double z = 0;
    if (!surface_ || !surface_->GetZ(x, y, z)) return {};
    return "   " + os->DoubleToStr(z, 1) + "m";
}

bool T3dShading::loadSurface(const std::string& file) {
    // The old surface goes before the new one is read, so a failed load leaves none; the altitude
    // texts and limits then still hold their former values.
    surface_.reset();
    std::unique_ptr<TgridFile> read;
    bool ok = false;
    if (os->getFileType(file) == kTerrain) {
        auto ter = std::make_unique<TTer>();
        ok = ter->setFilename(file);
        read = std::move(ter);
    } else {
        auto arc = std::make_unique<TArcGrid>();
        ok = arc->setFilename(file) && arc->valid();
        read = std::move(arc);
    }
    // ok is tested first, so the size is asked only of a grid that was read. A grid without
    // columns or rows is refused as well.
    if (!ok || read->cols() == 0 || read->rows() == 0) {
        reportError(os->wd("actions", "The surface could not be read") + ": " + file +
                    (read->err().empty() ? "" : " (" + read->err() + ")"));
        return false;
    }
    surface_ = std::move(read);
    // The texts are set along with the numbers because previewRange reads the limits back from the
    // texts, at the precision heightText gives them.
    minZtext = heightText(surface_->minz());
    maxZtext = heightText(surface_->maxz());
    settings.mincolourZ = surface_->minz();
    settings.maxcolourZ = surface_->maxz();
    return true;
}

bool T3dShading::chooseStyleSet(const std::string& file) {
    // The set is held locally until it proves to have colour ranges; an early return drops it and
    // leaves ssr_ and the range lists as they were.
    auto set = std::make_unique<Tstylesetrec>(file);
    TStringList list;
    styleman->getTypeList(kRangeType, set.get(), list);
    if (list.count() == 0) {
        reportError(os->wd("styles", "There are no colour ranges in this style set"));
        styleSetCancelled();
        return false;
    }
    ssr_ = std::move(set);
    // Records and names are rebuilt together so that one rangeIndex serves both, and it returns to
    // 0 because the old position means nothing in the new set.
    rangeRecs.clear();
    rangeNames.clear();
    for (int i = 0; i < list.count(); ++i) {
        auto* rec = reinterpret_cast<Tstylerec*>(list.object(i));
        rangeRecs.push_back(rec);
        rangeNames.push_back(Tos::ReadS(&rec->a, "name", ""));
    }
    rangeIndex = 0;
    return true;
}

void T3dShading::styleSetCancelled() {
    // Only the style set choice needs a set; the other choices stay even when none is in use.
    if (!ssr_ && colourOption == fromStyleSet) colourOption = defaultMax;
}

void T3dShading::previewRange() {
    settings.mincolourZ = number(minZtext);
    settings.maxcolourZ = number(maxZtext);
    switch (colourOption) {
        case defaultMax:
            cr_.TerrainColours(settings.maxcolourZ);
            // The renderer gets a pointer to the state's own cr_, which the next preview
            // overwrites in place, so it is valid only as long as this state lives.
            settings.cr = &cr_;
            return;
        case standard:
            cr_.UKterraincolours();
            settings.cr = &cr_;
            return;
        case fromStyleSet:
            if (rangeIndex >= 0 && rangeIndex < rangeCount()) {
                cr_.setdef(rangeRecs[static_cast<std::size_t>(rangeIndex)]->a.text());
                settings.cr = &cr_;
                return;
            }
            // An index outside the range list ends up here and is drawn like the simple choice, as
            // a blend of the two colours.
            [[fallthrough]];
        default:
            settings.cr = nullptr;
    }
}

T3dShading::Tenabled T3dShading::enabled() const {
    const bool s = loaded(), alt = s && settings.showAltitude;
    Tenabled e{};
    e.surface = s;
    e.altitude = s;
    e.altSlider = alt;
    e.slopeSlider = s && settings.showSlope;
    e.directionSlider = s && settings.showDirection;
    e.colourChoices = alt;
    // The edits are open for the two choices whose colours depend on the limits: defaultMax scales
    // by the maximum, simple blends between both.
    e.altitudeEdits = alt && (colourOption == defaultMax || colourOption == simple);
    e.colourButtons = alt && colourOption == simple;
    e.styleSet = alt && colourOption == fromStyleSet;
    e.save = s;
    // When shading an image, the surface can be chosen only after the image is loaded.
    e.chooseSurface = option == 0 || imageLoaded;
    return e;
}

int T3dShading::samplesOverImage(double cell, double imageMp) {
    // Written as negated comparisons so that not-a-number also gives 1, as zero and negative sizes
    // do.
    if (!(imageMp > 0) || !(cell > 0)) return 1;
    // A 50 m cell over 12 m pixels gives 4.17, so 4 samples; 5 m over 10 m gives 0, raised to 1;
    // 100 m over 10 m gives 10, cut to 5. The clamp comes before the cast, so a huge quotient
    // cannot overflow the int.
    return static_cast<int>(std::clamp(std::trunc(cell / imageMp), 1.0, double(kMostSamplesOverImage)));
}

bool T3dShading::reliefSize(int& width, int& height, double& mp) const {
    const Tgrid* g = grid();
    if (!g) return false;
    const int r = std::max(1, settings.resolution);
    // Multiplied in 64 bits so that the limit check sees the true size; the casts to int follow
    // only once it has passed. With resolution 3, 400 columns of 50 m cells become 1200 pixels of
    // 16.67 m.
    const std::int64_t w = std::int64_t(r) * g->cols(), h = std::int64_t(r) * g->rows();
    if (!plat::fitsImageLimit(w, h)) {
        reportError(plat::sizeRefusal(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h)));
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    mp = g->cellsize() / r;
    return true;
}

void T3dShading::darker(std::uint8_t* into, const std::uint8_t* other, std::size_t bytes) {
    // Both buffers must hold at least the given number of bytes; into is changed in place.
    for (std::size_t i = 0; i < bytes; ++i) into[i] = std::min(into[i], other[i]);
}

bool T3dAct::processmacro(const std::string&, TStringList&) { return false; }

namespace {
std::unique_ptr<T3dAct> ThreeDact;
}  // namespace

T3dAct& threeDact() {
    // A call after freeThreeDact makes a new object, so a reference from before the free must not
    // be used again.
    if (!ThreeDact) ThreeDact = std::make_unique<T3dAct>();
    return *ThreeDact;
}

bool threeDactMade() { return ThreeDact != nullptr; }

void freeThreeDact() { ThreeDact.reset(); }
