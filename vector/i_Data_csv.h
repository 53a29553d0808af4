#pragma once
// CSV as the store writes it: UTF-8, lines ending in CR LF, a field in double quotes (inner
// quotes doubled) when it must be, written through a temporary file beside the target.
#include <string>

// The field in double quotes, inner quotes doubled.
std::string csvQuoted(const std::string& field);
// The field as it is, or quoted when it holds a comma, a double quote or a line break.
std::string csvField(const std::string& field);

// A CSV file being written: nothing reaches the target before commit renames the finished
// file over it; a file not committed is deleted.
class TcsvFile {
public:
    TcsvFile() = default;
    ~TcsvFile();
    TcsvFile(const TcsvFile&) = delete;
    TcsvFile& operator=(const TcsvFile&) = delete;

    // False when no file can be made beside the target (or the target is read-only).
    bool open(const std::string& target);
    // The line and CR LF.
    void addLine(const std::string& line);
    // False when a write or the rename failed; the target is then as it was.
    bool commit();

private:
    void flush();
    int f = -1;
    std::string target, temp, buffer;
    bool failed = false;
};
