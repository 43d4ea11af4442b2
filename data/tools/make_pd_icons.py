#!/usr/bin/python3
"""Draws PictureDrop's own window icons: the seven 32x32 page-bar icons, the two 16x16 server LEDs
and the 32x32 program icon, as PNG files in data/picturedrop/icons/ (embedded into the program)."""

import os
import sys

from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "picturedrop", "icons")


def canvas(size=32):
    return Image.new("RGBA", (size, size), (0, 0, 0, 0))


def image_view(d):
    d.rectangle([3, 6, 28, 25], outline=(255, 255, 255), width=2)
    d.polygon([(6, 22), (13, 12), (19, 19), (22, 15), (26, 22)], fill=(120, 200, 120))
    d.ellipse([20, 8, 25, 13], fill=(250, 220, 80))


def preview(d):
    for x in (3, 17):
        for y in (4, 18):
            d.rectangle([x, y, x + 11, y + 9], outline=(255, 255, 255), fill=(90, 140, 200))


def tunnel(d):
    d.polygon([(2, 28), (10, 8), (22, 8), (30, 28)], outline=(255, 255, 255), fill=(110, 110, 160))
    for x in (8, 16, 24):
        d.rectangle([x - 2, 3, x + 2, 7], fill=(250, 220, 80))


def configuration(d):
    d.ellipse([6, 6, 26, 26], outline=(255, 255, 255), width=4)
    d.ellipse([13, 13, 19, 19], fill=(255, 255, 255))
    for (x, y) in ((16, 2), (16, 30), (2, 16), (30, 16)):
        d.rectangle([x - 2, y - 2, x + 2, y + 2], fill=(255, 255, 255))


def accounts(d):
    d.ellipse([10, 3, 22, 15], fill=(240, 200, 160))
    d.pieslice([4, 15, 28, 39], 180, 360, fill=(70, 120, 200))


def trace(d):
    d.rectangle([4, 3, 27, 28], fill=(255, 255, 255))
    for i, color in enumerate(((255, 0, 0), (0, 0, 0), (0, 150, 0), (127, 0, 127), (0, 0, 150))):
        d.line([7, 7 + i * 4, 24, 7 + i * 4], fill=color, width=2)


def statistics(d):
    for i, h in enumerate((8, 16, 12, 22)):
        d.rectangle([4 + i * 7, 28 - h, 9 + i * 7, 28], fill=(250, 220, 80), outline=(255, 255, 255))


def led(color):
    img = canvas(16)
    d = ImageDraw.Draw(img)
    d.ellipse([2, 2, 13, 13], fill=color, outline=(40, 40, 40))
    d.ellipse([5, 4, 8, 7], fill=(255, 255, 255, 160))
    return img


def program_icon():
    img = canvas()
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([1, 1, 30, 30], radius=6, fill=(40, 90, 160))
    d.polygon([(16, 24), (8, 13), (13, 13), (13, 5), (19, 5), (19, 13), (24, 13)], fill=(255, 255, 255))
    d.line([6, 27, 26, 27], fill=(250, 220, 80), width=2)
    return img


def main():
    os.makedirs(OUT, exist_ok=True)
    pages = [("page_imageview", image_view), ("page_preview", preview), ("page_tunnelview", tunnel),
             ("page_configuration", configuration), ("page_useraccounts", accounts), ("page_servertrace", trace),
             ("page_statistics", statistics)]
    for name, draw in pages:
        img = canvas()
        draw(ImageDraw.Draw(img))
        img.save(os.path.join(OUT, name + ".png"))
    led((0, 200, 0)).save(os.path.join(OUT, "led_online.png"))
    led((150, 150, 150)).save(os.path.join(OUT, "led_offline.png"))
    program_icon().save(os.path.join(OUT, "picturedrop.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
