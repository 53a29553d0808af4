/*
 * Works out caption texts and label offsets for the objects of a layer, without touching a widget.
 * The source lists pair a display text with an id; caption sends a single source to value, or
 * joins the values of several items with bars, and setCaptions writes the outcome to the objects.
 * lines and lineCentres later take such a joined caption apart again for drawing.
 */
#include "vector_tools/p_vecCaptions.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "style/i_style.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kQV3id = 20;
// The order here is the order in which the choices are listed.
constexpr int kCodes[] = {1, 2, 3, 4, 10, 11, 12, 13, 14, 16, 19, kQV3id};

const TunitsRec& projectUnits() {
    // Used when no project or map is open, so callers get a valid reference either way.
    static const TunitsRec defaults;
    return project && project->fmap ? project->fmap->units : defaults;
}

std::string columnText(const TcaptionSource& s) {
    // Only the first colon separates: "internal data: a:b" gives the column "a:b". A text without
    // a colon is returned whole.
    const std::size_t colon = s.text.find(':');
    return colon == std::string::npos ? s.text : Tos::Trim(s.text.substr(colon + 1));
}

}  // namespace

std::vector<TcaptionSource> TcaptionsRules::codeSources(bool withQV3id) {
    std::vector<TcaptionSource> list;
    for (const int code : kCodes)
        if (code != kQV3id || withQV3id) list.push_back({os->wd("style", styleman->captionChoiceName(code)), code});
    return list;
}

std::vector<TcaptionSource> TcaptionsRules::sources(const TgobArray* g, bool withQV3id) {
    std::vector<TcaptionSource> list = codeSources(withQV3id);
    if (const Tcolumns* cols = g ? g->columns() : nullptr)
        for (int i = 0; i < cols->count(); ++i)
            list.push_back({os->wd("data", "internal data") + ": " + cols->getName(i), kCaptionColumns + i});
    list.push_back({os->wd("style", "multiple items"), kCaptionMultiple});
    return list;
}

std::string TcaptionsRules::value(TgobArray& g, Tgob& ob, int id, const std::string& columnName) {
    const TunitsRec& u = projectUnits();
    const auto seedText = [&](int format) {
        g.getseed(ob);
        return format < 0 ? units->CoordStr(ob.seedx(), ob.seedy(), false) : units->CoordStr(ob.seedx(), ob.seedy(), format, false);
    };
    if (id >= kCaptionColumns && id < kCaptionExternal) {
        // The id only tells that a column is meant; the column itself is found by name, so a layer
        // holding it at another position still gives the right value.
        const int col = g.columns() ? g.columns()->indexOf(columnName) : -1;
        return col < 0 ? std::string() : ob.getcol(col);
    }
    switch (id) {
        case 1: return Tos::deBarText(ob.caption());
        case 2: return std::to_string(ob.uid);
        case 3: return units->areaStrEx(ob.area(), u.areaDecPlaces, u.AreaUnits, true);
        case 4: return units->LengthStrEx(ob.lineLength(), u.LinearDecPlaces, u.LinearUnits, true);
        case 10: return seedText(-1);
        case 11: return seedText(83);
        case 12: return seedText(82);
        case 13: return seedText(81);
        case 14: return seedText(80);
        case 16: return os->wd("general", styleman->ObjectName(ob.obType()));
        case 19: return os->DoubleToString(ob.z(), 2);
        case kQV3id: return ob.id();
        // This also covers the "multiple items" code, so an entry of that kind within a joined
        // caption gives an empty part and no recursion.
        default: return {};
    }
}

std::string TcaptionsRules::caption(TgobArray& g, Tgob& ob, const TcaptionSource& source,
                                    const std::vector<TcaptionSource>& items) {
    if (source.id != kCaptionMultiple) return value(g, ob, source.id, columnText(source));
    std::string text;
    // Empty values keep their bar, so "a", "" and "c" become "a||c" and later entries stay on
    // their own line. No items give an empty caption.
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i ? "|" : "") + value(g, ob, items[i].id, columnText(items[i]));
    return text;
}

void TcaptionsRules::setCaptions(TgobArray& g, bool all, const std::string& allText, const TcaptionSource& source,
                                 const std::vector<TcaptionSource>& items) {
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& ob = *g.getItem(i);
        ob.setCaption(all ? allText : caption(g, ob, source, items));
    }
}

void TcaptionsRules::setOffsets(TgobArray& g, const std::string& xText, const std::string& yText) {
    double x = 0, y = 0;
    // Each axis is judged by itself, and infinities or NaN count as 0 too.
    if (!os->StrToDouble(Tos::Trim(xText), x) || !std::isfinite(x)) x = 0;
    if (!os->StrToDouble(Tos::Trim(yText), y) || !std::isfinite(y)) y = 0;
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& ob = *g.getItem(i);
        ob.setLabelx(x);
        ob.setLabely(y);
    }
}

std::vector<std::string> TcaptionsRules::lines(const std::string& caption) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = caption.find('|', start);
        // Without a further bar the length runs past the end and substr takes the rest. "a|" gives
        // "a" and an empty line, and an empty caption gives one empty line.
        out.push_back(caption.substr(start, bar - start));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

std::vector<int> TcaptionsRules::lineCentres(int y, int lineHeight, int count) {
    std::vector<int> ys;
    // With y = 100 and a line height of 12, three lines are centred at 88, 100 and 112, and two at
    // 94 and 106.
    const int first = y - static_cast<int>(std::lround(lineHeight * (count - 1) / 2.0));
    for (int i = 0; i < count; ++i) ys.push_back(first + i * lineHeight);
    return ys;
}
