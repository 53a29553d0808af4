// Interface texts: every caption passes through os.wd, answered by onLingua or the language list.
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "platform/system.h"

// Lines of the language list wrap their text in double quotes, so inner quotes are held as tildes;
// a tilde in the term itself also comes back as a quote.
std::string Tos::checkquotes(const std::string& s) { return replaceAll(s, "\"", "~"); }

std::string Tos::reversequotes(const std::string& s) { return replaceAll(s, "~", "\""); }

std::string Tos::wd(const std::string& group, const std::string& term) {
    const std::string working = checkquotes(term);
    if (onLingua) {
        // The handler reads its question from these two members and leaves its answer in
        // linguaTerm; if it changes nothing, the term comes back.
        linguaGroup = group;
        linguaTerm = working;
        onLingua(this);
        return reversequotes(linguaTerm);
    }
    if (!flingua) return term;
    // Group "menu" and term "Open" are looked up as "menu.Open".
    const std::string key = group.empty() ? working : group + "." + working;
    for (int i = 0; i < flingua->count(); ++i) {
        const std::string& line = (*flingua)[i];
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || !StrEqual(line.substr(0, equals), key)) continue;
        std::string text = line.substr(equals + 1);
        if (!text.empty() && text.front() == '"' && text.back() == '"')
            text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
        return reversequotes(text);
    }
    // An unknown term joins the list in memory as its own text, so the next request finds it.
    flingua->add(key + "=\"" + working + "\"");
    return reversequotes(term);
}

void Tos::setLanguage(const std::string& filename) {
    unassign(flingua);
    flingua = new TStringList();
    if (FileExists(filename)) flingua->loadFromFile(filename);
    flinguafile = filename;
}

bool Tos::isUK() const { return lowerAscii(plat::localeCountryName()) == "united kingdom"; }
