/*
 * Decides what the tracing pages do, without touching their controls: it builds the tracer's
 * options, names the effect of a mouse release, and changes the picks in a result array. An
 * object's state is the only record of a pick, so picking, deleting and capturing all read or
 * write it.
 */
#include "raster_tools/p_traceChoices.h"

#include "foundation/i_base_os.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kPicked = 3;

}  // namespace

TtraceOptions TtraceChoices::options() const {
    TtraceOptions o = ticks;
    o.smallestPoly = 0;
    double area = 0;
    // The page's own number reader is used when os exists, else the static one; text that is no
    // number leaves smallestPoly at 0.
    if (smallEditEnabled() && (os ? os->StrToDouble(smallText, area) : Tos::StrToDoubleUK(smallText, area)))
        o.smallestPoly = area;
    return o;
}

TtraceRelease TtraceChoices::release(bool panned, bool overLine, int polygon, bool flooding) {
    // The order of these tests is the order of precedence: a pan hides everything beneath it, and
    // a line wins over the polygon under it.
    if (panned) return TtraceRelease::nothing;
    if (overLine) return TtraceRelease::deleteLine;
    if (polygon >= 0) return TtraceRelease::pickPolygon;
    return flooding ? TtraceRelease::capture : TtraceRelease::nothing;
}

bool TtraceChoices::anyPicked(const TgobArray& result) {
    for (int i = 0; i < result.getcount(); ++i)
        if (result.getItem(i) && result.getItem(i)->state == kPicked) return true;
    return false;
}

bool TtraceChoices::togglePick(TgobArray& result, int index) {
    if (index >= 0 && index < result.getcount() && result.getItem(index)) {
        Tgob& gob = *result.getItem(index);
        gob.state = gob.state == kPicked ? 0 : kPicked;
    }
    // An index out of range changes nothing, yet the answer still tells whether other objects are
    // picked, which the caller uses for its buttons.
    return anyPicked(result);
}

void TtraceChoices::deletePicked(TgobArray& result) {
    // Counting down keeps the indexes still to be visited valid after a deletion.
    for (int i = result.getcount() - 1; i >= 0; --i)
        if (result.getItem(i) && result.getItem(i)->state == kPicked) result.Delete(i);
}

bool TtraceChoices::keepCaptured(TgobArray& traced, double x, double y, bool subtractIslands, TgobArray& result) {
    if (result.hitPoly(x, y) >= 0) return false;
    const int at = traced.hitPoly(x, y);
    if (at < 0) return false;
    // The pick marks the one polygon wanted out of the whole trace for the append below.
    for (int i = 0; i < traced.getcount(); ++i)
        if (traced.getItem(i)) traced.getItem(i)->state = i == at ? kPicked : 0;
    Tgob& kept = *traced.getItem(at);
    if (!subtractIslands && kept.xy.size() > 1) {
        // The first part is the outline and the rest are holes, so keeping one part fills the
        // islands in.
        kept.xy.resize(1);
        kept.updateBounds();
    }
    result.append(traced, false, true);
    // The mark has done its work; left in place, the captured polygon would count as picked.
    for (int i = 0; i < result.getcount(); ++i)
        if (result.getItem(i)) result.getItem(i)->state = 0;
    return true;
}
