"""Writes the codec's test images with GDAL into the folder given as the argument.

grey16.tif, grey16.png: 16-bit grey, 4 x 2, samples 0 2048 4095 1000 / 1 2 3 4095.
rgb48.png, rgb48.tif: 16-bit red, green, blue, 2 x 1: (1000, 500, 0), (250, 0, 1000).
mono.tif: 1 bit, 8 x 2, palette (200, 0, 0) and (0, 0, 150), row 0 alternating from 0,
    row 1 four 1s then four 0s; bw.tif: the same bits, 0 black and 1 white.
rgba.png: 8-bit red, green, blue and alpha, 2 x 2.
grid.png: 8-bit red, green, blue, 20 x 20, each pixel (x, y, 7).
"""
import sys

import numpy
from osgeo import gdal

import gdal_images

gdal.UseExceptions()
folder = sys.argv[1]


def write(name, driver, bands, data_type, options=(), colours=None):
    gdal_images.write(f"{folder}/{name}", bands, data_type, driver, options, colours)


grey = numpy.array([[0, 2048, 4095, 1000], [1, 2, 3, 4095]], dtype=numpy.uint16)
write("grey16.tif", "GTiff", [grey], gdal.GDT_UInt16)
write("grey16.png", "PNG", [grey], gdal.GDT_UInt16)

rgb = [numpy.array([[1000, 250]], dtype=numpy.uint16), numpy.array([[500, 0]], dtype=numpy.uint16),
       numpy.array([[0, 1000]], dtype=numpy.uint16)]
write("rgb48.png", "PNG", rgb, gdal.GDT_UInt16)
write("rgb48.tif", "GTiff", rgb, gdal.GDT_UInt16, ["PHOTOMETRIC=RGB"])

mono = numpy.array([[0, 1, 0, 1, 0, 1, 0, 1], [1, 1, 1, 1, 0, 0, 0, 0]], dtype=numpy.uint8)
write("mono.tif", "GTiff", [mono], gdal.GDT_Byte, ["NBITS=1"], [(200, 0, 0, 255), (0, 0, 150, 255)])
write("bw.tif", "GTiff", [mono], gdal.GDT_Byte, ["NBITS=1"])

rgba = [numpy.full((2, 2), v, dtype=numpy.uint8) for v in (10, 20, 30, 128)]
write("rgba.png", "PNG", rgba, gdal.GDT_Byte)

ys, xs = numpy.mgrid[0:20, 0:20].astype(numpy.uint8)
write("grid.png", "PNG", [xs, ys, numpy.full((20, 20), 7, dtype=numpy.uint8)], gdal.GDT_Byte)
