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

With "offsets <file>", offset lines of chains and rings:
    offset <distance> <closed> <results>   starts a case; a signed distance, positive
                                           to the right for a chain, outward for a ring
    chain x y x y ...                      the source
    result x y x y ...                     one line per result chain of the toolbox
Output, one line a case:
    offset <length> <area> <n> <distance to the source of each result point>
of GEOS's offset curve of the chain (its length) or buffer of the ring (its area).

With "crossings" before the file, the cases are lines crossed and noded by the toolbox
(i_Geom_intersect_shapely_test.cpp):
    case                 starts a case
    line x y x y ...     an input line; the first two are crossed with each other
    crossing x y         a crossing point the toolbox found between the first two lines
    piece <line> x y ... a piece of the toolbox's noding, with the line it came from
    end                  ends the case
Output, one line a case:
    result <missed> <stray> <unnoded> <crossed> <detail>
missed: GEOS's isolated crossing points of the first two lines that the toolbox lacks, other
than touches of collinear segments only (which the toolbox does not count); stray: toolbox
crossings farther than the snap from either line; unnoded: GEOS's crossing points of two
different lines that are not an end of a piece of each; crossed: points where pieces of two
different lines meet other than at ends of both. Overlapping stretches are not compared.
"Near" is within the toolbox's snap about the point: 0.0002 (a touch within 0.0001 of a line
interpolates a point up to twice that from it) plus 0.0001 of the longest segment close by
(the toolbox moves a crossing that close to a vertex onto the vertex).

"shapely_check.py boxes <file>" answers the box crossing cases of i_Geom_box_shapely_test.cpp:
    box <minx> <miny> <maxx> <maxy> <steps>   starts a case: the box's edges, or with steps > 0
                                              the ellipse of that many sides inscribed in it
                                              (from the top, clockwise)
    chain x y x y ...                         the chain crossed with them
Output, one line a case:
    points <n> x y x y ...   GEOS's isolated points where the chain meets the edges.

"shapely_check.py union <file>" answers the joining cases of i_Geom_join_shapely_test.cpp:
    union <polygons>     starts a case; each polygon is a "polygon <rings>" line and its rings
Output, one line a case:
    union <area> <rings> the area of the union of the case's polygons and its ring count.

"shapely_check.py cuts <file>" answers the cutting cases of i_Geom_shapely_test.cpp:
    cut <rings>          starts a case; <rings> lines "ring ..." follow, the outer first
    ring x y x y ...
    chain x y x y ...    the cutter
Output, one line a case:
    faces <n> <area> ... the faces of the polygon split along the cutter, areas ascending.
"""
import math
import sys

from shapely.geometry import LinearRing, LineString, Point, Polygon
from shapely.ops import split, unary_union
from shapely.strtree import STRtree

sys.dont_write_bytecode = True  # no cache of the shared module beside the tests
from checker_records import case_records, pairs


def record(lines):
    """The points of the next record line, after its name."""
    return pairs(next(lines).split()[1:])


def read_cases(path):
    for head, lines in case_records(path):
        rings = [record(lines) for _ in range(int(head[1]))]
        chain = record(lines)
        points = record(lines)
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
    for head, lines in case_records(path):
        chain = record(lines)
        results = [record(lines) for _ in range(int(head[3]))]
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


def read_crossing_cases(path):
    case = None
    with open(path, encoding="ascii") as source:
        for line in source.read().splitlines():
            fields = line.split()
            if not fields:
                continue
            if fields[0] == "case":
                case = {"lines": [], "crossings": [], "pieces": []}
            elif fields[0] == "line":
                case["lines"].append(pairs(fields[1:]))
            elif fields[0] == "crossing":
                case["crossings"].append(pairs(fields[1:])[0])
            elif fields[0] == "piece":
                case["pieces"].append((int(fields[1]), pairs(fields[2:])))
            elif fields[0] == "end":
                yield case


def point_parts(geometry):
    """The isolated points of an intersection, as (x, y)."""
    if geometry.is_empty:
        return []
    if geometry.geom_type == "Point":
        return [(geometry.x, geometry.y)]
    if geometry.geom_type in ("MultiPoint", "GeometryCollection"):
        return [p for part in geometry.geoms for p in point_parts(part)]
    return []


def segment_distance(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    u = 0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2))
    return math.hypot(p[0] - a[0] - u * dx, p[1] - a[1] - u * dy)


def segments_near(chain, point, tolerance):
    return [(chain[i], chain[i + 1]) for i in range(len(chain) - 1)
            if segment_distance(point, chain[i], chain[i + 1]) <= tolerance]


def collinear(s, t, tolerance):
    """Both ends of each segment lie on the other's line."""
    def off(p, a, b):
        length = Point(a).distance(Point(b))
        if length == 0:
            return 0
        return abs((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) / length
    return all(off(p, *t) <= tolerance for p in s) or all(off(p, *s) <= tolerance for p in t)


def collinear_touch(point, a, b, tolerance):
    """Every pair of segments of a and b through the point lies on one line."""
    return all(collinear(s, t, 1e-4) for s in segments_near(a, point, tolerance)
               for t in segments_near(b, point, tolerance))


def near_any(point, others, tolerance):
    return any(math.hypot(point[0] - o[0], point[1] - o[1]) <= tolerance for o in others)


def snap_at(point, chains, reach):
    """0.0002 plus 0.0001 of the longest segment within reach of the point."""
    lengths = [math.dist(*s) for chain in chains for s in segments_near(chain, point, reach)]
    return 1e-4 * (2 + max(lengths, default=0))


def crossing_answer(case):
    lines = case["lines"]
    xs = [x for line in lines for x, _ in line]
    ys = [y for line in lines for _, y in line]
    scale = max(max(xs) - min(xs), max(ys) - min(ys), 1e-300)
    tolerance = 1e-7 * scale
    longest = max(math.dist(l[i], l[i + 1]) for l in lines for i in range(len(l) - 1))
    reach = 1e-4 * (2 + longest) + tolerance

    def snap(point, chains):
        return snap_at(point, chains, reach) + tolerance

    a, b = LineString(lines[0]), LineString(lines[1])
    details = []
    missed = [p for p in point_parts(a.intersection(b))
              if not near_any(p, case["crossings"], snap(p, lines[:2]))
              and not collinear_touch(p, lines[0], lines[1], tolerance)]
    details += ["missed %r %r" % p for p in missed[:2]]
    stray = [p for p in case["crossings"]
             if a.distance(Point(p)) > snap(p, lines[:2]) or b.distance(Point(p)) > snap(p, lines[:2])]
    details += ["stray %r %r" % p for p in stray[:2]]

    ends = {}
    for origin, piece in case["pieces"]:
        ends.setdefault(origin, []).extend([piece[0], piece[-1]])
    unnoded = []
    for i in range(len(lines)):
        for j in range(i + 1, len(lines)):
            for p in point_parts(LineString(lines[i]).intersection(LineString(lines[j]))):
                if collinear_touch(p, lines[i], lines[j], tolerance):
                    continue
                near = snap(p, [lines[i], lines[j]])
                if not (near_any(p, ends.get(i, []), near) and near_any(p, ends.get(j, []), near)):
                    unnoded.append(p)
    details += ["unnoded %r %r" % p for p in unnoded[:2]]

    pieces = [(origin, piece) for origin, piece in case["pieces"] if len(piece) >= 2]
    shapes = [LineString(piece) for _, piece in pieces]
    index = {id(shape): k for k, shape in enumerate(shapes)}
    tree = STRtree(shapes)
    crossed = []
    for k, shape in enumerate(shapes):
        for other in tree.query(shape):
            m = index[id(other)]
            if m <= k or pieces[m][0] == pieces[k][0]:
                continue
            mine = [pieces[k][1][0], pieces[k][1][-1]]
            theirs = [pieces[m][1][0], pieces[m][1][-1]]
            for p in point_parts(shape.intersection(other)):
                if collinear_touch(p, pieces[k][1], pieces[m][1], tolerance):
                    continue
                near = snap(p, [pieces[k][1], pieces[m][1]])
                if not (near_any(p, mine, near) and near_any(p, theirs, near)):
                    crossed.append(p)
    details += ["crossed %r %r" % p for p in crossed[:2]]
    return "result %d %d %d %d %s\n" % (len(missed), len(stray), len(unnoded), len(crossed),
                                         "; ".join(details) or "-")


def read_union_cases(path):
    for head, lines in case_records(path):
        polygons = []
        for _ in range(int(head[1])):
            rings = [record(lines) for _ in range(int(next(lines).split()[1]))]
            polygons.append(Polygon(rings[0], rings[1:]))
        yield polygons


def union_answer(polygons):
    union = unary_union(polygons)
    parts = list(union.geoms) if hasattr(union, "geoms") else [union]
    rings = sum(1 + len(part.interiors) for part in parts if not part.is_empty)
    return "union " + repr(union.area) + " " + str(rings) + "\n"


def union_main(path):
    sys.stdout.write("".join(union_answer(polygons) for polygons in read_union_cases(path)))


def read_clip_cases(path):
    for head, lines in case_records(path):
        subject = [record(lines) for _ in range(int(head[1]))]
        clip = [record(lines) for _ in range(int(head[2]))]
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


def box_boundary(minx, miny, maxx, maxy, steps):
    if steps <= 0:
        return LinearRing([(minx, miny), (minx, maxy), (maxx, maxy), (maxx, miny)])
    cx, cy, rx, ry = (minx + maxx) / 2, (miny + maxy) / 2, (maxx - minx) / 2, (maxy - miny) / 2
    return LinearRing([(cx + rx * math.sin(2 * math.pi * i / steps), cy + ry * math.cos(2 * math.pi * i / steps))
                       for i in range(steps)])


def box_answers(path):
    out = []
    for head, lines in case_records(path):
        boundary = box_boundary(*[float(v) for v in head[1:5]], int(head[5]))
        points = point_parts(LineString(record(lines)).intersection(boundary))
        out.append("points %d%s\n" % (len(points), "".join(" %r %r" % p for p in points)))
    return "".join(out)


def read_cut_cases(path):
    for head, lines in case_records(path):
        rings = [record(lines) for _ in range(int(head[1]))]
        yield Polygon(rings[0], rings[1:]), LineString(record(lines))


def cut_answer(polygon, cutter):
    areas = sorted(face.area for face in polygonal_parts(split(polygon, cutter)))
    return "faces %d%s\n" % (len(areas), "".join(" %r" % a for a in areas))


def main():
    if sys.argv[1] == "boxes":
        sys.stdout.write(box_answers(sys.argv[2]))
        return
    if sys.argv[1] == "clip":
        sys.stdout.write(clip_answers(sys.argv[2]))
        return
    if sys.argv[1] == "crossings":
        sys.stdout.write("".join(crossing_answer(case) for case in read_crossing_cases(sys.argv[2])))
        return
    if sys.argv[1] == "offsets":
        sys.stdout.write(offset_answers(sys.argv[2]))
        return
    if sys.argv[1] == "cuts":
        sys.stdout.write("".join(cut_answer(*case) for case in read_cut_cases(sys.argv[2])))
        return
    if sys.argv[1] == "union":
        union_main(sys.argv[2])
        return
    sys.stdout.write("".join(answer(*case) for case in read_cases(sys.argv[1])))


if __name__ == "__main__":
    main()
