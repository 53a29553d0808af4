#include "foundation/i_base_zip.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "foundation/i_base_os.h"
#include "foundation/i_base_ziparchive.h"

namespace fs = std::filesystem;

namespace {

// The most an archive may expand to. The declared sizes are checked before anything is
// written, and no entry expands beyond its declared size.
constexpr std::uint64_t kMaxExpandedBytes = std::uint64_t{8} << 30;

void checkExpandedSize(const std::vector<TzipEntry>& entries, const std::string& archive) {
    std::uint64_t expanded = 0;
    for (const TzipEntry& entry : entries) {
        expanded += entry.size;
        if (expanded > kMaxExpandedBytes) throw std::runtime_error("archive expands too far: " + archive);
    }
}

// The place of an entry below the folder. Entries that would lead outside it or onto the
// folder itself ("a/.."), and files named as folders ("a/."), are refused.
fs::path placeOf(const fs::path& folder, const TzipEntry& entry) {
    const fs::path relative = fs::path(entry.name).lexically_normal();
    const bool outside = relative.is_absolute() || relative.empty() || relative == "." || *relative.begin() == "..";
    const bool fileAsFolder = !entry.isFolder() && relative.filename().empty();
    if (outside || fileAsFolder || entry.name.find('\0') != std::string::npos)
        throw std::runtime_error("archive entry outside the target folder: " + entry.name);
    return folder / relative;
}

// Writes one entry to place; a file left incomplete by a failure is removed.
void extractFile(TzipReader& archive, const TzipEntry& entry, const fs::path& place) {
    fs::create_directories(place.parent_path());
    std::ofstream out(place, std::ios::binary | std::ios::trunc);
    try {
        if (!out) throw std::runtime_error("cannot write " + place.string());
        archive.extract(entry, out);
        out.close();
        if (!out) throw std::runtime_error("cannot write " + place.string());
    } catch (...) {
        out.close();
        std::error_code ignored;
        fs::remove(place, ignored);
        throw;
    }
}

}  // namespace

void Tzip::add(const std::string& filename) { list.add(filename); }

void Tzip::add(const std::string& filename, const std::string& newName) { list.add(filename + "|" + newName); }

void Tzip::zip(const std::string& target) {
    zipList(list, target);
    list.clear();
}

void Tzip::zipList(const TStringList& source, const std::string& target) const {
    TzipWriter archive(target);
    for (int i = 0; i < source.count(); ++i) {
        std::string name = source[i];
        std::string file = Tos::GetnextEx(name, '|');  // name keeps what follows the first "|"
        if (useTempfiles) {
            const std::string copy = os->tempfilename(Tos::ExtractFileExt(file));
            if (!os->copyfile(file, copy)) throw std::runtime_error("cannot copy " + file);
            file = copy;
        }
        archive.add(file, name.empty() ? Tos::ExtractFileName(file) : name);
        os->ClearNull();
    }
    archive.finish();
}

void Tzip::zipFile(const std::string& source, const std::string& target) const {
    TStringList single;
    single.add(source);
    zipList(single, target);
}

bool Tzip::unzip(const std::string& source, const std::string& targetdir) const {
    TzipReader archive(source);
    checkExpandedSize(archive.entries(), source);
    const fs::path folder(targetdir);
    std::vector<fs::path> places;  // all checked before anything is written
    for (const TzipEntry& entry : archive.entries()) places.push_back(placeOf(folder, entry));
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (archive.entries()[i].isFolder())
            fs::create_directories(places[i]);
        else
            extractFile(archive, archive.entries()[i], places[i]);
    }
    return true;
}
