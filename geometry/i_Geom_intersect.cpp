// Segment and chain intersection (being built).
#include "geometry/i_Geom_intersect.h"

#include "geometry/i_Geom.h"

void TlinesIntersect::setx1(double value) { fx1 = value; fangleA = noAngle; }
void TlinesIntersect::sety1(double value) { fy1 = value; fangleA = noAngle; }
void TlinesIntersect::setx2(double value) { fx2 = value; fangleA = noAngle; }
void TlinesIntersect::sety2(double value) { fy2 = value; fangleA = noAngle; }
void TlinesIntersect::setx3(double value) { fx3 = value; fAngleB = noAngle; }
void TlinesIntersect::sety3(double value) { fy3 = value; fAngleB = noAngle; }
void TlinesIntersect::setx4(double value) { fx4 = value; fAngleB = noAngle; }
void TlinesIntersect::sety4(double value) { fy4 = value; fAngleB = noAngle; }
double TlinesIntersect::getAngleA() { return fangleA; }
double TlinesIntersect::getAngleB() { return fAngleB; }
bool TlinesIntersect::intersects() { return false; }
void TlinesIntersect::getOverlap(double&, double&, double&, double&) const {}
bool TlinesIntersect::TeeJunction() const { return false; }
double TlinesIntersect::Distance() { return 0; }
bool TlinesIntersect::collinear() { return false; }

TpolyIntersect::TpolyIntersect(TlineMan& tools) : tools(tools) {}
bool TpolyIntersect::intersects(double, double, double, double, const Txyvalues&, bool) { return false; }
bool TpolyIntersect::intersects(double, double, double, double, const Txyvalues&) { return false; }
bool TpolyIntersect::intersects(int, const Txyvalues&) { return false; }
bool TpolyIntersect::intersects(double, double, double, double, const TpolyXyValues&) { return false; }
bool TpolyIntersect::intersects(const Txyvalues&, const TpolyXyValues&) { return false; }
bool TpolyIntersect::intersects(const Txyvalues&, const Txyvalues&) { return false; }
void TpolyIntersect::insertresults(Txyvalues&, Txyvalues&) {}
void TpolyIntersect::insertresults(Txyvalues&) {}
void TpolyIntersect::getCut(const Txyvalues&, int, double&, double&) const {}
void TpolyIntersect::breakLine(const Txyvalues&, TpolyXyValues&) {}
void TpolyIntersect::breakLineB(const Txyvalues&, TpolyXyValues&) {}
bool TpolyIntersect::polysIntersect(TpolyXyValues&, TpolyXyValues&, TpolyXyValues&) { return false; }
void TpolyIntersect::spaghetti(TpolyXyValues&, bool) {}
bool TpolyIntersect::selfCuts(const Txyvalues&, TpolyXyValues&) { return false; }
bool TpolyIntersect::selfCuts(const Txyvalues&) { return false; }
