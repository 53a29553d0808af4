#pragma once
// Web layer files (.QVweb): a small settings file whose "url" in section "settings" names a
// drawing or an image on a web server. The manager (Twebman, global webman, made by the
// project) keeps a local copy of what the address names in "web files/" of the session's
// temporary folder, fetched again only when the server's date is later than the copy's,
// with the world file of a BMP, TIFF or JPEG image beside it, and gives the copy's name.
//
// Rules:
// - The copy keeps the address's last part as its name, blanks included; blanks go out as
//   "%20". Addresses ending in the same name share one copy. A name "", "." or "..", or
//   one holding a control character, is refused.
// - Every fetch goes to a temporary name beside the copy and is renamed over it only when
//   whole: a failed or killed re-fetch keeps the old copy.
// - The server's date is asked only when there is a copy; a server that gives none (0) or
//   cannot be reached leaves the copy as it is, world file included.
// - The fetching itself is the program's downloader's (TwebFetch): the main window hands
//   the manager its HTTP downloader (project_gui's ThttpWebFetch).
#include <memory>
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

// What the manager asks of a downloader.
class TwebFetch {
public:
    virtual ~TwebFetch() = default;
    // The server's last-modified date of url as a universal time; 0 when it gives none.
    virtual TDateTime URLdate(const std::string& url) = 0;
    // The whole body of url written to target; false when it did not arrive whole.
    virtual bool getfile(const std::string& url, const std::string& target) = 0;
};

class Twebman : public TqvObject {
public:
    // Makes the folder of the copies.
    explicit Twebman(std::unique_ptr<TwebFetch> downloader);

    // The local copy of what the web layer file names; empty when the file is missing, names
    // nothing that can be a file, or a needed fetch failed (setErr).
    std::string getFile(const std::string& webfile);
    const std::string& dir() const { return fdir; }

private:
    // url into local through a temporary name beside it.
    bool fetch(const std::string& url, const std::string& local);
    void fetchWorldFile(const std::string& url, const std::string& local, int fileType);

    std::unique_ptr<TwebFetch> downloader;
    std::string fdir;
};

// The world-file extension of an image file type: 3 "bpw", 4 "tfw", 5 "jgw"; empty for others.
std::string worldFileExtension(int fileType);

extern Twebman* webman;
