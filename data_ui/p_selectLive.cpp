/*
 * Joins the selection pages to the drawing data: it gathers what a criterion may test, counts a
 * selection for the actions tab, and changes the selection or the drawing order. Selection lives
 * in the objects' state, where 3 is selected and 0 is written to deselect. Criteria are applied
 * first; wanted styles then only take objects away. A live layer's styles are read through its
 * style set, so the link's ssr is set before names or numbers are asked for.
 */
#include "data_ui/p_selectLive.h"

#include <array>

#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "project/p_criteria.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

void takeColumns(const TgobArray* drawing, TcriterionSource& s) {
    const Tcolumns* columns = drawing ? drawing->columns() : nullptr;
    if (!columns) return;
    for (int i = 0; i < columns->count(); ++i) s.columns.push_back({columns->getName(i), columns->getitem(i)->datatype()});
}

void takeExternal(const TdataLink* link, TcriterionSource& s) {
    if (!link || !link->sc) return;
    const TStringList& fields = link->sc->fields();
    for (int i = 0; i < fields.count(); ++i) s.external.push_back({fields[i], link->sc->getFieldType(i)});
}

}  // namespace

TcriterionSource criterionSourceOf(Tlivelayer* live, Tlayer* layer) {
    TcriterionSource s;
    if (live) {
        s.present = true;
        takeColumns(live, s);
        takeExternal(live->externalData, s);
        if (live->styleLink) {
            live->styleLink->ssr = live->getSSR();  // the names come from the live layer's style set
            for (const TstyleCount& c : styleCountsOf(*live->styleLink, false)) s.styles.push_back({c.name, c.style});
        }
    } else if (layer) {
        s.present = true;
        // Only the first file's drawing supplies columns; a layer with no files can still offer
        // external fields.
        takeColumns(layer->getcount() > 0 ? layer->drawingOf(0) : nullptr, s);
        takeExternal(layer->externalData, s);
    }
    return s;
}

// ListID gives the style number kept with each name, and styleCnt is read at the name's own index,
// so the names must stay in the order getStyleNames gave them.
std::vector<TstyleCount> styleCountsOf(TstyleLink& link, bool selectedOnly) {
    TStringList names;
    link.getStyleNames(names, selectedOnly);
    std::vector<TstyleCount> out;
    for (int i = 0; i < names.count(); ++i)
        out.push_back({Tos::ListID(&names, i), names[i], link.styleCnt[static_cast<std::size_t>(i)]});
    return out;
}

TactionInputs actionInputsOf(const TgobArray& layer, bool isLive, const Tgob* gob) {
    TactionInputs in;
    in.isLive = isLive;
    in.total = layer.getcount();
    for (int i = 0; i < layer.getcount(); ++i) {
        const Tgob& ob = *layer.getItem(i);
        if (ob.state != 3) continue;
        ++in.cnt;
        switch (ob.obType()) {
            case 1: ++in.pointcnt; break;
            case 2: ++in.linecnt; break;
            case 6:
                ++in.polycnt;
                if (ob.xy.size() > 1) ++in.multiPolyCnt;
                break;
            case 20: ++in.textcnt; break;
            default: break;
        }
    }
    if (gob) {
        in.gobType = gob->obType();
        const int at = layer.IndexOf(gob);
        in.isFirst = at == 0;
        in.isLast = at == layer.getcount() - 1;
    }
    return in;
}

bool selectByChoice(Tlivelayer& live, Tcriteria& criteria) {
    const bool filtered = criteria.isFiltered();
    // Without criteria, a filter by style alone starts with everything selected, and no filter
    // starts with nothing. Wanted style 5 over objects of styles 5, 8, 5 gives states 3, 3, 3 here
    // and 3, 0, 3 after the style pass.
    if (filtered && criteria.count() > 0) live.selectByCriteria(criteria);
    else
        for (int i = 0; i < live.getcount(); ++i) live.getItem(i)->state = filtered ? 3 : 0;
    if (criteria.Styleswanted.count() > 0 && live.styleLink) {
        live.styleLink->ssr = live.getSSR();
        for (int i = 0; i < live.getcount(); ++i) {
            Tgob& ob = *live.getItem(i);
            if (ob.state == 3 && criteria.Styleswanted.indexOf(std::to_string(live.styleLink->getStyleNumber(ob))) < 0)
                ob.state = 0;
        }
    }
    return live.selCount() > 0;
}

bool orderSelection(TgobArray& objects, int code) {
    if (!isOrderAction(code)) return false;
    std::vector<int> chosen, others;
    for (int i = 0; i < objects.getcount(); ++i) (objects.getItem(i)->state == 3 ? chosen : others).push_back(i);
    // With objects 1 and 3 of five selected, code 10 hands reorder 1, 3, 0, 2, 4 and code 11 hands
    // it 0, 2, 4, 1, 3.
    if (code == 10 || code == 11) {
        TiList order;
        for (const std::vector<int>* part : code == 10 ? std::array{&chosen, &others} : std::array{&others, &chosen})
            order.insert(order.end(), part->begin(), part->end());
        objects.reorder(order);
    } else if (chosen.size() == 1) {
        // A one-step move needs exactly one selected object; with none or several nothing moves,
        // yet the result is still true.
        code == 12 ? objects.BackOne(chosen[0]) : objects.UpOne(chosen[0]);
    }
    return true;
}

bool saveSelectionCsv(Tlivelayer& live, const std::string& path) {
    TStringList summary;
    live.GenerateSummary(summary, true, true);
    return saveFileAtomically(path, summary.text());
}
