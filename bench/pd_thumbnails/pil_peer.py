#!/usr/bin/python3
"""The peer of pd_thumbnails.
make DIR COUNT W H: writes COUNT JPEGs of W x H (a grey gradient with noise, quality 90).
time DIR SIZE: seconds PIL takes for draft() plus thumbnail() of every JPEG of DIR onto a white square."""

import os
import random
import sys
import time

from PIL import Image


def make(folder, count, w, h):
    rng = random.Random(7)
    base = Image.linear_gradient("L").resize((w, h))
    for i in range(count):
        noise = Image.effect_noise((w, h), 20 + i % 10)
        Image.blend(base, noise, 0.3).save(os.path.join(folder, "T%03d.jpg" % i), quality=90)
        rng.random()


def timed(folder, size):
    files = sorted(f for f in os.listdir(folder) if f.endswith(".jpg"))
    start = time.perf_counter()
    for name in files:
        im = Image.open(os.path.join(folder, name))
        im.draft("RGB", (size, size))
        im.thumbnail((size, size), Image.NEAREST)
        square = Image.new("RGB", (size, size), (255, 255, 255))
        square.paste(im, ((size - im.width) // 2, (size - im.height) // 2))
    return time.perf_counter() - start


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))
    else:
        print("%.6f" % timed(sys.argv[2], int(sys.argv[3])))
