#!/usr/bin/python3
"""Draws the 16 x 16 icons of the page tree into data/bitmaps (PI_SCANNER: the device entry; the
background, distance configuration and assignment table pages).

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


def background():
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 1, 15, 14], fill=(250, 250, 240), outline=(90, 90, 90))  # plot area
    draw.line([(1, 12), (4, 8), (7, 10), (10, 4), (14, 7)], fill=(200, 40, 40), width=2)  # curve
    return image


def distances():
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for row, width in enumerate((13, 9, 5)):  # three reading distances
        y = 3 + 5 * row
        draw.line([(1, y), (1 + width, y)], fill=(40, 90, 170), width=2)
        draw.polygon([(1 + width, y - 2), (3 + width, y), (1 + width, y + 2)], fill=(40, 90, 170))
    return image


def assignment():
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, 15, 15], fill=(255, 255, 255), outline=(70, 70, 70))  # table
    for i in (5, 10):
        draw.line([(i, 0), (i, 15)], fill=(70, 70, 70))
        draw.line([(0, i), (15, i)], fill=(70, 70, 70))
    draw.rectangle([6, 6, 9, 9], fill=(40, 150, 60))  # the assigned cell
    return image


ICONS = {"PI_SCANNER": scanner, "PI_BACKGROUND": background, "PI_DISTCONF": distances,
         "PI_ASSIGNMENT": assignment}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, draw in ICONS.items():
        draw().save(os.path.join(OUT, name + ".png"))
