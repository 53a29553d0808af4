#pragma once
// The collar tab's preview: the top-left corner of a map box's collar drawn at its printed
// size into a bitmap, through the map's view and coordinate system, with its grids, its
// border texts and a dotted grey outline of the bitmap.
//
// Rules:
// - The frame starts 40 pixels in from the bitmap's top-left and runs past its other edges.
// - The lat/long grid is switched off in the data for every collar type but 5 first.
// - Without data only the white bitmap and its outline are drawn.
#include "platform/rect.h"

class Tcollar;
class TcollarRules;
class Tmap;

namespace plat {
class Bitmap;
}

// map: the project's map whose view and coordinate system the preview copies, or none;
// ppmm: the screen's pixels per millimetre.
void drawCollarPreview(plat::Bitmap& bm, TcollarRules* rules, Tcollar& collar, const Tmap* map, double ppmm);
