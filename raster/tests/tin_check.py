"""Heights on a triangulated surface, worked out independently with SciPy.

Input (a file named on the command line): a line "points n", n lines "x y z", then one line
"x y" per place asked for. Output: SciPy's piecewise-linear interpolation over the Delaunay
triangulation of the points (LinearNDInterpolator) at each place, one a line, as repr; "nan"
outside the points' hull.
"""
import sys

import numpy as np
from scipy.interpolate import LinearNDInterpolator


def main(path):
    with open(path) as f:
        lines = f.read().split("\n")
    count = int(lines[0].split()[1])
    points = np.array([[float(v) for v in line.split()] for line in lines[1:1 + count]])
    places = np.array([[float(v) for v in line.split()] for line in lines[1 + count:] if line.strip()])
    surface = LinearNDInterpolator(points[:, :2], points[:, 2])
    for z in surface(places):
        print(repr(float(z)))


if __name__ == "__main__":
    main(sys.argv[1])
