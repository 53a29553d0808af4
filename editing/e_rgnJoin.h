#pragma once
// The polybrush stroke engine (TRgnJoin): a brush stroke, as a 1-bit mask in map-view pixels,
// turned into polygon edits of the live layer that leave no two polygons overlapping. Mode 1
// adds the stroke as a new polygon and cuts it out of the polygons it covers (with the local
// limit: only free space, or only inside the polygon it starts in); mode 3 erases it from every
// polygon it touches; mode 4 adds it to the polygon it starts in and cuts the others back.
//
// Rules:
// - neighbours are found on two 1000 x 1000 bitmaps of a private view fitted to the stroke
//   (5 % margin): the neighbour bitmap holds code i + 1 for object i (objects from index
//   16,777,215 up are not painted), the stroke region is a 1-bit mask of the same view;
// - outlines are rewritten by the two-polygon overlay (TTwoPolys), so a neighbour keeps its
//   rings whenever the overlay finds nothing to cut;
// - deleting objects moves later ones down: every index the engine reports (the result and
//   newIds) is the index after all deletions of the stroke;
// - the options are the controller's (TbrushShared, held by reference);
// - the beep of a refused stroke goes through the reporting seam; with debug2 the diagnostic
//   texts go to the program log.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editing/e_brushEngine.h"
#include "editing/e_rgnSnap.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_parts.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "style/i_style_scanfill.h"
#include "topology/p_VecTidy_two.h"
#include "vector/i_Dra_layer.h"

class TRgnJoin : public TqvObject, public TbrushEngine {
public:
    enum : int { modeNew = 1, modeErase = 3, modeModify = 4, modeFree = 6 };
    static constexpr int kSide = 1000;               // pixels of the private view's bitmaps
    static constexpr std::int32_t kLastCode = 0xFFFFFF;  // codes of the neighbour bitmap

    // debug2 from the file "debug2.txt" beside the program or in the configuration folder.
    explicit TRgnJoin(TbrushShared& shared);
    ~TRgnJoin() override;
    TRgnJoin(const TRgnJoin&) = delete;
    TRgnJoin& operator=(const TRgnJoin&) = delete;

    // The stroke: mono in the view's pixels (white painted), mode 1, 3 or 4. New: the new
    // polygon's index or -1; erase: the polygons cut (0 when only points went), -1 for none;
    // modify: the polygons cut, the polygon holding the stroke, or the start polygon's index.
    int add(TgobArray& g, const Tview& view, const plat::Bitmap& mono, int addMode);
    int add(TgobArray& g, const Tview& view, const TmonoMask& mono, int addMode) override;
    const TiList& madeIds() const override { return newIds; }
    // The snap tool (TrgnSnap::snapTool from the press point); justNearEdge has no effect.
    bool snap(TgobArray& g, double dx, double dy, bool justNearEdge) override;
    // The same from world rings (ring 0 outer, later rings holes).
    int addRings(TgobArray& g, TpolyXyValues xy, int addMode);
    // The style of the polygon at the press point reset; its index, or -1.
    int applyNewStyle(TgobArray& g) override;
    void applyNewStyle(Tgob& o) const;
    // Drops each hole (ring 1 on) whose first segment's middle lies in another hole; only for
    // polygons of three rings or more.
    void removeInvalidIslands(TgobArray& g, int index) const;
    static void removeInvalidIslands(TpolyXyValues& rings);
    static void removeInvalidIslands(TgobParts& parts);

    // ====== trimming to the local polygon (e_rgnJoin_trim.cpp) ======
    // Confines polygon M to trimXY; false when nothing of it is left there.
    bool TrimToExclusion(TgobArray& g, int M);
    // Splits xy by the closed ring cutter; results the pieces in xy. False: no crossing.
    bool cut(TpolyPolyXYvalues& results, TpolyXyView xy, const Txyvalues& cutter);

    TbrushShared& brush;  // press and release points, metres per pixel, options
    TiList newIds;        // extra polygons made by the last stroke
    std::int32_t trimIndex = -1;
    TpolyXyValues trimXY;
    std::int32_t newStyleNumber = 0;
    bool debug2 = false;  // diagnostic texts to the program log

    // "debug2.txt" in the program or the configuration folder.
    static bool debugFileExists();

private:
    struct Tstroke;  // the working state of one stroke
    void polygonStage(TgobArray& g, Tstroke& s);
    void fitView(const Tstroke& s);
    // Fills the rings in the private view: into the mask (bits) or through onSpan.
    template <class OnSpan>
    void spansOf(TpolyXyView xy, OnSpan&& onSpan);
    void fillMask(plat::Bitmap& mask, TpolyXyView xy);
    void paintNeighbours(TgobArray& g, Tstroke& s);
    bool limitLocal(TgobArray& g, Tstroke& s);
    void reduceToFree(TgobArray& g, Tstroke& s);
    bool traceStroke(Tstroke& s);
    void collectNeighbours(Tstroke& s);
    int crossings(TpolyXyView k, const Tstroke& s);
    void rewrite(TgobArray& g, Tstroke& s, int k);
    void cutBack(TgobArray& g, Tstroke& s, int k);
    void merge(TgobArray& g, Tstroke& s, int k);
    void contained(TgobArray& g, Tstroke& s, int k);
    void finish(TgobArray& g, Tstroke& s);
    void freeStroke(TgobArray& g, Tstroke& s);
    // Appends a polygon inheriting source's attributes; its index.
    int appendPolygon(TgobArray& g, TpolyXyValues rings, int source);
    // Deletes object i, keeping the stroke's indices and newIds in step.
    void deleteObject(TgobArray& g, Tstroke& s, int i);
    void deleteCovered(TgobArray& g, Tstroke& s);
    void closeRings(TgobArray& g, Tstroke& s);
    static void markCovered(Tstroke& s, int i);
    bool pressInside(const Tgob& o) const;
    int codeAt(double x, double y) const;
    void trace(const std::string& text) const;

    // Bitmaps kept between strokes (a new one costs a conversion of all its pixels).
    static void clearBitmap(plat::Bitmap& bm);
    plat::Bitmap& maskBitmap(const TmonoMask& mask);
    plat::Bitmap& canvasOf(int width, int height);
    // Drops pieces of the new polygon left over its neighbours by the pixel outline.
    void cutFree(TgobArray& g, Tstroke& s);

    Tview vw;
    plat::Bitmap mono, stroke;          // 1-bit: scratch, and the stroke region P
    plat::Bitmap viewMask, viewCanvas;  // 1-bit, the map view's size: the stroke, its tracing
    TrgnSnap snapper;
    plat::Bitmap bm;                    // the neighbour bitmap (32-bit codes)
    TscanFill fill_;
    TTwoPolys two;
};
