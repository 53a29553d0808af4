"""SciPy's (Qhull's) Delaunay triangulation beside ours, with exact verdicts.

Argument: a file of cases, each a head line "case <general|any> <nodes> <triangles>", with
"general" when the nodes have one triangulation only, then the nodes, one "x y" a line, and
our triangles, three node indexes a line. Writes for each case:
  "qhull a b c" for each triangle of Qhull (indexes ascending); with "general", a Qhull
      triangle that ours lacks is followed by " empty" when no node lies strictly inside its
      circumcircle, else " holds";
  "ours-not-delaunay a b c" for each of our triangles whose neighbour across a side has its
      far corner strictly inside the triangle's circumcircle;
  "end".
The circle tests are exact (rational arithmetic on the doubles as given). Nodes repeating an
earlier node are not vertices of Qhull's triangulation.
"""
import sys
from fractions import Fraction

import numpy
from scipy.spatial import Delaunay

sys.dont_write_bytecode = True  # no cache of the shared module beside the tests
from checker_records import case_records


def orientation(p, a, b, c):
    return (p[b][0] - p[a][0]) * (p[c][1] - p[a][1]) - (p[b][1] - p[a][1]) * (p[c][0] - p[a][0])


def inside(p, a, b, c, d):
    """d lies strictly inside the circle through a, b and c."""
    rows = []
    for k in (a, b, c):
        dx, dy = p[k][0] - p[d][0], p[k][1] - p[d][1]
        rows.append((dx, dy, dx * dx + dy * dy))
    (a0, a1, a2), (b0, b1, b2), (c0, c1, c2) = rows
    det = a0 * (b1 * c2 - c1 * b2) - a1 * (b0 * c2 - c0 * b2) + a2 * (b0 * c1 - c0 * b1)
    return det * orientation(p, a, b, c) > 0


def read_cases(path):
    for head, lines in case_records(path):
        nodes = [[float(v) for v in next(lines).split()] for _ in range(int(head[2]))]
        triangles = [tuple(int(i) for i in next(lines).split()) for _ in range(int(head[3]))]
        yield numpy.array(nodes, ndmin=2), triangles, head[1] == "general"


def verdicts(points, ours, general):
    exact = [(Fraction(float(x)), Fraction(float(y))) for x, y in points]
    own = set(tuple(sorted(t)) for t in ours)
    out = []
    for simplex in sorted(tuple(sorted(int(i) for i in s)) for s in Delaunay(points).simplices):
        line = "qhull %d %d %d" % simplex
        if general and simplex not in own:
            holds = any(inside(exact, *simplex, d) for d in range(len(exact)) if d not in simplex)
            line += " holds" if holds else " empty"
        out.append(line)
    far = {}
    for t in ours:
        for k in range(3):
            far.setdefault(tuple(sorted((t[k], t[(k + 1) % 3]))), []).append(t[(k + 2) % 3])
    for t in ours:
        for k in range(3):
            corners = far[tuple(sorted((t[k], t[(k + 1) % 3])))]
            if any(c not in t and inside(exact, *t, c) for c in corners):
                out.append("ours-not-delaunay %d %d %d" % tuple(sorted(t)))
                break
    return "".join(line + "\n" for line in out + ["end"])


def main():
    sys.stdout.write("".join(verdicts(*case) for case in read_cases(sys.argv[1])))


if __name__ == "__main__":
    main()
