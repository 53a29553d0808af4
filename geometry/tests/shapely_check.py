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

With "clip <file>", the intersection of a subject polygon with a clip polygon:
    clip <subject rings> <clip rings>    starts a case; the rings follow, subject first
    ring x y x y ...
Output, one line a case:
    clip <area> <polygons> <rings>       of the intersection's polygonal parts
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


def read_clip_cases(path):
    with open(path, encoding="ascii") as source:
        lines = iter(source.read().splitlines())
    for line in lines:
        head = line.split()
        if not head:
            continue
        subject = [pairs(next(lines).split()[1:]) for _ in range(int(head[1]))]
        clip = [pairs(next(lines).split()[1:]) for _ in range(int(head[2]))]
        yield Polygon(subject[0], subject[1:]), Polygon(clip[0], clip[1:])


def polygonal_parts(geometry):
    if geometry.geom_type == "Polygon":
        return [geometry] if not geometry.is_empty else []
    if geometry.geom_type in ("MultiPolygon", "GeometryCollection"):
        return [part for member in geometry.geoms for part in polygonal_parts(member)]
    return []


def clip_answer(subject, clip):
    parts = polygonal_parts(subject.intersection(clip))
    rings = sum(1 + len(part.interiors) for part in parts)
    return "clip %r %d %d\n" % (sum(part.area for part in parts), len(parts), rings)


def clip_answers(path):
    return "".join(clip_answer(*case) for case in read_clip_cases(path))


def measure_answers(path):
    return "".join(answer(*case) for case in read_cases(path))


def main():
    if sys.argv[1] == "clip":
        sys.stdout.write(clip_answers(sys.argv[2]))
    else:
        sys.stdout.write(measure_answers(sys.argv[1]))


if __name__ == "__main__":
    main()
