"""Writes small image files in their stored forms into the folder given as argument.

Pillow writes what it can; the BMP and TIFF forms it cannot write (4-bit and 16-bit BMP,
4-bit palette TIFF) are packed here byte by byte. Every image is 5 pixels wide (16 for
the 1-bit ones) and 2 high; the top row of the indexed ones is 3 1 2 0 1 over the colours
black, red, green, blue."""
import os
import struct
import sys

from PIL import Image

out = sys.argv[1]


def path(name):
    return os.path.join(out, name)


colours = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)] + [(255, 255, 255)] * 12
indexes = [3, 1, 2, 0, 1, 1, 1, 1, 1, 1]


def paletted(entries):
    image = Image.new("P", (5, 2))
    image.putpalette([c for rgb in (colours + [(0, 0, 0)] * (entries - 16)) for c in rgb])
    image.putdata(indexes)
    return image


paletted(16).save(path("palette4.png"), bits=4)
palette8 = paletted(256)
palette8.save(path("palette8.png"))
palette8.save(path("palette8.tif"))
palette8.save(path("palette8.gif"), optimize=False)

mono = Image.new("1", (16, 2), 1)
mono.putpixel((0, 0), 0)
mono.save(path("mono.tif"))
mono.save(path("mono.png"))

grey = Image.new("L", (5, 2), 77)
for name in ("grey8.png", "grey8.tif", "grey8.jpg"):
    grey.save(path(name))
grey16 = Image.new("I;16", (5, 2), 40000)
grey16.save(path("grey16.png"))
grey16.save(path("grey16.tif"))

rgb = Image.new("RGB", (5, 2), (200, 10, 20))
rgb.save(path("rgb.tif"), dpi=(150, 75))
rgb.save(path("rgb.png"), dpi=(300, 300))
rgb.save(path("rgb.jpg"), dpi=(72, 72), quality=95)
rgb.save(path("rgb.bmp"))


def bmp(name, bits, rows, table=b"", masks=b""):
    """Rows top first, each padded to 4 bytes; 3937 pixels a metre (100 dpi)."""
    offset = 14 + 40 + len(masks) + len(table)
    data = b"".join(reversed(rows))
    head = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, 5, len(rows), 1, bits, 3 if masks else 0, len(data),
                       3937, 3937, len(table) // 4, 0)
    with open(path(name), "wb") as f:
        f.write(head + info + masks + table + data)


table4 = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours[:4])
bmp("palette4.bmp", 4, [bytes([0x31, 0x20, 0x10, 0]), bytes([0x11, 0x11, 0x10, 0])], table4)
red555, red565 = struct.pack("<H", 0x7C00), struct.pack("<H", 0xF800)
bmp("rgb555.bmp", 16, [red555 * 5 + b"\0\0"] * 2)
bmp("rgb565.bmp", 16, [red565 * 5 + b"\0\0"] * 2, masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F))


def palette4_tiff(name):
    """One uncompressed strip of 4-bit rows and a colour map of 16-bit values, 200 dpi."""
    rows = bytes([0x31, 0x20, 0x10, 0x11, 0x11, 0x10])
    colour_map = [c[i] * 257 for i in range(3) for c in colours]
    entries = [(256, 3, 1, 5), (257, 3, 1, 2), (258, 3, 1, 4), (259, 3, 1, 1), (262, 3, 1, 3),
               (273, 4, 1, "rows"), (277, 3, 1, 1), (278, 3, 1, 2), (279, 4, 1, len(rows)),
               (282, 5, 1, "resolution"), (283, 5, 1, "resolution"), (296, 3, 1, 2),
               (320, 3, 48, "map")]
    ifd_end = 8 + 2 + 12 * len(entries) + 4
    places = {"resolution": ifd_end, "map": ifd_end + 8, "rows": ifd_end + 8 + 96}
    ifd = struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        value = places.get(value, value) if isinstance(value, str) else value
        if kind == 3 and count == 1:
            ifd += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            ifd += struct.pack("<HHII", tag, kind, count, value)
    with open(path(name), "wb") as f:
        f.write(b"II*\0" + struct.pack("<I", 8) + ifd + b"\0\0\0\0" + struct.pack("<II", 200, 1) +
                struct.pack("<48H", *colour_map) + rows)


palette4_tiff("palette4.tif")
