#!/usr/bin/python3
"""The peer of pd_image_draw: makes the two source images, and times PIL's resize(NEAREST) of a source
box to a canvas size, the work the Image View's thread does for one drawing.

  pil_peer.py make <folder> <jpeg w> <jpeg h> <tiff w> <tiff h>
  pil_peer.py time <image> <runs> <x0> <y0> <x1> <y1> <out w> <out h>   best seconds of the runs
"""
import sys
import time

from PIL import Image


def make(folder, jw, jh, tw, th):
    grey = Image.linear_gradient("L").resize((jw, jh))
    grey.save(folder + "/grey.jpg", quality=90)
    bits = Image.effect_noise((tw // 8, th // 8), 64).point(lambda v: 255 if v > 128 else 0).resize((tw, th))
    bits.convert("1").save(folder + "/scan.tif", compression="group4")


def best(image, runs, box, size):
    img = Image.open(image)
    img.load()
    result = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        img.resize(size, Image.NEAREST, box=box)
        result = min(result, time.perf_counter() - start)
    return result


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2], *map(int, sys.argv[3:7]))
    else:
        box = tuple(float(v) for v in sys.argv[4:8])
        size = (int(sys.argv[8]), int(sys.argv[9]))
        print("%.6f" % best(sys.argv[2], int(sys.argv[3]), box, size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
