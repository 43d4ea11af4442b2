#!/usr/bin/python3
"""Draws PictureDrop's own window icons: the seven 32x32 page-bar icons, the two 16x16 server LEDs
and the 32x32 program icon, as PNG files in data/picturedrop/icons/ (embedded into the program);
and the image pages' bitmaps in data/picturedrop/icons/viewer/: the tool-bar strips 254-256 and
329-331 (28x28 tiles on the button grey 192,192,192), the logos 169 and 310, the cursors 123, 124,
175, 178 and 304, the tunnel cells' placeholders 277 and 278, and the visualization icons 279 and 280."""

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


# ---- the image pages' bitmaps

BUTTON_GREY = (192, 192, 192)
TILE = 28


def tool_live(d, c, paused):
    if paused:  # shows what the button does: start live again
        d.polygon([(9, 6), (9, 22), (22, 14)], fill=c)
    else:
        d.rectangle([8, 6, 12, 22], fill=c)
        d.rectangle([16, 6, 20, 22], fill=c)


def tool_history(d, c, paused):
    d.ellipse([5, 4, 23, 10], outline=c, width=2)
    d.line([5, 7, 5, 21], fill=c, width=2)
    d.line([23, 7, 23, 21], fill=c, width=2)
    d.arc([5, 17, 23, 24], 0, 180, fill=c, width=2)


def tool_slide_back(d, c, paused):
    d.polygon([(14, 6), (14, 22), (4, 14)], fill=c)
    d.polygon([(24, 6), (24, 22), (14, 14)], fill=c)


def tool_previous(d, c, paused):
    d.polygon([(18, 6), (18, 22), (8, 14)], fill=c)


def tool_next(d, c, paused):
    d.polygon([(10, 6), (10, 22), (20, 14)], fill=c)


def tool_slide_forward(d, c, paused):
    d.polygon([(4, 6), (4, 22), (14, 14)], fill=c)
    d.polygon([(14, 6), (14, 22), (24, 14)], fill=c)


def tool_zoom(d, c, paused):
    d.ellipse([4, 4, 18, 18], outline=c, width=2)
    d.line([16, 16, 24, 24], fill=c, width=3)
    d.line([8, 11, 14, 11], fill=c, width=2)
    d.line([11, 8, 11, 14], fill=c, width=2)


def tool_move(d, c, paused):
    d.line([14, 3, 14, 25], fill=c, width=2)
    d.line([3, 14, 25, 14], fill=c, width=2)
    for pts in (((14, 2), (10, 7), (18, 7)), ((14, 26), (10, 21), (18, 21)), ((2, 14), (7, 10), (7, 18)),
                ((26, 14), (21, 10), (21, 18))):
        d.polygon(pts, fill=c)


def tool_pipette(d, c, paused):
    d.line([6, 22, 18, 10], fill=c, width=3)
    d.ellipse([16, 4, 24, 12], fill=c)
    d.point([(5, 23)], fill=c)


def tool_pattern(d, c, paused):
    for i in range(5, 24, 6):
        d.line([i, 4, i, 24], fill=c)
        d.line([4, i, 24, i], fill=c)


def tool_info(d, c, paused):
    d.ellipse([5, 4, 23, 22], outline=c, width=2)
    d.rectangle([13, 11, 15, 18], fill=c)
    d.rectangle([13, 7, 15, 9], fill=c)


TOOLS_FULL = [tool_live, tool_history, tool_slide_back, tool_previous, tool_next, tool_slide_forward, tool_zoom,
              tool_move, tool_pipette, tool_pattern, tool_info]
TOOLS_TYPE0 = [t for t in TOOLS_FULL if t is not tool_pattern]


def strip(tools, colour, paused):
    img = Image.new("RGB", (TILE * len(tools), TILE), BUTTON_GREY)
    d = ImageDraw.Draw(img)
    for i, tool in enumerate(tools):
        tile = Image.new("RGB", (TILE, TILE), BUTTON_GREY)
        tool(ImageDraw.Draw(tile), colour, paused)
        img.paste(tile, (i * TILE, 0))
    del d
    return img


def logo(text, size, colour):
    img = Image.new("RGB", size, (255, 255, 255))
    d = ImageDraw.Draw(img)
    w, h = size
    d.rounded_rectangle([4, 4, w - 5, h - 5], radius=12, outline=colour, width=3)
    d.polygon([(w // 2, h - 30), (w // 2 - 22, h - 58), (w // 2 - 9, h - 58), (w // 2 - 9, 40), (w // 2 + 9, 40),
               (w // 2 + 9, h - 58), (w // 2 + 22, h - 58)], fill=colour)
    d.text((16, 14), text, fill=colour)
    return img


def cursor(draw):
    img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw(ImageDraw.Draw(img))
    return img


def cursor_grab(d):
    d.rounded_rectangle([8, 12, 24, 26], radius=5, fill=(255, 255, 255), outline=(0, 0, 0))
    for x in (10, 14, 18):
        d.line([x, 12, x, 16], fill=(0, 0, 0))


def cursor_hand(d):
    d.rounded_rectangle([8, 14, 24, 28], radius=5, fill=(255, 255, 255), outline=(0, 0, 0))
    for x in (9, 13, 17, 21):
        d.rounded_rectangle([x, 4, x + 3, 16], radius=1, fill=(255, 255, 255), outline=(0, 0, 0))


def cursor_zoom(d):
    d.ellipse([6, 6, 22, 22], fill=(255, 255, 255, 200), outline=(0, 0, 0), width=2)
    d.line([20, 20, 29, 29], fill=(0, 0, 0), width=3)
    d.line([10, 14, 18, 14], fill=(0, 0, 0))
    d.line([14, 10, 14, 18], fill=(0, 0, 0))


def cursor_band(d):
    d.line([16, 2, 16, 30], fill=(0, 0, 0))
    d.line([2, 16, 30, 16], fill=(0, 0, 0))
    d.rectangle([12, 12, 20, 20], outline=(255, 255, 255))


def cursor_pipette(d):
    d.line([16, 16, 27, 5], fill=(0, 0, 0), width=3)
    d.ellipse([24, 2, 30, 8], fill=(0, 0, 0))
    d.line([15, 17, 17, 15], fill=(255, 255, 255))


def placeholder(text, colour):
    img = Image.new("RGB", (96, 64), (255, 255, 255))
    d = ImageDraw.Draw(img)
    d.rectangle([20, 14, 76, 44], outline=colour, width=2)
    d.line([20, 44, 40, 26, 52, 36, 62, 28, 76, 44], fill=colour, width=2)
    d.text((8, 48), text, fill=colour)
    return img


def viewer_bitmaps(out):
    os.makedirs(out, exist_ok=True)
    blue, grey, orange = (20, 60, 140), (128, 128, 128), (200, 90, 0)
    strip(TOOLS_FULL, blue, False).save(os.path.join(out, "strip_254.png"))
    strip(TOOLS_FULL, grey, False).save(os.path.join(out, "strip_255.png"))
    strip(TOOLS_FULL, orange, True).save(os.path.join(out, "strip_256.png"))
    strip(TOOLS_TYPE0, blue, False).save(os.path.join(out, "strip_330.png"))
    strip(TOOLS_TYPE0, grey, False).save(os.path.join(out, "strip_331.png"))
    strip(TOOLS_TYPE0, orange, True).save(os.path.join(out, "strip_329.png"))
    logo("PictureDrop", (240, 180), (40, 90, 160)).save(os.path.join(out, "bitmap_310.png"))
    logo("PictureDrop", (200, 150), (90, 90, 90)).save(os.path.join(out, "bitmap_169.png"))
    placeholder("no account", (150, 150, 150)).save(os.path.join(out, "bitmap_277.png"))
    placeholder("waiting...", (40, 90, 160)).save(os.path.join(out, "bitmap_278.png"))
    for number, draw in ((123, cursor_grab), (124, cursor_hand), (175, cursor_zoom), (178, cursor_band),
                         (304, cursor_pipette)):
        cursor(draw).save(os.path.join(out, "cursor_%d.png" % number))


def grade_lights(out):
    """The test-pattern dialog's grade pictures, 16x16: 325 red, 326 amber, 327 green, 328 grey."""
    for number, colour in ((325, (220, 0, 0)), (326, (245, 170, 0)), (327, (0, 190, 0)), (328, (160, 160, 160))):
        img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.ellipse([1, 1, 14, 14], fill=colour, outline=(60, 60, 60))
        d.ellipse([4, 3, 8, 7], fill=tuple(min(255, c + 90) for c in colour))
        img.save(os.path.join(out, "bitmap_%d.png" % number))


def visibility_icons(out):
    """The Visualization Settings list's icons: 279 marks a name that is drawn (an open eye),
    280 one that is hidden (the eye struck through); 16x16 on white."""
    for number, hidden in ((279, False), (280, True)):
        img = Image.new("RGB", (16, 16), (255, 255, 255))
        d = ImageDraw.Draw(img)
        colour = (150, 150, 150) if hidden else (0, 120, 0)
        d.ellipse([1, 4, 14, 11], outline=colour, width=1)
        d.ellipse([6, 5, 9, 10], fill=colour)
        if hidden:
            d.line([2, 14, 13, 1], fill=(200, 0, 0), width=2)
        img.save(os.path.join(out, "icon_%d.png" % number))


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
    viewer_bitmaps(os.path.join(OUT, "viewer"))
    grade_lights(os.path.join(OUT, "viewer"))
    visibility_icons(os.path.join(OUT, "viewer"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
