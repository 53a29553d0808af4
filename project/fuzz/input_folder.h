#pragma once
// For the project's fuzz targets whose inputs name files (query drawings of criteria): the
// input runs in a fresh, empty folder of its own as the working folder, and the fuzzer's own
// folder, whose corpus paths are relative, is the working folder again afterwards. Inputs
// that name other folders are skipped.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/testing/fuzz_support.h"

class TinputFolder {
public:
    // Makes the fresh folder; entered() tells whether the input runs in it.
    explicit TinputFolder(const std::string& bytes)
        : folder_(freshFuzzFolder().string()), entered_(bytes.find('/') == std::string::npos &&
                                                        bytes.find('\\') == std::string::npos &&
                                                        chdir(folder_.c_str()) == 0) {}
    ~TinputFolder() { std::filesystem::current_path(back_); }
    TinputFolder(const TinputFolder&) = delete;
    TinputFolder& operator=(const TinputFolder&) = delete;

    bool entered() const { return entered_; }
    const std::string& folder() const { return folder_; }

private:
    std::filesystem::path back_ = std::filesystem::current_path();
    std::string folder_;
    bool entered_;
};
