#!/usr/bin/python3
"""Draws the 16 x 16 icons of the page tree into data/bitmaps (PI_SCANNER: the device entry; the
background, distance configuration and assignment table pages; the code and match code pages; the
output, data string, protocol, bus, CAN, Ethernet and mirror pages).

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


# The code pages: the code configuration, the single code types, the match codes and their sorting.
def code_configuration():
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 2, 15, 13], fill=(255, 255, 255), outline=(70, 70, 70))  # label
    for x, width in ((2, 1), (4, 2), (7, 1), (9, 2), (12, 1)):  # bars
        draw.rectangle([x, 4, x + width - 1, 11], fill=(0, 0, 0))
    draw.ellipse([9, 8, 15, 14], fill=(40, 150, 60))  # the switch
    return image


def code_type():
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for x, width in ((1, 1), (3, 2), (6, 1), (8, 3), (12, 1), (14, 1)):
        draw.rectangle([x, 2, x + width - 1, 13], fill=(20, 20, 20))
    return image


def match_codes():
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for y in (1, 9):
        for x, width in ((1, 1), (3, 2), (6, 1), (8, 2)):
            draw.rectangle([x, y, x + width - 1, y + 5], fill=(20, 20, 20))
    draw.line([(11, 4), (13, 6), (15, 1)], fill=(40, 150, 60), width=2)  # the match
    return image


def code_sorting():
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for row, width in enumerate((5, 9, 13)):  # sorted rows
        draw.rectangle([1, 2 + 5 * row, 1 + width, 4 + 5 * row], fill=(40, 90, 170))
    return image


ICONS = {"PI_SCANNER": scanner, "PI_BACKGROUND": background, "PI_DISTCONF": distances,
         "PI_ASSIGNMENT": assignment,
         "PI_CODECONF": code_configuration, "PI_CODELENGTHLIST": code_type, "PI_MATCHCODES": match_codes,
         "PI_CODESORTING": code_sorting}


# The host side: outputs, data strings, protocols, buses and the mirror.
def badge(colour, text_rows):
    """A rounded tile in the colour with a few light strokes: rows of (x0, y0, x1, y1) lines."""
    def draw_icon():
        image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
        draw = ImageDraw.Draw(image)
        draw.rounded_rectangle([0, 1, 15, 14], radius=3, fill=colour, outline=(40, 40, 40))
        for line in text_rows:
            draw.line([line[:2], line[2:]], fill=(255, 255, 255), width=1)
        return image
    return draw_icon


ICONS.update({
    "PI_RESULTOUTPUT": badge((200, 120, 30), [(3, 8, 12, 8), (9, 5, 12, 8), (9, 11, 12, 8)]),  # arrow out
    "PI_EXTERNALSTRING": badge((70, 130, 180), [(3, 5, 12, 5), (3, 8, 12, 8), (3, 11, 8, 11)]),
    "PI_DATASTRINGS": badge((60, 150, 120), [(3, 5, 12, 5), (3, 8, 10, 8), (3, 11, 12, 11)]),
    "PI_ODETTE": badge((140, 80, 160), [(4, 4, 4, 11), (7, 4, 7, 11), (10, 4, 12, 11)]),
    "PI_RK512": badge((90, 90, 90), [(3, 4, 3, 11), (3, 4, 7, 7), (3, 11, 7, 8), (9, 4, 12, 11)]),
    "PI_MODBUS": badge((30, 110, 60), [(3, 11, 5, 4), (5, 4, 8, 9), (8, 9, 11, 4), (11, 4, 13, 11)]),
    "PI_FIELDBUS": badge((110, 60, 140), [(2, 8, 13, 8), (4, 8, 4, 4), (8, 8, 8, 4), (12, 8, 12, 11)]),
    "PI_ETHERNET": badge((40, 100, 190), [(4, 5, 11, 5), (4, 5, 4, 11), (11, 5, 11, 11), (6, 11, 9, 11)]),
    "PI_OSCMIRROR": badge((120, 140, 160), [(3, 12, 12, 3), (3, 8, 8, 3), (8, 12, 12, 8)]),
    "PI_CANINTERFACE": badge((170, 60, 60), [(3, 6, 12, 6), (3, 10, 12, 10), (6, 6, 6, 10), (10, 6, 10, 10)]),
    "PI_CANINPUT": badge((170, 60, 60), [(12, 8, 3, 8), (6, 5, 3, 8), (6, 11, 3, 8)]),
    "PI_CANOUTPUT": badge((170, 60, 60), [(3, 8, 12, 8), (9, 5, 12, 8), (9, 11, 12, 8)]),
})

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, draw in ICONS.items():
        draw().save(os.path.join(OUT, name + ".png"))
