#pragma once
// The journal of a settings file, "<file>-journal": the key writes of auto-saving stores
// are appended to it one record each rather than rewriting the file, so that a write costs
// an append however large the file is, and every store read afterwards, in any process,
// reads the file with its journal applied.
//
// Rules:
// - the file and its journal change only under the journal's exclusive lock (a flock of the
//   journal file, made for the purpose when missing); readers hold it shared while they read
//   both;
// - the journal opens with a line naming the file it belongs to (device, inode, size and
//   modification time): a file replaced or edited by anyone else since makes the journal
//   stale, its records dropped;
// - a record is a line of its own: "\n", its CRC-32 in 8 hexadecimal digits, a blank, the
//   operation, then section, key and value each after a US (0x1F), and "\n". A record cut by a
//   kill fails its CRC and is skipped; the next one still starts on a line of its own;
// - the file and its journal are in sync as read: a store remembers which file (by its
//   identity) and how much of which journal it has taken in, and finds later writes of
//   others as the records past that point;
// - a whole write of the file removes the journal, under the lock, once the records that
//   the writer had not taken in are applied to what it writes; a writer whose file another
//   wrote whole since writes that file as it now is, with the sections it changed itself
//   in their own form;
// - a journal larger than 64 KiB and than its file is folded into the file.
#include <sys/types.h>

#include <string>
#include <vector>

// One key write: 'S' sets the key to the value, 'E' erases the key.
struct TiniRecord {
    char op = 'S';
    std::string section, key, value;
};

class TiniJournal {
public:
    explicit TiniJournal(std::string target);
    ~TiniJournal();
    TiniJournal(const TiniJournal&) = delete;
    TiniJournal& operator=(const TiniJournal&) = delete;

    const std::string& target() const { return target_; }
    // Whether the record can be written as one (no line break or US in its texts).
    static bool fits(const TiniRecord& record);

    // Takes the lock until unlock; exclusive makes the journal when missing. Shared without a
    // journal holds nothing and succeeds. False when the lock cannot be had.
    bool lock(bool exclusive);
    void unlock();

    // Under the lock: the file's bytes (none when it is missing), that file now the one in
    // sync, with no journal taken in yet. False when it exists and cannot be read.
    bool readTarget(std::string& bytes);
    // Under the lock: the records past the sync point (all of the journal's when the file or
    // the journal is another than the one in sync); the sync point moves to the journal's end.
    std::vector<TiniRecord> newRecords();
    // Under the exclusive lock: appends the record in one write; the sync point follows.
    bool append(const TiniRecord& record);
    // Under the shared lock, after newRecords read the whole journal and found no record in
    // it (one a killed save made for its lock, or a stale one): removes it unless another
    // holds it.
    void dropIfUseless();
    // Under the lock: the journal has outgrown its file.
    bool outgrown() const;
    // Under the exclusive lock, after a whole write of the file: the journal is removed, the
    // new file is the one in sync, and nothing is touched.
    void replaced();
    // Under the lock, before newRecords: the file is still the one in sync (no other writer
    // wrote it whole since).
    bool inStep() const;

    // The sections the store changed in memory other than through the journal, which a
    // whole save onto a file written by another since puts over that file's; every section
    // when it cannot tell.
    void touch(const std::string& section);
    void touchAll() { touchedAll_ = true; }
    bool touchedAll() const { return touchedAll_; }
    const std::vector<std::string>& touched() const { return touched_; }

private:
    struct Tidentity {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        long long modified = 0;  // nanoseconds
        bool operator==(const Tidentity&) const = default;
        std::string header() const;
    };
    static Tidentity identityOf(const std::string& path);
    // The records of the journal's text read from the sync point; its head line is checked
    // when the text starts the journal.
    std::vector<TiniRecord> recordsOf(const std::string& text, bool fromStart);

    std::string target_, path_;
    int fd_ = -1;       // the journal while locked
    bool exclusive_ = false;
    Tidentity file_;     // of the file in sync
    Tidentity journal_;  // of the journal taken in
    off_t offset_ = 0;   // bytes of it taken in
    bool stale_ = false; // the journal belongs to a file that is gone
    bool useless_ = false;  // the whole journal, last read, held no record
    std::vector<std::string> touched_;
    bool touchedAll_ = false;
};
