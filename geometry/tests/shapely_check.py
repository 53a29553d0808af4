"""GEOS answers (through shapely) for the cases i_Geom_shapely_test.cpp writes.

Input, one record a line, numbers as x y pairs:
    polygon <rings>      starts a case; <rings> lines "ring ..." follow, the outer first
    ring x y x y ...
    chain x y x y ...    an open chain
    points x y x y ...   the query points
Output, two lines a case:
    measures <area> <length> <cx> <cy> <chain length> <rings> <signed area of each ring>
    points <n> then <relation> <distance to the rings> <distance to the chain> a point,
    relation 0 outside, 1 on the boundary, 2 inside.
Signed ring areas are GEOS's: positive for an anticlockwise ring.

"shapely_check.py union <file>" answers the joining cases of i_Geom_join_shapely_test.cpp:
    union <polygons>     starts a case; each polygon is a "polygon <rings>" line and its rings
Output, one line a case:
    union <area> <rings> the area of the union of the case's polygons and its ring count.
"""
import sys

from shapely.geometry import LinearRing, LineString, Point, Polygon
from shapely.ops import unary_union


def pairs(fields):
    values = [float(v) for v in fields]
    return list(zip(values[0::2], values[1::2]))


def read_cases(path):
    with open(path, encoding="ascii") as source:
        lines = iter(source.read().splitlines())
    for line in lines:
        head = line.split()
        if not head:
            continue
        rings = [pairs(next(lines).split()[1:]) for _ in range(int(head[1]))]
        chain = pairs(next(lines).split()[1:])
        points = pairs(next(lines).split()[1:])
        yield rings, chain, points


def relation(polygon, boundary, point):
    if boundary.intersects(point):
        return 1
    return 2 if polygon.contains(point) else 0


def ring_area(ring):
    """GEOS's area of the ring, positive when it runs anticlockwise."""
    ring = LinearRing(ring) if not isinstance(ring, LinearRing) else ring
    area = Polygon(ring).area
    return area if ring.is_ccw else -area


def answer(rings, chain, points):
    polygon = Polygon(rings[0], rings[1:])
    boundary = polygon.boundary
    line = LineString(chain)
    centroid = polygon.centroid
    ring_areas = [ring_area(LinearRing(ring)) for ring in rings]
    measures = [polygon.area, polygon.length, centroid.x, centroid.y, line.length, len(rings)] + ring_areas
    answers = []
    for x, y in points:
        point = Point(x, y)
        answers += [relation(polygon, boundary, point), boundary.distance(point), line.distance(point)]
    return ("measures " + " ".join(repr(v) for v in measures) + "\n"
            + "points " + str(len(points)) + " " + " ".join(repr(v) for v in answers) + "\n")


def read_union_cases(path):
    with open(path, encoding="ascii") as source:
        lines = iter(source.read().splitlines())
    for line in lines:
        head = line.split()
        if not head:
            continue
        polygons = []
        for _ in range(int(head[1])):
            rings = [pairs(next(lines).split()[1:]) for _ in range(int(next(lines).split()[1]))]
            polygons.append(Polygon(rings[0], rings[1:]))
        yield polygons


def union_answer(polygons):
    union = unary_union(polygons)
    parts = list(union.geoms) if hasattr(union, "geoms") else [union]
    rings = sum(1 + len(part.interiors) for part in parts if not part.is_empty)
    return "union " + repr(union.area) + " " + str(rings) + "\n"


def union_main(path):
    sys.stdout.write("".join(union_answer(polygons) for polygons in read_union_cases(path)))


COMMANDS = {"union": union_main}


def main():
    if sys.argv[1] in COMMANDS:
        COMMANDS[sys.argv[1]](*sys.argv[2:])
        return
    sys.stdout.write("".join(answer(*case) for case in read_cases(sys.argv[1])))


if __name__ == "__main__":
    main()
