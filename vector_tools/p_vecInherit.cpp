/*
 * Gives target objects the attributes of source objects found at the same place. The targets are
 * kept as loaded in tg0, and run works on a copy of them, tg, looking up a source for each object
 * and noting in foundFlags which ones got a match. New targets go through proposeSnap,
 * harmonizeAttributes and run in that order, since the snap needs their bounds and the copy needs
 * the merged columns. After typeSnap or a change of the use flags, run has to be called for the
 * result to follow.
 */
#include "vector_tools/p_vecInherit.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_units.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecTextList.h"

TvecInheritRules::TvecInheritRules() {
    tg0.owned = true;
    tg.owned = true;
}

void TvecInheritRules::setSources(TgobArrays& sources) {
    sourcesRef.clear();
    for (int i = 0; i < sources.getcount(); ++i) sourcesRef.add(sources.getitem(i));
    // Earlier matches belong to the old sources, so the targets are dropped too and must be set
    // again.
    tg0.clear();
    tg.clear();
    fileList2.clear();
    foundFlags.clear();
}

bool TvecInheritRules::chooseTargets(const TStringList& files) {
    tg0.clear();
    tg.clear();
    fileList2.clear();
    for (int i = 0; i < files.count(); ++i) fileList2.add(files[i]);
    vecActor().Import(tg0, fileList2);
    proposeSnap();
    harmonizeAttributes();
    run();
    return hasTargets();
}

void TvecInheritRules::setTargets(const TgobArrays& targets) {
    tg0.clear();
    tg0.copy(targets);
    proposeSnap();
    harmonizeAttributes();
    run();
}

void TvecInheritRules::proposeSnap() {
    tg0.updateBounds();
    const double proposed = trig->DefaultSnap(units->FromMetric(tg0.x1, units->LinearUnits),
                                              units->FromMetric(tg0.y1, units->LinearUnits),
                                              units->FromMetric(tg0.x2, units->LinearUnits),
                                              units->FromMetric(tg0.y2, units->LinearUnits));
    snapText = os->DoubleToString(proposed, 6);
    // Read back from the text, so the distance used is the rounded one shown, obtained the same
    // way as in typeSnap.
    snap = units->LinearValue(snapText);
}

void TvecInheritRules::typeSnap(const std::string& text) {
    snapText = text;
    snap = units->LinearValue(text);
}

void TvecInheritRules::harmonizeAttributes() {
    if (tg0.getcount() == 0) return;
    Tcolumns& first = tg0.getitem(0)->getColumns();
    auto merge = [&first](const TgobArray& layer) {
        if (const Tcolumns* columns = layer.columns()) first.Merge(*columns);
    };
    for (int i = 1; i < tg0.getcount(); ++i) merge(*tg0.getitem(i));
    for (int i = 0; i < sourcesRef.getcount(); ++i) merge(*sourcesRef.getitem(i));
}

// The first hit wins, in the order polygon, point, line: a target whose seed lies in a source
// polygon takes that polygon even with a source point within the snap. A target without a seed
// skips the polygons.
const Tgob* TvecInheritRules::findSource(Tgob& target) {
    target.g->getseed(target);
    Tgob* found = nullptr;
    if (usePolys && target.hasSeed() && sourcesRef.hitPoly(target.seedx(), target.seedy(), found))
        return found;
    if (usePoints && sourcesRef.hitPoint(target, snap, found)) return found;
    if (useLines && sourcesRef.hitLine(target, snap, found)) return found;
    return nullptr;
}

void TvecInheritRules::run() {
    tg.clear();
    // Starting from tg0 again keeps values inherited under earlier settings out of the new result.
    tg.copy(tg0);
    sourcesRef.buildIndex();
    foundFlags.assign(static_cast<std::size_t>(tg.getcount()), {});
    for (int s = 0; s < tg.getcount(); ++s) {
        TgobArray& layer = *tg.getitem(s);
        auto& flags = foundFlags[static_cast<std::size_t>(s)];
        flags.assign(static_cast<std::size_t>(layer.getcount()), false);
        for (int i = 0; i < layer.getcount(); ++i) {
            Tgob& target = *layer.getItem(i);
            // A skipped object stays in the result unchanged, with its flag false.
            if (target.state == 2) continue;
            if (const Tgob* source = findSource(target)) {
                inheritAttributes(*source, target);
                flags[static_cast<std::size_t>(i)] = true;
            }
        }
    }
    sourcesRef.dropIndex();
}

bool TvecInheritRules::found(int layer, int index) const {
    if (layer < 0 || layer >= static_cast<int>(foundFlags.size())) return false;
    const auto& flags = foundFlags[static_cast<std::size_t>(layer)];
    return index >= 0 && index < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(index)];
}

void TvecInheritRules::inheritAttributes(const Tgob& source, Tgob& target) {
    if (const Tcolumns* columns = source.g ? source.g->columns() : nullptr)
        for (int c = 0; c < columns->count(); ++c) target.setdata(columns->getName(c), source.getcol(c));
    target.setCaption(source.captionView());
    // The source may be of another type, so its style number is passed through bandedStyle with
    // the target's type.
    target.styleNumber = bandedStyle(target.obType(), source.styleNumber);
    target.setId(source.idView());
}

TgobArray& TvecInheritRules::result(TgobArray& merged) {
    // A single layer is returned itself and merged stays untouched; that reference holds only
    // until tg is next cleared, as run does.
    if (tg.getcount() == 1) return *tg.getitem(0);
    tg.saveTo(merged);
    merged.updateBounds();
    return merged;
}
