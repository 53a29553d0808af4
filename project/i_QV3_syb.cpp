#include "project/i_QV3_syb.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"
#include "platform/date_time.h"
#include "platform/text_encoding.h"

namespace {

constexpr std::size_t kNameAt = 8, kEntriesAt = 54, kDateAt = 58, kCreatorAt = 66, kSlotsAt = 150;
constexpr std::size_t kSlotStride = 50, kSlotBytes = 20;
// Room for the characters of each text after its length byte.
constexpr std::size_t kNameChars = kEntriesAt - kNameAt - 1, kCreatorChars = kSlotsAt - kCreatorAt - 1,
                      kSlotNameChars = kSlotStride - kSlotBytes - 1;
constexpr std::uint32_t kEmfHeader = 1, kEmfSignature = 0x464D4520, kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kEmfHeaderBytes = 88, kPlaceableBytes = 22 + 18;

std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Reads the fields of a file's bytes in place; a field past the end makes it fail.
class TbyteReader {
public:
    explicit TbyteReader(const std::vector<std::uint8_t>& bytes) : b(bytes) {}
    bool fits(std::size_t at, std::size_t n) const { return at <= b.size() && n <= b.size() - at; }
    bool i32(std::size_t at, std::int32_t& v) const {
        if (!fits(at, 4)) return false;
        v = static_cast<std::int32_t>(u32(&b[at]));
        return true;
    }
    template <class T>
    bool raw(std::size_t at, T& v) const {
        if (!fits(at, sizeof v)) return false;
        std::memcpy(&v, &b[at], sizeof v);
        return true;
    }
    // A length byte and at most chars characters, which must lie in the file.
    bool text(std::size_t at, std::size_t chars, std::string& v) const {
        if (!fits(at, 1)) return false;
        const std::size_t n = std::min<std::size_t>(b[at], chars);
        if (!fits(at + 1, n)) return false;
        v = plat::win1252ToUtf8(std::string(reinterpret_cast<const char*>(&b[at + 1]), n));
        return true;
    }

private:
    const std::vector<std::uint8_t>& b;
};

// An enhanced metafile's header record, or a placeable metafile's header, at the start.
bool isMetafile(const std::vector<std::uint8_t>& m) {
    if (m.size() >= kPlaceableBytes && u32(m.data()) == kPlaceableKey) return true;
    return m.size() >= kEmfHeaderBytes && u32(m.data()) == kEmfHeader && u32(m.data() + 4) >= kEmfHeaderBytes &&
           u32(m.data() + 4) <= m.size() && u32(m.data() + 40) == kEmfSignature;
}

plat::DateTime now() {
    const plat::SystemTime t = plat::systemTimeNow();
    plat::DateTime dt = 0;
    plat::tryEncodeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds, dt);
    return dt;
}

// Where a slot's metafile begins; false for the address whose absolute value overflows.
bool offsetOf(std::int32_t address, std::size_t& offset) {
    if (address == INT32_MIN) return false;
    offset = static_cast<std::size_t>(address < 0 ? -address : address);
    return true;
}

// Writes key=value lines into a section, replacing the value of a key already there: the
// section's keys are looked up once, as Tos::IndexOfKey compares them.
class TsectionWriter {
public:
    explicit TsectionWriter(TStringList& lines) : lines(lines) {
        for (int i = 0; i < lines.count(); ++i) {
            const std::string& line = lines[i];
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos) continue;
            index.emplace(lowerAscii(std::string(trimmedView(std::string_view(line).substr(0, equals)))), i);
        }
    }
    void write(const std::string& key, std::string value) {
        std::string line = key + "=" + std::move(value);
        const auto found = index.find(lowerAscii(key));
        if (found != index.end())
            lines.set(found->second, std::move(line));
        else
            index.emplace(lowerAscii(key), lines.add(std::move(line)));
    }

private:
    TStringList& lines;
    std::unordered_map<std::string, int> index;
};

}  // namespace

TsymbSet::TsymbSet() : random(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

void TsymbSet::setfname(const std::string& value) {
    list.clear();
    names.clear();
    entries = 0;
    file.clear();
    fname = value;
    std::string bytes;
    if (!std::filesystem::is_regular_file(value)) {
        random.seed(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
        ID = std::uniform_int_distribution<std::int32_t>(0, 9999998)(random);
        name = "unnamed";
        date = now();
        creator = "Quorvale";
        return;
    }
    if (!plat::readFileBytes(value, bytes)) return refuse();
    file.assign(bytes.begin(), bytes.end());
    if (!readTable()) refuse();
}

bool TsymbSet::readTable() {
    const TbyteReader r(file);
    std::int32_t slots = 0;
    std::int32_t first = 0;
    if (!r.i32(0, first) || static_cast<std::uint32_t>(first) != magic) return false;
    if (!r.i32(4, ID) || !r.text(kNameAt, kNameChars, name) || !r.i32(kEntriesAt, slots) || !r.raw(kDateAt, date) ||
        !r.text(kCreatorAt, kCreatorChars, creator))
        return false;
    for (std::int32_t i = 0; i < slots; ++i) {
        const std::size_t at = kSlotsAt + kSlotStride * static_cast<std::size_t>(i);
        TsymbRec slot;
        if (!r.i32(at, slot.size) || !r.i32(at + 4, slot.address) || !r.raw(at + 8, slot.hotx) ||
            !r.raw(at + 10, slot.hoty) || !r.raw(at + 12, slot.code) || !r.raw(at + 16, slot.aspect))
            return false;
        if (slot.size < 1) continue;
        std::string slotName;
        std::size_t offset = 0;
        if (!r.text(at + kSlotBytes, kSlotNameChars, slotName) || !offsetOf(slot.address, offset) ||
            !r.fits(offset, static_cast<std::size_t>(slot.size)))
            return false;
        list.push_back(slot);
        names.add(slotName);
    }
    entries = static_cast<std::int32_t>(list.size());
    return true;
}

void TsymbSet::refuse() {
    list.clear();
    names.clear();
    entries = 0;
    file.clear();
    reportWarning(fname + " is not a valid Quorvale symbol file");
}

const std::vector<std::uint8_t>* TsymbSet::getsymbol(int index) {
    if (index < 0 || index >= entries) return nullptr;
    const TsymbRec& slot = list[static_cast<std::size_t>(index)];
    std::size_t offset = 0;
    offsetOf(slot.address, offset);  // checked when the table was read
    const auto start = file.begin() + static_cast<std::ptrdiff_t>(offset);
    mem.assign(start, start + slot.size);
    return isMetafile(mem) ? &mem : nullptr;
}

bool TsymbSet::save(TQVini& ini) {
    std::vector<std::string> hex;
    hex.reserve(list.size());
    for (int i = 0; i < entries; ++i) {
        const std::vector<std::uint8_t>* symbol = getsymbol(i);
        if (!symbol) {
            reportWarning(fname + " is not a valid Quorvale symbol file");
            return false;
        }
        hex.push_back(Tos::hexFromMem(*symbol));
    }
    if (hex.empty()) return true;
    TsectionWriter styles(*ini.getOrCreateSection("styles"));
    std::uniform_int_distribution<std::int32_t> ids(0, 1999999999);
    for (int i = 0; i < entries; ++i) {
        const std::string n = std::to_string(firstStyle + i) + ".";
        styles.write(n + "type", "symbol");
        styles.write(n + "id", std::to_string(100000 + static_cast<std::int64_t>(ids(random))));
        styles.write(n + "name", names[i]);
        styles.write(n + "count", "1");
        styles.write(n + "element.0.type", "image");
        styles.write(n + "element.0.cx", "0");
        styles.write(n + "element.0.cy", "0");
        styles.write(n + "element.0.width", "200");
        styles.write(n + "element.0.height", "200");
        styles.write(n + "element.0.metafile", std::move(hex[static_cast<std::size_t>(i)]));
    }
    ini.changed = true;
    return true;
}
