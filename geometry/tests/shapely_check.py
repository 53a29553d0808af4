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

With "offsets <file>", offset lines of chains and rings:
    offset <distance> <closed> <results>   starts a case; a signed distance, positive
                                           to the right for a chain, outward for a ring
    chain x y x y ...                      the source
    result x y x y ...                     one line per result chain of the toolbox
Output, one line a case:
    offset <length> <area> <n> <distance to the source of each result point>
of GEOS's offset curve of the chain (its length) or buffer of the ring (its area).
"""
import sys

from shapely.geometry import LinearRing, LineString, Point, Polygon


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


def read_offset_cases(path):
    with open(path, encoding="ascii") as source:
        lines = iter(source.read().splitlines())
    for line in lines:
        head = line.split()
        if not head:
            continue
        chain = pairs(next(lines).split()[1:])
        results = [pairs(next(lines).split()[1:]) for _ in range(int(head[3]))]
        yield float(head[1]), head[2] == "1", chain, results


def offset_answer(distance, closed, chain, results):
    source = LineString(chain)
    length = area = 0.0
    if closed:
        area = Polygon(chain).buffer(distance, resolution=6).area
    else:
        side = "right" if distance > 0 else "left"
        length = source.parallel_offset(abs(distance), side, resolution=6, join_style=1).length
    distances = [source.distance(Point(x, y)) for result in results for x, y in result]
    return "offset %r %r %d %s\n" % (length, area, len(distances), " ".join(repr(d) for d in distances))


def offset_answers(path):
    return "".join(offset_answer(*case) for case in read_offset_cases(path))


def main():
    if sys.argv[1] == "offsets":
        sys.stdout.write(offset_answers(sys.argv[2]))
    else:
        sys.stdout.write("".join(answer(*case) for case in read_cases(sys.argv[1])))


if __name__ == "__main__":
    main()
