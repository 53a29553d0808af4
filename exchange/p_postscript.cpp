/*
 * Turns the path lines of a PostScript file into line objects. execute reads the whole file, cuts
 * it into lines, skips to the one that opens the drawing and passes the operands of each path
 * operator to appendVertices, which extends a chain kept across lines. A move or the end of the
 * file hands that chain to the layer.
 */
#include "exchange/p_postscript.h"

#include <cmath>
#include <string_view>

#include "exchange/i_exchange.h"
#include "platform/text_encoding.h"
#include "vector/i_Dra_layer.h"

namespace {

bool startsPaths(std::string_view line) {
    return line.starts_with("%%BeginDocument") || line.ends_with("BeginLayer");
}

// The numbers before the operator, in pairs, appended to the chain.
void appendVertices(std::string_view items, Txyvalues& chain) {
    double pair[2] = {0, 0};
    int have = 0;
    for (std::size_t at = 0; at < items.size();) {
        at = items.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) break;
        const std::size_t end = std::min(items.find_first_of(" \t", at), items.size());
        // A number without a partner is dropped at the end of the line: "1 2 3" adds just the
        // vertex (1, 2).
        pair[have++] = numberUK(items.substr(at, end - at));
        at = end;
        if (have < 2) continue;
        have = 0;
        if (chain.empty() || chain.back().x != pair[0] || chain.back().y != pair[1]) chain.push_back({pair[0], pair[1]});
    }
}

}  // namespace

bool TreadPS::execute(const std::string& source, TgobArray& g) {
    ferr.clear();
    g.clear();
    std::string text;
    if (!plat::readFileBytes(source, text)) {
        setErr("The file " + source + " cannot be read.");
        return false;
    }
    // The views point into text, which must stay unchanged while they are used.
    std::vector<std::string_view> lines;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        std::string_view line(text.data() + from, end - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        from = end + 1;
    }
    std::size_t first = 0;
    while (first < lines.size() && !startsPaths(lines[first])) ++first;
    Txyvalues chain;
    const auto finishChain = [&] {
        // Without this test the first move would add an object with no vertex.
        if (!chain.empty()) g.add(2, chain);
        chain.clear();
    };
    // When no opening line was found, first equals the number of lines and the loop does not run.
    for (std::size_t k = first + 1; k < lines.size(); ++k) {
        const int pc = static_cast<int>(std::lround(k * 100.0 / lines.size()));
        if (pc != percent()) setpercent(pc);
        const std::string_view line = lines[k];
        if (line.size() < 3) continue;
        const std::string_view op = line.substr(line.size() - 2);
        if (op != " m" && op != " l" && op != " c") continue;
        if (op == " m") finishChain();
        appendVertices(line.substr(0, line.size() - 2), chain);
    }
    finishChain();
    if (g.getcount() > 0) g.updateBounds();
    setpercent(0);
    return g.getcount() > 0;
}
