"""GEOS answers (through shapely) for the overlays p_VecTidy_shapely_test.cpp writes.

Input, one record a line, numbers as x y pairs:
    pair                 starts a case: two "polygon <rings>" records, A then B, each with
                         its "ring x y ..." records
    areas a b both union the areas of the regions in A only, in B only, in both, and in either
    touches <0|1>        whether the overlay says the two touch
    polygon <rings>      when they touch: the union's outline, its "ring" records follow
Output, one line a case:
    ok areas             the areas agree with A - B, B - A, A & B and A | B within 1e-9 of the
                         union's area; the two touch exactly when their common part is a line
                         of some length; the union's outline covers A | B
    bad <reason>         otherwise
"""
import sys

from shapely.geometry import Polygon

RELATIVE = 1e-9


def points(line):
    v = [float(t) for t in line.split()[1:]]
    return list(zip(v[0::2], v[1::2]))


def read_polygon(head, lines):
    return [points(next(lines)) for _ in range(int(head.split()[1]))]


def cases(path):
    with open(path) as f:
        lines = iter(f.read().splitlines())
    for head in lines:
        assert head == "pair"
        a = read_polygon(next(lines), lines)
        b = read_polygon(next(lines), lines)
        areas = [float(t) for t in next(lines).split()[1:]]
        touches = next(lines).split()[1] == "1"
        united = read_polygon(next(lines), lines) if touches else None
        yield a, b, areas, touches, united


def answer(a, b, areas, touches, united):
    pa, pb = Polygon(a[0], a[1:]), Polygon(b[0], b[1:])
    union = pa.union(pb)
    scale = RELATIVE * union.area
    expected = [pa.difference(pb).area, pb.difference(pa).area, pa.intersection(pb).area, union.area]
    for name, ours, theirs in zip(("A only", "B only", "both", "union"), areas, expected):
        if abs(ours - theirs) > scale:
            return "bad %s %r against %r" % (name, ours, theirs)
    common = pa.intersection(pb)
    really = common.area <= scale and common.length > 0
    if touches != really:
        return "bad touches %s, but the common part is %s of length %r" % (touches, common.geom_type, common.length)
    if united is not None:
        outline = Polygon(united[0], united[1:])
        if outline.symmetric_difference(union).area > scale:
            return "bad: the union's outline differs from A | B by %r" % outline.symmetric_difference(union).area
    return "ok areas"


def main():
    for case in cases(sys.argv[1]):
        sys.stdout.write(answer(*case) + "\n")


if __name__ == "__main__":
    main()
