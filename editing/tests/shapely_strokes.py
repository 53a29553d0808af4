"""GEOS answers (through shapely) on the layers the stroke tests leave.

Input, one record a line, numbers as x y pairs:
    layer <name> <n>     starts a case: n polygons follow, each a "polygon <rings>" record
                         and its "ring x y ..." records
Output, one line a case:
    ok <name>            no two polygons overlap by more than 1e-6 of the smaller's area
    bad <name> <reason>  otherwise
A ring that crosses itself is compared as GEOS cleans it (buffer(0)).
"""
import sys

from shapely.geometry import Polygon

RELATIVE = 1e-6


def numbers(fields):
    values = [float(v) for v in fields]
    return list(zip(values[0::2], values[1::2]))


def read_cases(lines):
    cases, i = [], 0
    while i < len(lines):
        head = lines[i].split()
        i += 1
        if not head or head[0] != "layer":
            continue
        name, count = head[1], int(head[2])
        polys = []
        for _ in range(count):
            rings = int(lines[i].split()[1])
            i += 1
            xy = [numbers(lines[i + r].split()[1:]) for r in range(rings)]
            i += rings
            polys.append(xy)
        cases.append((name, polys))
    return cases


def shape(rings):
    rings = [r for r in rings if len(r) >= 4]
    if not rings:
        return None
    p = Polygon(rings[0], rings[1:])
    return p if p.is_valid else p.buffer(0)


def check(name, polys):
    shapes = [shape(p) for p in polys]
    for a in range(len(shapes)):
        for b in range(a + 1, len(shapes)):
            pa, pb = shapes[a], shapes[b]
            if pa is None or pb is None or not pa.intersects(pb):
                continue
            smaller = min(pa.area, pb.area)
            shared = pa.intersection(pb).area
            if shared > RELATIVE * smaller:
                return "bad %s polygons %d and %d share %g of %g" % (name, a, b, shared, smaller)
    return "ok " + name


def main():
    with open(sys.argv[1]) as f:
        lines = f.read().splitlines()
    for name, polys in read_cases(lines):
        print(check(name, polys))


main()
