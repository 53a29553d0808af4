"""GEOS answers (through shapely) for the faces p_nodesLinks_lite_shapely_test.cpp writes.

Input, one record a line, numbers as x y pairs:
    lines <n>            starts a case of noded lines, n "line x y ..." records follow
    coverage <n>         starts a case of a clean coverage, n polygons follow, each a
                         "polygon <rings>" record and its "ring x y ..." records
    polygons <n>         the same for polygons whose boundaries lie on each other
    faces <m>            after either: the topology's faces, each a "polygon <rings>" record
                         and its rings
    spaghetti <n>        starts a case of the spaghetti clean-up: n sources, each a "polygon"
                         record with its rings or a "line x y ..." record, then a "faces"
                         record with the result, then "owners o c ..." with each face's
                         owner and overlap count
    cut <mode> <closed> <local>
                         starts a case of a cut (local: with the local limit): a "coverage"
                         record with the polygons
                         before, "cutter x y ...", and two "faces" records: the polygons
                         after, and the new ones the cutter lists
Output, one line a case:
    ok <m>               the faces agree: for lines, with GEOS's polygonize (as many, each
                         face equal to one polygonize polygon); for polygons, with polygonize
                         of their noded boundaries; for a coverage, with the polygons of the
                         union of the coverage; for a cut, the polygons after
                         are valid and overlap nowhere, and their union is that before (cut,
                         mode 2, with the new polygons of what the cutter encloses outside
                         them; no polygon's inside meets the cutter), with the cutter's ring
                         (new polygon, mode 1; the new polygons are that ring) or without it
                         (erase, mode 3); with the local limit, a new polygon subdivides the
                         polygon it starts in (or fills the free space of the ring when it
                         starts in none) and an eraser erases from that polygon alone.
                         Polygons that the ring of a new polygon or of an eraser covers whole
                         keep their shape, and are left out; a ring that crosses no polygon and
                         starts in none changes nothing. A piece may touch itself at a node; it
                         must cross itself nowhere.
                         For the spaghetti clean-up, the faces with an owner tile the union
                         of the source polygons, those without one lie outside it, and at a
                         point inside each face the source polygons round it are as many as
                         its overlap count, its owner the smallest of them.
    bad <reason>         otherwise
Faces agree when the area of their symmetric difference is below 1e-9 of the area. A face
that walks out and back along a dangle is compared as GEOS cleans it (buffer(0)); its outer
ring must run clockwise and its holes anticlockwise.
"""
import sys

from shapely.geometry import LineString, MultiPolygon, Point, Polygon
from shapely.ops import polygonize, unary_union

RELATIVE = 1e-9


def points(line):
    v = [float(t) for t in line.split()[1:]]
    return list(zip(v[0::2], v[1::2]))


def read_polygon(head, lines):
    rings = [points(next(lines)) for _ in range(int(head.split()[1]))]
    return rings


def read_polygons(head, lines):
    return [read_polygon(next(lines), lines) for _ in range(int(head.split()[1]))]


def cases(path):
    with open(path) as f:
        lines = iter(f.read().splitlines())
    for head in lines:
        kind, n = head.split()[0], int(head.split()[1])
        if kind == "cut":
            before = read_polygons(next(lines), lines)
            cutter = points(next(lines))
            after = read_polygons(next(lines), lines)
            new = read_polygons(next(lines), lines)
            yield kind, (n, head.split()[2] == "1", head.split()[3] == "1", before, cutter), (after, new)
            continue
        if kind == "spaghetti":
            source = []
            for _ in range(n):
                record = next(lines)
                source.append(points(record) if record.startswith("line") else read_polygon(record, lines))
            m = int(next(lines).split()[1])
            faces = [read_polygon(next(lines), lines) for _ in range(m)]
            owners = [int(t) for t in next(lines).split()[1:]]
            yield kind, source, (faces, list(zip(owners[0::2], owners[1::2])))
            continue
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


def same(a, b, slack=0.0):
    return a.symmetric_difference(b).area <= RELATIVE * max(a.area, b.area) + slack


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


def cut_answer(source, result):
    mode, closed, local, before, cutter = source
    after, new = result
    for k, f in enumerate(after):
        if not oriented(f):
            return "bad orientation of polygon %d" % k
    # A piece may touch itself at a node (round the corner where two polygons meet): GEOS
    # calls its ring invalid, but it crosses nowhere, so cleaning it keeps its area.
    shapes = [Polygon(f[0], f[1:]) for f in after]
    if not all(p.is_valid or abs(p.buffer(0).area - p.area) <= RELATIVE * p.area for p in shapes):
        return "bad: a polygon that crosses itself"
    shapes = [p if p.is_valid else p.buffer(0) for p in shapes]
    was = unary_union([Polygon(p[0], p[1:]) for p in before])
    tol = 1e-7 * max(was.bounds[2] - was.bounds[0], was.bounds[3] - was.bounds[1])
    ring = Polygon(cutter) if closed else None
    polygons = [Polygon(p[0], p[1:]) for p in before]
    # The polygon the cutter starts in, for the local limit.
    home = next((p for p in polygons if p.contains(Point(cutter[0]))), None)
    # A ring that crosses no polygon and starts in none changes nothing but by the local limit.
    untouched = (ring is not None and home is None and not local and
                 not any(ring.exterior.intersects(p.boundary) for p in polygons))
    # Parents that get no piece keep their shape: those that the ring of a new polygon or of
    # an eraser covers whole, with the local limit only an eraser's home polygon.
    if ring is not None and mode in (1, 3) and not untouched:
        kept = polygons if not local else [home] if mode == 3 and home is not None else []
        whole = ring.buffer(tol)
        shapes = [p for p in shapes if not (whole.contains(p) and any(p.equals(q) for q in kept))]
    now = unary_union(shapes)
    if abs(sum(p.area for p in shapes) - now.area) > RELATIVE * now.area:
        return "bad: polygons overlap"
    made_polygons = [Polygon(p[0], p[1:]) for p in new]
    made = unary_union(made_polygons)
    # Crossings within a ten-thousandth of a segment's length snap onto its ends, which may
    # move the cutter by as much: the areas compared may differ by that along its length.
    line = LineString(cutter)
    near = max(tol, 2e-4 * max(LineString(pair).length for pair in zip(cutter, cutter[1:])))
    slack = near * line.length
    if untouched and mode in (1, 3):
        expected = was
        if not made.is_empty:
            return "bad: new polygons from a ring that crosses none"
    elif mode == 2:
        # What the cutter encloses outside every polygon becomes new polygons.
        expected = unary_union(polygons + made_polygons)
        if ring is not None and not made.is_empty and not ring.buffer(near).contains(made):
            return "bad: a new polygon outside the cutter's ring"
        if any(p.buffer(-near).intersects(line) for p in shapes):
            return "bad: a polygon's inside meets the cutter"
    elif local:
        # The polygon the cutter starts in: a new polygon subdivides it, an eraser erases from
        # it alone; starting in none, a new polygon fills the free space of the ring.
        if mode == 1 and home is None:
            expected = unary_union(polygons + [ring])
            if not same(made, ring.difference(was), slack):
                return "bad: the new polygons are not the free space of the ring"
        elif mode == 1:
            expected = was
            if not made.is_empty:
                return "bad: new polygons where the cutter subdivides"
        else:
            expected = was if home is None else was.difference(ring.intersection(home))
    elif mode == 1:
        expected = unary_union(polygons + [ring])
        if not same(made, ring, slack):
            return "bad: the new polygons are not the cutter's ring"
    else:
        expected = was.difference(ring)
    if not same(now, expected, slack):
        return "bad: the union is %r, not %r" % (now.area, expected.area)
    return "ok %d" % len(after)


def spaghetti_answer(source, result):
    faces, owners = result
    for k, f in enumerate(faces):
        if not oriented(f):
            return "bad orientation of face %d" % k
    polygons = {i: Polygon(p[0], p[1:]) for i, p in enumerate(source) if isinstance(p[0], list)}
    union = unary_union(list(polygons.values()))
    shapes = [Polygon(f[0], f[1:]) for f in faces]
    if not all(p.is_valid or abs(p.buffer(0).area - p.area) <= RELATIVE * p.area for p in shapes):
        return "bad: a face that crosses itself"
    shapes = [p if p.is_valid else p.buffer(0) for p in shapes]
    owned = [s for s, (o, _) in zip(shapes, owners) if o >= 0]
    tiled = unary_union(owned)
    if abs(sum(p.area for p in owned) - tiled.area) > RELATIVE * max(tiled.area, 1e-300):
        return "bad: faces overlap"
    # Boundaries snap within the topologies' tolerances, which may move a face by as much.
    x1, y1, x2, y2 = union.bounds if not union.is_empty else (0, 0, 0, 0)
    slack = 2 * min(max(x2 - x1, y2 - y1) / 10000, 0.01) * sum(p.length for p in polygons.values())
    if not same(tiled, union, slack):
        return "bad: the faces' union is %r, not %r" % (tiled.area, union.area)
    for k, (shape, (owner, overlap)) in enumerate(zip(shapes, owners)):
        inside = shape.representative_point()
        around = [i for i, p in polygons.items() if p.contains(inside)]
        if owner < 0:
            if around or overlap != 0:
                return "bad: face %d without owner lies in %r" % (k, around)
            if shape.intersection(union).area > RELATIVE * union.area + slack:
                return "bad: face %d without owner overlaps the union" % k
            continue
        if len(around) != overlap:
            return "bad: face %d overlap %d, not %d" % (k, overlap, len(around))
        least = min(polygons[i].area for i in around) if around else None
        if owner not in around or polygons[owner].area > least + 1e-5:
            return "bad: face %d owner %d, not the smallest of %r" % (k, owner, around)
    return "ok %d" % len(faces)


def answer(kind, source, faces):
    if kind == "cut":
        return cut_answer(source, faces)
    if kind == "spaghetti":
        return spaghetti_answer(source, faces)
    for k, f in enumerate(faces):
        if not oriented(f):
            return "bad orientation of face %d: %s" % (k, " ".join("%r/%d" % (ring_area(r), len(r)) for r in f))
    ours = [Polygon(f[0], f[1:]).buffer(0) for f in faces]
    if kind == "lines":
        theirs = list(polygonize([LineString(line) for line in source]))
    elif kind == "polygons":
        # Noding sides that lie on each other leaves slivers of no area between them.
        theirs = list(polygonize(unary_union([Polygon(p[0], p[1:]).boundary for p in source])))
        largest = max((t.area for t in theirs), default=0)
        theirs = [t for t in theirs if t.area > RELATIVE * largest]
    else:
        union = unary_union([Polygon(p[0], p[1:]) for p in source])
        theirs = list(union.geoms) if isinstance(union, MultiPolygon) else [union] if not union.is_empty else []
    reason = compare_faces(ours, theirs)
    return "bad " + reason if reason else "ok %d" % len(faces)


def main():
    for case in cases(sys.argv[1]):
        sys.stdout.write(answer(*case) + "\n")


if __name__ == "__main__":
    main()
