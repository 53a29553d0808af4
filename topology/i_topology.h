#pragma once
// Topology and vector processing: networks of links, nodes and faces built from line work
// and polygons, and the engines that work through them on a caller's object array
// (TgobArray). Each engine is made by its caller for one operation (the polygon cutter for
// as long as an editing controller lives); the objects it adds belong to that array, and it
// reports through result lists, events, err or a false result.
//
// Conventions of the folder: bearings are radians clockwise from grid north (+y), 0..2pi;
// faces are polygons whose ring 0 runs clockwise (positive TlineMan::area) and whose holes
// run anticlockwise. An engine that compares coordinates keeps its own tolerance and sets
// trig.equality to it only for the length of each of its calls (TequalityGuard), so the
// process-wide value is the caller's again when a call returns.
//
// The folder, unit by unit:
// - The light link topology TlinksLite: p_nodesLinks_lite (links, nodes, spokes, building, editing),
//   p_nodesLinks_lite_faces (face tracing by level, holes, outer boundaries, captions),
//   p_nodesLinks_lite_save (links and faces written into object arrays, level line styles);
//   p_nodesLinks_grid (the grid indexes of nodes and boxes while a network is built).
// - The node-link topology TnodesAndLinks: p_nodesLinks (nodes, links, building: the end check,
//   cutting, nodes, dangles, redundant nodes), p_nodesLinks_loops (loops, islands, rings).
// - On the two topologies: p_nodesLinks_spag (Tspag: overlapping polygons and loose lines cleaned
//   into a coverage), p_nodesLinks_bubbles (Tbubbles: outlines round points cut back against their
//   neighbours), p_nodesLinks_tidy (TTidyLines: line work cut into a network, gaps closed, slivers
//   absorbed).
// - Polygon cutting for the live layer's editing tools: p_cut2 (TpolyCut: new polygons, cuts, erasing,
//   growing, joining and filling holes through a light link topology).
// - Overlays: p_VecTidy with p_VecTidy_links (TvertexTidy: vertices snapped and shared, boundaries
//   split at crossings into chains or polygons), p_VecTidy_grid, p_VecTidy_pairs and p_VecTidy_table (its grid of boxes,
//   the pairs of links whose extents meet and its hash tables), p_VecTidy_two (TTwoPolys: two shapes overlaid, regions
//   in A, B or both), p_VecTidy_add (TAddPoly: merge, cut and trim one polygon at a time for the live
//   layer); p_cut2_precise (TpreciseIntersection: a crossing written into both neighbours, points on lines).
// - Buffers: p_buffer (TPolyOutline: outlines of merged polygons; Tbuffer2: offsets with arcs, corner
//   resolution) with p_buffer_zones (Tbuffer2::execute: nested zones of a layer).
// - In topology_gui, on bitmaps: p_geomBits (Tr2v, TpolyPts: 1-bit images thinned and traced into lines
//   or polygons); i_Flood (Tflood: the polygon enclosed by lines under a click, TcutLines: crossings
//   inserted as vertices).
// - Text to outlines: i_FontPath_place (rings split from path points and placed in map units); in the
//   drawing tier topology_gui, i_FontPath (TtextPath: captions drawn into a text path and read back).
#include "topology/p_cut2.h"
#include "topology/p_cut2_precise.h"
#include "topology/p_VecTidy.h"
#include "topology/p_VecTidy_add.h"
#include "topology/p_VecTidy_two.h"
#include "topology/p_nodesLinks.h"
#include "topology/p_nodesLinks_bubbles.h"
#include "topology/p_nodesLinks_lite.h"
#include "topology/p_buffer.h"
#include "topology/i_FontPath_place.h"
#include "topology/p_nodesLinks_spag.h"
#include "topology/p_nodesLinks_tidy.h"
