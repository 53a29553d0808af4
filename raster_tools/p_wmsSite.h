#pragma once
// A WMS site file (".QVwms": an SQLite database with the settings table "ini") as the site
// page edits it: a working copy in the user's private temporary folder, the keys the page
// writes, the layer rows with their chosen ones, the projection offered and the bounds of
// the chosen layers; the projection names and scale lines the rows show.
//
// Rules:
// - A loaded site file is never written: every change goes to the working copy, and only
//   saveAs copies it (through a temporary renamed over the target) to a file of the user's.
// - Rows come from the server's layer tree (depth-first, each layer before its children),
//   one per titled layer; only leaf rows are chosen by a click.
// - "layers" left empty takes the first titled leaf; "hitable" follows the last chosen row.
// - The projection shown: the stored one when listed, else "EPSG:27700", "EPSG:4326", the
//   first code; the stored key keeps its value until the user chooses.
// - The bounds: the union of the chosen rows' boxes in the projection; rows that do not list
//   it add nothing; none gives 0, 0, 0, 0.
// - After a failed update no row refers to a dropped layer: rows, description and
//   projections are emptied.
#include <memory>
#include <string>
#include <vector>

class TliteIni;

// One layer of the server as a row shows it, with its boxes by coordinate system.
struct TwmsRow {
    struct Tbox {
        std::string code;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    std::string name, title, description;
    int level = 1;
    bool leaf = true;
    bool queryable = false;
    double dropIn = 0, dropOut = 1e9;
    std::vector<Tbox> boxes;
    bool selected = false;
    // The box in the code; false when the layer does not list it.
    bool bounds(const std::string& code, double& x1, double& y1, double& x2, double& y2) const;
};

// What the server's capabilities give the page.
struct TwmsService {
    std::string version, title, description;
    std::vector<TwmsRow> rows;           // titled layers, depth-first
    std::string firstLeaf;               // the first titled leaf's name
    std::string layersAvailable;         // every leaf's name, depth-first, joined by ","
    std::vector<std::string> projections;  // the root's codes in first-seen order
};

// The name a projection code is known by ("UK National Grid"); empty for other codes.
std::string projectionName(const std::string& code);
// "Drop-in scale = 1: n" and four blanks, "Drop-out scale = 1: m"; each only when it is set.
std::string scaleLine(double dropIn, double dropOut);
// The code the projection list shows for the stored one.
std::string shownProjection(const std::vector<std::string>& codes, const std::string& stored);

class TwmsSite {
public:
    TwmsSite();
    ~TwmsSite();
    TwmsSite(const TwmsSite&) = delete;
    TwmsSite& operator=(const TwmsSite&) = delete;

    // The working copy: a copy of the file, or a new empty site for an empty name.
    void setFile(const std::string& name);
    const std::string& filename() const { return ffile; }
    const std::string& workingCopy() const { return temp; }
    // The working copy copied over the target; false when it could not be written.
    bool saveAs(const std::string& target);

    std::string read(const std::string& key);
    void write(const std::string& key, const std::string& value);

    // A reply of the server taken: capabilities, leaves, version, rows.
    void updated(const std::string& capabilities, TwmsService service);
    // The capabilities stored with the site read again (no request): version and rows.
    void loaded(TwmsService service);
    // A failed update: nothing written, rows, description and projections emptied.
    void failed();
    // The user clicked row index: a leaf is chosen or dropped, "layers" and the bounds
    // rewritten; a parent row is unselected again and nothing is written.
    void clickRow(int index, bool selected);
    // The user chose a projection code.
    void chooseProjection(const std::string& code);

    const TwmsService& service() const { return fservice; }
    const std::string& projection() const { return fprojection; }
    std::vector<TwmsRow>& rows() { return fservice.rows; }

private:
    void buildRows();
    void writeBounds();
    void close();

    std::unique_ptr<TliteIni> ini;
    TwmsService fservice;
    std::string ffile, temp, fprojection;
};
