"""Writes the filters' test images with GDAL into the folder given as the argument, one row each.

grey16.tif: 16-bit grey 0 4095 1 2048 (largest 4095); grey16zero.tif: 16-bit, 0 0; grey8.tif: 8-bit grey 0 100 50 25;
rgb24.tif: 8-bit red, green, blue, blue bytes 0 255 51 102 under red 255 0 0 0.
red16.tif, green16.tif, blue16.tif: 16-bit, 3 x 1: red 1200 700 300, green 0 800 100,
    blue 1000 500 250. blue16wide.tif: 4 x 1.
red8.tif, green8.tif, blue8.tif: 8-bit, 2 x 1: red 10 200, green 0 40, blue 100 50.
red4.tif, green4.tif, blue4.tif: 4-bit with a 16-entry grey palette, 4 x 1: red 1 2 3 4,
    green 15 0 7 8, blue 5 10 15 0.
"""
import sys

import numpy
from osgeo import gdal

import gdal_images

gdal.UseExceptions()
folder = sys.argv[1]


def write(name, rows, data_type, options=(), colours=None):
    """Each band one row of samples."""
    dtype = numpy.uint16 if data_type == gdal.GDT_UInt16 else numpy.uint8
    bands = [numpy.array([row], dtype=dtype) for row in rows]
    gdal_images.write(f"{folder}/{name}", bands, data_type, "GTiff", options, colours)


write("grey16.tif", [[0, 4095, 1, 2048]], gdal.GDT_UInt16)
write("grey16zero.tif", [[0, 0]], gdal.GDT_UInt16)
write("grey8.tif", [[0, 100, 50, 25]], gdal.GDT_Byte)
write("rgb24.tif", [[255, 0, 0, 0], [0, 0, 0, 0], [0, 255, 51, 102]], gdal.GDT_Byte, ["PHOTOMETRIC=RGB"])

for name, band in (("red16", [1200, 700, 300]), ("green16", [0, 800, 100]), ("blue16", [1000, 500, 250]),
                   ("blue16wide", [1000, 500, 250, 0])):
    write(f"{name}.tif", [band], gdal.GDT_UInt16)
for name, band in (("red8", [10, 200]), ("green8", [0, 40]), ("blue8", [100, 50])):
    write(f"{name}.tif", [band], gdal.GDT_Byte)
greys = [(17 * n, 17 * n, 17 * n, 255) for n in range(16)]
for name, band in (("red4", [1, 2, 3, 4]), ("green4", [15, 0, 7, 8]), ("blue4", [5, 10, 15, 0])):
    write(f"{name}.tif", [band], gdal.GDT_Byte, ["NBITS=4"], greys)
