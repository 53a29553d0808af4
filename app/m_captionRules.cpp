/*
 * Gives the pieces of a cut polygon their captions and passes cuts and joins on to the live
 * layer's rules. doCutOperation takes the cutter's result, whose first index is the parent's;
 * after a cut it runs docaptions and then ApplyCut, after a join only ApplyJoin. docaptions
 * follows the "cut caption" preference and uses captionFromTemplate for the "fixed:" form. Indices
 * outside the layer are passed over when captions are set.
 */
#include "app/m_captionRules.h"

#include <cstdint>

#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"
#include "project/p_rules.h"
#include "topology/p_cut2.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// Recognised only at the very start of a template; further on it stays as plain text.
const std::string kParent = "<parent>";

// Every occurrence of token replaced, left to right; the text put in is not scanned again.
std::string replaceAll(const std::string& s, const std::string& token, const std::string& by) {
    // The token must not be empty, or the search would never move on.
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = s.find(token); at != std::string::npos; at = s.find(token, from)) {
        out.append(s, from, at - from).append(by);
        from = at + token.size();
    }
    return out.append(s, from, std::string::npos);
}

// The character of a code, empty where the code is no character.
std::string characterOf(std::int64_t code) {
    // Surrogate codes are halves of UTF-16 pairs and have no UTF-8 form of their own.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < 0 || code > 0x10FFFF || surrogate) return {};
    return codePointsToUtf8(std::u32string(1, static_cast<char32_t>(code)));
}

Tgob* pieceAt(const TgobArray& layer, std::int32_t index) {
    return index >= 0 && index < layer.getcount() ? layer.getItem(index) : nullptr;
}

// The position in indices of the largest piece; the first of equal areas wins.
std::size_t largestPiece(const TgobArray& layer, const TiList& indices) {
    std::size_t best = 0;
    double bestArea = 0;
    // found lets the first valid piece win even with an area of 0. The result is a position in
    // indices, not a layer index, and is 0 when no piece is valid.
    bool found = false;
    for (std::size_t p = 0; p < indices.size(); ++p) {
        Tgob* g = pieceAt(layer, indices[p]);
        if (!g) continue;
        const double area = g->area();
        if (!found || area > bestArea) best = p, bestArea = area, found = true;
    }
    return best;
}

}  // namespace

std::string romanNumeral(int number) {
    static const char* const units[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x"};
    if (number < 1 || number > 30) return {};
    if (number <= 10) return units[number];
    // The table's "x" at 10 closes each ten: 14 is "x" + "iv", 20 is "x" + "x" and 30 is "xx" +
    // "x".
    return (number <= 20 ? std::string("x") : std::string("xx")) + units[number - (number <= 20 ? 10 : 20)];
}

std::string captionFromTemplate(const std::string& templ, const std::string& parentCaption, int n) {
    std::string s = templ.rfind(kParent, 0) == 0 ? parentCaption + templ.substr(kParent.size()) : templ;
    // The wider type keeps k + 1 from overflowing at the largest int. n counts from zero: 2 gives
    // "3", "c", "C" and "iii".
    const std::int64_t k = n;
    s = replaceAll(s, "<#>", std::to_string(k + 1));
    s = replaceAll(s, "<a>", characterOf(97 + k));
    s = replaceAll(s, "<A>", characterOf(65 + k));
    return replaceAll(s, "<i>", k + 1 <= 30 ? romanNumeral(static_cast<int>(k + 1)) : std::string());
}

void docaptions(const TcutTarget& live, const std::string& parentCaption, const TiList& indices) {
    const std::string parent = parentCaption;  // it may be a piece's own caption
    const std::string rule = Tos::ReadS(&live.prefer, "cut caption", "no change");
    if (rule == "no change") return;
    if (rule == "empty") {
        for (std::int32_t index : indices)
            if (Tgob* g = pieceAt(live.layer, index)) g->setCaption("");
        return;
    }
    if (rule.rfind("fixed:", 0) == 0) {
        const std::string templ = Tos::Trim(rule.substr(rule.find(':') + 1));
        // Templates that start with the parent's caption number the pieces by their place in the
        // cut, others by layer index. For pieces 4 and 9 and the parent "Farm", "<parent> <#>"
        // gives "Farm 1" and "Farm 2", while "Plot <#>" gives "Plot 5" and "Plot 10".
        const bool byPosition = templ.rfind(kParent, 0) == 0;
        for (std::size_t p = 0; p < indices.size(); ++p)
            if (Tgob* g = pieceAt(live.layer, indices[p]))
                g->setCaption(captionFromTemplate(templ, parent, byPosition ? static_cast<int>(p) : indices[p]));
        return;
    }
    // Under every remaining rule the largest piece keeps its caption. The others get a new one for
    // "as new" if the callback is set, and otherwise an empty one.
    const std::size_t keep = largestPiece(live.layer, indices);
    for (std::size_t p = 0; p < indices.size(); ++p) {
        Tgob* g = pieceAt(live.layer, indices[p]);
        if (!g || p == keep) continue;
        g->setCaption(rule == "as new" && live.newPolygonCaption ? live.newPolygonCaption() : std::string());
    }
}

void doCutOperation(const TpolyCut& cutter, const TcutTarget& live) {
    const TiList& pieces = cutter.cutIndices;
    if (cutter.operation == TpolyCut::polygonCut) {
        Tgob* parent = pieces.empty() ? nullptr : pieceAt(live.layer, pieces[0]);
        if (!parent) return;
        docaptions(live, parent->caption(), pieces);
        // oldArea comes from the cutter, because the parent's index is now that of a piece.
        if (live.rules && !live.rules->cutcolumns().empty())
            live.rules->ApplyCut(live.layer, cutter.oldArea, pieces[0], pieces);
    } else if (cutter.operation == TpolyCut::joined) {
        // A join needs two valid indices and the rules; captions are left alone.
        Tgob* b = pieces.size() < 2 ? nullptr : pieceAt(live.layer, pieces[1]);
        if (!b || !pieceAt(live.layer, pieces[0]) || !live.rules) return;
        live.rules->ApplyJoin(live.layer, pieces[0], cutter.oldArea, pieces[1], b->area(), live.prefer);
    }
}
