#!/usr/bin/env python3
"""Writes data/sample.bmp, the picture the style preview draws beside line and polygon samples.

A 64 x 48 uncompressed 24-bit BMP: a pale sky over green fields with a darker hedge line and
a road, so that fills and lines drawn over it show their transparency. Made here, not taken
from anywhere: run it again to remake the same bytes.
"""
import struct
import sys
from pathlib import Path

WIDTH, HEIGHT = 64, 48


def colour(x, y):
    horizon = 18 + (x * 3) // WIDTH
    if y < horizon:  # sky, lighter towards the horizon
        t = y / max(1, horizon)
        return (int(235 - 40 * (1 - t)), int(242 - 25 * (1 - t)), 250)
    if abs(y - (horizon + 12 + (x // 8) % 3)) <= 0:  # hedge
        return (60, 110, 50)
    if abs((x - 20) - (y - horizon) // 2) <= 1:  # road
        return (190, 185, 170)
    shade = 10 if ((x // 6) + (y // 5)) % 2 else 0
    return (120 + shade, 180 + shade, 100)


def bmp():
    row = (WIDTH * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in range(HEIGHT - 1, -1, -1):  # bottom row first
        line = bytearray()
        for x in range(WIDTH):
            r, g, b = colour(x, y)
            line += bytes((b, g, r))
        pixels += line + b"\0" * (row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + bytes(pixels)


if __name__ == "__main__":
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data" / "sample.bmp"
    target.write_bytes(bmp())
