// The symbol maker: outlines into the grid, and the symbol into style sets and files.
#include "style_ui/p_makeSymbol.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "geometry/i_Geom.h"
#include "style/i_style_keywords.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr int kLineType = 2, kPolygonType = 6, kSymbolKind = 17;
constexpr int kDrawingFile = 1, kProjectFile = 17, kStyleSetFile = 181;
const char* const kStyles = "styles";

std::string gridText(double v) { return Tos::DoubleToStrUK(v, 2); }

bool refuse(const std::string& term) {
    reportError(os->wd("styles", term));
    return false;
}

// The set of a store: its styles, or none when it has no style set.
std::unique_ptr<Tstylesetrec> setOfStore(TQVini& ini) {
    if (ini.sectionExists(kStyles)) return std::make_unique<Tstylesetrec>(ini, true);
    TQVini empty;
    return std::make_unique<Tstylesetrec>(empty, true);
}

// Adds the symbol to the store's set and writes the set back into the store.
bool addToStore(const TmakeSymbol& maker, TQVini& ini) {
    const std::unique_ptr<Tstylesetrec> set = setOfStore(ini);
    set->setFileName("");
    if (!maker.saveTo(*set)) return false;
    set->savetofile(ini);
    set->changed = false;
    return true;
}

}  // namespace

TmakeSymbol::TmakeSymbol() : name(os->wd("general", "New")) {}

void TmakeSymbol::bounds(double& x1, double& y1, double& x2, double& y2) const {
    x1 = g.x1, y1 = g.y1, x2 = g.x2, y2 = g.y2;
}

void TmakeSymbol::centreOrigin() {
    g.updateBounds();
    x0 = (g.x1 + g.x2) / 2, y0 = (g.y1 + g.y2) / 2;
}

void TmakeSymbol::loadFigures(const std::vector<Txyvalues>& figures, const TinkTest& ink) {
    TlineMan& lm = sharedToolbox();
    TpolyXyValues rings;
    for (const Txyvalues& figure : figures) {
        Txyvalues ring;
        for (const xyrec& p : figure)
            if (std::isfinite(p.x) && std::isfinite(p.y)) ring.push_back({p.x, kBitmapSide - p.y});
        if (ring.size() < 3) continue;
        lm.closeLoop(ring);
        lm.eliminateDuplicates(ring);
        if (ring.size() < 4) continue;
        if (lm.area(ring) < 0) std::reverse(ring.begin(), ring.end());
        rings.push_back(std::move(ring));
    }
    TpolyPolyXYvalues polys;
    if (!rings.empty()) lm.ParentPolys(rings, polys, false);
    g.clearObjects();
    for (TpolyXyValues& poly : polys) {
        double x = 0, y = 0;
        if (poly.empty() || !lm.seedPoint(x, y, poly)) continue;
        if (ink && ink(int(std::lround(x)), int(std::lround(kBitmapSide - y)))) g.add(kPolygonType, poly);
    }
    centreOrigin();
}

void TmakeSymbol::Load(const std::string& filename) {
    g.clearObjects();
    TreadDra reader;
    if (os->FileExists(filename) && reader.read(reader, filename))
        for (int i = 0; i < reader.getcount(); ++i) {
            const Tgob* gob = reader.getItem(i);
            if (gob && (gob->obType() == kLineType || gob->obType() == kPolygonType) && !gob->xy.empty())
                g.add(gob->obType(), gob->xy);
        }
    centreOrigin();
}

double TmakeSymbol::scale() const {
    if (empty()) return 0;
    const double e = std::max({x0 - g.x1, g.x2 - x0, y0 - g.y1, g.y2 - y0});
    if (!std::isfinite(e) || e <= 0) return 0;
    return 100 / e;
}

bool TmakeSymbol::saveTo(int id, std::vector<std::string>& list) const {
    const double f = scale();
    if (f <= 0) return false;
    const std::string n = std::to_string(id % 10000 + 40000);
    list.push_back(n + ".type=symbol");
    list.push_back(n + ".name=" + name);
    list.push_back(n + ".count=" + std::to_string(g.getcount()));
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& gob = *g.getItem(i);
        const std::string start = n + ".element." + std::to_string(i);
        list.push_back(start + ".type=" + styleKeywords::ObjectName(gob.obType()));
        list.push_back(start + (gob.obType() == kLineType ? ".line width=1" : ".line width=0"));
        std::string points;
        for (const Txyvalues& ring : gob.xy) {
            if (ring.empty()) continue;
            if (!points.empty()) points += ",999 999";
            for (const xyrec& p : ring)
                points += (points.empty() ? "" : ",") + gridText((p.x - x0) * f) + " " + gridText((p.y - y0) * f);
        }
        list.push_back(start + ".xy=" + points);
    }
    return true;
}

bool TmakeSymbol::saveTo(Tstylesetrec& ssr) const {
    std::vector<std::string> lines;
    const int id = std::stoi(ssr.NextFreeName(kSymbolKind));
    if (!saveTo(id, lines)) return refuse("The symbol has no outlines to save");
    // The name makes the record; the other keys are new to it and go on as they are, without
    // a search of the lines before them for each.
    const std::size_t eq = lines[1].find('=');
    ssr.setProperty(lines[1].substr(0, eq), lines[1].substr(eq + 1));
    const int at = ssr.IndexOf(id % 10000 + 40000);
    if (at < 0) return refuse("The symbol has no outlines to save");
    TStringList& a = ssr.getrec(at)->a;
    const std::size_t prefix = lines[1].find('.') + 1;
    a.beginUpdate();
    for (std::size_t i = 2; i < lines.size(); ++i) a.add(lines[i].substr(prefix));
    a.endUpdate();
    ssr.changed = true;
    ssr.edited = true;
    return true;
}

bool TmakeSymbol::saveTo(const std::string& filename) const {
    if (scale() <= 0) return refuse("The symbol has no outlines to save");
    switch (os->getFileType(filename)) {
        case kDrawingFile: {
            TreadDra reader;
            if (!reader.read(reader, filename)) return refuse("The drawing could not be read");
            if (!addToStore(*this, reader.getIni())) return false;
            return TwriteDra().write(reader, filename);
        }
        case kProjectFile:
        case kStyleSetFile: {
            TQVini ini(filename, true);
            const std::unique_ptr<Tstylesetrec> set = setOfStore(ini);
            set->setFileName("");
            if (!saveTo(*set)) return false;
            const bool written = set->savetofile(filename);
            set->changed = false;
            return written;
        }
        default: return refuse("A symbol cannot be stored in this type of file");
    }
}

bool TmakeSymbol::SaveAsDRA(const std::string& filename) {
    g.updateBounds();
    return TwriteDra().write(g, filename);
}
