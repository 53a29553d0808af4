# SciPy beside the rubber sheet's full update: 1,024 control points on a 32 x 32 grid over
# 0..1000, their new positions moved by the same waves; triangulated (Delaunay), each of
# 1,000,000 vertices located in the triangle of old positions that holds it and carried by
# its barycentric coordinates to the triangle's new positions.
#   /usr/bin/python3 bench/raster_tools_rubber_peer.py
import time

import numpy as np
from scipy.spatial import Delaunay

n = 32
g = np.linspace(-10, 1010, n)
old = np.array([(x, y) for y in g for x in g])
new = old + np.c_[3 * np.sin(old[:, 1] / 50), 3 * np.cos(old[:, 0] / 50)]
k = np.arange(1000)
pts = np.concatenate([np.c_[k * 0.999 + 0.3, i * 0.999 + 0.2 + (k % 7) * 0.05] for i in range(1000)])

start = time.perf_counter()
tri = Delaunay(old)
simplex = tri.find_simplex(pts)
inside = simplex >= 0
t = tri.transform[simplex[inside]]
b = np.einsum("ijk,ik->ij", t[:, :2], pts[inside] - t[:, 2])
bary = np.c_[b, 1 - b.sum(axis=1)]
out = pts.copy()
out[inside] = np.einsum("ij,ijk->ik", bary, new[tri.simplices[simplex[inside]]])
print(f"scipy: {len(pts)} vertices carried in {time.perf_counter() - start:.3f} s")
