"""Answers for the thinned images p_geomBits_skimage_test.cpp writes.

Input, per case:
    image <width> <height>   then <height> lines of 0 and 1: the ink of the image
    ours                     then <height> lines: the image after our thinning
Output, one line a case:
    ok skeleton <n> <d>   our skeleton is, pixel for pixel, the published Zhang-Suen thinning
                          (its two sub-iterations, the first deleting none of 2-4-6 or 4-6-8
                          all ink, the second none of 2-4-8 or 2-6-8, until a pair of them
                          deletes nothing), written here over numpy; and every pixel of it lies
                          within 2 pixels of skimage.morphology.skeletonize(method='zhang'),
                          n pixels differing from skimage's, d the farthest
    bad <reason>          otherwise

skimage's table departs from the published conditions in 25 neighbourhoods (it also deletes
staircase corners, and keeps branches that the published rules shorten), so its skeleton is
the yardstick of where the lines run, not of every pixel.
"""
import sys

import numpy as np
from scipy import ndimage
from skimage.morphology import skeletonize

NEAR = 2.0
# Neighbours 2 (north) to 9 (north-west) clockwise as (row, column) offsets.
OFFSETS = [(-1, 0), (-1, 1), (0, 1), (1, 1), (1, 0), (1, -1), (0, -1), (-1, -1)]


def read_image(lines, height):
    return np.array([[c == "1" for c in next(lines)] for _ in range(height)], dtype=bool)


def cases(path):
    with open(path) as f:
        lines = iter(f.read().splitlines())
    for head in lines:
        _, width, height = head.split()
        image = read_image(lines, int(height))
        assert next(lines) == "ours"
        yield image, read_image(lines, int(height))


def deletions():
    """For each neighbourhood code (bit k for neighbour k + 2), deleted in the first and second
    sub-iteration."""
    first, second = np.zeros(256, bool), np.zeros(256, bool)
    for code in range(256):
        p = {k + 2: (code >> k) & 1 for k in range(8)}
        b = sum(p.values())
        a = sum(1 for k in range(2, 10) if not p[k] and p[k + 1 if k < 9 else 2])
        common = a == 1 and 2 <= b <= 6
        first[code] = common and not (p[2] and p[4] and p[6]) and not (p[4] and p[6] and p[8])
        second[code] = common and not (p[2] and p[4] and p[8]) and not (p[2] and p[6] and p[8])
    return first, second


FIRST, SECOND = deletions()


def published(image):
    ink = np.pad(image, 1)
    while True:
        deleted = False
        for table in (FIRST, SECOND):
            code = np.zeros(ink.shape, int)
            for k, (dy, dx) in enumerate(OFFSETS):
                code |= np.roll(ink, (-dy, -dx), axis=(0, 1)).astype(int) << k
            gone = ink & table[code]
            deleted |= bool(gone.any())
            ink = ink & ~gone
        if not deleted:
            return ink[1:-1, 1:-1]


def answer(image, ours):
    expected = published(image)
    if (ours != expected).any():
        return "bad: %d pixels differ from the published thinning" % int(np.sum(ours != expected))
    theirs = skeletonize(image, method="zhang")
    farthest = float(ndimage.distance_transform_edt(~theirs)[ours].max()) if ours.any() and theirs.any() else 0.0
    if ours.any() and not theirs.any() or farthest > NEAR:
        return "bad: a pixel of ours lies %r from skimage's skeleton" % farthest
    return "ok skeleton %d %g" % (int(np.sum(ours != theirs)), farthest)


def main():
    for case in cases(sys.argv[1]):
        sys.stdout.write(answer(*case) + "\n")


if __name__ == "__main__":
    main()
