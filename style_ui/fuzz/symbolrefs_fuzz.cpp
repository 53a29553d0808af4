// Styles whose "symbol.type=" values are lines of the input (digits, huge numbers, ids of
// absent symbols, text), copied by export into an empty set and by import into a set with a
// symbol of its own: every rewritten reference names a symbol of the destination that came
// from the one it named in the source, keeps a value that names no copied symbol, or reads
// "solid circle"; each source symbol arrives at most once; the source is left unchanged.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "style_ui/p_styleImportState.h"
#include "style_ui/p_symbolRefs.h"

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;
constexpr int kMaxLines = 200;

// Two source symbols, 40001 (global id 900001) and 40007, and one style per input line.
std::string sourceText(const std::string& bytes) {
    std::string text = "[styles]\n40001.type=symbol\n40001.id=900001\n40001.name=Tree\n40007.type=symbol\n40007.name=Reed\n";
    int n = 0;
    for (const std::string& line : fuzzLines(bytes)) {
        if (++n > kMaxLines) break;
        const std::string number = std::to_string(n);
        text += number + ".type=polygon\n" + number + ".name=S\n" + number + ".fill.symbol.type=" + line + "\n";
    }
    return text;
}

std::unique_ptr<Tstylesetrec> setOf(const std::string& text) {
    TStringList lines;
    lines.setText(text);
    TQVini ini(lines);
    return std::make_unique<Tstylesetrec>(ini, true);
}

std::string linesOf(Tstylesetrec& set) {
    std::string out;
    for (int i = 0; i < set.getcount(); ++i) out += set.list[i] + ":" + set.getrec(i)->a.text();
    return out;
}

// The value of the record's reference line, as written after its first "=".
std::string referenceOf(const Tstylerec& rec) {
    for (int k = 0; k < rec.a.count(); ++k)
        if (rec.a[k].rfind("fill.symbol.type=", 0) == 0) return rec.a[k].substr(rec.a[k].find('=') + 1);
    return {};
}

void copyAll(int mode, Tstylesetrec& source, Tstylesetrec& other) {
    const std::string before = linesOf(source);
    const int had = other.getcount();
    TstyleImportState state(mode);
    state.ssr = mode >= 10 ? &source : &other;
    state.ssr2 = mode >= 10 ? &other : &source;
    state.escape = [] { return false; };
    state.show();
    state.overwrite = false;
    state.selectAll();
    state.copySelected();
    state.confirm();
    fuzzCheck(linesOf(source) == before, "the source changed");
    std::map<std::string, std::string> copied;  // destination number -> the symbol's name
    std::vector<Tstylerec*> styles;
    for (int i = had; i < other.getcount(); ++i) {
        Tstylerec* rec = other.getrec(i);
        if (rec->obType != TsymbolRefs::symbolType) {
            styles.push_back(rec);
            continue;
        }
        const std::string name = Tos::ReadS(&rec->a, "name", "");
        for (const auto& [number, earlier] : copied) fuzzCheck(earlier != name, "a symbol copied twice");
        copied[other.list[i]] = name;
    }
    std::vector<Tstylerec*> originals;
    for (int i = 0; i < source.getcount(); ++i)
        if (source.getrec(i)->obType != TsymbolRefs::symbolType) originals.push_back(source.getrec(i));
    fuzzCheck(styles.size() == originals.size(), "styles lost or added");
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const std::string was = referenceOf(*originals[i]), now = referenceOf(*styles[i]);
        const int named = isSymbolReference(was) ? source.IndexOf(styleNumberOf(was)) : -1;
        if (named >= 0 && source.getrec(named)->obType == TsymbolRefs::symbolType) {
            const auto copy = copied.find(now);
            fuzzCheck(copy != copied.end() && copy->second == Tos::ReadS(&source.getrec(named)->a, "name", ""),
                      "a reference does not name the copy of its symbol");
        } else if (copied.count(was)) {
            fuzzCheck(now == "solid circle", "a kept reference names a copied symbol");
        } else {
            fuzzCheck(now == was, "a reference to no symbol was changed");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const std::unique_ptr<Tstylesetrec> source = setOf(sourceText(bytes));
    Tstylesetrec empty;
    copyAll(10, *source, empty);
    const std::unique_ptr<Tstylesetrec> own = setOf("[styles]\n40001.type=symbol\n40001.name=Star\n1.type=polygon\n1.name=S\n");
    copyAll(0, *source, *own);
    return 0;
}
