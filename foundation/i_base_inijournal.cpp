/*
 * Keeps the key writes of a settings file in a side file next to it, guarded by a flock on that
 * side file. A caller takes lock, then readTarget for the file's bytes or newRecords for what was
 * appended since, and may append, fold or drop before unlock. The fields file_, journal_ and
 * offset_ form the sync point: which file, which journal and how many of its bytes were taken in.
 * Since append moves offset_ only by its own bytes, newRecords has to run before it under the same
 * lock.
 */
#include "foundation/i_base_inijournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/text.h"

namespace {

constexpr char kSeparator = '\x1f';
constexpr off_t kFoldAbove = 64 * 1024;
constexpr int kOpenTries = 8;

std::uint32_t crcOf(const std::string& text) {
    return static_cast<std::uint32_t>(
        ::crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

// Zero-padded, so the digits fill exactly 8 characters and the blank after them sits at index 8,
// where parseRecords looks for it: 0x1a2b gives "00001a2b".
std::string hex8(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// Reads by explicit position to the end, so the descriptor's own offset plays no part; an
// interrupted read is repeated.
bool readAll(int fd, off_t from, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    for (off_t at = from;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

// Whether the open file is still the one the path names.
bool stillNamed(int fd, const std::string& path) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// The fields of a record's body "<op><US>section<US>key<US>value".
bool parseBody(const std::string& body, TiniRecord& record) {
    // For "S<US>main<US>width<US>80" the separators are at 1, 6 and 12, which gives "main",
    // "width" and "80". A missing separator carries through as npos and is refused below.
    const std::size_t a = body.find(kSeparator), b = body.find(kSeparator, a + 1),
                      c = b == std::string::npos ? b : body.find(kSeparator, b + 1);
    if (a != 1 || c == std::string::npos || (body[0] != 'S' && body[0] != 'E')) return false;
    record.op = body[0];
    record.section = body.substr(a + 1, b - a - 1);
    record.key = body.substr(b + 1, c - b - 1);
    record.value = body.substr(c + 1);
    return true;
}

// The whole records of the text, in order; cut or garbled lines are skipped.
std::vector<TiniRecord> parseRecords(const std::string& text) {
    std::vector<TiniRecord> records;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        const bool whole = end != std::string::npos;  // a line without its end was cut
        if (!whole) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        TiniRecord record;
        // The empty line made by a record's leading "\n" fails the length test, so it is passed
        // over like a damaged one.
        if (whole && line.size() > 9 && line[8] == ' ' && line.substr(0, 8) == hex8(crcOf(line.substr(9))) &&
            parseBody(line.substr(9), record))
            records.push_back(std::move(record));
    }
    return records;
}

}  // namespace

TiniJournal::TiniJournal(std::string target) : target_(std::move(target)), path_(target_ + "-journal") {}

TiniJournal::~TiniJournal() { unlock(); }

bool TiniJournal::fits(const TiniRecord& record) {
    for (const std::string* text : {&record.section, &record.key, &record.value})
        if (text->find_first_of(std::string("\r\n") + kSeparator) != std::string::npos) return false;
    return true;
}

namespace {

// A template because Tidentity is private to TiniJournal: the member functions name it for this
// helper, which fills its fields in their declared order.
template <class Identity>
Identity identityOfStat(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

}  // namespace

TiniJournal::Tidentity TiniJournal::identityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return identityOfStat<Tidentity>(info);
}

std::string TiniJournal::Tidentity::header() const {
    return "#" + std::to_string(dev) + " " + std::to_string(ino) + " " + std::to_string(size) + " " +
           std::to_string(modified) + "\n";
}

// From the start, the head line must match file_ exactly, or the journal counts as stale. Later
// reads hold no head line and go by the stale_ remembered from that first one. An empty journal,
// just made for its lock, is not stale.
std::vector<TiniRecord> TiniJournal::recordsOf(const std::string& text, bool fromStart) {
    if (!fromStart) return stale_ ? std::vector<TiniRecord>() : parseRecords(text);
    const std::string head = file_.header();
    stale_ = !text.empty() && text.compare(0, head.size(), head) != 0;
    return stale_ || text.empty() ? std::vector<TiniRecord>() : parseRecords(text.substr(head.size()));
}

bool TiniJournal::lock(bool exclusive) {
    unlock();
    const int flags = O_CLOEXEC | O_NOFOLLOW | (exclusive ? O_RDWR | O_APPEND | O_CREAT : O_RDONLY);
    for (int attempt = 0; attempt < kOpenTries; ++attempt) {
        const int fd = ::open(path_.c_str(), flags, 0666);
        // A shared lock without a journal succeeds with fd_ still -1, which newRecords and
        // dropIfUseless take as nothing to read or remove.
        if (fd < 0) return !exclusive && errno == ENOENT;  // no journal: nothing to hold
        while (::flock(fd, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
        }
        // A journal removed while this waited for it is no longer the one: open the new one.
        if (stillNamed(fd, path_)) {
            fd_ = fd;
            exclusive_ = exclusive;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void TiniJournal::unlock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    fd_ = -1;
}

bool TiniJournal::readTarget(std::string& bytes) {
    bytes.clear();
    // Forgetting the journal makes the next newRecords read it from its start, since its records
    // apply to the bytes read here.
    journal_ = {};
    offset_ = 0;
    const int fd = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file_ = {};
        // A missing file is a success with no bytes and an empty identity, the same one identityOf
        // gives for it.
        return errno == ENOENT;
    }
    struct stat info {};
    const bool read = ::fstat(fd, &info) == 0 && readAll(fd, 0, bytes);
    file_ = identityOfStat<Tidentity>(info);
    ::close(fd);
    return read;
}

std::vector<TiniRecord> TiniJournal::newRecords() {
    if (fd_ < 0) return {};
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return {};
    const Tidentity journal = identityOfStat<Tidentity>(info);
    const Tidentity file = identityOf(target_);
    // The journal is compared by device and inode only, as its size and time change with each
    // append; the file must match in all four fields. If 500 bytes were taken in and 80 added
    // since, an in-sync read starts at 500 and ends with offset_ at 580.
    const bool inSync = journal.dev == journal_.dev && journal.ino == journal_.ino && file == file_;
    std::string text;
    if (!readAll(fd_, inSync ? offset_ : 0, text)) return {};
    file_ = file;
    journal_ = journal;
    offset_ = (inSync ? offset_ : 0) + static_cast<off_t>(text.size());
    std::vector<TiniRecord> records = recordsOf(text, !inSync);
    useless_ = !inSync && records.empty();
    return records;
}

void TiniJournal::dropIfUseless() {
    // Turning a shared flock into an exclusive one may let go of it in between, so size and name
    // are checked again before the unlink: a record appended meanwhile makes the file longer than
    // offset_.
    if (fd_ < 0 || !useless_ || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) return;
    struct stat opened {};
    if (::fstat(fd_, &opened) == 0 && opened.st_size == offset_ && stillNamed(fd_, path_)) ::unlink(path_.c_str());
    journal_ = {};
    offset_ = 0;
    useless_ = false;
}

bool TiniJournal::append(const TiniRecord& record) {
    if (fd_ < 0 || !exclusive_ || !fits(record)) return false;
    const std::string body = std::string(1, record.op) + kSeparator + record.section + kSeparator + record.key +
                             kSeparator + record.value;
    // The leading "\n" ends a record that an earlier writer left cut, so this one still starts on
    // its own line.
    std::string line = "\n" + hex8(crcOf(body)) + " " + body + "\n";
    if (offset_ == 0 || stale_) {
        // A new journal, or one of a file that is gone: it starts afresh for the file in sync.
        if (::ftruncate(fd_, 0) != 0) return false;
        line.insert(0, file_.header());
        stale_ = false;
        offset_ = 0;
    }
    // A write may take only part of the bytes, so the rest is sent until the whole line is out;
    // offset_ moves only after that.
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    offset_ += static_cast<off_t>(line.size());
    return true;
}

bool TiniJournal::outgrown() const {
    // In sync, the journal's end is the sync point, and the file is as last looked at.
    return fd_ >= 0 && offset_ > kFoldAbove && offset_ > file_.size;
}

// Called once the new file is in place, as its identity is taken here. A process waiting on the
// removed journal finds in lock that the path no longer names it and opens a new one.
void TiniJournal::replaced() {
    if (fd_ >= 0 && exclusive_) ::unlink(path_.c_str());
    file_ = identityOf(target_);
    journal_ = {};
    offset_ = 0;
    touched_.clear();
    touchedAll_ = false;
}

// Asked before newRecords because that call sets file_ to the file as it now is, after which the
// two would agree.
bool TiniJournal::inStep() const { return identityOf(target_) == file_; }

void TiniJournal::touch(const std::string& section) {
    for (const std::string& name : touched_)
        if (plat::sameTextNoCase(name, section)) return;
    touched_.push_back(section);
}
