// Files and folders of Tos.
#include <filesystem>
#include <fstream>

#include "foundation/i_base_os.h"

namespace fs = std::filesystem;

bool Tos::FileExists(const std::string& FileName) const {
    std::error_code error;
    return !FileName.empty() && fs::is_regular_file(FileName, error);
}

bool Tos::DirectoryExists(const std::string& Dir) const {
    std::error_code error;
    return !Dir.empty() && fs::is_directory(Dir, error);
}

bool Tos::MakeDirectory(const std::string& Dir) const {
    std::error_code error;
    fs::create_directories(Dir, error);
    return DirectoryExists(Dir);
}

bool Tos::deletefile(const std::string& filename) const {
    std::error_code error;
    return fs::remove(filename, error);
}

void Tos::WriteTextFile(const std::string& filename, const std::string& s) const {
    std::ofstream out(filename, std::ios::binary | std::ios::trunc);
    out << s;
}

void Tos::appendBackslash(std::string& dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
}
