#include "geometry/i_Geom_predicates.h"

#include <cmath>
#include <vector>

namespace {

// An exact value as the sum of its components, in increasing magnitude, no two overlapping;
// empty is zero.
using Texpansion = std::vector<double>;

// a + b = x + y exactly, with x the rounded sum.
void twoSum(double a, double b, double& x, double& y) {
    x = a + b;
    const double bVirtual = x - a;
    const double aVirtual = x - bVirtual;
    y = (a - aVirtual) + (b - bVirtual);
}

// a * b = x + y exactly, with x the rounded product.
void twoProduct(double a, double b, double& x, double& y) {
    x = a * b;
    y = std::fma(a, b, -x);
}

// e + b, zero components dropped.
Texpansion grow(const Texpansion& e, double b) {
    Texpansion h;
    h.reserve(e.size() + 1);
    double q = b;
    for (const double component : e) {
        double tail = 0;
        twoSum(q, component, q, tail);
        if (tail != 0) h.push_back(tail);
    }
    if (q != 0) h.push_back(q);
    return h;
}

Texpansion sum(Texpansion e, const Texpansion& f) {
    for (const double component : f) e = grow(e, component);
    return e;
}

Texpansion negated(Texpansion e) {
    for (double& component : e) component = -component;
    return e;
}

Texpansion product(const Texpansion& e, const Texpansion& f) {
    Texpansion h;
    for (const double a : e)
        for (const double b : f) {
            double x = 0, y = 0;
            twoProduct(a, b, x, y);
            h = grow(grow(h, y), x);
        }
    return h;
}

// a - b exactly.
Texpansion difference(double a, double b) { return grow(Texpansion{a}, -b); }

int sign(const Texpansion& e) { return e.empty() ? 0 : (e.back() > 0 ? 1 : -1); }

}  // namespace

// (a.x - c.x)(b.y - c.y) - (a.y - c.y)(b.x - c.x), exactly.
int exactOrientation(const xyrec& a, const xyrec& b, const xyrec& c) {
    const Texpansion left = product(difference(a.x, c.x), difference(b.y, c.y));
    const Texpansion right = product(difference(a.y, c.y), difference(b.x, c.x));
    return sign(sum(left, negated(right)));
}

int exactInCircle(const xyrec& a, const xyrec& b, const xyrec& c, const xyrec& d) {
    const Texpansion adx = difference(a.x, d.x), ady = difference(a.y, d.y);
    const Texpansion bdx = difference(b.x, d.x), bdy = difference(b.y, d.y);
    const Texpansion cdx = difference(c.x, d.x), cdy = difference(c.y, d.y);
    const auto minor = [](const Texpansion& px, const Texpansion& py, const Texpansion& qx, const Texpansion& qy) {
        return sum(product(px, qy), negated(product(qx, py)));
    };
    const auto lift = [](const Texpansion& x, const Texpansion& y) { return sum(product(x, x), product(y, y)); };
    Texpansion det = product(lift(adx, ady), minor(bdx, bdy, cdx, cdy));
    det = sum(det, product(lift(bdx, bdy), minor(cdx, cdy, adx, ady)));
    det = sum(det, product(lift(cdx, cdy), minor(adx, ady, bdx, bdy)));
    return sign(det);
}
