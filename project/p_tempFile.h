#pragma once
// A temporary file of the instance's own (TtempFile): a new, empty file made exclusively in
// the program's temporary folder under a name no other file has, removed when the object
// goes, on every way out of its owner. The caller writes it or hands its name on.
#include <string>

class TtempFile {
public:
    // Makes the file with the extension (without its point); path() is empty when it could
    // not be made.
    explicit TtempFile(const std::string& ext);
    ~TtempFile();
    TtempFile(const TtempFile&) = delete;
    TtempFile& operator=(const TtempFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
