"""Writes the base images of the windowed-decoding tests with GDAL into the folder given as the
argument; the test's sweep makes their layouts from them with gdal_translate and tiffcp.

All are 203 x 157 pixels, none a multiple of a strip or tile:
rgb.tif: 8-bit red, green, blue; grey16.tif: one 16-bit band up to 4000; rgb48.tif: three
16-bit bands up to 60000; pal8.tif, pal4.tif, pal1.tif: 8-, 4- and 1-bit indexes with their
colour tables; bw.tif: 1 bit, black and white.
"""
import sys

import numpy
from osgeo import gdal

import gdal_images

gdal.UseExceptions()
folder = sys.argv[1]
ys, xs = numpy.mgrid[0:157, 0:203].astype(numpy.uint32)


def write(name, bands, data_type, options=(), colours=None):
    gdal_images.write(f"{folder}/{name}", bands, data_type, "GTiff", options, colours)


byte = numpy.uint8
write("rgb.tif", [((xs * 7 + ys) % 256).astype(byte), ((ys * 3) % 256).astype(byte), ((xs * ys) % 256).astype(byte)],
      gdal.GDT_Byte)
write("grey16.tif", [((xs * 13 + ys * 11) % 4001).astype(numpy.uint16)], gdal.GDT_UInt16)
write("rgb48.tif", [((xs * 300 + ys) % 60001).astype(numpy.uint16), ((ys * 377) % 60001).astype(numpy.uint16),
                    ((xs * ys * 5) % 60001).astype(numpy.uint16)], gdal.GDT_UInt16, ["PHOTOMETRIC=RGB"])
write("pal8.tif", [((xs + 2 * ys) % 256).astype(byte)], gdal.GDT_Byte, [],
      [((i * 37) % 256, (i * 91) % 256, 255 - i, 255) for i in range(256)])
write("pal4.tif", [((xs + ys) % 16).astype(byte)], gdal.GDT_Byte, ["NBITS=4"],
      [((i * 53) % 256, 255 - i * 16, i * 15, 255) for i in range(16)])
write("pal1.tif", [((xs ^ ys) & 1).astype(byte)], gdal.GDT_Byte, ["NBITS=1"], [(200, 0, 0, 255), (0, 0, 150, 255)])
write("bw.tif", [((xs // 3 + ys // 2) % 2).astype(byte)], gdal.GDT_Byte, ["NBITS=1"])
