/*
 * Turns a web layer file into the name of a local copy. getFile reads the address and checks its
 * last part as a file name; with a copy on disk it weighs the server's date first and may return
 * at once. Otherwise fetch downloads and renames, and fetchWorldFile then does the same for the
 * small file beside an image. The constructor uses os, and getFile uses dateman too, so both
 * globals have to be set up before.
 */
#include "project/p_webfiles.h"

#include <filesystem>
#include <system_error>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_date.h"

Twebman* webman = nullptr;

std::string worldFileExtension(int fileType) {
    switch (fileType) {
        case 3: return "bpw";
        case 4: return "tfw";
        case 5: return "jgw";
        default: return {};
    }
}

namespace {

// A name that can be a file of the folder: not "", "." or "..", and no control character
// (a NUL would cut the path short).
bool fileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// The text up to and including its last ".", then ext.
std::string withExtension(const std::string& s, const std::string& ext) {
    // "map.tif" with "tfw" gives "map.tfw"; a name without a point, "map", gives the same.
    const std::size_t dot = s.rfind('.');
    return (dot == std::string::npos ? s + "." : s.substr(0, dot + 1)) + ext;
}

}  // namespace

Twebman::Twebman(std::unique_ptr<TwebFetch> fetcher)
    : downloader(std::move(fetcher)), fdir(os->getTempDir() + "web files/") {
    os->MakeDirectory(fdir);
}

bool Twebman::fetch(const std::string& url, const std::string& local) {
    const std::string part = local + ".part";
    if (!downloader->getfile(url, part)) {
        os->deletefile(part);
        return false;
    }
    // The error_code form reports a failed rename instead of throwing, so the part file is still
    // deleted below.
    std::error_code error;
    std::filesystem::rename(part, local, error);
    if (!error) return true;
    os->deletefile(part);
    return false;
}

void Twebman::fetchWorldFile(const std::string& url, const std::string& local, int fileType) {
    const std::string ext = worldFileExtension(fileType);
    if (!ext.empty()) fetch(withExtension(url, ext), withExtension(local, ext));  // a missing world file is no failure
}

std::string Twebman::getFile(const std::string& webfile) {
    if (!os->FileExists(webfile)) return {};
    TQVini ini(webfile, true);
    const std::string address = ini.readString("settings", "url", "");
    const std::string name = Tos::ExtractFileName(address);
    if (!fileName(name)) {
        setErr("getFile " + webfile);
        return {};
    }
    const std::string url = replaceAll(address, " ", "%20");
    const std::string local = fdir + name;
    const int fileType = os->getFileType(name);
    if (os->FileExists(local)) {
        const TDateTime server = downloader->URLdate(url);
        // The server's date is universal and is turned into local time for the comparison; equal
        // dates keep the copy.
        if (server == 0 || dateman->LocalTimeFromGMT(server) <= os->FileLastModified(local)) return local;
    }
    if (!fetch(url, local)) {
        setErr("getFile " + url);
        return {};
    }
    fetchWorldFile(url, local, fileType);
    return local;
}
