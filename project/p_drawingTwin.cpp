#include "project/p_drawingTwin.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <system_error>

#include "exchange/p_gml.h"
#include "exchange/p_mitab.h"
#include "exchange/p_postscript.h"
#include "exchange/p_shp.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_os.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

namespace fs = std::filesystem;

using Tdrawing = std::unique_ptr<TgobArray>;

Tdrawing readShapefile(const std::string& file, std::string& error) {
    auto g = std::make_unique<TgobArray>();
    TReadShp reader(g.get());
    reader.useOriginalUnits = false;  // metres, by the unit of the .prj
    if (reader.setFilename(file))
        while (reader.getnext()) {
        }
    error = bareError(reader);
    return g;
}

Tdrawing readMapInfo(const std::string& file, std::string& error) {
    TreadMapInfo reader;
    reader.open(file);
    error = bareError(reader);
    return std::move(reader.g);
}

Tdrawing readPostScript(const std::string& file, std::string& error) {
    auto g = std::make_unique<TgobArray>();
    TreadPS reader;
    reader.execute(file, *g);
    error = bareError(reader);
    return g;
}

// One type read through a twin: its reader and the files that come with it, those it needs
// and those it may have.
struct TtwinRow {
    int type;
    Tdrawing (*read)(const std::string& file, std::string& error);
    std::initializer_list<const char*> needed, optional;
};

const TtwinRow kTwins[] = {
    {6, readShapefile, {"shx", "dbf"}, {"prj", "cpg"}},
    {8, readMapInfo, {"mid"}, {}},
    {187, readMapInfo, {"dat", "map"}, {"id"}},
    {114, readPostScript, {}, {}},
    {115, readPostScript, {}, {}},
};

const TtwinRow* rowOf(int type) {
    for (const TtwinRow& row : kTwins)
        if (row.type == type) return &row;
    return nullptr;
}

TtwinImport& twinImport() {
    static TtwinImport import;
    return import;
}

// The file read by the program's shared reading, when it set one, else by the row's reader.
Tdrawing readTwin(const TtwinRow& row, const std::string& file, std::string& error) {
    if (!twinImport()) return row.read(file, error);
    auto g = std::make_unique<TgobArray>();
    if (!twinImport()(*g, file, error) && error.empty()) error = "The file " + file + " cannot be read.";
    return g;
}

fs::file_time_type dateOf(const std::string& file) {
    std::error_code e;
    const fs::file_time_type date = fs::last_write_time(file, e);
    return e ? fs::file_time_type::min() : date;
}

// The newest date of the file and the files that come with it; the latest date there is
// when a file it needs is missing, which no twin is up to date with.
fs::file_time_type sourceDate(const std::string& file, const TtwinRow& row) {
    fs::file_time_type newest = dateOf(file);
    for (const char* companion : row.needed) {
        const std::string related = shpFindRelated(file, companion);
        if (!os->FileExists(related)) return fs::file_time_type::max();
        newest = std::max(newest, dateOf(related));
    }
    for (const char* companion : row.optional) newest = std::max(newest, dateOf(shpFindRelated(file, companion)));
    return newest;
}

bool upToDate(const std::string& twin, fs::file_time_type source) {
    std::error_code e;
    return fs::is_regular_file(twin, e) && dateOf(twin) >= source;
}

// The twin can be made there: its folder can be written and nothing but a drawing holds its name.
bool canMake(const std::string& twin) {
    const std::string folder = Tos::ExtractFilePath(twin);
    std::error_code e;
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0 &&
           (!fs::exists(fs::symlink_status(twin, e)) || fs::is_regular_file(fs::symlink_status(twin, e)));
}

}  // namespace

bool isTwinType(int fileType) { return rowOf(fileType) != nullptr; }

TtwinImport setTwinImport(TtwinImport import) {
    std::swap(twinImport(), import);
    return import;
}

std::string twinCacheFolder() { return os->LocationOf(32) + "Quorvale/drawing cache/"; }

std::string bareError(const TqvObject& object) {
    // each object that passed the error on put its class name before it: "TreadMapInfo.TrawTab.<text>"
    std::string_view text = object.err();
    for (;;) {
        const std::size_t dot = text.find('.');
        const std::string_view head = text.substr(0, dot);
        const bool className = dot != std::string_view::npos && head.size() > 1 && head[0] == 'T' &&
                               std::all_of(head.begin(), head.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
        if (!className) return std::string(text);
        text.remove_prefix(dot + 1);
    }
}

std::string drawingTwin(const std::string& file, std::string& error) {
    error.clear();
    const TtwinRow* row = rowOf(os->getFileType(file));
    if (!row) {
        error = "The file " + file + " is not read through a drawing.";
        return {};
    }
    const std::string beside = file + ".dra", cached = twinCacheFolder() + Tos::ExtractFileName(file) + "." +
                                                       folderHash(file) + ".dra";
    const fs::file_time_type source = sourceDate(file, *row);
    for (const std::string& twin : {beside, cached})
        if (upToDate(twin, source)) return twin;
    if (!os->FileExists(file)) {
        error = "The file " + file + " does not exist.";
        return {};
    }
    const Tdrawing g = readTwin(*row, file, error);
    if (!error.empty()) return {};
    const bool besideIt = canMake(beside);
    if (!besideIt) os->MakeDirectory(twinCacheFolder());
    const std::string twin = besideIt ? beside : cached;
    TwriteDra writer;
    if (writer.write(*g, twin)) return twin;
    error = "The drawing " + twin + " made from it cannot be written.";
    return {};
}
