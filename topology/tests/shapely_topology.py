"""GEOS answers (through shapely) for the faces p_nodesLinks_lite_shapely_test.cpp writes.

Input, one record a line, numbers as x y pairs:
    lines <n>            starts a case of noded lines, n "line x y ..." records follow
    coverage <n>         starts a case of a clean coverage, n polygons follow, each a
                         "polygon <rings>" record and its "ring x y ..." records
    faces <m>            after either: the topology's faces, each a "polygon <rings>" record
                         and its rings
Output, one line a case:
    ok <m>               the faces agree: for lines, with GEOS's polygonize (as many, each
                         face equal to one polygonize polygon); for a coverage, with the
                         polygons of the union of the coverage
    bad <reason>         otherwise
Faces agree when the area of their symmetric difference is below 1e-9 of the area. A face
that walks out and back along a dangle is compared as GEOS cleans it (buffer(0)); its outer
ring must run clockwise and its holes anticlockwise.
"""
import sys

from shapely.geometry import LineString, MultiPolygon, Polygon
from shapely.ops import polygonize, unary_union

RELATIVE = 1e-9


def points(line):
    v = [float(t) for t in line.split()[1:]]
    return list(zip(v[0::2], v[1::2]))


def read_polygon(head, lines):
    rings = [points(next(lines)) for _ in range(int(head.split()[1]))]
    return rings


def cases(path):
    with open(path) as f:
        lines = iter(f.read().splitlines())
    for head in lines:
        kind, n = head.split()[0], int(head.split()[1])
        if kind == "lines":
            source = [points(next(lines)) for _ in range(n)]
        else:
            source = [read_polygon(next(lines), lines) for _ in range(n)]
        m = int(next(lines).split()[1])
        faces = [read_polygon(next(lines), lines) for _ in range(m)]
        yield kind, source, faces


def ring_area(ring):
    """Positive for a clockwise ring (y up), as the toolbox counts it."""
    s = 0.0
    for (x1, y1), (x2, y2) in zip(ring, ring[1:]):
        s += (x2 - x1) * (y2 + y1) / 2
    return s


def oriented(face):
    return ring_area(face[0]) > 0 and all(ring_area(r) < 0 for r in face[1:]) and all(
        r[0] == r[-1] for r in face)


def same(a, b):
    return a.symmetric_difference(b).area <= RELATIVE * max(a.area, b.area)


def compare_faces(ours, theirs):
    if len(ours) != len(theirs):
        return "count %d against %d" % (len(ours), len(theirs))
    left = list(theirs)
    for k, face in enumerate(ours):
        match = next((t for t in left if t.intersects(face) and same(face, t)), None)
        if match is None:
            return "face %d (area %r) matches none" % (k, face.area)
        left.remove(match)
    return None


def answer(kind, source, faces):
    for k, f in enumerate(faces):
        if not oriented(f):
            return "bad orientation of face %d: %s" % (k, " ".join("%r/%d" % (ring_area(r), len(r)) for r in f))
    ours = [Polygon(f[0], f[1:]).buffer(0) for f in faces]
    if kind == "lines":
        theirs = list(polygonize([LineString(line) for line in source]))
    else:
        union = unary_union([Polygon(p[0], p[1:]) for p in source])
        theirs = list(union.geoms) if isinstance(union, MultiPolygon) else [union]
    reason = compare_faces(ours, theirs)
    return "bad " + reason if reason else "ok %d" % len(faces)


def main():
    for case in cases(sys.argv[1]):
        sys.stdout.write(answer(*case) + "\n")


if __name__ == "__main__":
    main()
