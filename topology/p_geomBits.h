#pragma once
// Raster-to-vector tracing (unit p_geomBits): Tr2v turns a georeferenced 1-bit image of drawn
// lines into line objects, and optionally into polygons through a light link topology.
//
// - Bitmaps are 1-bit (pf1bit); a row's pixels are its first width div 8 bytes (plus 1 for a
//   remainder), pixel col in bit 7 - col mod 8 of byte col div 8. After checkMono a set bit is
//   black ink. Reads outside the bitmap give background.
// - Neighbours of a pixel are numbered 2 (north) to 9 (north-west) clockwise, rows counted
//   downwards.
// - convert consumes the bitmap: it is thinned (Zhang-Suen), its node pixels marked, and
//   erased by tracing. Pixel (x, y) lands on the map at (leftx + x mp, topy - (y + 0.5) mp).
// - Pixel coordinates are 16-bit: an image of more than 65,536 pixels on a side is refused
//   (error 6 with its reason in err()).
// - Esc (os.Escape) is polled between rows and stages; a press takes effect at the next poll.
//
// error after Open and convert: 0 none, 1 aborted, 2 not 1 bit deep, 3 no line traced, 4 no
// polygon made, 5 not georeferenced, 6 too large.
//
// TpolyPts stores the traced pixel polylines compactly: 16-bit point pairs in blocks of a
// million, each row's points contiguous, row ends snapped to the nodes of the store.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/i_base_object.h"
#include "topology/p_nodesLinks_lite.h"
#include "vector/i_Dra_layer.h"

namespace plat {
class Bitmap;
}

class TpolyPts : public TqvObject {
public:
    struct PointRec {
        std::uint32_t start = 0, count = 0;
        bool deleted = false;
        std::int32_t startNode = -1, endNode = -1;
    };
    struct NodeRec {
        std::uint16_t x = 0, y = 0;
        std::uint16_t count = 0;  // row ends snapped to the node (held at its largest value)
    };
    static constexpr std::uint32_t kBlockPoints = 1000000;

    // A new empty row at the end; its index.
    int newRow();
    // Appends a point to the last row; the row's first point is snapped to a node, and so is
    // the previous row's last point at that moment.
    void add(std::uint16_t x, std::uint16_t y);
    void getXY(int row, int index, std::uint16_t& x, std::uint16_t& y) const;
    void setXY(int row, int index, std::uint16_t x, std::uint16_t y);
    // Snaps the row's last point to a node, which becomes its end node; nothing below row 0.
    void setEndNode(int row);
    int getRlength(int row) const { return static_cast<int>(a[static_cast<std::size_t>(row)].count); }
    int rowcount() const { return static_cast<int>(a.size()); }
    void clear();
    // Marks the row deleted and takes it from its nodes' counts.
    void deleteRow(int row);

    std::vector<PointRec> a;
    std::vector<NodeRec> node;
    std::uint32_t cnt = 0;  // points stored

private:
    // The first node, in creation order, within one pixel of the point in both axes (made when
    // there is none); the point takes its coordinates.
    int addNode(std::uint16_t& x, std::uint16_t& y);
    std::uint16_t* at(std::uint32_t n) const;

    std::vector<std::unique_ptr<std::uint16_t[]>> mem;  // x then y per point
    std::unordered_map<std::uint32_t, int> nodeAt;      // exact place of each node
};

class Tr2v : public TqvObject {
public:
    Tr2v();
    ~Tr2v() override;
    Tr2v(const Tr2v&) = delete;
    Tr2v& operator=(const Tr2v&) = delete;

    // Reads a georeferenced 1-bit image into the owned bitmap: its top-left corner and
    // pixel size; nullptr (error 5, 2 or 6) when it is not georeferenced, not 1 bit deep or
    // too large.
    plat::Bitmap* Open(const std::string& filename, double& leftx, double& topy, double& mp);
    // Traces bm into g (emptied); leftx, topy the map place of the image's top-left corner,
    // mp the pixel size. True when error stays 0.
    bool convert(plat::Bitmap& bm, double leftx, double topy, double mp, TgobArray& g);
    // 0 keeps boundary pixels, 1 thins to one-pixel lines, 2 marks node pixels and removes
    // redundant corner pixels.
    void Thin(plat::Bitmap& bm, int option);
    // Traces a thinned bitmap with its node map; lines go to g when given.
    void ThinnedToVec(plat::Bitmap& bm, double leftx, double topy, double mp, TgobArray* g);

    bool aborted() const { return fabort; }
    plat::Bitmap* bitmap() const { return fbm.get(); }

    int error = 0;
    TgobArray* tempLines = nullptr;  // lines burnt into the bitmap before thinning, not owned
    double smallestPoly = 0;         // square map units; 0 off
    bool asPolys = false;
    bool RemoveSelfBorders = true;
    bool withBounds = false;
    bool deleteDangles = true;
    bool tidyLines = true;
    bool withIslands = true;

    TpolyPts a, b;                  // polylines of tracing pass 1 and pass 2
    std::vector<std::uint8_t> buf;  // the node map: height rows of row bytes

private:
    class Tpixels;
    struct Ttrace;

    bool abort();
    void progress(const std::string& caption, double fraction);
    bool tooLarge(int width, int height);
    void checkMono(plat::Bitmap& bm);
    void burnTempLines(plat::Bitmap& bm, double left, double top, double mp);
    void thinPasses(Tpixels& px, int option);
    void findNodes(Tpixels& px);
    void tracePass1(Tpixels& px);
    void tracePass2(Tpixels& px);
    // One attempt from (col, row); true when it found a line.
    bool attempt(Tpixels& px, TpolyPts& store, int col, int row, bool pass1);
    void cleanUp();
    void output(double leftx, double topy, double mp, TgobArray& g);
    // The row's points on the map; false (nothing added) when dropped as a small closed line.
    bool addLine(Txyvalues xy, double mp, TgobArray& g, bool always);
    Txyvalues mapPoints(const TpolyPts& store, int row, double leftx, double topy, double mp) const;
    void makePolygons(TgobArray& g);
    void absorbPoly(int i, TgobArray& polys);

    int lastP = -1;
    std::string lasts;
    bool fabort = false;
    int rowBytes = 0;
    std::unique_ptr<TlinksLite> nal;
    std::unique_ptr<plat::Bitmap> fbm;
};
