/*
 * Keeps a drawing object's type, label, column values, box and measures, holding the common case
 * small. Labels that differ from two shared defaults, attachments, the file record and the last
 * style name live in a side structure made on first use and dropped when empty. The seed travels
 * as extra bytes of the column data, and z shares one field with the cached area or length.
 * Changes to type or vertices must therefore go through the methods that discard what was derived
 * from the old ones.
 */
#include "vector/i_Dra_gob.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/i_Geom.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_layer.h"

namespace {

bool drawsDataId(int type) { return type == 1 || type == 2 || type == 6; }

int columnIndex(const TgobArray* layer, const std::string& name) {
    const Tcolumns* columns = layer ? layer->columns() : nullptr;
    return columns ? columns->indexOf(name) : -1;
}

}  // namespace

// A value with a comma is held in double quotes, which getcol takes off again: a,b is stored as
// "a,b".
std::string storedValue(const std::string& s) {
    return s.find(',') == std::string::npos ? s : "\"" + s + "\"";
}

std::string storedValue(std::string&& s) {
    return s.find(',') == std::string::npos ? std::move(s) : "\"" + s + "\"";
}

std::string typeWord(int obType) {
    switch (obType) {
        case 1: return "point";
        case 2: return "line";
        case 6: return "polygon";
        case 20: return "text";
        default: return "unknown";
    }
}

int TfileList::add(const std::string& path, std::unique_ptr<TfileImage> image) {
    entries.push_back({path, std::move(image)});
    return count() - 1;
}

// Empty text is held as a null pointer, so an object without the text allocates no string.
TgobText& TgobText::operator=(std::string_view value) {
    if (value.empty())
        text.reset();
    else if (text)
        text->assign(value);
    else
        text = std::make_unique<std::string>(value);
    return *this;
}

void Tgob::setType(int value) {
    if (value != fobtype) setMeasure(0);  // an area is no length
    fobtype = static_cast<std::int16_t>(value);
    // An object gets its number once, and only while it has a layer to draw it from; a later
    // change of type keeps it.
    if (drawsDataId(value) && dataid == 0 && g) dataid = ++g->highestDataId;
    if (value == 2) setTipx(50);
}

namespace {
constexpr TgobLabel plainLabel{}, halfwayLabel{.tipx = 50};
}  // namespace

// The mark alone tells the two default labels apart, so neither needs storage in the object.
const TgobLabel& Tgob::defaultLabel() const { return marked(kTipHalfway) ? halfwayLabel : plainLabel; }

template <class T>
void Tgob::setLabel(T TgobLabel::*field, T value) {
    if (label().*field == value) return;
    // The change is made on a copy, because label() may refer to a constant shared by all objects.
    TgobLabel next = label();
    next.*field = value;
    setLabel(next);
}

// The template's body is visible only in this file, so the field types used elsewhere must be
// instantiated here.
template void Tgob::setLabel(std::int32_t TgobLabel::*, std::int32_t);
template void Tgob::setLabel(double TgobLabel::*, double);

void Tgob::setLabel(const TgobLabel& next) {
    if (next != plainLabel && next != halfwayLabel) {
        Trare& r = rare();
        if (r.label)
            *r.label = next;
        else
            r.label = std::make_unique<TgobLabel>(next);
        return;
    }
    setMark(kTipHalfway, next == halfwayLabel);
    // A default label needs no storage, so one held from before is freed, and the side structure
    // with it if nothing else is left there.
    if (!frare || !frare->label) return;
    frare->label.reset();
    dropRareIfEmpty();
}

Tgob::Trare& Tgob::rare() {
    if (!frare) frare = std::make_unique<Trare>();
    return *frare;
}

void Tgob::dropRareIfEmpty() {
    if (frare && frare->empty()) frare.reset();
}

double Tgob::seedAt(int coordinate, double none) const {
    const std::string_view bytes = dataList.extra(kSeed);
    if (bytes.empty()) return none;
    // The bytes are copied out because they need not be aligned for a double; x comes first, then
    // y, as setSeed writes them.
    double seed[2];
    std::memcpy(seed, bytes.data(), sizeof seed);
    return seed[coordinate];
}

void Tgob::setSeed(double x, double y) {
    // x alone decides: with noSeed there, y is ignored and the seed is removed.
    if (x == noSeed) {
        forgetSeed();
        return;
    }
    const double seed[2] = {x, y};
    dataList.setExtra(kSeed, {reinterpret_cast<const char*>(seed), sizeof seed});
}

void Tgob::moveSeed(double dx, double dy) {
    if (hasSeed()) setSeed(seedx() + dx, seedy() + dy);
}

TfileList& Tgob::attachmentList() {
    Trare& r = rare();
    if (!r.attachments) r.attachments = std::make_unique<TfileList>();
    return *r.attachments;
}

void Tgob::setFilerec(std::unique_ptr<Tfilerec> value) {
    // Clearing what was never set returns early, so it does not allocate the side structure.
    if (!value && !frare) return;
    rare().filerec = std::move(value);
    dropRareIfEmpty();
}

void Tgob::setLastStyleName(std::string_view value) {
    if (value.empty() && !frare) return;
    rare().lastStyleName = value;
    dropRareIfEmpty();
}

std::string Tgob::getcol(int value) const {
    if (value < 0 || value >= dataList.count()) return {};
    std::string_view s = dataList.view(value);
    // The size test keeps a value that is one lone quote from being taken for a quoted pair.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return std::string(s);
}

void Tgob::setcol(int value, const std::string& s) {
    if (value < 0) return;
    while (dataList.count() <= value) dataList.add({});
    // An empty text still pads the row up to the column, but leaves a value already there as it
    // is.
    if (s.empty()) return;
    if (s.find(',') == std::string::npos)
        dataList.set(value, s);
    else
        dataList.set(value, storedValue(s));
}

void Tgob::setcol(int value, std::string&& s) { setcol(value, static_cast<const std::string&>(s)); }

std::string Tgob::getdata(const std::string& value) const {
    const int column = columnIndex(g, value);
    return column < 0 ? std::string() : getcol(column);
}

void Tgob::setdata(const std::string& value, const std::string& s) {
    const int column = columnIndex(g, value);
    // A name that is no column of the layer, or an object without a layer, drops the value
    // silently.
    if (column >= 0) setcol(column, s);
}

void Tgob::updateBounds(bool changeLabel) {
    bool seeded = false;
    for (const Txyvalues& part : xy)
        for (const xyrec& p : part) {
            // The first vertex starts the box; an object with no vertices keeps its old one.
            if (!seeded) {
                x1 = x2 = p.x;
                y1 = y2 = p.y;
                seeded = true;
                continue;
            }
            x1 = std::min(x1, p.x);
            y1 = std::min(y1, p.y);
            x2 = std::max(x2, p.x);
            y2 = std::max(y2, p.y);
        }
    if (changeLabel) forgetSeed();
    forgetMeasure();
}

void Tgob::setZ(double value) {
    // Negative zero equals 0 but counts as a z that is held; only plain zero means none.
    const bool held = value != 0 || std::signbit(value);
    if (!held && !marked(kHasZ)) return;  // the cached measure stays
    fzMeasure = held ? value : 0;
    setMark(kHasZ, held);
}

// Gives the first ring a positive area and later ones a negative one, reversing vertices where
// needed, so asking for the area can change the object. Rings of -100 and 20 become 100 and -20
// and give 80.
double Tgob::area() {
    if (fobtype != 6) return 0;
    if (measure() > 0) return measure();
    double sum = 0;
    bool reversed = false;
    TlineMan& man = sharedToolbox();
    for (std::size_t i = 0; i < xy.size(); ++i) {
        double ring = man.area(xy[i]);
        if ((i == 0 && ring < 0) || (i > 0 && ring > 0)) {
            std::reverse(xy[i].begin(), xy[i].end());
            ring = -ring;
            reversed = true;
        }
        sum += ring;
    }
    if (reversed && g) g->fchanged = true;
    setMeasure(sum);
    return sum;
}

double Tgob::lineLength() {
    if (fobtype != 2 && fobtype != 6) return 0;
    if (fobtype == 2 && measure() != 0) return measure();
    TlineMan& man = sharedToolbox();
    double sum = 0;
    for (const Txyvalues& part : xy) sum += man.linelength(part);
    // A polygon's perimeter is not cached, since its measure holds the area.
    if (fobtype == 2) setMeasure(sum);
    return sum;
}

void Tgob::inherit(const Tgob& source) {
    if (&source == this) return;
    uid = source.uid;
    styleNumber = source.styleNumber;
    // The source's label and text, at this object's own place.
    TgobLabel next = source.label();
    const TgobLabel& own = label();
    next.labelx = own.labelx, next.labely = own.labely, next.tipx = own.tipx, next.tipy = own.tipy;
    setLabel(next);
    forgetMeasure();
    dataList = source.dataList;
    setCaption(source.captionView());
    setId(source.idView());
}

// setType comes first because it may draw a dataid and move the label tip, which the source's
// values then replace.
void Tgob::assign(const Tgob& source) {
    if (&source == this) return;
    setType(source.fobtype);
    dataid = source.dataid;
    x1 = source.x1;
    y1 = source.y1;
    x2 = source.x2;
    y2 = source.y2;
    inherit(source);
    // inherit kept this object's own label position, so the whole label is set again.
    setLabel(source.label());
    // Copied after inherit, which forgets the measure, and together with kHasZ, which tells
    // whether the field is a z.
    fzMeasure = source.fzMeasure;
    setMark(kHasZ, source.marked(kHasZ));
    xy = source.xy;
    styleNumber = source.styleNumber;
}
