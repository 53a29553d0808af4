#include "project/p_project.h"

#include <cstdlib>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_date.h"

Tproject* project = nullptr;
bool printing = false;
bool preserveData = true;
std::string liveLayerFileName;

namespace {

// "x", "y", "x:n" or "y:n": the axis and the decimals; false for any other token.
bool coordinateToken(const std::string& token, char& axis, int& decimals) {
    if (token.empty() || (token[0] != 'x' && token[0] != 'y')) return false;
    axis = token[0];
    decimals = 2;
    if (token.size() == 1) return true;
    if (token[1] != ':' || token.size() == 2) return false;
    char* end = nullptr;
    const long n = std::strtol(token.c_str() + 2, &end, 10);
    if (*end != '\0' || n < 0 || n > 19) return false;
    decimals = static_cast<int>(n);
    return true;
}

std::string metadataValue(const TStringList& metadata, const std::string& name) {
    const int index = Tos::IndexOfKey(&metadata, name);
    if (index < 0) return {};
    const std::string& line = metadata[index];
    return replaceAll(line.substr(line.find('=') + 1), "|", "\r\n");
}

}  // namespace

std::string liveLayerCopyName(int session) {
    return os->appDataDir() + "live layer " + std::to_string(session) + ".dra";
}

std::string Tproject::tokenValue(const std::string& token, double x, double y) const {
    const std::string t = lowerAscii(token);
    char axis = 0;
    int decimals = 0;
    if (coordinateToken(t, axis, decimals)) {
        const std::string meta = metadataValue(metadata, t);
        if (!meta.empty()) return meta;
        return x != 0 && y != 0 ? os->DoubleToString(axis == 'x' ? x : y, decimals) : std::string();
    }
    if (t == "project name") return fname.empty() ? std::string() : Tos::ExtractFilePrefix(fname);
    if (t == "project location") return fname.empty() ? std::string() : Tos::ExtractFilePath(fname);
    if (t == "long date" || t == "short date") {
        const TDateTime today = dateman->LocalTime();
        return t == "long date" ? dateman->LongDateStrDT(today) : dateman->shortDateStrDT(today);
    }
    return metadataValue(metadata, t);
}

std::string Tproject::ProcessTokens(const std::string& s, bool& found, double x, double y) const {
    std::string result;
    std::string token;
    bool open = false;
    const auto close = [&] {
        const std::string value = tokenValue(token, x, y);
        if (value.empty()) {
            result += "<" + token + ">";
        } else {
            result += value;
            found = true;
        }
        token.clear();
        open = false;
    };
    for (char c : s) {
        if (c == '<') {
            open = true;
        } else if (c == '>' && open) {
            close();
        } else if (open) {
            token += c;
        } else {
            result += c;
        }
    }
    if (open) close();
    return result;
}
