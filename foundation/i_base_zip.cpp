#include "foundation/i_base_zip.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "foundation/i_base_os.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, zip_t* archive) {
    throw std::runtime_error(what + (archive ? std::string(": ") + zip_strerror(archive) : std::string()));
}

zip_t* openArchive(const std::string& name, int flags) {
    int error = 0;
    zip_t* archive = zip_open(name.c_str(), flags, &error);
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const std::string text = "cannot open " + name + ": " + zip_error_strerror(&reason);
        zip_error_fini(&reason);
        throw std::runtime_error(text);
    }
    return archive;
}

void addFile(zip_t* archive, const std::string& file, const std::string& nameInArchive) {
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
    if (!source) fail("cannot read " + file, archive);
    const zip_int64_t index = zip_file_add(archive, nameInArchive.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        fail("cannot add " + file, archive);
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
}

void closeArchive(zip_t* archive, const std::string& target) {
    if (zip_close(archive) != 0) {
        const std::string text = "cannot write " + target + ": " + zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error(text);
    }
    // The library writes no file for an archive without entries: write the empty archive,
    // which is its end record alone.
    if (!fs::exists(target)) {
        std::ofstream out(target, std::ios::binary);
        out.write("PK\x05\x06", 4);
        out.write(std::string(18, '\0').data(), 18);
        if (!out) throw std::runtime_error("cannot write " + target);
    }
}

// The most an archive may expand to; larger ones are refused before anything is written.
constexpr zip_uint64_t kMaxExpandedBytes = zip_uint64_t{8} << 30;

// The place of an entry inside the folder; entries that would lead outside it are refused.
fs::path placeOf(const fs::path& folder, const std::string& entry) {
    const fs::path relative = fs::path(entry).lexically_normal();
    if (relative.is_absolute() || relative.empty() || *relative.begin() == "..")
        throw std::runtime_error("archive entry outside the target folder: " + entry);
    return folder / relative;
}

}  // namespace

void Tzip::add(const std::string& filename) { list.add(filename); }

void Tzip::add(const std::string& filename, const std::string& newName) { list.add(filename + "|" + newName); }

void Tzip::zip(const std::string& target) {
    zipList(list, target);
    list.clear();
}

void Tzip::zipList(const TStringList& source, const std::string& target) const {
    std::error_code ignored;
    fs::remove(target, ignored);
    zip_t* archive = openArchive(target, ZIP_CREATE | ZIP_TRUNCATE);
    try {
        for (int i = 0; i < source.count(); ++i) {
            std::string entry = source[i];
            std::string file = Tos::GetnextEx(entry, '|');
            const std::string name = Tos::GetnextEx(entry, '|');
            if (useTempfiles) {
                const std::string copy = os->tempfilename(Tos::ExtractFileExt(file));
                if (!os->copyfile(file, copy)) fail("cannot copy " + file, nullptr);
                file = copy;
            }
            addFile(archive, file, name.empty() ? Tos::ExtractFileName(file) : name);
        }
    } catch (...) {
        zip_discard(archive);
        throw;
    }
    closeArchive(archive, target);
}

void Tzip::zipFile(const std::string& source, const std::string& target) const {
    TStringList single;
    single.add(source);
    zipList(single, target);
}

bool Tzip::unzip(const std::string& source, const std::string& targetdir) const {
    zip_t* archive = openArchive(source, ZIP_RDONLY);
    std::unique_ptr<zip_t, int (*)(zip_t*)> closer(archive, zip_close);
    const fs::path folder(targetdir);
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    zip_uint64_t expanded = 0;
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t info;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &info) == 0 && (info.valid & ZIP_STAT_SIZE))
            expanded += info.size;
        if (expanded > kMaxExpandedBytes) throw std::runtime_error("archive expands too far: " + source);
    }
    for (zip_int64_t i = 0; i < entries; ++i) {
        const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        const fs::path place = placeOf(folder, name);
        if (name.back() == '/') {
            fs::create_directories(place);
            continue;
        }
        fs::create_directories(place.parent_path());
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0),
                                                                zip_fclose);
        if (!file) fail("cannot read " + name, archive);
        std::ofstream out(place, std::ios::binary | std::ios::trunc);
        char buffer[65536];
        for (zip_int64_t n; (n = zip_fread(file.get(), buffer, sizeof buffer)) > 0;)
            out.write(buffer, static_cast<std::streamsize>(n));
        if (!out) throw std::runtime_error("cannot write " + place.string());
    }
    return true;
}
