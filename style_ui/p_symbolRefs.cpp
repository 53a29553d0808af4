// Custom-symbol references of copied styles rewritten to copies of their symbols.
#include "style_ui/p_symbolRefs.h"

#include "foundation/i_base_os.h"
#include "style/i_styleset.h"

namespace {

// Makes the symbols used by copied styles come along into the target set, and rewrites the
// references to the numbers given there. bringAlong() settles what it can and keeps the rest in
// kept; finish() looks at those again once all copied numbers are known.
const char* const kSymbolKey = "symbol.type=";
const char* const kFallback = "solid circle";

}  // namespace

// "12" is a reference; "0", an empty value and "solid circle" are not.
bool isSymbolReference(const std::string& value) { return !value.empty() && value[0] >= '1' && value[0] <= '9'; }

TsymbolRefs::TsymbolRefs(const Tstylesetrec& from, Tstylesetrec& into, std::set<std::string>& copied)
    : from(from), into(into), copied(copied) {}

void TsymbolRefs::bringAlong(Tstylerec& rec) {
    for (int i = 0; i < rec.a.count(); ++i) {
        const std::string& line = rec.a[i];
        if (line.find(kSymbolKey) == std::string::npos) continue;
        const std::size_t eq = line.find('=');
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (!isSymbolReference(value)) continue;
        // If symbol 5 is copied as 12, the value 5 becomes 12. An unresolved value that equals a
        // copied number would point to the wrong symbol, so it gets the fallback; other unresolved
        // values wait for finish().
        const std::string number = numberFor(value);
        if (!number.empty())
            rec.a.set(i, key + "=" + number);
        else if (copied.count(value) > 0)
            rec.a.set(i, key + "=" + kFallback);
        else
            kept.push_back({&rec, key});
    }
}

void TsymbolRefs::forget(const Tstylerec* rec) {
    // kept holds plain pointers, so a record must be forgotten before it is destroyed.
    std::erase_if(kept, [rec](const Tkept& k) { return k.rec == rec; });
}

void TsymbolRefs::finish() {
    for (const Tkept& k : kept)
        for (int i = 0; i < k.rec->a.count(); ++i) {
            const std::string& line = k.rec->a[i];
            const std::size_t eq = line.find('=');
            // Lines are found again by key, since their positions may have changed.
            if (eq == std::string::npos || line.compare(0, eq, k.key) != 0) continue;
            if (copied.count(line.substr(eq + 1)) > 0) k.rec->a.set(i, k.key + "=" + kFallback);
        }
    kept.clear();
}

std::string TsymbolRefs::numberFor(const std::string& value) {
    const std::int64_t reference = styleNumberOf(value);
    const int index = reference > 0 ? from.IndexOf(reference) : -1;
    if (index < 0) return {};
    const auto* symbol = reinterpret_cast<const Tstylerec*>(from.list.object(index));
    if (symbol->obType != symbolType) return {};
    // A symbol shared by several styles is copied once.
    if (const auto known = mapped.find(symbol); known != mapped.end()) return known->second;
    auto* copy = new Tstylerec(&into);
    copy->assign(*symbol);
    copy->globalUid = symbol->globalUid;
    const std::string number = into.add(copy, false)->uid;
    mapped.emplace(symbol, number);
    copied.insert(number);
    return number;
}
