#!/usr/bin/python3
"""Renders PictureDrop's test chart (imagetransfer/viewer/gridcheck/README.md) into an 8-bit grey BMP,
TIFF or PNG, as a camera would see it: at a resolution per axis, turned, blurred, with noise and an
illumination level, at one or more places in a larger image.

  make_test_chart.py OUT [--size WxH] [--dpi X Y] [--rotate DEG] [--blur SIGMA] [--noise SIGMA]
                     [--white LEVEL] [--black LEVEL] [--at CX,CY ...] [--seed N]

--rotate turns the chart clockwise in the image; --at places the chart's centre (repeatable; default
the image's centre). The background is the paper's white.
"""
import argparse
import random

from PIL import Image, ImageDraw, ImageFilter

CHART = 3.0
FRAME = 0.2
MARK = (0.35, 0.35, 0.60, 0.60)
WHITE_PATCH = (0.80, 0.35, 1.40, 0.95)
BLACK_PATCH = (1.60, 0.35, 2.20, 0.95)
VERTICAL_BARS_START, VERTICAL_BARS_SPAN = 0.35, (1.15, 1.55)
HORIZONTAL_BARS_START, HORIZONTAL_BARS_SPAN = 1.15, (1.75, 2.15)
GROUP_GAP = 0.04
MODULE_MILS = (20, 18, 16, 14, 12, 11, 10, 8.3, 6.7, 5.0, 3.3)
SUPERSAMPLE = 4


def group_starts(start):
    at, starts = start, []
    for mils in MODULE_MILS:
        starts.append(at)
        at += 5 * mils / 1000.0 + GROUP_GAP
    return starts


def chart(dpi_x, dpi_y, white, black):
    """The upright chart, drawn at SUPERSAMPLE times the size and reduced, so that thin bars grey out
    as a lens would show them."""
    sx, sy = dpi_x * SUPERSAMPLE, dpi_y * SUPERSAMPLE
    w, h = round(CHART * sx), round(CHART * sy)
    img = Image.new("L", (w, h), white)
    d = ImageDraw.Draw(img)

    def box(u0, v0, u1, v1):
        d.rectangle([round(u0 * sx), round(v0 * sy), round(u1 * sx) - 1, round(v1 * sy) - 1], fill=black)

    box(0, 0, CHART, FRAME)
    box(0, CHART - FRAME, CHART, CHART)
    box(0, 0, FRAME, CHART)
    box(CHART - FRAME, 0, CHART, CHART)
    box(*MARK)
    box(*BLACK_PATCH)
    for start, mils in zip(group_starts(VERTICAL_BARS_START), MODULE_MILS):
        for k in range(3):
            u = start + 2 * k * mils / 1000.0
            box(u, VERTICAL_BARS_SPAN[0], u + mils / 1000.0, VERTICAL_BARS_SPAN[1])
    for start, mils in zip(group_starts(HORIZONTAL_BARS_START), MODULE_MILS):
        for k in range(3):
            v = start + 2 * k * mils / 1000.0
            box(HORIZONTAL_BARS_SPAN[0], v, HORIZONTAL_BARS_SPAN[1], v + mils / 1000.0)
    return img.resize((round(CHART * dpi_x), round(CHART * dpi_y)), Image.BOX)


def add_noise(img, sigma, seed):
    rng = random.Random(seed)
    data = bytes(max(0, min(255, int(round(v + rng.gauss(0, sigma))))) for v in img.getdata())
    return Image.frombytes("L", img.size, data)


def render(args):
    width, height = (int(v) for v in args.size.lower().split("x"))
    img = Image.new("L", (width, height), args.white)
    upright = chart(args.dpi[0], args.dpi[1], args.white, args.black)
    turned = upright.rotate(-args.rotate, resample=Image.BILINEAR, expand=True, fillcolor=args.white)
    places = args.at or ["%d,%d" % (width // 2, height // 2)]
    for place in places:
        cx, cy = (int(v) for v in place.split(","))
        # A mask keeps the turned chart's corners from covering a neighbour with paper.
        mask = Image.new("L", upright.size, 255).rotate(-args.rotate, resample=Image.BILINEAR, expand=True, fillcolor=0)
        img.paste(turned, (cx - turned.width // 2, cy - turned.height // 2), mask)
    if args.blur > 0:
        img = img.filter(ImageFilter.GaussianBlur(args.blur))
    if args.noise > 0:
        img = add_noise(img, args.noise, args.seed)
    return img


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--size", default="1280x1024")
    parser.add_argument("--dpi", type=float, nargs=2, default=(300.0, 300.0))
    parser.add_argument("--rotate", type=float, default=0.0)
    parser.add_argument("--blur", type=float, default=0.0)
    parser.add_argument("--noise", type=float, default=0.0)
    parser.add_argument("--white", type=int, default=210)
    parser.add_argument("--black", type=int, default=20)
    parser.add_argument("--at", action="append")
    parser.add_argument("--seed", type=int, default=57)
    args = parser.parse_args()
    render(args).save(args.out)


if __name__ == "__main__":
    main()
