// The style set: its records, the [styles] section of its store, style-number allocation,
// lookups, and the setting of properties by style number or by range.
#include "style/i_styleset.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"
#include "style/i_style.h"
#include "style/i_style_linekeys.h"
#include "style/i_styledef.h"
#include "style/i_stylesetman.h"
#include "vector/i_Dra_styleband.h"

namespace {

// Keeps style records under decimal style numbers in one list, reads them from INI-style lines and
// writes them back the same way. Loading funnels through loadFromStore and readStyles into
// readStylesLine, which builds one record at a time; saving runs the other way through
// writeStyleLines. The list holds the records as integer-cast pointers that the set must delete
// itself, and index_ speeds lookups over it. Any edit of the list therefore has to either tell
// index_ exactly what happened or let it be invalidated, and the list and record callbacks do that
// for edits made elsewhere.
constexpr const char* kStyles = "styles";

std::string defaultStylesFile() { return os->basedir() + "default styles.QVstyles"; }

// The type a style made from a bare number gets.
int typeOfNumber(const std::string& number) {
    // The range is checked before narrowing to int; a number outside int is treated as 0 and so
    // gets the type of the band that 0 lies in.
    const std::int64_t n = styleNumberOf(number);
    return styleBand::typeOfNumber(n >= INT_MIN && n <= INT_MAX ? static_cast<int>(n) : 0);
}

// The text of a default number.
std::string defaultNumberText(int obType) { return std::to_string(styleBand::defaultNumber(obType)); }

Tstylerec* recordAt(const TStringList& list, int index) {
    return reinterpret_cast<Tstylerec*>(list.object(index));
}

// Inside one of the set's own edits of its list, which tell the index themselves.
class TownEdit {
public:
    // A depth count instead of a flag, so that edits may nest. While it is above zero the list's
    // callback still marks the set changed but leaves index_ alone, so the edit must report every
    // position it touches.
    explicit TownEdit(int& depth) : depth_(depth) { ++depth_; }
    ~TownEdit() { --depth_; }
    TownEdit(const TownEdit&) = delete;
    TownEdit& operator=(const TownEdit&) = delete;

private:
    int& depth_;
};

}  // namespace

bool isStyleNumber(std::string_view text) {
    // The plain range test does not depend on the locale and is defined for negative char values
    // too. Signs, points, blanks and the empty text all fail.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string unclassifiedName(int obType) { return "unclassified " + styleman->ObjectName(obType); }

std::int64_t styleNumberOf(const std::string& text) {
    // 2^63 is exact as a double, while the largest 64-bit integer is not. Converting a double
    // outside the integer's range is undefined, so the bounds are tested first; a NaN fails both
    // comparisons and also gives 0. "12.7" gives 12.
    constexpr double kBeyond = 9223372036854775808.0;  // 2^63
    const double number = Tos::StrToDoubleUK(text);
    return number > -kBeyond && number < kBeyond ? static_cast<std::int64_t>(number) : 0;
}

// --- record ---

Tstylerec::Tstylerec(Tstylesetrec* ssr) { setSet(ssr); }

void Tstylerec::setSet(Tstylesetrec* ssr) {
    fssr = ssr;
    // The callback captures ssr by value, so a record that moves to another set must come through
    // here again, or its edits would be reported to the old set. Without a set, an edit only drops
    // the cached preview.
    a.onChange = [this, ssr](TObject*) {
        fpreview.reset();
        if (!ssr) return;
        ssr->changed = true;
        ssr->recordChanged(*this);
    };
}

void Tstylerec::assign(const Tstylerec& sr) {
    // The callback is silenced while the lines are copied, since it would throw away the preview
    // cloned on the next line. The index is then told once, at the end, instead of once per line.
    TscopedValue<TNotifyEvent> quiet(a.onChange, nullptr);
    fpreview = sr.fpreview ? sr.fpreview->clone() : nullptr;
    obType = sr.obType;
    a.clear();
    for (int i = 0; i < sr.a.count(); ++i) a.add(sr.a[i]);
    if (obType == 17) globalUid = sr.globalUid;
    if (fssr) fssr->recordChanged(*this);
}

// --- set ---

Tstylesetrec::Tstylesetrec() {
    styleman.get();
    sd_ = std::make_unique<Tstyledef>();
    sd_->ssr = this;
    list.onChange = [this](TObject*) {
        changed = true;
        if (!ownEdit_) index_.invalidate();
    };
}

int Tstylesetrec::numberIndex(const std::string& number) const { return index_.firstOfNumber(list, number); }

Tstylesetrec::Tstylesetrec(const std::string& filename) : Tstylesetrec() {
    // Loading comes before registration because it settles fname, the name under which the set is
    // registered.
    loadFromFile(filename);
    styleman->styleSetMan->doCreate(this, fname);
}

Tstylesetrec::Tstylesetrec(TQVini& ini, bool allowEmpty) : Tstylesetrec() {
    this->allowEmpty = allowEmpty;
    loadFromFile(ini);
    styleman->styleSetMan->doCreate(this, fname);
}

Tstylesetrec::~Tstylesetrec() {
    styleman->styleSetMan->doDestroy(this);
    // Saving has to happen while the records still exist. The callback is removed afterwards, so
    // that emptying the list does not call back into a set being destroyed.
    if (changed && !fname.empty()) savetofile(fname);
    list.onChange = nullptr;
    freeRecords();
}

void Tstylesetrec::freeRecords() {
    // Drops the index before the records it describes are deleted. Clearing the list raises
    // changed through the callback, so callers set that flag themselves when they are done.
    index_.invalidate();
    for (int i = 0; i < list.count(); ++i) delete recordAt(list, i);
    list.clear();
}

Tstylerec* Tstylesetrec::appendRecord(const std::string& number, int obtype) {
    auto* rec = new Tstylerec(this);
    rec->obType = obtype;
    rec->uid = number;
    index_.invalidate();  // its type and lines follow
    list.add(number, reinterpret_cast<std::intptr_t>(rec));
    return rec;
}

void Tstylesetrec::resetDefaults() {
    polystyleID = defaultNumberText(6);
    linestyleID = defaultNumberText(2);
    pointstyleID = defaultNumberText(1);
    textstyleID = defaultNumberText(20);
}

void Tstylesetrec::loadFromFile(const std::string& filename) {
    if (!filename.empty()) {
        TQVini ini(filename, true);
        loadFromStore(ini, true);
    } else if (os->FileExists(defaultStylesFile())) {
        TQVini ini(defaultStylesFile(), true);
        loadFromStore(ini, true);
    } else {
        // This store belongs to the program and not to the set, so its lines are copied; the two
        // local stores above can have theirs moved out.
        loadFromFile(*settings());
    }
    // Overrides the name loadFromStore took from the store. For an empty filename the set ends up
    // unnamed, so the destructor cannot write it into the defaults file or the settings.
    fname = filename;
}

void Tstylesetrec::setFileName(const std::string& filename) {
    styleman->styleSetMan->doDestroy(this);
    fname = filename;
    styleman->styleSetMan->doCreate(this, fname);
}

void Tstylesetrec::loadFromFile(TQVini& ini) { loadFromStore(ini, false); }

void Tstylesetrec::loadFromStore(TQVini& ini, bool takeLines) {
    resetDefaults();
    fname = ini.filename();
    TStringList* lines = ini.getSection(kStyles);
    if (!lines) return loaddefaults();  // the records already in the set stay
    loadImages(ini);
    readStyles(*lines, takeLines);
}

void Tstylesetrec::loaddefaults() {
    if (allowEmpty || !os->FileExists(defaultStylesFile())) return;
    TQVini defaults(defaultStylesFile(), true);
    if (TStringList* lines = defaults.getSection(kStyles)) readStyles(*lines, true);
}

void Tstylesetrec::readStyles(TStringList& lines, bool takeLines) {
    freeRecords();
    Tstylerec* current = nullptr;
    std::string currentNumber;
    TlineKeys keys;  // of the current record
    for (int i = 0; i < lines.count(); ++i)
        readStylesLine(takeLines ? lines.take(i) : lines[i], current, currentNumber, keys);
    // readStylesLine gives a missing global id only when the next number begins, so the last
    // record gets its id here.
    if (current && !current->globalUid) current->globalUid = styleman->newGlobalUid();
    checkDefaults();
    changed = false;
}

void Tstylesetrec::clear() {
    resetDefaults();
    changed = false;
    reload();
}

void Tstylesetrec::reload() {
    // readImages skips names the set already holds, so without this the old images would win over
    // those in the file.
    fBitmaps.clear();
    if (!fname.empty()) loadFromFile(fname);
    changed = false;
}

void Tstylesetrec::assign(const Tstylesetrec& ssr) {
    // The set's own records go first, so ssr must be a different set.
    freeRecords();
    polystyleID = ssr.polystyleID;
    linestyleID = ssr.linestyleID;
    pointstyleID = ssr.pointstyleID;
    textstyleID = ssr.textstyleID;
    for (int i = 0; i < ssr.list.count(); ++i) {
        auto* rec = new Tstylerec(this);
        // Copies type, lines and preview; a global id comes along only for type 17, and the others
        // stay 0 until writeStyleLines assigns one.
        rec->assign(*recordAt(ssr.list, i));
        list.add(ssr.list[i], reinterpret_cast<std::intptr_t>(rec));
    }
    fBitmaps = ssr.fBitmaps;
    changed = true;
}

void Tstylesetrec::readStylesLine(std::string line, Tstylerec*& current, std::string& currentNumber, TlineKeys& keys) {
    // Only the first point separates number and property, so "12.width=0.5" gives number 12 and
    // the line "width=0.5". A line without any point can only set one of the four default numbers.
    const std::size_t point = line.find('.');
    if (point == std::string::npos) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) return;
        const std::string key = line.substr(0, eq), value = Tos::Trim(line.substr(eq + 1));
        if (key == "polygon style") polystyleID = value;
        else if (key == "line style") linestyleID = value;
        else if (key == "point style") pointstyleID = value;
        else if (key == "text style") textstyleID = value;
        return;
    }
    std::string_view number = trimmedView(std::string_view(line).substr(0, point));
    std::string unquoted;
    if (number.find('"') != std::string_view::npos) {
        unquoted = number;
        std::erase(unquoted, '"');
        number = unquoted;
    }
    if (!isStyleNumber(number)) return;  // no style line: written back, it could read as a section
    // Only a change of number starts a record, so the lines of one style must stand together: a
    // number that returns after another one starts a second record under the same number.
    if (!current || number != currentNumber) {
        if (current && !current->globalUid) current->globalUid = styleman->newGlobalUid();
        // Styles of a file tend to have as many lines as the one before.
        const int lastCount = current ? current->a.count() : 0;
        currentNumber = number;
        current = appendRecord(currentNumber, 0);
        current->a.reserve(lastCount);
        keys.clear();
    }
    // The rest after the point, trimmed, becomes the line itself.
    const std::string_view rest = trimmedView(std::string_view(line).substr(point + 1));
    // The offsets are taken before line is edited, because rest points into its buffer. The tail
    // is cut before the head, which would shift the offsets: in "12. width=3 " from is 4 and size
    // 7, so erasing from 11 and then the first 4 characters leaves "width=3".
    const std::size_t from = static_cast<std::size_t>(rest.data() - line.data()), size = rest.size();
    line.erase(from + size);
    line.erase(0, from);
    // Type and id live in fields and are not kept among the lines, since writeStyleLines produces
    // them again. Of the other lines, the first with a given key wins and later ones are dropped.
    if (line.starts_with("type=")) current->obType = styleman->ObjectCode(line.substr(5));
    else if (line.starts_with("id="))
        current->globalUid = static_cast<std::uint32_t>(std::strtoul(line.c_str() + 3, nullptr, 10));
    else if (keys.addIfNew(line)) current->a.add(std::move(line));
}

// Makes each default number point to a style of its type where there is one. With polygon styles 3
// and 8, a polystyleID of 5 becomes 3, the first in the list; with no style of the type the number
// stays as it is.
void Tstylesetrec::checkDefaults() {
    const std::pair<std::string*, int> defaults[] = {
        {&polystyleID, 6}, {&linestyleID, 2}, {&pointstyleID, 1}, {&textstyleID, 20}};
    for (const auto& [id, type] : defaults) {
        int first = -1;
        bool held = false;
        for (int i = 0; i < list.count() && !held; ++i) {
            if (recordAt(list, i)->obType != type) continue;
            if (first < 0) first = i;
            held = list[i] == *id;
        }
        if (!held && first >= 0) *id = list[first];
    }
}

void Tstylesetrec::writeStyleLines(TStringList& lines, bool projectForm) {
    for (int i = 0; i < list.count(); ++i) {
        Tstylerec* rec = getrec(i);
        const std::string& n = list[i];
        if (!projectForm) styleman->setProgress(0.8 * i / list.count());
        lines.add(n + ".type=" + styleman->ObjectName(rec->obType));
        // Records without a global id get one when written to a file, so saving can alter the
        // records. The project form writes ids only for type 17 and assigns none.
        if (!projectForm && !rec->globalUid) rec->globalUid = styleman->newGlobalUid();
        if (!projectForm || rec->obType == 17) lines.add(n + ".id=" + std::to_string(rec->globalUid));
        for (int j = 0; j < rec->a.count(); ++j) lines.add(n + "." + rec->a[j]);
    }
}

void Tstylesetrec::savetofile(TQVini& ini) {
    ini.EraseSection(kStyles);
    // Written through the store so that the erased section exists again before getSection fetches
    // its lines.
    ini.writestring(kStyles, "polygon style", polystyleID);
    TStringList& lines = *ini.getSection(kStyles);
    // Three more default lines, then for each style its type, its id and its own lines: two styles
    // with 4 and 6 lines give 1 + 3 + 6 + 8 = 18.
    int count = lines.count() + 3;
    for (int i = 0; i < list.count(); ++i) count += 2 + recordAt(list, i)->a.count();
    lines.reserve(count);
    lines.beginUpdate();
    lines.add("line style=" + linestyleID);
    lines.add("point style=" + pointstyleID);
    lines.add("text style=" + textstyleID);
    writeStyleLines(lines, false);
    lines.endUpdate();
    writeImages(ini);
    styleman->setProgress(0);
}

bool Tstylesetrec::savetofile(const std::string& filename) {
    const int type = os->getFileType(filename);
    if (type == 20 || type == 27) return styleman->ExportStyles(*this, filename) || notSaved(filename);
    TQVini ini(filename, false, kStyles);  // its other sections are kept
    ini.autoUpdate = false;
    savetofile(ini);
    if (!ini.save()) {
        ini.changed = false;
        return notSaved(filename);
    }
    // Saving a copy under another name leaves the set marked as changed, so its own file is still
    // written later.
    if (filename == fname) changed = false;
    return true;
}

bool Tstylesetrec::notSaved(const std::string& filename) {
    reportError("Styles not saved: " + filename);
    setErr("not saved: " + filename);
    return false;
}

void Tstylesetrec::savetolist(TStringList& lines) {
    lines.add("[styles]");
    lines.add("polygon style=" + polystyleID);
    lines.add("line style=" + linestyleID);
    lines.add("point style=" + pointstyleID);
    lines.add("text style=" + textstyleID);
    writeStyleLines(lines, true);
    lines.add("");
    writeImageLines(lines);
    changed = false;
}

Tstylerec* Tstylesetrec::getrec(int index) {
    Tstylerec* rec = recordAt(list, index);
    rec->uid = list[index];
    return rec;
}

int Tstylesetrec::IndexOf(int obtype, const std::string& name) const { return index_.firstOfName(list, obtype, name); }

int Tstylesetrec::IndexOf(std::int64_t globalUID) const {
    // Small values are looked up through the index; larger ones need a walk over the records.
    if (globalUID <= 99999) return numberIndex(std::to_string(globalUID));
    for (int i = 0; i < list.count(); ++i)
        if (recordAt(list, i)->globalUid == globalUID) return i;
    return -1;
}

void Tstylesetrec::deleteStyle(int index) {
    const TownEdit own(ownEdit_);
    // The index is told first, while the record and its position are still there to be read. The
    // record is deleted before its list entry goes, as that entry holds the pointer to it.
    index_.removing(list, index);
    delete recordAt(list, index);
    list.remove(index);
}

std::string Tstylesetrec::NextFreeName(int obType) {
    const int base = styleBand::startOf(obType);
    const auto taken = [this](int number) { return index_.numberTaken(list, std::to_string(number)); };
    // The counter is shared by all bands: once it has run past this band's end, the band's
    // free numbers are searched instead, so that a number never lands in another type's band.
    const int first = base + 1 + lastNew;
    // With a polygon base of 0 and a fresh counter the first two styles get 1 and 2; a line style
    // added next gets 10003, because the counter has already moved on. If that number is taken,
    // the search restarts at 10002 and lastNew is set back to match what it finds.
    if (first < base + styleBand::size && !taken(first)) {
        ++lastNew;
        return std::to_string(first);
    }
    int candidate = base + 2;
    while (taken(candidate)) ++candidate;
    lastNew = candidate - base;
    return std::to_string(candidate);
}

Tstylerec* Tstylesetrec::insert(int index, int obType) {
    // Made without a set so that filling it in reports nothing; the other insert binds it. Having
    // no name, it cannot clash.
    auto* rec = new Tstylerec(nullptr);
    rec->obType = obType;
    rec->globalUid = styleman->newGlobalUid();
    return insert(index, rec, false);
}

Tstylerec* Tstylesetrec::insert(int index, Tstylerec* sr, bool overwriteIfExists) {
    sr->setSet(this);
    const bool named = Tos::IndexOfKey(&sr->a, "name") >= 0;
    const std::string name = Tos::ReadS(&sr->a, "name", "");
    const bool clash = named && index_.nameTaken(list, sr->obType, name);
    const TownEdit own(ownEdit_);
    if (clash && overwriteIfExists) {
        const int same = IndexOf(sr->obType, name);
        // The index hears of the replacement both before and after, since the old record is
        // deleted in between. The new record takes over the old one's number and position, so
        // references by number keep working.
        index_.replacing(list, same);
        delete recordAt(list, same);
        list.setObject(same, reinterpret_cast<std::intptr_t>(sr));
        index_.replaced(list, same);
        changed = true;
        return getrec(same);
    }
    if (clash) {
        int n = 1;
        while (index_.nameTaken(list, sr->obType, name + " (" + std::to_string(n) + ")")) ++n;
        Tos::WriteS(&sr->a, "name", name + " (" + std::to_string(n) + ")");
    }
    // A number the record brought along is discarded, so it cannot collide with one in this set.
    sr->uid = NextFreeName(sr->obType);
    list.insert(index, sr->uid, reinterpret_cast<std::intptr_t>(sr));
    index_.inserted(list, index);
    return sr;
}

void Tstylesetrec::swap(int a, int b) {
    const TownEdit own(ownEdit_);
    index_.swapped();
    // Number and record move together, so each style keeps its number and only the order changes.
    const std::string number = list[a];
    const std::intptr_t rec = list.object(a);
    list.set(a, list[b]);
    list.setObject(a, list.object(b));
    list.set(b, number);
    list.setObject(b, rec);
    changed = true;
}

std::string Tstylesetrec::getname(int index) const {
    // The default numbers are tested first, so a style with such a number shows as unclassified
    // even if it has a name of its own.
    for (const styleBand::Trow& band : styleBand::rows)
        if (band.defaultNumber >= 0 && list[index] == std::to_string(band.defaultNumber))
            return os->wd("styles", unclassifiedName(band.obType));
    const Tstylerec& rec = *recordAt(list, index);
    if (Tos::IndexOfKey(&rec.a, "name") >= 0) return Tos::ReadS(&rec.a, "name", "");
    return std::to_string(index);
}

std::string Tstylesetrec::defaultName(std::string& id, int obType) {
    for (int i = 0; i < list.count(); ++i)
        if (list[i] == id && recordAt(list, i)->obType == obType) return Tos::ReadS(&recordAt(list, i)->a, "name", "");
    // Writes through the reference into the set's default number, so getPoly and its siblings can
    // change the set while reading a name.
    id = defaultNumberText(obType);
    return os->wd("style", unclassifiedName(obType));
}

void Tstylesetrec::setProperty(const std::string& key, const std::string& value) {
    std::string property = key;
    const std::string target = Tos::GetnextEx(property, '.');
    const int index = numberIndex(target);
    // An existing number is tried first, then a range, and last a number without a record, for
    // which one is created. Numeric texts such as "-5" or "1.5" that are not plain digits are
    // ignored, since they could not be read back as style lines.
    if (index >= 0) return setRecordProperty(index, property, value);
    if (!Tos::IsNumericUK(target)) return setRangeProperty(target, property, value);
    if (!isStyleNumber(target)) return;
    appendRecord(target, typeOfNumber(target));
    setRecordProperty(list.count() - 1, property, value);
}

void Tstylesetrec::setRecordProperty(int index, const std::string& key, const std::string& value) {
    Tstylerec* rec = getrec(index);
    if (key == "type") {
        rec->obType = styleman->ObjectCode(value);
        // The type is a plain field whose change the line callback does not see, so the index must
        // be told here.
        recordChanged(*rec);
    } else if (key.empty()) deleteStyle(index);
    else if (!value.empty()) Tos::WriteS(&rec->a, key, value);
    else Tos::clearKey(&rec->a, key);
}

void Tstylesetrec::setRangeProperty(const std::string& range, const std::string& key, const std::string& value) {
    std::string rest = range;
    const int type = styleman->ObjectCode(Tos::getnext(rest));
    if (type != 6 && type != 2 && type != 1 && type != 20) return;
    const std::string fromText = Tos::getnext(rest), toText = Tos::getnext(rest);
    const auto place = [](const std::string& text) {
        // Bounds count within the band, and the remainder lets a full number serve as well: for
        // lines, in bands of 10000, both 5 and 10005 mean 10005. A missing bound stands for that
        // end of the band.
        return static_cast<int>(styleNumberOf(text) % styleBand::size);
    };
    const int band = styleBand::startOf(type);
    const int from = band + (fromText.empty() ? 0 : place(fromText));
    const int to = band + (toText.empty() ? styleBand::size - 1 : place(toText));
    // The matching numbers are collected before anything is set, because an empty key deletes
    // styles and would shift the positions of a running loop.
    std::vector<std::string> numbers;
    for (int i = 0; i < list.count(); ++i) {
        const double number = Tos::StrToDoubleUK(list[i]);
        if (number >= from && number <= to) numbers.push_back(list[i]);
    }
    for (const std::string& number : numbers) setProperty(number + "." + key, value);
}
