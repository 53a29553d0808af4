#pragma once
// The map's markers (Tmarkers): numbered pins dropped on the map, a layer of point objects
// with three columns, in this order: "date" (type 11, the moment the marker was made as an
// SQL timestamp), "colour" (type 1, a colour text such as "yellow" or "yellow:20") and
// "scale" (type 6, the map scale to go to, with no decimals). A marker's caption is its
// 1-based number when it is made.
//
// Stored forms:
// - project section "[markers]": lines index=x,y,"caption","date","colour",scale;
// - CSV or location text: the header id,x,y,caption,time,colour,scale and one such line a
//   marker; read by its header's names, other columns ignored;
// - drawing file: the layer itself, columns included.
// x and y are written with at most 3 decimals and a point; texts in double quotes, an inner
// double quote doubled. Files are written UTF-8 through a temporary file; text files are
// read by their byte-order mark, else as UTF-8 when valid, else as Windows-1252. An empty
// list writes no file and no section.
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_types.h"
#include "vector/i_Dra_layer.h"

class Tmarkers : public TgobArray {
public:
    static constexpr TColor yellow = 65535;
    static constexpr int dateColumn = 0, colourColumn = 1, scaleColumn = 2;

    // The empty list with the three columns.
    Tmarkers();

    // Removes the markers; the columns stay.
    void clear() { clearObjects(); }
    // Adds a marker and gives its index; the columns are made again when the list lost them.
    int add(double x, double y, double scale, TColor colour);
    int add(double x, double y, double scale) { return add(x, y, scale, yellow); }

    // The text a marker is drawn with: its caption, or its number when the caption is
    // empty; with tokens, passed through the project's token expansion at the marker.
    std::string drawText(int index, bool withTokens) const;

    // Appends the "[markers]" section; nothing for an empty list.
    void saveTo(TStringList& list) const;
    // Replaces the markers by the "markers" section of a project file.
    void loadFrom(const TQVini& ini);
    // Writes a drawing (type 1), location list or CSV file (types 2 and 27); false when
    // nothing was written: no markers, another type, or a failed write (setErr).
    bool saveTo(const std::string& filename);
    // Reads markers from such a file, after removing the present ones with clearFirst;
    // false for another type or a file that cannot be read (setErr).
    bool loadfrom(const std::string& filename, bool clearFirst);

private:
    // A point at (x, y) numbered by its index, the columns made first when missing.
    int addMarker(double x, double y);
    void makeColumns();
    // The marker's line after its index: x,y,"caption","date","colour",scale.
    std::string markerLine(int index) const;
    bool loadDrawing(const std::string& filename);
    bool loadTable(const std::string& filename);
};
