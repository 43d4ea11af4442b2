#!/usr/bin/env python3
"""Draws the family pictures of the plug-ins: a small PNG per plug-in ("SCANNER") and the
three-lens camera ("MPT172_3L") of MPT17x. Run from the project root; the PNGs are checked in.

    /usr/bin/python3 plugins/tools/make_pictures.py
"""
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# plug-in folder, picture name, label, body colour, lenses (0: a scanner's window)
PICTURES = [
    ("DXP705", "SCANNER", "DXP705", (70, 90, 140), 0),
    ("Dxp77x", "SCANNER", "DXP77x", (60, 120, 90), 0),
    ("MPT12x", "SCANNER", "MPT12x", (150, 90, 50), 1),
    ("MPT17x", "SCANNER", "MPT17x", (120, 70, 130), 1),
    ("MPT17x", "MPT172_3L", "MPT172-3L", (120, 70, 130), 3),
    ("Dxp725", "SCANNER", "DXP72x", (50, 110, 130), 0),
    ("Dxp76x", "SCANNER", "DXP76x", (110, 110, 50), 0),
    ("DXP73x", "SCANNER", "DXP73x", (40, 80, 120), 0),
    ("Dxp78x", "SCANNER", "DXP78x", (130, 60, 60), 0),
]


def draw(label, colour, lenses):
    image = Image.new("RGB", (96, 64), (235, 235, 235))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle((8, 10, 88, 54), radius=6, fill=colour, outline=(30, 30, 30))
    if lenses == 0:
        d.rectangle((16, 18, 80, 28), fill=(200, 30, 30))  # the laser window
    for n in range(lenses):
        x = 48 + (n - (lenses - 1) / 2) * 20
        d.ellipse((x - 8, 15, x + 8, 31), fill=(20, 20, 20), outline=(220, 220, 220))
    d.text((14, 38), label, fill=(255, 255, 255))
    return image


def main():
    for folder, name, label, colour, lenses in PICTURES:
        draw(label, colour, lenses).save(os.path.join(HERE, folder, name + ".png"), optimize=True)


if __name__ == "__main__":
    main()
