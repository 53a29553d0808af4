#pragma once
// Live-layer editing: the editing controller that turns mouse and keys over the map into
// edits of the live layer, and its selection. The widget-free tier `editing` holds the state
// and the gestures; what is painted or shown goes through the painter seam, which the drawing
// tier implements.
//
// The folder, unit by unit:
// - e_rgnUI (TrgnUI, the controller, and the global ui), with e_rgnUI_make (making objects,
//   cuts, joins and the -999 commands), e_rgnUI_move (movement, snapping, guides, pan frame),
//   e_rgnUI_keys (keys), e_rgnUI_hits (hit choice, selection gestures, the context menu) and
//   e_rgnUI_brush (the brush tools' strokes, vertex drags and eraser clicks);
// - e_brushEngine (TmonoMask, the stroke mask, and TbrushEngine, the stroke engine's front);
// - e_selection (Tselection: the selection, clipboard, rotation and move);
// - e_editPainter (TeditPainter: the painter seam, and the context menu's model); e_sounds
//   (the sounds of editing, through the reporting seam); e_brushShape (the brush cursor's
//   outlines on their grid); e_tidyLine (TTidyLine: staircase outlines made smooth) and
//   e_rgnSnap (TrgnSnap: brushed outlines snapped onto their neighbours, and the snap tool).
// - editing_gui: e_overlayPainter (ToverlayPainter: the painter on a canvas, with its parts,
//   cursor and menu units) over e_overlayMarks (the marks, labels and colours of the overlays);
//   e_rgnMap (TrgnMap: stroke masks to regions, regions traced to rings, the neighbour bitmap);
//   e_rgnJoin (TRgnJoin: the stroke engine, new, erase and modify) with e_rgnJoin_trim
//   (trimming a new polygon to the polygon it started in).
#include "editing/e_editPainter.h"
#include "editing/e_rgnUI.h"
#include "editing/e_selection.h"
