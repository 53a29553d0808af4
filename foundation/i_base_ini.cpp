/*
 * Keeps settings as named sections of key=value lines in memory, in step with a text file and its
 * journal. Opening a file parses it, applies the journal's records and then hooks the section
 * lists, so that later changes to them reach notice and, with autoUpdate, save. A single key write
 * goes through writeKey, which appends a record to the journal where it can and falls back on a
 * whole save. Saving takes the journal's exclusive lock and merges what other writers did before
 * the file is replaced. Stores built from memory have no file name, and saving them writes
 * nothing.
 */
#include "foundation/i_base_ini.h"

#include <algorithm>

#include "foundation/i_base_inijournal.h"
#include "foundation/i_base_inikeys.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_unicode.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/text_encoding.h"

// Owned here: settings creates it on first use, and freeSettings deletes it and makes it null
// again.
TQVini* fsettings = nullptr;

namespace {

std::string folderOf(const std::string& filename) {
    const std::size_t cut = filename.find_last_of("/\\");
    return cut == std::string::npos ? filename : filename.substr(0, cut + 1);
}

// Expects dir to end in its separator, which is dropped before the search: "/a/b/" becomes "/a/b"
// and gives "/a/". A folder with nothing above it, such as "C:/", becomes "C:" and gives an empty
// result.
std::string parentOfFolder(const std::string& dir) {
    if (dir.size() < 2) return {};
    const std::string shortened = dir.substr(0, dir.size() - 1);
    const std::size_t cut = shortened.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : shortened.substr(0, cut + 1);
}

// Red is the low byte: 33023 is 255 + 128 * 256, so its text is "255,128,0".
std::string rgbText(int colour) {
    return std::to_string(colour & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
           std::to_string((colour >> 16) & 0xFF);
}

// A number written to a file has a point; a value typed by a user may have the locale's form.
double readNumber(const std::string& text) {
    double d = 0;
    // A comma rules out the file's form, so "2,5" goes straight to the conversion of os, while
    // "2.5" is first tried as a number with a point.
    if (text.find(',') == std::string::npos && Tos::StrToDoubleUK(text, d)) return d;
    return os->StrToDouble(text);
}

// A header line's section name: the line without its first and its last character (its
// "]" when the header is whole), never cutting a character in half.
std::string sectionNameOf(const std::string& header) {
    const std::u32string characters = utf8ToCodePoints(header);
    return characters.size() < 2 ? std::string() : codePointsToUtf8(characters.substr(1, characters.size() - 2));
}

// The number of lines after each section header of a file's text, an upper bound of the
// lines each section gets, so that a section's list grows once.
std::vector<int> linesPerSection(const std::string& text) {
    // Blank lines are counted although addLine drops them, hence only an upper bound: the lines
    // "[A]", "x=1", "" and "[B]" give 2 and 0. Lines before the first header belong to no section
    // and are not counted.
    std::vector<int> sizes;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (text[start] == '[') sizes.push_back(0);
        else if (!sizes.empty()) ++sizes.back();
        start = end + 1;
    }
    return sizes;
}

// Lines of sections whose lists notify nothing (made by getOrCreateSection or addSection),
// which a save writes and a journal record does not.
bool holdsUnhookedLines(const std::vector<TQVini::Tsection>& sections) {
    return std::any_of(sections.begin(), sections.end(),
                       [](const TQVini::Tsection& s) { return !s.hooked && !s.lines->empty(); });
}

// Under the journal's exclusive lock: the text becomes its file, and the journal goes.
bool writeWhole(TiniJournal& journal, const std::string& text) {
    // A failed write returns before replaced is called, so the journal keeps the records that the
    // file still lacks.
    if (!os->WriteTextFile(journal.target(), text)) return false;
    journal.replaced();
    return true;
}

void touch(const std::unique_ptr<TiniJournal>& journal, const std::string& section) {
    if (journal) journal->touch(section);
}

// The text of a whole save of the store onto its file, which another writer wrote whole
// since the store was last in step with it: the file as it now is, with its journal, and the
// sections the store changed in memory in their memory form (or gone, as in memory).
std::string mergedText(const TQVini& store, TiniJournal& journal) {
    std::string bytes;
    // After EraseAll, or when the file cannot be read, there is nothing to merge with, and the
    // memory content is the whole text.
    if (journal.touchedAll() || !journal.readTarget(bytes)) return store.asText();
    // This copy has no file name and no journal, so the edits below stay in its memory. The
    // journal's records go in first and the touched sections afterwards: where both changed a
    // section, the store's form of it wins as a whole.
    TQVini now(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    for (const TiniRecord& record : journal.newRecords()) {
        if (record.op == 'E')
            now.EraseValue(record.section, record.key);
        else
            now.writestring(record.section, record.key, record.value);
    }
    for (const std::string& section : journal.touched()) {
        const TStringList* mine = store.getSection(section);
        TStringList* theirs = now.getSection(section);
        if (!mine)
            now.EraseSection(section);
        else if (theirs)
            theirs->setText(mine->text());
        else
            now.addSection(section, *mine);
    }
    return now.asText();
}

}  // namespace

TQVini::TQVini() = default;

TQVini::TQVini(const std::string& filename, bool readOnly, const std::string& passOver) {
    fname = filename;
    fdir = folderOf(filename);
    fparentdir = parentOfFolder(fdir);
    autoUpdate = true;
    // Without a name, save returns at once and writeKey does not journal; that is what makes the
    // store read-only. The folders set above stay, because detoken and enToken still need fdir.
    if (readOnly) fname.clear();
    if (!os || filename.empty()) return;
    readFile(filename, passOver);
    // A writable store leaves its file in the normalised layout; one opened to write a
    // section anew writes nothing until it is saved, so the file never lacks that section.
    if (!sec.empty() && passOver.empty()) notice();
}

void TQVini::readFile(const std::string& filename, const std::string& passOver) {
    journal_ = std::make_unique<TiniJournal>(filename);
    journal_->lock(false);  // without it (a journal that will not lock), read as it stands
    std::string bytes;
    if (!journal_->readTarget(bytes)) log("** settings not read: " + filename);
    parseText(plat::decodeText(std::move(bytes)), passOver);
    for (const TiniRecord& record : journal_->newRecords())
        if (passOver.empty() || !plat::sameTextNoCase(record.section, passOver)) apply(record);
    journal_->dropIfUseless();
    journal_->unlock();
    // A section read to be written anew differs from the file on purpose: such a store saves whole.
    if (!passOver.empty()) journal_.reset();
    // Hooked only after parsing and applying, so that filling the lists does not set off a save
    // for each line.
    for (Tsection& section : sec) hook(*section.lines);
}

void TQVini::parseText(const std::string& text, const std::string& passOver) {
    const std::vector<int> sizes = linesPerSection(text);
    Tsection* current = nullptr;
    bool passing = false;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const bool header = text[start] == '[';
        // The section passed over keeps its entry in sec but gets no lines, so the positions in
        // sec still match those in sizes.
        if (passing && !header) {
            start = end + 1;
            continue;
        }
        std::string line = text.substr(start, end - start);
        if (line.find('\r') != std::string::npos) std::erase(line, '\r');  // CR counts nowhere
        if (addLine(current, std::move(line))) {
            passing = !passOver.empty() && plat::sameTextNoCase(current->name, passOver);
            // The section just added is the last in sec, so its count is at sec.size() - 1. A line
            // that starts with '[' only once its CR is removed was not counted as a header, and
            // the size test guards against reading past the end for it.
            if (!passing && sec.size() <= sizes.size()) current->lines->reserve(sizes[sec.size() - 1]);
        }
        start = end + 1;
    }
}

TQVini::TQVini(const std::vector<std::uint8_t>& mem) {
    TStringList lines;
    lines.setText(plat::decodeText(std::string(mem.begin(), mem.end())));
    loadfromList(lines);
}

TQVini::TQVini(const TStringList& list) { loadfromList(list); }

TQVini::~TQVini() {
    // Saving comes before the lists are deleted, because the text is built from them.
    if (changed) save();
    if (appended_ && os && journal_->lock(true)) {
        // Other readers of the file, and a power cut, find the writes in the file itself.
        if (!fold()) log("** settings journal not folded: " + fname);
        journal_->unlock();
    }
    for (Tsection& section : sec) delete section.lines;
}

// Sections made here stay unhooked: lineOf searches them through Tos::IndexOfKey, and direct edits
// of their lists do not reach notice. Lines ahead of the first header have no section and are
// dropped by addLine.
void TQVini::loadfromList(const TStringList& a) {
    Tsection* current = nullptr;
    for (int i = 0; i < a.count(); ++i) addLine(current, a[i]);
}

bool TQVini::addLine(Tsection*& current, std::string line) {
    if (line.empty()) return false;
    if (line.front() == '[') {
        current = &append(sectionNameOf(line), false);
        return true;
    }
    if (current) current->lines->add(std::move(line));
    return false;
}

// Up to 16 sections are compared in turn; beyond that an index from case-folded name to position
// is built on first need. The pointer returned leads into sec, so it holds only until a section is
// appended or erased.
TQVini::Tsection* TQVini::find(const std::string& section) const {
    constexpr std::size_t kSearchedInTurn = 16;
    if (sec.size() <= kSearchedInTurn) {
        for (const Tsection& s : sec)
            if (plat::sameTextNoCase(s.name, section)) return const_cast<Tsection*>(&s);
        return nullptr;
    }
    if (index_.empty())
        for (std::size_t i = 0; i < sec.size(); ++i) index_.emplace(plat::foldCase(sec[i].name), i);
    const auto found = index_.find(plat::foldCase(section));
    return found == index_.end() ? nullptr : const_cast<Tsection*>(&sec[found->second]);
}

TQVini::Tsection& TQVini::append(const std::string& section, bool hookIt) {
    sec.push_back({section, new TStringList(), false});
    // An empty index has not been built and is left for find to fill. One already built must learn
    // the new position at once, or find would miss the section.
    if (!index_.empty()) index_.emplace(plat::foldCase(section), sec.size() - 1);
    if (hookIt) hook(*sec.back().lines);
    return sec.back();
}

void TQVini::hook(TStringList& lines) {
    // The handler captures the list and not its Tsection, because the entries of sec move when the
    // vector grows while the lists stay where they are. The section is therefore looked up by its
    // list pointer at each change.
    lines.onChange = [this, &lines](TObject*) {
        if (quiet_ > 0) return;  // the store's own change, which keeps the key index itself
        for (const Tsection& s : sec)
            if (s.lines == &lines) {
                if (s.keys) s.keys->drop();
                touch(journal_, s.name);
            }
        notice();
    };
    for (Tsection& s : sec)
        if (s.lines == &lines) {
            s.hooked = true;
            if (!s.keys) s.keys = std::make_shared<TiniKeys>();
        }
}

int TQVini::lineOf(const Tsection& section, const std::string& key) {
    return section.keys ? section.keys->find(*section.lines, key) : Tos::IndexOfKey(section.lines, key);
}

// Without autoUpdate a change stays in memory until save is called, which the destructor does when
// changed is set.
void TQVini::notice() {
    if (autoUpdate) save();
}

void TQVini::ReadSections(TStringList& list) const {
    list.clear();
    for (const Tsection& s : sec) list.add(s.name);
}

bool TQVini::sectionExists(const std::string& section) const { return find(section) != nullptr; }

bool TQVini::valueExists(const std::string& section, const std::string& key) const {
    const Tsection* s = find(section);
    if (!s) return false;
    for (int i = 0; i < s->lines->count(); ++i)
        if (plat::sameTextNoCase(nameOfLine((*s->lines)[i]), key)) return true;
    return false;
}

TStringList* TQVini::addSection(const std::string& section, const TStringList& list) {
    touch(journal_, section);
    Tsection* s = find(section);
    if (!s) {
        s = &append(section, false);
        notice();
    }
    // The lines go after those an existing section already has; nothing is replaced.
    for (int i = 0; i < list.count(); ++i) s->lines->add(list[i]);
    return s->lines;
}

void TQVini::EraseSection(const std::string& section) {
    for (auto s = sec.begin(); s != sec.end(); ++s) {
        if (!plat::sameTextNoCase(s->name, section)) continue;
        // The name is marked before the entry goes: a merging save that finds a touched section
        // missing from memory erases it from the file's content too.
        touch(journal_, s->name);
        delete s->lines;
        sec.erase(s);
        // The sections behind the erased one moved down a place, so the positions in the index no
        // longer fit; find builds it again when needed.
        index_.clear();
        notice();
        return;
    }
}

void TQVini::EraseAll() {
    // Makes mergedText return the store's own text, so that a merge does not bring back the
    // sections still in the file.
    if (journal_) journal_->touchAll();
    for (Tsection& s : sec) delete s.lines;
    sec.clear();
    index_.clear();
    notice();
}

void TQVini::ClearSection(const std::string& section) {
    touch(journal_, section);
    if (Tsection* s = find(section)) s->lines->clear();
}

void TQVini::ReadSectionValues(const std::string& section, TStringList& list) const {
    list.clear();
    if (const Tsection* s = find(section))
        for (int i = 0; i < s->lines->count(); ++i) list.add((*s->lines)[i]);
}

void TQVini::ReadSection(const std::string& section, TStringList& list) const {
    const Tsection* s = find(section);
    // A missing section leaves list as it was, while ReadSectionValues empties it in any case.
    if (!s) return;
    list.clear();
    for (int i = 0; i < s->lines->count(); ++i) list.add(nameOfLine((*s->lines)[i]));
}

TStringList* TQVini::getSection(const std::string& section) const {
    const Tsection* s = find(section);
    return s ? s->lines : nullptr;
}

TStringList* TQVini::getOrCreateSection(const std::string& section) {
    touch(journal_, section);  // its lines are the caller's to change
    if (Tsection* s = find(section)) return s->lines;
    // The list pointer is taken before notice: a save may apply other writers' records and append
    // sections, which can move the entries of sec but not the lists.
    TStringList* lines = append(section, false).lines;
    notice();
    return lines;
}

void TQVini::EraseValue(const std::string& section, const std::string& key) {
    const Tsection* s = find(section);
    // An absent key makes no record, so erasing it again costs no write.
    if (s && lineOf(*s, key) >= 0) writeKey({'E', section, key, {}});
}

bool TQVini::readValue(const std::string& section, const std::string& key, std::string& value) const {
    const Tsection* s = find(section);
    const int index = s ? lineOf(*s, key) : -1;
    if (index < 0) return false;
    const std::string& line = (*s->lines)[index];
    // Only the first '=' divides key and value: "a=b=c" gives "b=c".
    value = Tos::Trim(line.substr(line.find('=') + 1));
    return true;
}

std::string TQVini::readString(const std::string& section, const std::string& key, const std::string& Default) {
    std::string value;
    if (readValue(section, key, value)) return value;
    // With writeDefaults, reading a missing key is also a write, with all that writeKey does to
    // the journal or the file.
    if (writeDefaults) writestring(section, key, Default);
    return Default;
}

void TQVini::writestring(const std::string& section, const std::string& key, const std::string& value) {
    writeKey({'S', section, key, value});
}

// A key may go to the journal alone only while memory holds nothing else unsaved: a changed store
// or unhooked lines need a whole save. The journal must also still belong to fname.
bool TQVini::journalled() const {
    return autoUpdate && !fname.empty() && journal_ && journal_->target() == fname && !changed &&
           !holdsUnhookedLines(sec);
}

void TQVini::writeKey(const TiniRecord& record) {
    // The lock is tried last, so the fallback runs without holding it and save can take it itself.
    // The section is touched because its new value is in memory only until that save.
    if (!journalled() || !TiniJournal::fits(record) || os->readOnlyFile(fname) || !journal_->lock(true)) {
        touch(journal_, record.section);
        apply(record);
        notice();
        return;
    }
    // Other writers' records are applied first, so that this one has the last word in memory as it
    // does in the journal.
    for (const TiniRecord& other : journal_->newRecords()) apply(other);
    apply(record);
    if (journal_->append(record)) {
        appended_ = true;
        if (journal_->outgrown() && !fold()) log("** settings journal not folded: " + fname);
        journal_->unlock();
    } else {
        // Unlocked before the save, which takes the lock itself.
        journal_->unlock();
        save();  // the journal cannot be written: the file whole
    }
}

void TQVini::apply(const TiniRecord& record) {
    Tsection* s = find(record.section);
    if (record.op == 'E') {
        const int index = s ? lineOf(*s, record.key) : -1;
        if (index < 0) return;
        // While quiet_ is above 0 the hook neither saves nor drops the key index, so this method
        // looks after the index: dropped when a line is removed, kept when one is set in place,
        // told of one added at the end. Writing to disk is left to the caller.
        ++quiet_;
        s->lines->remove(index);
        --quiet_;
        if (s->keys) s->keys->drop();  // the lines below moved up
        return;
    }
    if (!s) s = &append(record.section, true);
    // As Tos::WriteS: the key's line set in place, else added at the end.
    const int index = lineOf(*s, record.key);
    ++quiet_;
    if (index >= 0)
        s->lines->set(index, record.key + "=" + record.value);
    else
        s->lines->add(record.key + "=" + record.value);
    --quiet_;
    if (s->keys && index < 0) s->keys->added(*s->lines);
}

// Builds the text from the file and its journal, not from this store, so changes held only in
// memory are not written by it. The caller must hold the exclusive lock. When the file cannot be
// read or written the result is false and the journal stays.
bool TQVini::fold() {
    std::string bytes;
    if (!journal_->readTarget(bytes)) return false;
    const std::vector<TiniRecord> records = journal_->newRecords();
    if (records.empty()) {  // nothing to fold: the journal goes
        journal_->replaced();
        return true;
    }
    TQVini merged;
    merged.parseText(plat::decodeText(std::move(bytes)), {});
    for (const TiniRecord& record : records) merged.apply(record);
    return !os->readOnlyFile(journal_->target()) && writeWhole(*journal_, merged.asText());
}

int TQVini::readInteger(const std::string& section, const std::string& key, int Default) {
    // The default travels as text like a stored value, so readString can write it down when
    // writeDefaults is set.
    return os->StrToInt(readString(section, key, std::to_string(Default)));
}

void TQVini::writeInteger(const std::string& section, const std::string& key, int value) {
    writestring(section, key, std::to_string(value));
}

double TQVini::readFloat(const std::string& section, const std::string& key, double Default) {
    return readNumber(readString(section, key, Tos::DoubleToStrUK(Default, decplaces)));
}

void TQVini::writeFloat(const std::string& section, const std::string& key, double value) {
    writestring(section, key, Tos::DoubleToStrUK(value, decplaces));
}

double TQVini::readFloatUK(const std::string& section, const std::string& key, double Default) {
    // Unlike readFloat, this does not fall back on the conversion of os for text with a comma.
    return Tos::StrToDoubleUK(readString(section, key, Tos::DoubleToStrUK(Default, decplaces)));
}

void TQVini::writeFloatUK(const std::string& section, const std::string& key, double value) {
    writeFloat(section, key, value);
}

int TQVini::RGBstr(const std::string& s) {
    std::string rest = s;
    const int red = os->StrToInt(Tos::getnext(rest));
    const int green = os->StrToInt(Tos::getnext(rest));
    const int blue = os->StrToInt(Tos::getnext(rest));
    return red | (green << 8) | ((blue & 255) << 16);
}

int TQVini::readRGB(const std::string& section, const std::string& key, int Default) {
    std::string rest = readString(section, key, rgbText(Default));
    int colour = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const int shift = 8 * channel;
        // Channels missing from the text come from Default: "10,20" with a Default of 16711680,
        // which is blue 255, gives 10 + 20 * 256 + 16711680 = 16716810. The mask below keeps a
        // value from spilling into the next channel.
        const int value = rest.empty() ? (Default >> shift) : os->StrToInt(Tos::getnext(rest));
        colour |= (value & 0xFF) << shift;
    }
    return colour;
}

void TQVini::writeRGB(const std::string& section, const std::string& key, int value) {
    writestring(section, key, rgbText(value));
}

std::uint32_t TQVini::readBinaryStream(const std::string& section, const std::string& key,
                                       std::vector<std::uint8_t>& mem) {
    Tos::memFromHex(mem, readString(section, key, ""));
    return static_cast<std::uint32_t>(mem.size());
}

void TQVini::writeBinaryStream(const std::string& section, const std::string& key,
                               const std::vector<std::uint8_t>& mem) {
    writestring(section, key, Tos::hexFromMem(mem));
}

std::string TQVini::readFilename(const std::string& section, const std::string& key, const std::string& Default) {
    return detoken(readString(section, key, Default));
}

void TQVini::writeFilename(const std::string& section, const std::string& key, const std::string& value) {
    writestring(section, key, enToken(value));
}

std::string TQVini::detoken(const std::string& path) const { return os->detoken(fdir, path); }

std::string TQVini::enToken(const std::string& path) const { return os->enToken(fdir, path); }

bool TQVini::save() {
    // A store without a file name has nowhere to write; that counts as success and leaves changed
    // as it is.
    if (fname.empty()) return true;
    bool written = false;
    if (journal_ && journal_->target() == fname) {
        if (!os->readOnlyFile(fname) && journal_->lock(true)) {
            // What others wrote since this store was last in step with the file is kept.
            std::string text;
            // In step, only the journal's newer records have to be added to memory. Otherwise
            // another writer has replaced the file, and just the sections touched here may
            // override what it now holds.
            if (journal_->inStep()) {
                for (const TiniRecord& record : journal_->newRecords()) apply(record);
                text = asText();
            } else {
                text = mergedText(*this, *journal_);
            }
            written = writeWhole(*journal_, text);
            journal_->unlock();
        }
    } else {
        // Reached when no journal is held for fname, as after opening with passOver or when fname
        // was changed since.
        written = saveAs(fname);
    }
    if (!written) {
        log("** settings not saved: " + fname);
        return false;
    }
    changed = false;
    return true;
}

bool TQVini::saveAs(const std::string& filename) const {
    if (os->readOnlyFile(filename)) return false;
    // Onto the file read, what others wrote to its journal since is kept over this store's
    // content; the journal of another file is older than this save.
    const bool own = journal_ && journal_->target() == filename;
    TiniJournal other(filename);
    TiniJournal& journal = own ? *journal_ : other;
    if (!journal.lock(true)) return false;
    if (own && !journal.inStep()) {
        const bool written = writeWhole(journal, mergedText(*this, journal));
        journal.unlock();
        return written;
    }
    std::string text = asText();
    const std::vector<TiniRecord> later = own ? journal.newRecords() : std::vector<TiniRecord>();
    // The method is const, so later records are applied to a parsed copy and the store's own
    // sections stay as they are. Without such records the extra parse is skipped.
    if (!later.empty()) {
        TQVini merged;
        merged.parseText(text, {});
        for (const TiniRecord& record : later) merged.apply(record);
        text = merged.asText();
    }
    const bool written = writeWhole(journal, text);
    journal.unlock();
    return written;
}

// Adds to list without emptying it first. Sections without lines are left out here as in asText,
// so they do not survive a save and reload.
void TQVini::saveToList(TStringList& list) const {
    for (const Tsection& s : sec) {
        if (s.lines->empty()) continue;
        list.add("[" + s.name + "]");
        for (int i = 0; i < s.lines->count(); ++i) list.add((*s.lines)[i]);
        list.add("");
    }
}

std::string TQVini::asText() const {
    std::size_t size = 0;
    for (const Tsection& s : sec)
        for (int i = 0; i < s.lines->count(); ++i) size += (*s.lines)[i].size() + 2;
    std::string text;
    // Only an estimate: each line has 2 for its line end, and each section 8 for brackets, line
    // ends and a short name. Section "A" with the line "x=1" takes 12 characters of the 13
    // reserved; longer names just let the string grow.
    text.reserve(size + 8 * sec.size());
    for (const Tsection& s : sec) {
        if (s.lines->empty()) continue;
        text.append("[").append(s.name).append("]\r\n");
        for (int i = 0; i < s.lines->count(); ++i) text.append((*s.lines)[i]).append("\r\n");
        text.append("\r\n");
    }
    return text;
}

TQVini* settings() {
    if (!fsettings) {
        fsettings = new TQVini(os->appDataDir() + Tos::ExtractFilePrefix(plat::programFile()) + ".ini");
        // From here on a read of a missing key stores its default, so the file fills up with the
        // settings the program asks for.
        fsettings->writeDefaults = true;
    }
    return fsettings;
}

void freeSettings() {
    // The destructor saves a changed store and folds the journal, both through os, so this has to
    // run while os still exists. The null afterwards lets settings open the file anew.
    delete fsettings;
    fsettings = nullptr;
}
