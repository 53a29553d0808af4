#include "project/i_QV3_stl.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "platform/text_encoding.h"
#include "style/i_style_colour.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_real48.h"

namespace {

constexpr std::uint8_t kSignature = 0xED, kObType = 0x3C;
constexpr int kNameAt = 6, kNameChars = 13, kFontAt = 77, kFontChars = 24;
constexpr TColor kWhite = 0xFFFFFF;
constexpr int kLinesPerStyle = 16, kBytesPerStyle = 420;  // about the most a style has: room made once

// The 180 bytes of a record, those past the end of the file as 0.
class TrecordBytes {
public:
    TrecordBytes(const std::vector<std::uint8_t>& mem, std::size_t start) {
        const std::size_t have = start < mem.size() ? std::min<std::size_t>(mem.size() - start, sizeof bytes) : 0;
        if (have) std::memcpy(bytes, mem.data() + start, have);
    }
    std::uint8_t u8(int at) const { return bytes[at]; }
    bool flag(int at) const { return bytes[at] != 0; }
    int u16(int at) const { return bytes[at] | bytes[at + 1] << 8; }
    std::int32_t i32(int at) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
                                         std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24);
    }
    double real48(int at) const { return fromReal48(bytes + at); }
    // A length byte and at most chars Windows-1252 characters.
    std::string text(int at, int chars) const {
        const int n = std::min<int>(bytes[at], chars);
        return plat::win1252ToUtf8(std::string(reinterpret_cast<const char*>(bytes + at + 1), n));
    }

private:
    std::uint8_t bytes[Tstl::recordBytes] = {};
};

std::string fixed2(double v) { return Tos::DoubleToStrUK(v, 2); }
std::string fixed6(double v) { return Tos::DoubleToStrUK(v, 6); }
std::string colourName(TColor c) { return styleColours::colourNameFromRGB(c); }

// The names of point symbols by their older code; 255 none, any other a solid circle.
const char* symbolName(int code) {
    static const char* const kNames[] = {"empty square",    "solid square",    "empty circle",   "solid circle",
                                         "empty triangle",  "solid triangle",  "empty star",     "solid star",
                                         "deciduous tree",  "deciduous tree",  "coniferous tree", "coniferous tree",
                                         "pasture",         "pasture",         "rock",           "rock",
                                         "marsh",           "marsh",           "radio tower",    "lighthouse",
                                         "wind generator",  "mound",           "airstrip",       "airport",
                                         "heliport",        "lightship",       "windmill",       "battle",
                                         "benchmark",       "flow arrow",      "cross",          "boundary post",
                                         "pylon",           "flow direction"};
    if (code >= 0 && code < static_cast<int>(std::size(kNames))) return kNames[code];
    if (code == 100) return "arrow";
    if (code == 255) return "none";
    return "solid circle";
}

// Line types of Lstyle 1 to 6, and of the edge lines 1 to 5; empty for no type line.
std::string lineType(int code) {
    static const char* const kTypes[] = {"", "dots", "dashed", "dot dash", "dot dot dash", "none", "symbol"};
    return code >= 1 && code <= 6 ? kTypes[code] : "";
}
std::string edgeType(int code) {
    static const char* const kTypes[] = {"", "solid", "dots", "dashed", "dot dash", "dot dot dash"};
    return code >= 1 && code <= 5 ? kTypes[code] : "";
}

// Fill kinds 0 to 9 (F = Fstyle), and the directions of a patterned hatch (F = 201).
const char* const kFillTypes[] = {"horizontal hatch", "vertical hatch", "right hatch", "left hatch", "cross hatch",
                                  "diamond hatch",    "solid",          "solid",       "empty",     "solid"};
const char* const kHatchDirections[] = {"vertical hatch", "horizontal hatch", "left hatch",
                                        "right hatch",    "cross hatch",      "diamond hatch"};

bool bit(int value, int n) { return (value >> n & 1) != 0; }

}  // namespace

struct Tstl::Trecord {
    std::string name;
    int lSymbolOrientation, lrightedge, lleftedge, hatchlinewidth, lgap, ldot, ldash;
    TColor Lcolour;
    double Lwidth;
    int Lstyle;
    bool Lcaption;
    TColor Scolour;
    int Stype;
    double Ssize;
    int Scaption;
    TColor Ccolour;
    double Csize;
    std::string Cfont;
    int hatchgap, hatch, Lpercent;
    bool Cbold, Citalic;
    TColor Fcolour;
    int Fstyle;
    bool PCaption;
    int Copaque;
    TColor Cback;
    int flags, Fwash, hatchFlag;
    TColor BackColour;

    // The record's fields, repaired.
    explicit Trecord(const TrecordBytes& b, std::string recordName)
        : name(std::move(recordName)),
          lSymbolOrientation(b.u8(20)),
          lrightedge(b.u8(22)),
          lleftedge(b.u8(24)),
          hatchlinewidth(b.u16(29)),
          lgap(b.u16(31)),
          ldot(b.u16(33)),
          ldash(b.u16(35)),
          Lcolour(b.i32(37)),
          Lwidth(std::min(b.real48(41), 20.0)),
          Lstyle(b.u8(53)),
          Lcaption(b.flag(54)),
          Scolour(b.i32(55)),
          Stype(b.u8(59)),
          Ssize(std::min(b.real48(60), 500.0)),
          Scaption(b.u8(66)),
          Ccolour(b.i32(67)),
          Csize(std::min(b.real48(71), 20.0)),
          Cfont(b.text(kFontAt, kFontChars)),
          hatchgap(b.u16(103)),
          hatch(b.u16(105)),
          Lpercent(b.u8(107)),
          Cbold(b.flag(108)),
          Citalic(b.flag(109)),
          Fcolour(b.i32(154)),
          Fstyle(b.u8(158)),
          PCaption(b.flag(159)),
          Copaque(b.u8(161)),
          Cback(b.i32(162)),
          flags(b.u8(167)),
          Fwash(b.u8(174)),
          hatchFlag(b.u8(175)),
          BackColour(b.u8(176) | b.u8(177) << 8 | b.u8(178) << 16) {
        if (Lpercent < 20 || Lpercent > 80) Lpercent = 50;
        if (BackColour == 0) BackColour = kWhite;
        if (Cback == Ccolour) Cback = kWhite;
    }
};

// Where the lines of styles go: a list, or the text of a file (lines ended by CR LF).
class TlineSink {
public:
    explicit TlineSink(TStringList& list) : list(&list) {}
    explicit TlineSink(std::string& text) : text(&text) {}
    void add(std::string&& line) {
        if (list) {
            list->add(std::move(line));
        } else {
            text->append(line).append("\r\n");
        }
    }

private:
    TStringList* list = nullptr;
    std::string* text = nullptr;
};

namespace {

using Trecord = Tstl::Trecord;

// Collects the lines of one style.
class TstyleWriter {
public:
    // Lines "<head><key>=<value>" into out.
    TstyleWriter(const Trecord& r, const std::string& head, TlineSink& out, const TfontFactor& fontFactor)
        : r(r), head(head), out(out), fontFactor(fontFactor) {}

    void line(const std::string& key, const std::string& value) {
        std::string text;
        text.reserve(head.size() + key.size() + 1 + value.size());
        text.append(head).append(key).append(1, '=').append(value);
        out.add(std::move(text));
    }

    void symbol(const std::string& p) {
        line(p + ".size", fixed6(std::fabs(r.Ssize)));
        line(p + ".colour", colourName(r.Scolour));
        line(p + ".type", symbolName(r.Stype));
    }

    void lineStyle(const std::string& p) {
        if (r.Lcolour != 0) line(p + ".colour", std::to_string(r.Lcolour));
        line(p + ".width", fixed2(std::fabs(r.Lwidth)));
        if (const std::string type = lineType(r.Lstyle); !type.empty()) line(p + ".type", type);
        const int s = r.Lstyle;
        if (s >= 2 && s <= 4) line(p + ".dash", fixed2(r.ldash / 100.0));
        if (s == 1 || s == 3 || s == 4) line(p + ".dot", fixed2(r.ldot / 100.0));
        if (s >= 1 && s <= 4) line(p + ".gap", fixed2(r.lgap / 100.0));
        if (s == 6) {
            line(p + ".spacing", fixed2(r.lgap / 100.0));
            static const char* const kOrientations[] = {"upright", "horizontal axis follows line",
                                                        "vertical axis follows line", "horizontal axis follows line",
                                                        "upright"};
            if (r.lSymbolOrientation <= 4) line(p + ".symbol orientation", kOrientations[r.lSymbolOrientation]);
            symbol(p + ".symbol");
        }
        if (const std::string type = edgeType(r.lrightedge); !type.empty()) line(p + ".right.type", type);
        if (const std::string type = edgeType(r.lleftedge); !type.empty()) line(p + ".left.type", type);
    }

    void fill() {
        int f = r.Fstyle;
        if (f == 6 || f == 7 || f == 9) {
            line("fill.colour", std::to_string(r.Fcolour));
        } else {
            if (r.Fwash > 0) {
                if (f == 8) f = 9;
                line("fill.colour", std::to_string(Tos::FadeColour(kWhite, r.BackColour, r.Fwash)));
                line("fill.opacity", bit(r.hatchFlag, 5) ? "80" : bit(r.hatchFlag, 6) ? "100" : "60");
            } else {
                line("fill.opacity", "0");
            }
            if (f != 200) line("fill.hatch.colour", std::to_string(r.Fcolour));
        }
        if (f <= 9) {
            line("fill.type", kFillTypes[f]);
            if (f == 6) line("fill.opacity", "100");
            if (f == 9) line("fill.opacity", "80");
        } else if (f == 200) {
            dotsAndSymbols();
        } else if (f == 201) {
            patternedHatch();
        }
    }

    void caption() {
        if (r.Copaque == 0) {
            line("caption.panel.type", "none");
        } else {
            const int o = r.Copaque;
            line("caption.panel.colour", std::to_string(r.Cback));
            if (o == 3) line("caption.panel.shadow", "1.2");
            if (o != 2 && o != 3 && o != 5 && o != 7) line("caption.panel.border.type", "none");
            line("caption.panel.opacity", o == 4 || o == 5 ? "80" : o == 6 || o == 7 ? "60" : "100");
        }
        if (r.Cfont != "Arial") line("caption.font", r.Cfont);
        line("caption.height", fixed2(std::fabs(r.Csize)));
        if (r.Cbold) line("caption.bold", "yes");
        if (r.Citalic) line("caption.italic", "yes");
        if (r.Ccolour != 0) line("caption.colour", colourName(r.Ccolour));
    }

    void text() {
        if (r.Cfont != "Arial") line("text.font", r.Cfont);
        if (r.Cbold) line("text.bold", "yes");
        if (r.Citalic) line("text.italic", "yes");
        if (r.Ccolour != 0) line("text.colour", colourName(r.Ccolour));
        const double factor = fontFactor(r.Cfont);
        const double percent = factor > 0 && std::isfinite(factor) ? std::nearbyint(57 / factor) : 57;
        line("text.percent size", std::to_string(static_cast<long long>(std::min(percent, 1e9))));
    }

private:
    void dotsAndSymbols() {
        if (bit(r.hatchFlag, 4)) {
            line("fill.type", "dots");
            line("fill.dot size", fixed6(r.ldot / 100.0));
            line("fill.dot spacing", fixed6(r.hatchgap / 100.0));
            line("fill.dot colour", std::to_string(r.Fcolour));
        }
        if (bit(r.hatchFlag, 1)) {
            line("fill.type", "symbols");
            line("fill.symbol.spacing", fixed2(r.hatchgap / 100.0));
            if (bit(r.flags, 0)) line("fill.symbols spill out", "yes");
            symbol("fill.symbol");
        }
    }

    void patternedHatch() {
        const int direction = r.hatch / 100, pattern = r.hatch % 100;
        const double g = r.hatchgap / 100.0, d = g / 3, d1 = std::max(g / 3, r.Lwidth * 2 / 100);
        if (direction <= 5) line("fill.type", kHatchDirections[direction]);
        line("fill.hatch.width", fixed2(r.hatchlinewidth / 100.0));
        line("fill.hatch.spacing", fixed2(g));
        line("fill.hatch.colour", std::to_string(r.Fcolour));
        switch (pattern) {
            case 1:
            case 3: hatchLine(1, 0, d1); break;
            case 2:
            case 4: hatchLine(0, 3 * d, 3 * d); break;
            case 5: hatchLine(0, 5 * d, 2.5 * d); break;
            case 6: hatchLine(1, 3 * d, d1); break;
            case 7: hatchLine(2, 3 * d, d); break;
            default: break;
        }
        if (bit(r.hatchFlag, 1)) {
            line("fill.has second hatch", "yes");
            line("fill.hatch2.colour", std::to_string(r.Scolour));
            line("fill.hatch2.spacing", fixed2(g));
            line("fill.hatch2.width", fixed2(r.hatchlinewidth / 100.0));
        }
    }

    void hatchLine(int dots, double dash, double gap) {
        static const char* const kDashed[] = {"dashed", "dot dash", "dot dot dash"};
        line("fill.hatch.type", dash == 0 ? "dots" : kDashed[dots]);
        if (dash == 0 || dots > 0) line("fill.hatch.dot", fixed2(r.hatchlinewidth / 100.0));
        if (dash > 0) line("fill.hatch.dash", fixed2(dash));
        line("fill.hatch.gap", fixed2(gap));
    }

    const Trecord& r;
    const std::string& head;
    TlineSink& out;
    const TfontFactor& fontFactor;
};

// The types in the order they are converted, with the log's word for each.
struct TtypeBand {
    int type;
    const char* word;
};
constexpr TtypeBand kTypes[] = {{6, "polygons"}, {2, "lines"}, {1, "points"}, {20, "text"}};

}  // namespace

Tstl::Tstl(TfontFactor fontFactor) : fontFactor(std::move(fontFactor)) {}

int Tstl::styleNumber(int i, int t) {
    switch (t) {
        case 2: return 10000 + i;
        case 1: return 20000 + i;
        case 20: return 30000 + i;
        default: return i;
    }
}

void Tstl::setSource(const std::string& file) {
    fnames.clear();
    fsource = file;
    mem.clear();
    fcount = fsize = 0;
    std::string bytes;
    if (!std::filesystem::is_regular_file(file) || !plat::readFileBytes(file, bytes)) return;
    log(file);
    mem.assign(bytes.begin(), bytes.end());
    if (mem.size() < 2 || mem[0] != kSignature || mem[1] != kObType) {
        mem.clear();
    } else if (mem.size() < 6) {
        refuse();  // the record size runs past the end
    } else {
        fsize = TrecordBytes(mem, 0).i32(2);
        const std::size_t length = mem.size();
        fcount = fsize > 0 ? static_cast<int>(length / static_cast<std::size_t>(fsize)) : 0;
        for (int i = 0; i < fcount; ++i) {
            const std::size_t start = static_cast<std::size_t>(i) * fsize;
            if (fsize <= recordBytes) {
                fnames.add(TrecordBytes(mem, start).text(kNameAt, kNameChars));
                continue;
            }
            const std::size_t at = start + recordBytes, n = mem[at];
            if (at + 1 + n > length) {
                refuse();
                break;
            }
            fnames.add(plat::win1252ToUtf8(std::string(reinterpret_cast<const char*>(&mem[at + 1]), n)));
        }
        if (fcount == 0) mem.clear();
    }
    log("end set qv3 stylefile");
}

bool Tstl::refuse() {
    reportWarning(fsource + " is not a valid Quorvale style file");
    fnames.clear();
    mem.clear();
    fcount = 0;
    return false;
}

Tstl::Trecord Tstl::getStyle(int i) const {
    const std::size_t start = static_cast<std::size_t>(i) * fsize;
    return Trecord(TrecordBytes(mem, start), fnames[i]);
}

void Tstl::styleLines(int i, int t, TStringList& lines) const {
    TlineSink sink(lines);
    writeStyle(i, t, "", sink);
}

void Tstl::writeStyle(int i, int t, const std::string& head, TlineSink& lines) const {
    const Trecord r = getStyle(i);
    TstyleWriter w(r, head, lines, fontFactor);
    w.line("name", r.name);
    static const char* const kTypeWords[] = {"polygon", "line", "point", "text"};
    w.line("type", kTypeWords[t == 6 ? 0 : t == 2 ? 1 : t == 1 ? 2 : 3]);
    if (r.Csize < 0 || r.Lwidth < 0 || r.Ssize < 0) w.line("size on ground", "yes");
    const char* const noLabel = "no label";
    switch (t) {
        case 6:
            w.fill();
            w.lineStyle("line");
            r.PCaption ? w.caption() : w.line("caption.location", noLabel);
            break;
        case 2:
            w.lineStyle("line");
            r.Lcaption ? w.caption() : w.line("caption.location", noLabel);
            break;
        case 1:
            w.symbol("symbol");
            r.Scaption == 1 ? w.line("caption.location", noLabel) : w.caption();
            break;
        default: w.text(); break;
    }
}

void Tstl::appendStyles(int t, TlineSink& lines, bool emptyLineAfterEach) const {
    for (int i = 0; i < fcount; ++i) {
        writeStyle(i, t, std::to_string(styleNumber(i, t)) + ".", lines);
        if (emptyLineAfterEach) lines.add({});
    }
}

bool Tstl::save(TQVini& ini, const bSet& obType) {
    log("Tstl " + std::to_string(fnames.count()));
    if (fnames.empty()) return false;
    const TscopedValue<bool> quiet(ini.autoUpdate, false);
    ini.EraseSection("styles");
    TStringList& section = *ini.getOrCreateSection("styles");
    section.beginUpdate();
    int types = 0;
    for (const TtypeBand& band : kTypes) types += obType.test(band.type);
    section.reserve(types * fcount * kLinesPerStyle);
    TlineSink sink(section);
    for (const TtypeBand& band : kTypes) {
        log(band.word);
        if (obType.test(band.type)) appendStyles(band.type, sink, false);
    }
    section.endUpdate();
    log("end");
    return ini.save();
}

bool Tstl::save(TQVini& ini) {
    bSet all;
    for (const TtypeBand& band : kTypes) all.set(band.type);
    return save(ini, all);
}

bool Tstl::save(Tstylesetrec& ssr, const bSet& obType) {
    if (fnames.empty()) return false;
    const std::string temp = os->tempfilename("QVstyle");
    bool saved = false;
    {
        TQVini ini(temp);
        saved = save(ini, obType);
    }
    if (saved) ssr.loadFromFile(temp);
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return saved;
}

bool Tstl::save(const std::string& filename) {
    if (fnames.empty()) return false;
    std::string text = "[styles]\r\n;0-9999 = polygons\r\n;10000-19999 = lines\r\n;20000-29999 = points\r\n"
                       ";30000-39999 = text\r\n\r\n";
    text.reserve(static_cast<std::size_t>(fcount) * 4 * kBytesPerStyle);
    TlineSink sink(text);
    for (const TtypeBand& band : kTypes) appendStyles(band.type, sink, true);
    if (saveFileAtomically(filename, text)) return true;
    reportError(filename + " could not be written");
    return false;
}
