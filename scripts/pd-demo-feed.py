#!/usr/bin/python3
"""The demo feed of PictureDrop: three cameras and a controller upload one reading every 2 s.

Each reading has a token of 20 digits (YYYYMMDDhhmmss and a six-digit count). The cameras cam1, cam2
and cam3 upload "<cam>_<token>.jpg" (1280 x 1024 grey: a parcel and two codes) and "<cam>_<token>.xml"
(the codes' outlines and symbols with coloured grades, the parcel's corners, the tray index, and dots
and texts named "Info" and "Grid"); every third reading sends the XML first, and every fourth cam1 adds
a half-size copy "<cam>_<token>_2.jpg". On every fifth reading cam3 uploads "cam3_<token>.bmp" instead:
an 8-bit grey picture of the test chart (data/tools/make_test_chart.py, 300 x 296 DPI, turned by 4
degrees) for the Image View's test-pattern analysis (Ctrl+T), with its XML. The controller "ctrl" uploads "ctrl_<token>.xml" with the
parcel's dimensions and volume, the tray index and the symbols. A reading's tray index is its count modulo
1000, and its first code reads "DEMO" and the six digits of the token's count ("DEMO000123"). Find
Images (Ctrl+F) looks for its pattern in the XML file names, so "000123" finds the reading; "Code
Content" or "Tray Index" then keep only the readings whose code or tray index matches as well.

  pd-demo-feed.py [--host 127.0.0.1] [--port 2121] [--interval 2] [--count N]

Each account logs in with its own name as password (as scripts/run-picturedrop.sh writes them).
"""
import argparse
import ftplib
import functools
import importlib.util
import io
import os
import random
import sys
import time

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 1280, 1024
CAMERAS = ["cam1", "cam2", "cam3"]
MODULE = 8
MODULES = 18
GRADE_COLOURS = {"A": "0 160 0", "B": "120 200 0", "C": "230 200 0", "D": "240 120 0", "F": "220 0 0"}


class Reading:
    """One reading: the parcel and the two codes, the same for every camera but shifted per camera."""

    def __init__(self, count, rng):
        self.count = count
        self.token = time.strftime("%Y%m%d%H%M%S") + "%06d" % (count % 1000000)
        self.tray = count % 1000
        w, h = rng.randint(500, 800), rng.randint(350, 550)
        x, y = rng.randint(80, WIDTH - w - 80), rng.randint(80, HEIGHT - h - 80)
        self.parcel = (x, y, x + w, y + h)
        size = MODULE * MODULES
        self.codes = []
        for i in range(2):
            cx = x + 40 + i * (w - size - 80)
            cy = y + 40 + (h - size - 80) * (i % 2)
            # The first code's content is "DEMO" and the token's count: a search for "000123" finds
            # the reading by its file name and keeps it with "Code Content" ticked.
            content = "DEMO%06d" % (count % 1000000) + ("" if i == 0 else "-%d" % (i + 1))
            self.codes.append((cx, cy, content, rng.choice("ABCDF"),
                               [[rng.random() < 0.5 for _ in range(MODULES)] for _ in range(MODULES)]))
        self.dimensions = (w * 2, h * 2, rng.randint(100, 600))


def picture(reading, shift, scale=1):
    img = Image.new("L", (WIDTH, HEIGHT), 70)
    d = ImageDraw.Draw(img)
    for yy in range(0, HEIGHT, 64):  # a belt of slats
        d.line([0, yy, WIDTH, yy], fill=60)
    x0, y0, x1, y1 = (v + shift for v in reading.parcel)
    d.rectangle([x0, y0, x1, y1], fill=185, outline=230, width=4)
    for cx, cy, _, _, bits in reading.codes:
        cx, cy = cx + shift, cy + shift
        d.rectangle([cx - 8, cy - 8, cx + MODULE * MODULES + 8, cy + MODULE * MODULES + 8], fill=255)
        for r, row in enumerate(bits):
            for c, bit in enumerate(row):
                # The finder pattern: solid left and bottom edges, alternating top and right ones.
                on = c == 0 or r == MODULES - 1 or (r == 0 and c % 2 == 0) or (c == MODULES - 1 and r % 2 == 1) or bit
                if on:
                    d.rectangle([cx + c * MODULE, cy + r * MODULE, cx + (c + 1) * MODULE - 1, cy + (r + 1) * MODULE - 1],
                                fill=0)
    if scale != 1:
        img = img.resize((WIDTH // scale, HEIGHT // scale), Image.BILINEAR)
    out = io.BytesIO()
    img.save(out, "JPEG", quality=80)
    return out.getvalue()


def corners(code, shift, margin=0):
    cx, cy = code[0] + shift - margin, code[1] + shift - margin
    s = MODULE * MODULES + 2 * margin
    return "%d %d %d %d %d %d %d %d" % (cx, cy, cx + s, cy, cx + s, cy + s, cx, cy + s)


def symbol_xml(code, shift):
    _, _, content, grade, _ = code
    pos = corners(code, shift)
    grades = "".join('<%s value="%d.0" grade="%s" desc="%s" color="%s"/>' % (
        name, "FDCBA".index(grade), grade, name.upper(), GRADE_COLOURS[grade]) for name in ("sc", "uec", "anu"))
    return ('<symbol type="DataMatrix" pos="%s" index="0"><result length="%d" coding="ASCII" status="OK">%s</result>'
            '<verifier>%s</verifier></symbol>\n' % (pos, len(content), content, grades)), pos


def camera_xml(reading, camera, shift):
    x0, y0, x1, y1 = (v + shift for v in reading.parcel)
    parts = ['<?xml version="1.0" encoding="ISO-8859-1"?>\n',
             '<camera name="%s" company="Norv" device="MPT17x">\n<image objectid="%d">\n' % (camera, reading.count),
             "<trayindex>%d</trayindex>\n" % reading.tray,
             '<imageinfo type="JPEG"><scale>1</scale><size width="%d" length="%d"/></imageinfo>\n' % (WIDTH, HEIGHT),
             '<imageinfo type="JPEG2"><scale>2</scale><size width="%d" length="%d"/></imageinfo>\n' % (WIDTH // 2,
                                                                                                     HEIGHT // 2)]
    symbols = []
    for code in reading.codes:
        text, _ = symbol_xml(code, shift)
        # The outline lies on the code's quiet zone, where it shows against white.
        parts.append("<CodeDMx>%s</CodeDMx>\n" % corners(code, shift, 4))
        symbols.append(text)
    parts.append('<parcel pos="%d %d %d %d %d %d %d %d" objectid="%d">\n' % (x0, y0, x1, y0, x1, y1, x0, y1, reading.count))
    parts.extend(symbols)
    parts.append("</parcel>\n")
    parts.append('<dot name="Info" pos="%d %d" color="255 0 255"/>\n' % ((x0 + x1) // 2, (y0 + y1) // 2))
    parts.append('<text name="Info" pos="%d %d" color="255 255 0" string="%s\\ntray %d" fontsize="28"/>\n' % (
        x0 + 10, y1 - 70, camera.upper(), reading.tray))
    parts.append('<dot name="Grid" pos="%d %d" color="0 255 255"/>\n' % (x0, y0))
    parts.append('<text name="Grid" pos="%d %d" color="0 255 255" string="%d x %d" fontsize="20"/>\n' % (
        x0 + 10, y0 + 10, x1 - x0, y1 - y0))
    parts.append("</image>\n</camera>\n")
    return "".join(parts).encode("latin-1")


def controller_xml(reading):
    length, width, height = reading.dimensions
    x0, y0, x1, y1 = reading.parcel
    parts = ['<?xml version="1.0" encoding="ISO-8859-1"?>\n<camera name="ctrl" company="Norv" device="Controller">\n',
             '<image objectid="%d">\n<trayindex>%d</trayindex>\n' % (reading.count, reading.tray),
             '<parcel pos="%d %d %d %d %d %d %d %d" objectid="%d">\n' % (x0, y0, x1, y0, x1, y1, x0, y1, reading.count),
             '<dimension length="%d" width="%d" height="%d" unit="MM"/>' % (length, width, height),
             '<volume value="%.1f" unit="L"/>\n' % (length * width * height / 1e6)]
    parts.extend(symbol_xml(code, 0)[0] for code in reading.codes)
    parts.append("</parcel>\n</image>\n</camera>\n")
    return "".join(parts).encode("latin-1")


CHART_EVERY = 5
CHART_TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "tools", "make_test_chart.py")


@functools.lru_cache(maxsize=1)
def chart_picture():
    """The test chart as cam3 sees it, drawn once: an 8-bit grey BMP."""
    found = importlib.util.spec_from_file_location("make_test_chart", CHART_TOOL)
    tool = importlib.util.module_from_spec(found)
    found.loader.exec_module(tool)
    args = argparse.Namespace(size="%dx%d" % (WIDTH, HEIGHT), dpi=(300.0, 296.0), rotate=4.0, blur=0.6, noise=2.0,
                              white=210, black=20, at=None, seed=57)
    out = io.BytesIO()
    tool.render(args).save(out, "BMP")
    return out.getvalue()


def chart_xml(reading, camera):
    return ('<?xml version="1.0" encoding="ISO-8859-1"?>\n'
            '<camera name="%s" company="Norv" device="MPT17x">\n<image objectid="%d">\n'
            "<trayindex>%d</trayindex>\n"
            '<imageinfo type="BMP"><scale>1</scale><size width="%d" length="%d"/></imageinfo>\n'
            '<text name="Info" pos="20 40" color="255 255 0" string="%s test chart" fontsize="28"/>\n'
            "</image>\n</camera>\n" % (camera, reading.count, reading.tray, WIDTH, HEIGHT, camera.upper())
            ).encode("latin-1")


def upload(host, port, account, files):
    with ftplib.FTP() as ftp:
        ftp.connect(host, port, timeout=10)
        ftp.login(account, account)
        for name, data in files:
            ftp.storbinary("STOR " + name, io.BytesIO(data))


def send_reading(args, reading):
    for i, camera in enumerate(CAMERAS):
        shift = 12 * i
        base = "%s_%s" % (camera, reading.token)
        if camera == "cam3" and reading.count % CHART_EVERY == 0:
            image = (base + ".bmp", chart_picture())
            xml = (base + ".xml", chart_xml(reading, camera))
        else:
            image = (base + ".jpg", picture(reading, shift))
            xml = (base + ".xml", camera_xml(reading, camera, shift))
        files = [xml, image] if reading.count % 3 == 0 else [image, xml]
        if camera == "cam1" and reading.count % 4 == 0:
            files.append((base + "_2.jpg", picture(reading, shift, 2)))
        upload(args.host, args.port, camera, files)
    upload(args.host, args.port, "ctrl", [("ctrl_%s.xml" % reading.token, controller_xml(reading))])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=2121)
    parser.add_argument("--interval", type=float, default=2.0)
    parser.add_argument("--count", type=int, default=0, help="readings to send (0: until stopped)")
    args = parser.parse_args()
    rng = random.Random(52)
    count = 1
    while args.count == 0 or count <= args.count:
        started = time.monotonic()
        try:
            send_reading(args, Reading(count, rng))
        except (OSError, ftplib.Error) as error:
            print("pd-demo-feed: reading %d not sent: %s" % (count, error), file=sys.stderr)
        count += 1
        time.sleep(max(0.0, args.interval - (time.monotonic() - started)))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        sys.exit(0)
