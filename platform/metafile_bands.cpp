/*
 * Draws fills, lines and painter work into one lent pixel surface on two threads, divided at a
 * row. After begin succeeds, a drawing call draws its upper share at once and adds its lower share
 * to the open batch; hand queues that batch, and run draws the queue in order on a pool thread.
 * The queues and the flags busy and finished are shared under lock, while each thread keeps to its
 * own Drawer. The lent pixels must stay valid until end has returned.
 */
#include "platform/metafile_bands.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

#include "platform/qt_private.h"

namespace plat {

namespace {

constexpr std::size_t kBatchOps = 1024;  // a batch's ops: few hand-overs, soon begun

}  // namespace

// Copied by value in begin, so the second thread takes its settings from here and does not touch
// the canvas's painter.
struct BandedDrawing::Look {
    QPainter::RenderHints hints;
    Qt::BGMode backgroundMode;
    QBrush background;
    Qt::LayoutDirection direction;
    QImage::Format format;
};

BandedDrawing::BandedDrawing() = default;

// The second thread works on this object's members, so it must have left before they are
// destroyed.
BandedDrawing::~BandedDrawing() { end(); }

bool BandedDrawing::begin(const Canvas::DirectPixels& pixels, const Rect& target, int splitRow, QPainter& painter,
                          QImage& image) {
    end();
    Rect area{};
    int pieces = 0;
    for (const Rect& r : *pixels.clip) {
        const Rect cut = intersect(r, target);
        if (isEmpty(cut)) continue;
        area = unite(area, cut);
        ++pieces;
    }
    // With clipped rows 10 to 200, splits 11 to 199 pass; 10 or 200 would leave one band without
    // rows.
    if (!pieces || splitRow <= area.top || splitRow >= area.bottom || QThread::idealThreadCount() < 2) return false;
    px = pixels;
    box = target;
    split = splitRow;
    // A painter draws through the canvas's own transform, and a lent surface has none.
    paintable = pieces == 1 && painter.deviceTransform().isIdentity() &&
                reinterpret_cast<const std::uint32_t*>(image.constBits()) == px.bits;
    clipRect = area;
    look = std::make_unique<Look>(
        Look{painter.renderHints(), painter.backgroundMode(), painter.background(), painter.layoutDirection(), image.format()});
    drawers[0].band = {area.left, box.top, area.right, split};
    drawers[1].band = {area.left, split, area.right, box.bottom};
    for (Drawer& d : drawers) d.pixels.begin(px, box, d.band.top, d.band.bottom);
    if (!batch) batch = std::make_unique<Batch>();
    finished = false;
    busy = false;
    // tryStart takes a thread only if one is free now. A queued start could leave wait blocked on
    // a loop that has not begun.
    running = QThreadPool::globalInstance()->tryStart([this] {
        run();
        left.release();  // the last touch of this
    });
    return running;
}

// With split 100, rows 20 to 98.5 give 1, rows 101 to 150 give 2, and rows 99.5 to 100 give 3, for
// both bands.
int BandedDrawing::reach(double top, double bottom) const {
    // Comparisons that hold for values not finite.
    return (top >= split + 1.0 ? 0 : 1) | (bottom < split - 1.0 ? 0 : 2);
}

void BandedDrawing::fillRings(const PointF* at, const int* counts, int rings, bool winding, std::uint32_t pixel) {
    int total = 0;
    for (int r = 0; r < rings; ++r) total += counts[r];
    double top = INFINITY, bottom = -INFINITY;
    for (int i = 0; i < total; ++i) {
        if (!std::isfinite(at[i].x) || !std::isfinite(at[i].y)) return;  // a fill of such points draws nothing
        top = std::min(top, at[i].y);
        bottom = std::max(bottom, at[i].y);
    }
    if (total < 3) return;
    const int bands = reach(top, bottom);
    if (bands & 1) drawers[0].pixels.fillRings(at, counts, rings, winding, pixel);
    if (!(bands & 2)) return;
    // The op is pushed before its points and counts are appended, because the present sizes are
    // where they will begin. It holds indices, not pointers, since the vectors may move as they
    // grow.
    batch->ops.push_back({winding ? Op::windingFill : Op::oddFill, pixel, static_cast<int>(batch->points.size()),
                          static_cast<int>(batch->ringCounts.size()), rings});
    batch->points.insert(batch->points.end(), at, at + total);
    batch->ringCounts.insert(batch->ringCounts.end(), counts, counts + rings);
    if (batch->ops.size() >= kBatchOps) hand();
}

void BandedDrawing::polyline(const PointF* at, int count, bool closed, std::uint32_t pixel) {
    // Segments with an end not finite draw nothing; the others lie between the finite points.
    double top = INFINITY, bottom = -INFINITY;
    for (int i = 0; i < count; ++i)
        if (std::isfinite(at[i].x) && std::isfinite(at[i].y)) {
            top = std::min(top, at[i].y);
            bottom = std::max(bottom, at[i].y);
        }
    // Top stays above bottom only when no finite point was found.
    if (count < 2 || top > bottom) return;
    const int bands = reach(top, bottom);
    if (bands & 1) drawers[0].pixels.polyline(at, count, closed, pixel);
    if (!(bands & 2)) return;
    batch->ops.push_back({closed ? Op::closedLine : Op::openLine, pixel, static_cast<int>(batch->points.size()), count, 0});
    batch->points.insert(batch->points.end(), at, at + count);
    if (batch->ops.size() >= kBatchOps) hand();
}

// The upper band calls draw before this returns, the lower band later on the other thread. What
// draw captures must therefore stay alive until wait or end returns, and bear use by both threads
// at once.
void BandedDrawing::paint(double top, double bottom, std::function<void(QPainter&, int)> draw) {
    const int bands = reach(top, bottom);
    if (bands & 1) draw(drawers[0].painterOf(*this), 0);
    if (!(bands & 2)) return;
    batch->ops.push_back({Op::painted, 0, static_cast<int>(batch->paintings.size()), 0, 0});
    batch->paintings.push_back(std::move(draw));
    if (batch->ops.size() >= kBatchOps) hand();
}

// Built at first use by the thread that will draw with it, then kept. Both bands' surfaces span
// the whole picture; the clip keeps each painter to its own rows.
QPainter& BandedDrawing::Drawer::painterOf(const BandedDrawing& drawing) {
    if (painter) return *painter;
    // The surface's own pixels, not a copy.
    const Look& look = *drawing.look;
    // The stride counts 32-bit pixels and QImage wants bytes: 640 becomes 2560.
    surface = std::make_unique<QImage>(reinterpret_cast<uchar*>(drawing.px.bits), drawing.px.width, drawing.px.height,
                                       drawing.px.stride * 4, look.format);
    painter = std::make_unique<QPainter>(surface.get());
    painter->setRenderHints(look.hints);
    painter->setBackgroundMode(look.backgroundMode);
    painter->setBackground(look.background);
    painter->setLayoutDirection(look.direction);
    const Rect& clip = drawing.clipRect;
    painter->setClipRect(toQRect({clip.left, std::max(clip.top, band.top), clip.right, std::min(clip.bottom, band.bottom)}));
    return *painter;
}

void BandedDrawing::hand() {
    if (batch->ops.empty()) return;
    {
        const std::lock_guard held(lock);
        handed.push_back(std::move(batch));
        // A spare batch has been emptied but keeps its vectors' storage, which saves allocating it
        // again.
        if (!spare.empty()) {
            batch = std::move(spare.front());
            spare.pop_front();
        }
    }
    changed.notify_all();
    if (!batch) batch = std::make_unique<Batch>();
}

void BandedDrawing::wait() {
    if (!running) return;
    hand();
    std::unique_lock held(lock);
    // An empty queue is not enough: run removes a batch before drawing it, and busy covers that
    // time.
    changed.wait(held, [this] { return handed.empty() && !busy; });
}

void BandedDrawing::end() {
    if (running) {
        hand();
        {
            const std::lock_guard held(lock);
            finished = true;
        }
        changed.notify_all();
        // The semaphore, not the condition, marks the departure, since run still uses members
        // after its last notification.
        left.acquire();
        running = false;
    }
    // A painter kept past this point would go on drawing into the old pixels after the next begin.
    drawers[0].painter.reset();
}

void BandedDrawing::run() {
    for (;;) {
        std::unique_ptr<Batch> next;
        {
            std::unique_lock held(lock);
            // Waiting batches go before finished, so end loses no drawing.
            changed.wait(held, [this] { return !handed.empty() || finished; });
            if (handed.empty()) break;
            next = std::move(handed.front());
            handed.pop_front();
            // Set under the same lock as the removal, so wait cannot see an empty queue and an
            // idle thread with a batch undrawn.
            busy = true;
        }
        drawBatch(*next);
        next->ops.clear();
        next->points.clear();
        next->ringCounts.clear();
        // Destroys the callables and their captures before busy is cleared, so they are gone once
        // wait returns.
        next->paintings.clear();
        {
            const std::lock_guard held(lock);
            spare.push_back(std::move(next));
            busy = false;
        }
        changed.notify_all();
    }
    // Ends the painter on the thread that made it, before left is released.
    drawers[1].painter.reset();
}

void BandedDrawing::drawBatch(const Batch& done) {
    Drawer& drawer = drawers[1];
    for (const Op& op : done.ops) {
        if (op.kind == Op::painted) {
            done.paintings[std::size_t(op.first)](drawer.painterOf(*this), 1);
            continue;
        }
        // Only lines and fills have points: the points of a batch of paintings alone are none.
        const PointF* at = done.points.data() + op.first;
        if (op.kind == Op::openLine || op.kind == Op::closedLine)
            drawer.pixels.polyline(at, op.count, op.kind == Op::closedLine, op.pixel);
        else
            drawer.pixels.fillRings(at, done.ringCounts.data() + op.count, op.rings, op.kind == Op::windingFill,
                                    op.pixel);
    }
}

}  // namespace plat
