"""Smooth heights of a height grid, worked out independently with numpy.

Input (a file named on the command line): "cols rows", then rows lines of cols values (row 0,
the southern one, first), then one line "col row" per point in fractional grid coordinates.
Output: the height at each point, one a line, as repr.

The surface is Catmull-Rom in Hermite form (tangents half the difference of the two
neighbours), first along the columns of each row of the 4 x 4 window, then along the rows.
Values one step beyond the grid continue the edges in a straight line (beyond a corner both
continuations added); further out they repeat the value one step out.
"""
import sys

import numpy as np


def fetch(grid, col, row):
    rows, cols = grid.shape
    col = min(max(col, -1), cols)
    row = min(max(row, -1), rows)

    def at(c, r):
        return grid[min(max(r, 0), rows - 1), min(max(c, 0), cols - 1)]

    def beside_column(c, r):
        if c < 0:
            return 2 * at(0, r) - at(1, r)
        return 2 * at(cols - 1, r) - at(cols - 2, r)

    def beside_row(c, r):
        if r < 0:
            return 2 * at(c, 0) - at(c, 1)
        return 2 * at(c, rows - 1) - at(c, rows - 2)

    col_out = col < 0 or col >= cols
    row_out = row < 0 or row >= rows
    c = min(max(col, 0), cols - 1)
    r = min(max(row, 0), rows - 1)
    if col_out and row_out:
        return beside_column(col, r) + beside_row(c, row) - at(c, r)
    if col_out:
        return beside_column(col, r)
    if row_out:
        return beside_row(c, row)
    return at(c, r)


def hermite(p, t):
    """Catmull-Rom between p[1] and p[2] at t in 0..1 (p: four values on the last axis)."""
    m1 = (p[..., 2] - p[..., 0]) / 2
    m2 = (p[..., 3] - p[..., 1]) / 2
    t2, t3 = t * t, t * t * t
    return ((2 * t3 - 3 * t2 + 1) * p[..., 1] + (t3 - 2 * t2 + t) * m1 + (-2 * t3 + 3 * t2) * p[..., 2]
            + (t3 - t2) * m2)


def height(grid, col, row):
    c, r = int(np.trunc(col)), int(np.trunc(row))
    u, v = col - c, row - r
    window = np.array([[fetch(grid, c - 1 + j, r - 1 + i) for j in range(4)] for i in range(4)])
    along_rows = hermite(window, u)
    return float(hermite(along_rows, v))


def main():
    with open(sys.argv[1]) as f:
        lines = f.read().split("\n")
    cols, rows = (int(v) for v in lines[0].split())
    grid = np.array([[float(v) for v in lines[1 + r].split()] for r in range(rows)])
    for line in lines[1 + rows:]:
        if line.strip():
            col, row = (float(v) for v in line.split())
            print(repr(height(grid, col, row)))


if __name__ == "__main__":
    main()
