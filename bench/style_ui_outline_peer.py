# FreeType beside the symbol maker's outline of "W": the glyph loaded at 500 pixels as an
# outline, its curves decomposed into points; prints the best processor time of one load in
# seconds and the points of the outline.
#   /usr/bin/python3 bench/style_ui_outline_peer.py /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
import sys
import time

import freetype

face = freetype.Face(sys.argv[1])
face.set_pixel_sizes(0, 500)


def outline():
    face.load_char("W", freetype.FT_LOAD_NO_BITMAP | freetype.FT_LOAD_NO_HINTING)
    points = []
    face.glyph.outline.decompose(
        points,
        move_to=lambda a, p: p.append((a.x, a.y)),
        line_to=lambda a, p: p.append((a.x, a.y)),
        conic_to=lambda b, a, p: p.append((a.x, a.y)),
        cubic_to=lambda b, c, a, p: p.append((a.x, a.y)),
    )
    return len(points)


best, count = 1e9, 0
for _ in range(200):
    start = time.process_time()
    count = outline()
    best = min(best, time.process_time() - start)
print(f"{best:.9f} {count}")
