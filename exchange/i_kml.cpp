/*
 * Lists the Placemark nodes of a loaded KML document once, then turns one of them into the public
 * ob fields, xy and zValues on each getnext. The constructor loads and collects, so a failed load
 * leaves the list empty, getnext gives false and percent gives 100. getnext clears the last
 * object, advances cnt and sends geometry elements through readGeometry, which hands the
 * coordinate texts to kmlTuples.
 */
#include "exchange/i_kml.h"

#include <charconv>
#include <cmath>

namespace {

constexpr std::string_view kCdataStart = "<![CDATA[";
constexpr std::string_view kCdataEnd = "]]>";

bool isTupleGap(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A number of a tuple: the common form at once, any other through the shared reader.
double tupleNumber(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text such as "+5" or "5m" fails here and goes to numberUK, as do "inf" and "nan", which
    // from_chars itself accepts.
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(value)) return value;
    return numberUK(text);
}

}  // namespace

int kmlGeometryType(const std::string& name) {
    if (name == "Point") return 1;
    if (name == "LineString") return 2;
    if (name == "Polygon") return 6;
    return 0;
}

std::string kmlUnwrapCdata(const std::string& text) {
    if (!text.starts_with(kCdataStart)) return text;
    std::string_view inner(text);
    inner.remove_prefix(kCdataStart.size());
    // A missing end marker is no error; the rest of the text is kept whole.
    if (inner.ends_with(kCdataEnd)) inner.remove_suffix(kCdataEnd.size());
    return std::string(inner);
}

void kmlTuples(std::string_view text, Txyvalues& xy, Tdlist* z, bool dropRepeats) {
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isTupleGap(text[at])) ++at;
        std::size_t end = at;
        while (end < text.size() && !isTupleGap(text[end])) ++end;
        if (end == at) break;
        std::string_view tuple = text.substr(at, end - at);
        at = end;
        // Zeros stand in for missing parts: "7.5,51" gives 7.5, 51 and 0. A fourth value is
        // ignored, as the loop stops after three.
        double values[3] = {0, 0, 0};
        for (double& value : values) {
            const std::size_t comma = tuple.find(',');
            value = tupleNumber(tuple.substr(0, comma));
            if (comma == std::string_view::npos) break;
            tuple.remove_prefix(comma + 1);
        }
        // Skips the altitude along with the vertex, so that xy and z keep the same length.
        if (dropRepeats && !xy.empty() && xy.back().x == values[0] && xy.back().y == values[1]) continue;
        xy.push_back({values[0], values[1]});
        if (z) z->push_back(values[2]);
    }
}

Tkml::Tkml(const std::string& filename) {
    if (!loadXmlDocument(*this, filename, ferror)) return;
    collect(doc);
    total = static_cast<int>(placemarks.size());
    fplacemarks = total > 0;
}

void Tkml::collect(const TxmlNode& parent) {
    TxmlNode child;
    if (!startRead(parent, child)) return;
    while (nextrow(parent, child)) {
        // A Placemark's own children are not searched here.
        if (name(child) == "Placemark")
            placemarks.push_back(child);
        else
            collect(child);
    }
}

double Tkml::percent() const { return total > 0 ? cnt * 100.0 / total : 100.0; }

void Tkml::clearObject() {
    obType = 0;
    obName.clear();
    obDesc.clear();
    obStyle.clear();
    xy.clear();
    zValues.clear();
}

void Tkml::readGeometry(const TxmlNode& element) {
    TxmlNode child;
    if (!startRead(element, child)) return;
    while (nextrow(element, child)) {
        if (name(child) != "coordinates") {
            readGeometry(child);
            continue;
        }
        // Both lists grow together, so chain i and altitude list i belong to one coordinates
        // element.
        xy.emplace_back();
        zValues.emplace_back();
        kmlTuples(innerText(child), xy.back(), &zValues.back(), false);
    }
}

bool Tkml::getnext() {
    clearObject();
    if (!fplacemarks || cnt >= total) return false;
    const TxmlNode placemark = placemarks[static_cast<std::size_t>(cnt)];
    ++cnt;
    TxmlNode child;
    if (startRead(placemark, child)) {
        while (nextrow(placemark, child)) {
            const std::string tag = name(child);
            if (tag == "name") {
                obName = innerText(child);
            } else if (tag == "styleUrl") {
                obStyle = innerText(child);
            } else if (tag == "description") {
                obDesc = kmlUnwrapCdata(innerText(child));
            } else if (const int type = kmlGeometryType(tag); type != 0) {
                obType = type;
                readGeometry(child);
            } else if (tag == "MultiGeometry") {
                // Direct parts alone set the type; a nested MultiGeometry gives 0 and leaves it as
                // it was, yet readGeometry still takes its coordinates.
                TxmlNode part;
                if (!startRead(child, part)) continue;
                while (nextrow(child, part))
                    if (const int partType = kmlGeometryType(name(part)); partType != 0) obType = partType;
                readGeometry(child);
            }
        }
    }
    // The handler sees cnt with this placemark counted but obcnt without it.
    if (onItem) onItem(this);
    ++obcnt;
    return true;
}
