#pragma once
// The metafile player's drawing on two threads: the page split into two bands of rows, the
// upper drawn at once by the thread reading the records, the lower handed in batches to a
// second thread that draws it meanwhile. Each pixel still receives its writes in the order
// of the records, so the picture is the one drawing them in turn on one thread gives.
// Platform sources only.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <vector>

#include "platform/canvas.h"
#include "platform/metafile_pixels.h"
#include "platform/rect.h"

class QImage;
class QPainter;

namespace plat {

class Metafile;

// Plays the metafile as Metafile::play does, a second thread drawing the rows from split
// down (none when split is 0).
void playInBands(const Metafile& meta, Canvas& canvas, const Rect& box, int split);

class BandedDrawing {
public:
    BandedDrawing();
    BandedDrawing(const BandedDrawing&) = delete;
    BandedDrawing& operator=(const BandedDrawing&) = delete;
    ~BandedDrawing();

    // Draws as PixelPainter does into the lent pixels within box, rows from split down on a
    // second thread; false, and nothing begun, when there is no second thread to be had or
    // the split leaves a band empty. Drawing through a painter may be handed on as well when
    // the clip within the box is one rectangle: painter is the canvas's (its hints and
    // background modes are kept), image the surface of both.
    bool begin(const Canvas::DirectPixels& pixels, const Rect& box, int split, QPainter& painter, QImage& image);
    // Whether paint() may be called.
    bool paints() const { return paintable; }
    void fillRings(const PointF* points, const int* counts, int rings, bool winding, std::uint32_t pixel);
    void polyline(const PointF* points, int count, bool closed, std::uint32_t pixel);
    // Drawing through a painter that sets no pixel outside rows top .. bottom of the surface
    // (no bound on a side not finite), called for each band it reaches on a painter of the
    // surface clipped to the band. thread (0 or 1) tells which thread calls, for what must
    // not be shared between threads (fonts, which keep caches).
    void paint(double top, double bottom, std::function<void(QPainter& painter, int thread)> draw);
    // Returns once the second thread has drawn all it was handed.
    void wait();
    // Waits, and lets the second thread go.
    void end();

private:
    struct Op {
        enum Kind : std::uint8_t { oddFill, windingFill, openLine, closedLine, painted } kind;
        std::uint32_t pixel;
        int first;  // of its points (of the painted: its place in paintings)
        int count;  // points of a line; where a fill's ring counts begin in ringCounts
        int rings;
    };
    // Drawing handed to the second thread at one stroke.
    struct Batch {
        std::vector<Op> ops;
        std::vector<PointF> points;
        std::vector<int> ringCounts;
        std::vector<std::function<void(QPainter&, int)>> paintings;
    };
    // What one thread draws with, within its band.
    struct Drawer {
        PixelPainter pixels;
        Rect band;
        std::unique_ptr<QImage> surface;  // over the lent pixels
        std::unique_ptr<QPainter> painter;
        QPainter& painterOf(const BandedDrawing& drawing);
    };
    struct Look;  // the canvas painter's settings, taken by the bands' painters
    // Which bands rows top .. bottom (a row to spare either side) reach: 1 the upper, 2 the lower.
    int reach(double top, double bottom) const;
    void hand();  // the batch to the second thread
    void run();   // the second thread's loop
    void drawBatch(const Batch& batch);

    bool running = false;
    Canvas::DirectPixels px;
    Rect box;
    int split = 0;
    bool paintable = false;
    Rect clipRect;  // the one clip rectangle within the box, when paintable
    std::unique_ptr<Look> look;
    Drawer drawers[2];
    std::unique_ptr<Batch> batch;  // being filled

    std::mutex lock;  // over what follows
    std::condition_variable changed;
    std::deque<std::unique_ptr<Batch>> handed, spare;
    bool busy = false, finished = false;
    std::binary_semaphore left{0};  // the second thread is done with this
};

}  // namespace plat
