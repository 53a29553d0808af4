"""GEOS answers (through shapely) for the buffer zones p_buffer_shapely_test.cpp writes.

Input, one record a line, numbers as x y pairs:
    case <inside 0|1> <zones> <width>   starts a case
    sources <n>                         then n records "point x y", "line x y ..." or
                                        "polygon <rings>" with its "ring x y ..." records
    zones <n>                           then n "polygon <rings>" records: the zones built
Output, one line a case:
    ok zones     each zone k (its polygons told apart by how far a point inside them lies from
                 the sources) has the area of GEOS's buffer at k x width less that at
                 (k - 1) x width, outside (or inside, for inside zones) the sources, within
                 0.1 %; every vertex lies k widths from the sources for a whole k, on the arc
                 within 0.1 % or where chords between arc points 4 degrees apart cross
    bad <reason> otherwise
"""
import math
import sys

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import unary_union

RELATIVE = 1e-3
QUAD_SEGS = 22  # 4 degree arcs
# The least distance a vertex may lie at, in widths: where offsets cross on chords between arc
# points, what the zones count as far enough (cos 4 degrees x 0.9999).
CHORD = math.cos(math.radians(4)) * 0.9999


def points(line):
    v = [float(t) for t in line.split()[1:]]
    return list(zip(v[0::2], v[1::2]))


def read_polygon(head, lines):
    rings = [points(next(lines)) for _ in range(int(head.split()[1]))]
    return Polygon(rings[0], rings[1:])


def read_source(lines):
    head = next(lines)
    kind = head.split()[0]
    if kind == "point":
        return Point(points(head)[0])
    if kind == "line":
        return LineString(points(head))
    return read_polygon(head, lines)


def cases(path):
    with open(path) as f:
        lines = iter(f.read().splitlines())
    for head in lines:
        _, inside, zones, width = head.split()
        sources = [read_source(lines) for _ in range(int(next(lines).split()[1]))]
        built = [read_polygon(next(lines), lines) for _ in range(int(next(lines).split()[1]))]
        yield inside == "1", int(zones), float(width), sources, built


def band(source, inside, d):
    """What lies within d of the source: outside it for outside zones, inside for inside."""
    if inside:
        return source.difference(source.buffer(-d, resolution=QUAD_SEGS))
    grown = source.buffer(d, resolution=QUAD_SEGS)
    return grown.difference(source) if polygonal(source) else grown


def polygonal(geometry):
    return geometry.geom_type in ("Polygon", "MultiPolygon")


def answer(inside, zones, width, sources, built):
    source = unary_union(sources)
    edge = source.boundary if polygonal(source) else source
    ours = [0.0] * (zones + 1)
    for polygon in built:
        d = edge.distance(polygon.representative_point())
        k = max(1, math.ceil(d / width))
        if k > zones:
            return "bad: a zone polygon lies %r from the sources, beyond the zones" % d
        ours[k] += polygon.area
        for ring in [polygon.exterior] + list(polygon.interiors):
            for x, y in ring.coords:
                n = edge.distance(Point(x, y)) / width
                k = math.ceil(n - RELATIVE)
                if k > zones or not (k * CHORD * (1 - 1e-9) <= n <= k * (1 + RELATIVE)):
                    return "bad: vertex %r %r lies %r widths from the sources" % (x, y, n)
    previous = 0.0
    for k in range(1, zones + 1):
        within = band(source, inside, k * width).area
        theirs = within - previous
        previous = within
        if abs(ours[k] - theirs) > RELATIVE * max(theirs, within * 0.1):
            return "bad zone %d: area %r against %r" % (k, ours[k], theirs)
    return "ok zones"


def main():
    for case in cases(sys.argv[1]):
        sys.stdout.write(answer(*case) + "\n")


if __name__ == "__main__":
    main()
