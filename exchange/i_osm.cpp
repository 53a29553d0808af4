/*
 * Reads OpenStreetMap XML into points and ways, and writes such XML. On construction Tosm loads
 * the document and makes a first pass that counts objects and stores node coordinates by id;
 * getnext then makes a second pass, handing out tagged nodes, and ways with their references
 * looked up in that store. TosmWrite collects lines in memory, numbering elements and widening the
 * bounds, and save completes and writes them once all objects are added.
 */
#include "exchange/i_osm.h"

#include <charconv>
#include <cmath>

#include "foundation/i_base_util.h"

namespace {

// The id an attribute's text names; false when it is not a whole 64-bit number.
bool readId(const std::string& text, std::int64_t& id) {
    // from_chars may stop early, so the end is compared too: "12a" is refused although it sets id
    // to 12.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

std::int64_t idOf(const std::string& text) {
    std::int64_t id = 0;
    return readId(text, id) ? id : 0;
}

// As the node table keeps coordinates: to 8 decimals.
double rounded8(double value) { return std::nearbyint(value * 1e8) / 1e8; }

// These two keys do not make a node an object of its own and are left out of features.
bool countsAsTag(const std::string& key) { return !key.empty() && key != "created_by" && key != "source"; }

// The tag line's key and value; without "=" the whole line is the key.
void splitTag(const std::string& line, std::string& key, std::string& value) {
    // Splits at the first "=", so "note=a=b" gives the value "a=b".
    const std::size_t equals = line.find('=');
    key = line.substr(0, equals);
    value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
}

const char* const kElementHead = "\" visible=\"true\" version=\"1\"";

}  // namespace

Tosm::Tosm(const std::string& filename) {
    if (!loadXmlDocument(*this, filename, ferror)) return;
    total = count(doc);
    // Must come before the first getnext, because a way may stand ahead of its nodes in the file.
    countAndIndex();
    startRead(doc, nd);
}

void Tosm::countAndIndex() {
    TxmlNode child;
    if (!startRead(doc, child)) return;
    while (nextrow(doc, child)) {
        const std::string tag = name(child);
        // readNode runs for untagged nodes too, which enters them in ids although they are not
        // counted.
        if (tag == "way")
            ++records;
        else if (xyrec at; tag == "node" && readNode(child, at))
            ++records;
    }
}

bool Tosm::readNode(const TxmlNode& node, xyrec& at) {
    const std::string lon = attribute(node, "lon"), lat = attribute(node, "lat");
    if (lon.empty() || lat.empty()) return false;
    const std::string id = attribute(node, "id");
    uid = idOf(id);
    at = {numberUK(lon), numberUK(lat)};
    // The first node with an id wins, so the second pass changes nothing. The index holds rounded
    // values, 13.123456789 as 13.12345679, while at keeps the full ones.
    if (std::int64_t key = 0; readId(id, key)) ids.try_emplace(key, xyrec{rounded8(at.x), rounded8(at.y)});
    return readTags(node, nullptr);
}

// Without into it stops at the first tag that counts and tells whether there is one; with it the
// tags are appended as key=value lines.
bool Tosm::readTags(const TxmlNode& element, std::string* into) const {
    bool any = false;
    TxmlNode child;
    if (!startRead(element, child)) return false;
    while (nextrow(element, child)) {
        if (name(child) != "tag") continue;
        const std::string key = attribute(child, "k");
        if (!countsAsTag(key)) continue;
        any = true;
        if (!into) return true;
        if (!into->empty()) *into += "\r\n";
        *into += key + "=" + attribute(child, "v");
    }
    return any;
}

bool Tosm::getnext() {
    if (doc.isEmpty() || atEnd) return false;
    while (nextrow(doc, nd)) {
        ++cnt;
        xy.assign(1, Txyvalues());
        features.clear();
        obType = 0;
        const std::string tag = name(nd);
        // readNode is false for an untagged node, which is passed over here and serves as a vertex
        // of ways.
        if (xyrec at; tag == "node" && readNode(nd, at)) {
            obType = 1;
            xy.front().push_back(at);
            readTags(nd, &features);
            return true;
        }
        if (tag == "way") {
            readWay(nd);
            return true;
        }
    }
    atEnd = true;
    xy.assign(1, Txyvalues());
    features.clear();
    obType = 0;
    return false;
}

void Tosm::readWay(const TxmlNode& way) {
    uid = idOf(attribute(way, "id"));
    Txyvalues& chain = xy.front();
    std::int64_t first = 0, lastRef = 0;
    bool resolved = false, lastReadable = false;
    TxmlNode child;
    if (startRead(way, child)) {
        while (nextrow(way, child)) {
            if (name(child) != "nd") continue;
            // lastRef follows each reference, even one missing from ids, while first is the first
            // one found.
            lastReadable = readId(attribute(child, "ref"), lastRef);
            const auto found = lastReadable ? ids.find(lastRef) : ids.end();
            if (found == ids.end()) continue;
            if (!resolved) first = lastRef;
            resolved = true;
            util->add(chain, found->second.x, found->second.y);
        }
    }
    readTags(way, &features);
    // With nodes 1 to 3 known, the references 1 2 3 1 give type 6, and 1 2 3 give 2. If the
    // closing node is not in ids, the way stays type 2.
    obType = resolved && lastReadable && lastRef == first ? 6 : 2;
}

double Tosm::percent() const { return total > 0 ? cnt * 100.0 / total : 100.0; }

TosmWrite::TosmWrite(const std::string& filename) : fname(filename) {
    // save replaces the third line by its index, so these three must stay first and in this order.
    list.add(R"(<?xml version="1.0" encoding="UTF-8"?>)");
    list.add(R"(<osm version="0.6">)");
    list.add("");  // the bounds, when saved
}

void TosmWrite::writeTags(const TStringList* tags, const char* indent) {
    if (!tags) return;
    std::string key, value;
    for (int i = 0; i < tags->count(); ++i) {
        splitTag((*tags)[i], key, value);
        if (key.empty()) continue;
        list.add(std::string(indent) + "<tag k=\"" + xmlEscape(key) + "\" v=\"" + xmlEscape(value) + "\"/>");
    }
}

void TosmWrite::writeNode(double lon, double lat, const TStringList* tags) {
    x1 = std::min(x1, lon);
    y1 = std::min(y1, lat);
    x2 = std::max(x2, lon);
    y2 = std::max(y2, lat);
    const bool tagged = tags && !tags->empty();
    list.add("<node id=\"" + std::to_string(nodes++) + kElementHead + " lon=\"" + numberText(lon, 6) + "\" lat=\"" +
             numberText(lat, 7) + (tagged ? "\">" : "\"/>"));
    if (!tagged) return;
    writeTags(tags, "  ");
    list.add("</node>");
}

void TosmWrite::writePoint(double lon, double lat, const TStringList* tags) { writeNode(lon, lat, tags); }

void TosmWrite::writeLine(const Txyvalues& xy, const TStringList* tags) {
    // A closed chain ends on its first node, as closed ways do.
    const bool closed = xy.size() > 2 && xy.front() == xy.back();
    // For the closed chain A B C A three nodes are written, say 10 to 12, and the way refers to 10
    // 11 12 10. The ids run without gaps, which lets the loop below name them by range.
    const std::int64_t firstNode = nodes;
    for (std::size_t i = 0; i < xy.size() - (closed ? 1 : 0); ++i) writeNode(xy[i].x, xy[i].y, nullptr);
    list.add("<way id=\"" + std::to_string(ways++) + kElementHead + ">");
    for (std::int64_t id = firstNode; id < nodes; ++id) list.add(" <nd ref=\"" + std::to_string(id) + "\"/>");
    if (closed) list.add(" <nd ref=\"" + std::to_string(firstNode) + "\"/>");
    writeTags(tags, " ");
    list.add("</way>");
}

void TosmWrite::writePolygon(TpolyXyView xy, const TStringList* tags) {
    if (xy.size() == 1) {
        writeLine(xy.front(), tags);
        return;
    }
    if (xy.empty()) return;
    const std::int64_t firstWay = ways;
    // The ways stay untagged, as the tags go to the relation. The outer ring must come first; the
    // others get the role "inner".
    for (const Txyvalues& ring : xy) writeLine(ring, nullptr);
    list.add("<relation id=\"" + std::to_string(relations++) + kElementHead + ">");
    list.add(R"(  <tag k="type" v="multipolygon"/>)");
    for (std::int64_t id = firstWay; id < ways; ++id)
        list.add("   <member type=\"way\" ref=\"" + std::to_string(id) + "\" role=\"" +
                 (id == firstWay ? "outer" : "inner") + "\"/>");
    writeTags(tags, "  ");
    list.add("</relation>");
}

bool TosmWrite::save() {
    // After the first call the list is complete, so a repeated save writes the same lines again.
    // Objects must be added before that first call.
    if (complete) return list.save(fname, ferror);
    complete = true;
    list[2] = "<bounds minlat=\"" + numberText(y1, 7) + "\" minlon=\"" + numberText(x1, 7) + "\" maxlat=\"" +
              numberText(y2, 7) + "\" maxlon=\"" + numberText(x2, 7) + "\"/>";
    list.add("</osm>");
    return list.save(fname, ferror);
}
