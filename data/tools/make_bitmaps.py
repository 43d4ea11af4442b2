#!/usr/bin/python3
"""Draws the program's own bitmaps into data/bitmaps: the start-up picture SPLASH.png, the camera
readers' logos MPT_LOGO.png and MPT_172_3L_LOGO.png (the lens models) of the quick start page, the
warning sign WARNING.png of the reading configuration, and the CAN topology pictures of the CAN page
and the output 1 note of the device page, and the camera readers' illumination patterns
PI_MPT17x_<pattern>_LEDs.png of the code properties page.

The version line is drawn by the program itself at (670, 490), running upwards, so the picture is
larger than that and keeps a quiet band on the right. Run: /usr/bin/python3 data/tools/make_bitmaps.py
"""
import os
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "bitmaps")
WIDTH, HEIGHT = 720, 540


def font(size):
    for name in ("DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"):
        try:
            return ImageFont.truetype(name, size)
        except OSError:
            pass
    return ImageFont.load_default()


def splash():
    image = Image.new("RGB", (WIDTH, HEIGHT))
    draw = ImageDraw.Draw(image)
    for y in range(HEIGHT):  # deep blue to teal, top to bottom
        t = y / (HEIGHT - 1)
        draw.line([(0, y), (WIDTH, y)], fill=(int(10 + 20 * t), int(40 + 90 * t), int(90 + 60 * t)))
    # A stylised scan line over a bar code.
    x = 80
    for i, width in enumerate([4, 2, 6, 2, 2, 8, 4, 2, 6, 4, 2, 2, 8, 2, 4, 6, 2, 4, 2, 8]):
        if i % 2 == 0:
            draw.rectangle([x, 170, x + width - 1, 330], fill=(235, 240, 245))
        x += width + 3
    draw.line([(60, 250), (x + 20, 250)], fill=(255, 60, 40), width=3)
    draw.text((80, 70), "DXP Setup", font=font(56), fill=(255, 255, 255))
    draw.text((82, 360), "Configuration of bar-code scanners", font=font(22), fill=(220, 230, 240))
    draw.text((82, 392), "and camera code readers", font=font(22), fill=(220, 230, 240))
    draw.text((82, 480), "Norv AG", font=font(18), fill=(180, 200, 220))
    draw.rectangle([0, 0, WIDTH - 1, HEIGHT - 1], outline=(200, 210, 220))
    image.save(os.path.join(OUT, "SPLASH.png"))


def logo(name, lines, accent):
    image = Image.new("RGB", (110, 36), (255, 255, 255))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, 109, 35], outline=accent, width=2)
    draw.rectangle([4, 4, 29, 31], fill=accent)  # a camera's front with its lens
    draw.ellipse([9, 10, 24, 25], fill=(255, 255, 255))
    draw.ellipse([13, 14, 20, 21], fill=accent)
    for i, text in enumerate(lines):
        draw.text((34, 4 + 14 * i if len(lines) > 1 else 10), text, font=font(12), fill=(20, 30, 50))
    image.save(os.path.join(OUT, name + ".png"))


def warning():
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(16, 2), (30, 29), (2, 29)], fill=(230, 40, 30), outline=(120, 0, 0))
    draw.rectangle([15, 11, 17, 21], fill=(255, 255, 255))
    draw.rectangle([15, 24, 17, 26], fill=(255, 255, 255))
    image.save(os.path.join(OUT, "WARNING.png"))


# The CAN topology pictures of the CAN page: "CANMS<h><m>" shows the mode (stand-alone, master,
# slave; "12" the slave behind the host interface), "CANMX<h><t>" the termination (t) with the host
# interface on the same bus (h).
CAN_W, CAN_H = 240, 120


def can_picture(name, devices, terminated, host):
    image = Image.new("RGB", (CAN_W, CAN_H), (250, 250, 245))
    draw = ImageDraw.Draw(image)
    draw.line([(10, 90), (CAN_W - 10, 90)], fill=(40, 40, 40), width=3)  # the bus
    for i, label in enumerate(devices):
        x = 20 + i * 70
        draw.rectangle([x, 30, x + 50, 60], fill=(60, 80, 110), outline=(20, 30, 50))
        draw.line([(x + 25, 60), (x + 25, 90)], fill=(40, 40, 40), width=2)
        draw.text((x + 6, 38), label, fill=(255, 255, 255), font=font(12))
    if terminated:
        for x in (10, CAN_W - 14):
            draw.rectangle([x, 82, x + 4, 98], fill=(200, 40, 40))
    if host:
        draw.rectangle([CAN_W - 60, 6, CAN_W - 10, 26], fill=(40, 120, 60))
        draw.text((CAN_W - 54, 9), "Host", fill=(255, 255, 255), font=font(11))
    image.save(os.path.join(OUT, name + ".png"))


def can_pictures():
    can_picture("CANMS00", ["Scan"], False, False)
    can_picture("CANMS01", ["Mst", "Slv", "Slv"], False, False)
    can_picture("CANMS02", ["Mst", "Slv"], False, False)
    can_picture("CANMS12", ["Mst", "Slv"], False, True)
    can_picture("CANMX00", ["Scan", "Scan"], False, False)
    can_picture("CANMX01", ["Scan", "Scan"], True, False)
    can_picture("CANMX10", ["Scan", "Scan"], False, True)
    can_picture("CANMX11", ["Scan", "Scan"], True, True)


def output1_info():
    """The note of the device page: result output 1 drives the external illumination."""
    image = Image.new("RGB", (240, 60), (255, 250, 220))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, 239, 59], outline=(200, 150, 40))
    draw.ellipse([8, 14, 38, 44], fill=(240, 200, 40), outline=(120, 90, 20))  # the lamp
    draw.text((48, 12), "Output 1 drives the", fill=(60, 40, 0), font=font(13))
    draw.text((48, 32), "external illumination", fill=(60, 40, 0), font=font(13))
    image.save(os.path.join(OUT, "OUTPUT1INFO.png"))


# Which of the camera's LEDs each illumination pattern lights: an outer ring of eight (clockwise
# from the top) and an inner ring of four.
LED_PATTERNS = {
    "none": ((), ()),
    "all": (range(8), range(4)),
    "outer": (range(8), ()),
    "inner": ((), range(4)),
    "left": ((5, 6, 7), ()),
    "right": ((1, 2, 3), ()),
    "all_left": ((4, 5, 6, 7, 0), (2, 3)),
    "all_right": ((0, 1, 2, 3, 4), (0, 1)),
}


def illumination_patterns():
    import math
    size, centre = 96, 48
    for name, (outer, inner) in LED_PATTERNS.items():
        image = Image.new("RGB", (size, size), (235, 235, 235))
        draw = ImageDraw.Draw(image)
        draw.ellipse([4, 4, size - 5, size - 5], fill=(60, 60, 70), outline=(20, 20, 20))  # the front
        draw.ellipse([centre - 12, centre - 12, centre + 12, centre + 12], fill=(20, 30, 60))  # the lens
        for ring, count, radius, lit in ((0, 8, 36, set(outer)), (1, 4, 22, set(inner))):
            for i in range(count):
                angle = 2 * math.pi * i / count - math.pi / 2 + (math.pi / 4 if ring else 0)
                x, y = centre + radius * math.cos(angle), centre + radius * math.sin(angle)
                colour = (255, 40, 30) if i in lit else (90, 40, 40)
                draw.ellipse([x - 5, y - 5, x + 5, y + 5], fill=colour, outline=(20, 20, 20))
        image.save(os.path.join(OUT, f"PI_MPT17x_{name}_LEDs.png"))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    splash()
    logo("MPT_LOGO", ["MPT", "camera"], (10, 80, 150))
    logo("MPT_172_3L_LOGO", ["MPT172-3L", "Lenzora"], (0, 130, 110))
    warning()
    can_pictures()
    output1_info()
    illumination_patterns()
