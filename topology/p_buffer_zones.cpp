// The zone driver of Tbuffer2: every object's zones offset, resolved and delivered into g1.
#include <cmath>
#include <cstdlib>

#include "foundation/i_base_os.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "topology/p_buffer.h"

namespace {

// Kinds outside these two pairs make no zones: execute then leaves g1 cleared and returns false.
bool isInternal(int kind) { return kind == 0 || kind == 4; }
bool isExternal(int kind) { return kind == 1 || kind == 3; }

void append(TpolyXyValues& to, TpolyXyView from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

// Without a usable data column the result is false and width keeps the value the caller put in.
// Text that reads as infinity or NaN counts as width 0, still with a true result.
bool Tbuffer2::readWidth(const Tgob& ob, double& width) const {
    if (dataColumn < 0 || dataColumn >= ob.dataList.count()) return false;
    const std::string value = ob.getcol(dataColumn);
    width = os ? os->StrToDouble(value) : std::strtod(value.c_str(), nullptr);
    if (!std::isfinite(width)) width = 0;
    return true;
}

// A zero or negative width from the column is kept as it is, and callers test for it before
// offsetting; getBufwidth raises such a width instead.
void Tbuffer2::rawWidth(const Tgob& ob) {
    double width = 0;
    if (readWidth(ob, width)) bufwidth = width;
}

// Returns the width and also leaves it in bufwidth, which later steps such as resolveLines read. A
// width of 0 or less becomes 0.001, and with no data column that floor stays in bufwidth for the
// objects that follow.
double Tbuffer2::getBufwidth(const Tgob& ob) {
    double width = bufwidth;
    readWidth(ob, width);
    bufwidth = width > 0 ? width : 0.001;
    return bufwidth;
}

// The two lists run in parallel, one width for each chain, and originalChanged is called once both
// are in place.
void Tbuffer2::setOriginal(TpolyXyValues chains, Tdlist widths) {
    original = std::move(chains);
    buffers = std::move(widths);
    originalChanged();
}

void Tbuffer2::offsetPiece(const Txyvalues& piece) {
    makeLines(sharedToolbox().closed(piece) ? 6 : 2, piece);
}

// Boxes are added for all objects in index order, so that a search result can serve as an index
// into fg; the type set in inSourcePolygon sorts out the non-polygons. With no polygon the tree
// stays empty, and callers check fgHasPolygons before they search it.
void Tbuffer2::indexSource() {
    sourceBoxes = TboxTree();
    if (!fgHasPolygons) return;
    for (int i = 0; i < fg->getcount(); ++i) {
        const Tgob& ob = *fg->getItem(i);
        sourceBoxes.add(ob.x1, ob.y1, ob.x2, ob.y2);
    }
    sourceBoxes.finish();
}

bool Tbuffer2::inSourcePolygon(double x, double y) {
    static const TobTypes polygons = obTypeSet({6});
    sourceBoxes.search(x, y, x, y, sourceCandidates);
    return !sourceCandidates.empty() && fg->doHit(sourceHits, sourceCandidates, x, y, 0, true, true, polygons);
}

// A null or empty input returns before g1 is cleared, so the previous output stays there. g must
// not be the same array as g1, since clearing g1 would empty the input.
bool Tbuffer2::execute(TgobArray* g, int NumberOfBuffers) {
    if (!g || !g1 || g->getcount() == 0) return false;
    g1->clearObjects();
    fg = g;
    fgHasPolygons = false;
    for (int i = 0; i < g->getcount() && !fgHasPolygons; ++i) fgHasPolygons = g->getItem(i)->obType() == 6;
    indexSource();
    dataColumn = dataField.empty() || !g->columns() ? -1 : g->columns()->indexOf(dataField);
    const int zones = std::max(NumberOfBuffers, 0);
    if (isInternal(bufferType)) {
        internalZones(zones);
    } else if (isExternal(bufferType)) {
        if (mergeBuffers)
            mergedZones(zones);
        else
            separateZones(zones);
    }
    lines.clear();
    // Kind 3 also delivers the outlines that po->Make produced in the external branch.
    if (bufferType == 3)
        for (const TpolyXyValues& polygon : po->results) g1->add(6, polygon);
    setpercent(0);
    return g1->getcount() > 0;
}

void Tbuffer2::internalZones(int zones) {
    const int count = fg->getcount();
    for (int s = 0; s < count; ++s) {
        const Tgob& ob = *fg->getItem(s);
        if (ob.obType() != 6) continue;
        setpercent(static_cast<int>(std::nearbyint(100.0 * s / count)));
        rawWidth(ob);
        // The polygon's own rings go in first, to bound the zones together with the offset rings.
        // With width 0 they are alone in the list, and kind 4 still delivers them.
        TpolyXyValues list(ob.xy);
        if (bufwidth > 0) {
            setOriginal(TpolyXyValues(ob.xy), Tdlist(ob.xy.size(), bufwidth));
            for (cnt = 1; cnt <= zones; ++cnt) {
                makeLines(6, ob.xy);
                append(list, lines);
            }
        }
        // The loop leaves cnt one too high, 4 after 3 zones, so it is put back to the last zone
        // before resolving.
        cnt = zones;
        resolveLines(list, &ob, zones);
    }
}

// Collects a zone's offsets source by source, each under its own original, then sets original to
// all sources together, so that findcorners works against the whole set and not just the last
// object.
void Tbuffer2::mergedZones(int zones) {
    po->Make(*fg);
    TpolyXyValues list;
    for (cnt = 1; cnt <= zones; ++cnt) {
        TpolyXyValues work;
        lines.clear();
        for (int i = 0; i < fg->getcount(); ++i) {
            const Tgob& ob = *fg->getItem(i);
            if (ob.obType() == 6) continue;
            rawWidth(ob);
            if (bufwidth <= 0) continue;
            setOriginal(TpolyXyValues(ob.xy), Tdlist(ob.xy.size(), bufwidth));
            makeLines(ob.obType(), ob.xy);
            append(work, lines);
        }
        if (!po->lines.empty()) {
            if (dataColumn < 0) {
                for (const TpolyXyValues& polygon : po->results) {
                    setOriginal(polygon, Tdlist(polygon.size(), bufwidth));
                    if (bufwidth <= 0) continue;
                    makeLines(6, polygon);
                    append(work, lines);
                }
            } else {
                // With a data column, pieces of one outline can have different widths, so each is
                // offset alone with the width of the object that lineIds names.
                for (std::size_t n = 0; n < po->lines.size(); ++n) {
                    const double width = getBufwidth(*fg->getItem(po->lineIds[n]));
                    setOriginal({po->lines[n]}, {width});
                    offsetPiece(po->lines[n]);
                    append(work, lines);
                }
            }
        }
        TpolyXyValues chains;
        Tdlist widths;
        for (int i = 0; i < fg->getcount(); ++i) {
            const Tgob& ob = *fg->getItem(i);
            if (ob.obType() == 6) continue;
            const double width = getBufwidth(ob);
            for (const Txyvalues& part : ob.xy) chains.push_back(part), widths.push_back(width);
        }
        for (std::size_t n = 0; n < po->lines.size(); ++n) {
            chains.push_back(po->lines[n]);
            widths.push_back(getBufwidth(*fg->getItem(po->lineIds[n])));
        }
        setOriginal(std::move(chains), std::move(widths));
        lines = std::move(work);
        findcorners(1);
        append(list, lines);
    }
    cnt = zones;
    // The source outlines join the rings so that a zone ends at the source; resolveLines then
    // drops the faces inside a source polygon.
    if (asPolygons)
        for (const TpolyXyValues& polygon : po->results) append(list, polygon);
    resolveLines(list, nullptr, zones);
}

void Tbuffer2::separateZones(int zones) {
    po->Make(*fg);
    for (int i = 0; i < fg->getcount(); ++i) {
        const Tgob& ob = *fg->getItem(i);
        if (ob.obType() == 6) continue;
        TpolyXyValues work;
        // Original holds this object alone, so zones of neighbouring objects are not merged and
        // may overlap.
        const double width = getBufwidth(ob);
        setOriginal(TpolyXyValues(ob.xy), Tdlist(ob.xy.size(), width));
        for (cnt = 1; cnt <= zones; ++cnt) {
            makeLines(ob.obType(), ob.xy);
            findcorners(1);
            append(work, lines);
        }
        cnt = zones;
        resolveLines(work, &ob, zones);
    }
    if (po->lines.empty()) return;
    if (dataColumn >= 0)
        dataOutlineZones(zones);
    else if (bufwidth > 0)
        separateOutlineZones(zones);
}

void Tbuffer2::dataOutlineZones(int zones) {
    // ownerIDs runs parallel to lines and gives the entry of results that each piece belongs to;
    // the loop below filters on it.
    if (po->ownerIDs.size() != po->lines.size()) po->initOwnerIds();
    for (std::size_t K = 0; K < po->results.size(); ++K) {
        TpolyXyValues list;
        for (cnt = 1; cnt <= zones; ++cnt) {
            TpolyXyValues work;
            lines.clear();
            TpolyXyValues chains;
            Tdlist widths;
            for (std::size_t n = 0; n < po->lines.size(); ++n) {
                if (po->ownerIDs[n] != static_cast<int>(K)) continue;
                const double width = getBufwidth(*fg->getItem(po->lineIds[n]));
                setOriginal({po->lines[n]}, {width});
                offsetPiece(po->lines[n]);
                append(work, lines);
                chains.push_back(po->lines[n]);
                widths.push_back(width);
            }
            setOriginal(std::move(chains), std::move(widths));
            lines = std::move(work);
            append(lines, po->results[K]);
            k = static_cast<int>(K);
            findcorners(2);
            append(list, lines);
        }
        cnt = zones;
        if (asPolygons) append(list, po->results[K]);
        resolveLines(list, nullptr, zones);
    }
}

void Tbuffer2::separateOutlineZones(int zones) {
    TlineMan& tools = sharedToolbox();
    for (const TpolyXyValues& polygon : po->results) {
        TpolyXyValues work;
        setOriginal(polygon, Tdlist(polygon.size(), bufwidth));
        for (cnt = 1; cnt <= zones; ++cnt) {
            if (asPolygons && cnt == 1) work = polygon;
            makeLines(6, polygon);
            TpolyXyValues outside;
            // A segment is judged by its midpoint: those inside a source polygon are dropped. The
            // rest are stitched back into chains, because resolveLines builds polygons from closed
            // chains only.
            for (Txyvalues& line : lines) {
                const xyrec m = midpoint(line);
                if (!fgHasPolygons || !inSourcePolygon(m.x, m.y)) outside.push_back(std::move(line));
            }
            tools.StitchLines(outside);
            append(work, outside);
        }
        cnt = zones;
        resolveLines(work, nullptr, zones);
    }
}

// Uses up list, as closed chains are moved out of it. When polygons are not wanted, the chains are
// delivered as lines without an inside or distance test.
void Tbuffer2::resolveLines(TpolyXyValues& list, const Tgob* current, int zones) {
    if (list.empty()) return;
    if (!asPolygons) {
        for (const Txyvalues& chain : list) g1->add(2, chain);
        return;
    }
    TlineMan& tools = sharedToolbox();
    // Only closed chains are rings; a stray piece (of a crossing where several offsets meet)
    // would otherwise be closed into a sliver.
    TpolyXyValues rings;
    for (Txyvalues& chain : list)
        if (tools.closed(chain, snap)) rings.push_back(std::move(chain));
    TpolyPolyXYvalues polys;
    tools.ParentPolys(rings, polys, true);
    cnt = zones;
    for (const TpolyXyValues& polygon : polys) {
        double x = 0, y = 0;
        if (!tools.seedPoint(x, y, polygon)) continue;
        const bool near = !validcorner(x, y);
        bool add = false;
        if (isInternal(bufferType)) {
            const bool inside = polygon.size() > 1 || (current && tools.inPolygon(x, y, current->xy));
            // Kind 0 takes the band along the border, kind 4 the core that is left. For a 10 by 10
            // square with width 2 and one zone, the 6 by 6 middle is out of reach and goes to kind
            // 4, the ring around it to kind 0. A face with several rings counts as inside without
            // a test.
            add = bufferType == 0 ? bufwidth != 0 && inside && near : bufwidth == 0 || (inside && !near);
        } else {
            add = (!fgHasPolygons || !inSourcePolygon(x, y)) && near;
        }
        if (add) g1->add(6, polygon);
    }
}
