#!/usr/bin/python3
"""Draws the 16 x 16 icons of the page tree into data/bitmaps (PI_SCANNER: the device entry).

Run: /usr/bin/python3 data/tools/make_page_icons.py
"""
import os
from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "bitmaps")


def scanner():
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([1, 4, 11, 12], fill=(60, 80, 110), outline=(20, 30, 50))  # housing
    draw.rectangle([3, 6, 6, 10], fill=(120, 200, 255))                     # window
    draw.polygon([(11, 6), (15, 3), (15, 13), (11, 10)], fill=(255, 80, 60))  # beam
    return image


ICONS = {"PI_SCANNER": scanner}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, draw in ICONS.items():
        draw().save(os.path.join(OUT, name + ".png"))
