/*
 * Sets up a project's link store and id, and replaces the tokens in page texts by their values.
 * ProcessTokens cuts the text at the angle brackets and hands each token to tokenValue, which
 * tries coordinates, then the project's name, folder and dates, then the map through
 * mapTokenValue, and last the metadata. An empty string means "no value" all along this path.
 */
#include "project/p_project.h"

#include <cstdlib>
#include <random>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "foundation/i_date.h"
#include "geometry/i_LL.h"
#include "project/p_tempFile.h"

Tproject* project = nullptr;
bool printing = false;
bool preserveData = true;
std::string liveLayerFileName;
double maxScale = 0;

namespace {

// "x", "y", "x:n" or "y:n": the axis and the decimals; false for any other token.
bool coordinateToken(const std::string& token, char& axis, int& decimals) {
    // Expects lower case, which tokenValue provides. "x:3" gives axis x and 3 decimals; "x:",
    // "x:3a" and "x:20" are refused and go on as ordinary tokens.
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
    // Only the first "=" splits the line, so a value may hold more of them. A "|" stands for a
    // line break: "a|b" comes out as two lines.
    return replaceAll(line.substr(line.find('=') + 1), "|", "\r\n");
}

// The grid-reference format of an "os" token: 80 for two digits each ("osxxxx", "os4"),
// 82 for four ("osxxxxxxxx", "os8"), 81 for three.
int gridFormat(const std::string& token) {
    if (token == "osxxxx" || token == "os4") return 80;
    if (token == "osxxxxxxxx" || token == "os8") return 82;
    // Any other token that begins with "os" ends here too, as mapTokenValue checks only that
    // prefix.
    return 81;
}

}  // namespace

Tproject::Tproject() : linkFile_(std::make_unique<TtempFile>("ini")) {
    linkIni = std::make_unique<TQVini>(linkFile_->path());
    linkIni->autoUpdate = false;
    id = randomId();
}

// The order is spelled out because linkFile_, declared after linkIni, would otherwise be destroyed
// first, while the store on its path still existed.
Tproject::~Tproject() {
    linkIni.reset();  // never saves: autoUpdate is off and nothing marks it changed
    linkFile_.reset();
}

std::int32_t Tproject::randomId() {
    std::random_device draw;
    return std::uniform_int_distribution<std::int32_t>(1, 2147483646)(draw);
}

std::string Tproject::itemTypeName(int code) {
    static const struct {
        int code;
        const char* name;
    } kNames[] = {{3, "Map"},  {4, "Rich text (RTF)"}, {5, "North point"}, {6, "Scale bar"},     {7, "Text"},
                  {9, "Page"}, {10, "Legend"},         {11, "Image"},      {14, "Location map"}, {15, "Word document"}};
    for (const auto& entry : kNames)
        if (entry.code == code) return os->wd("layout", entry.name);
    return {};
}

std::string liveLayerCopyName(int session) {
    return os->appDataDir() + "live layer " + std::to_string(session) + ".dra";
}

std::string Tproject::tokenValue(const std::string& token, double x, double y) const {
    const std::string t = lowerAscii(token);
    char axis = 0;
    int decimals = 0;
    if (coordinateToken(t, axis, decimals)) {
        // A metadata line named like the token, "x:2" for instance, wins over the coordinate
        // itself.
        const std::string meta = metadataValue(metadata, t);
        if (!meta.empty()) return meta;
        // Zero in either coordinate counts as no position, and then neither axis gives a value.
        return x != 0 && y != 0 ? os->DoubleToString(axis == 'x' ? x : y, decimals) : std::string();
    }
    if (t == "project name") return fname.empty() ? std::string() : Tos::ExtractFilePrefix(fname);
    if (t == "project location") return fname.empty() ? std::string() : Tos::ExtractFilePath(fname);
    if (t == "long date" || t == "short date") {
        const TDateTime today = dateman->LocalTime();
        return t == "long date" ? dateman->LongDateStrDT(today) : dateman->shortDateStrDT(today);
    }
    std::string fromMap;
    // A token that mapTokenValue claims never falls back to the metadata, even when its value is
    // empty.
    return mapTokenValue(t, fromMap) ? fromMap : metadataValue(metadata, t);
}

bool Tproject::mapTokenValue(const std::string& t, std::string& value) const {
    const bool grid = t.starts_with("os");
    if (!grid && t != "scale" && t != "centre xy" && t != "projection") return false;
    // Claims the token but leaves value as the caller passed it, which is empty.
    if (!mapView || !mapLL) return true;
    if (grid) {
        // Outside the UK system the value stays empty, so the token is written back as typed.
        if (mapLL->isUK()) value = Tunits::OrdnanceSurveyStr(mapView->centrex, mapView->centrey, gridFormat(t));
    } else if (t == "scale") {
        value = units->scalestr(mapView->scale());
    } else if (t == "centre xy") {
        value = os->DoubleToStr(mapView->centrex, 0) + ", " + os->DoubleToStr(mapView->centrey, 0);
    } else {
        value = mapLL->getName();
    }
    return true;
}

std::string Tproject::ProcessTokens(const std::string& s, bool& found, double x, double y) const {
    std::string result;
    std::string token;
    bool open = false;
    const auto close = [&] {
        const std::string value = tokenValue(token, x, y);
        if (value.empty()) {
            // Uses the token as typed, not the lower-case copy that tokenValue compares.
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
            // A ">" with no token open lands here too, so "a > b" passes unchanged.
            result += c;
        }
    }
    // Text that ends inside a token still has that token looked up, so its characters are not
    // dropped.
    if (open) close();
    return result;
}
