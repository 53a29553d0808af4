#pragma once
// The records of an open dBase table read many at a time (Tdbf's cache): one block of whole
// records straight from the file. A read that continues where the block ends doubles the
// rows the next read takes, up to 64 KiB; any other miss reads a single record, so that
// scattered reads cost no more than reading each record alone.
//
// The block is read again once it is kFreshMs old, so that other programs' writes show
// within that time; the table forgets it before each of its own writes and when it takes
// its write lock, so that writing always starts from the file as it is.
#include <cstdint>
#include <string>

class TrecordBlock {
public:
    static constexpr int kFreshMs = 2;

    // The file handle (-1 for none), the offset of record 0 and the record length; forgets
    // the block.
    void setLayout(int file, std::int64_t start, int recordSize);
    // The record's bytes, recordSize of them; null when the file holds no whole record there.
    const char* record(int row);
    void forget();

private:
    // Reads up to rows records from row on; false when not one was there.
    bool fill(int row, int rows);

    int file_ = -1;
    std::int64_t start_ = 0;
    int size_ = 0;      // of a record
    int maxRows_ = 1;   // that 64 KiB hold, at least 1
    std::string bytes_;  // maxRows_ records' room
    int first_ = 0, rows_ = 0;  // the records held
    int nextRows_ = 1;  // the rows a continuing read takes
    std::int64_t readAtMs_ = 0;
};
