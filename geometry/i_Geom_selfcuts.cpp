// Self cuts, ring orientation and nesting (being built).
#include "geometry/i_Geom.h"

bool TlineMan::selfCuts(const Txyvalues&) { return false; }
bool TlineMan::selfCuts(const Txyvalues&, int, int) { return false; }
bool TlineMan::selfCuts(const TpolyXyValues&, int, int, int) { return false; }
bool TlineMan::selfCuts(const TpolyXyValues&) { return false; }
bool TlineMan::selfcuts(const Txyvalues&, Tdlist&) { return false; }
bool TlineMan::selfcuts(const TpolyXyValues&, TpolyDlist&) { return false; }
void TlineMan::applySelfCuts(Txyvalues&, const Tdlist&) {}
bool TlineMan::splitIntoLoops(const Txyvalues&, TpolyXyValues&) { return false; }
void TlineMan::CheckClockwise(TpolyXyValues&) {}
void TlineMan::CheckClockwiseAndOrder(TpolyXyValues&) {}
void TlineMan::CheckPolygon(TpolyXyValues&) {}
void TlineMan::ParentPolys(const TpolyXyValues&, TpolyPolyXYvalues&, bool) {}
void TlineMan::ParentPolys(const TpolyXyValues&, TpolyPolyXYvalues&) {}
