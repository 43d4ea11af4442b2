#!/usr/bin/python3
"""Seeded diagnostic XML documents over the whole vocabulary the viewer reads, each well-formed (a
conforming parser accepts it), with comments and Latin-1 text, and a JSON file with what the data
model must hold for it.

  make_diag_xml.py --out DIR [--seed N] [--count N] [--primitives N] [--size BYTES] [--width W --height H]
  make_diag_xml.py --dump FILE...  one line per element: name, trimmed last text, attributes read
"""
import argparse
import json
import random
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

KEYS = ["name", "pos=", "color=", "string", "fontsize", "type", "index", "objectid", "length", "width", "height",
        "unit", "value", "coding", "status", "grade", "desc", "dx", "dy", "company", "device"]
SPACE = " \t\n\v\f\r"
# Upper case, digits and Latin-1 letters: no value can hold one of the (lower-case) keys.
VALUE_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 \u00c4\u00d6\u00dc\u00e9\u00df\u00e0\u00f1"
NAMES = ["Info", "Grid", "Spot", "Label", "Edge"]
GRADES = ["uec", "sc", "pg", "anu", "da", "osg", "csg", "iso15415_fpd", "iso15415_mod", "iso15415_gnu"]
OUTLINES = {"CodeDMx": (1, 8, 4), "Code1D": (2, 16, 4), "DMxArea": (13, 16, 4), "DMxLPat": (14, 16, 3),
            "OmniArea": (16, 8, 4), "DMxVEdge": (15, 4, 2)}


class Doc:
    def __init__(self, rng, width, height):
        self.rng, self.width, self.height = rng, width, height
        self.parts = []
        self.truth = {"outlines": [], "edges": [], "primitives": [], "symbols_free": [], "symbols_parcel": [],
                      "parcels": [], "imageinfos": [], "geometry": {}, "device": ""}

    def word(self, n=6):
        return "".join(self.rng.choice(VALUE_CHARS) for _ in range(self.rng.randint(1, n))).strip() or "X"

    def comment(self):
        if self.rng.random() < 0.3:
            self.parts.append("\n<!-- %s -->\n" % self.word(12).replace("-", ""))

    def text_element(self, name, text, attrs=""):
        self.parts.append("<%s%s>%s</%s>\n" % (name, attrs, escape(text), name))

    def coordinate(self, limit):
        r = self.rng.random()
        if r < 0.03:
            return "INF", 2147483647
        if r < 0.06:
            value = -self.rng.randint(1, 50)
            return str(value), value
        value = self.rng.randint(0, limit - 1)
        return str(value), value

    def primitive(self):
        kind = self.rng.choice(["dot", "cross", "line", "box", "text"])
        count = {"dot": 2, "cross": 2, "line": 4, "box": 8, "text": 2}[kind]
        coords, values = [], []
        for i in range(count):
            text, value = self.coordinate(self.width if i % 2 == 0 else self.height)
            coords.append(text)
            values.append(value)
        rgb = [self.rng.randint(0, 255) for _ in range(3)]
        name = self.rng.choice(NAMES)
        attrs = 'name="%s" pos="%s" color="%d %d %d"' % (name, " ".join(coords), *rgb)
        item = {"kind": kind, "name": name, "pos": values, "colour": rgb[0] + 256 * rgb[1] + 65536 * rgb[2]}
        if kind == "text":
            lines = [self.word(8) for _ in range(self.rng.randint(1, 3))]
            size = self.rng.randint(8, 40)
            attrs += ' string="%s" fontsize="%d"' % ("\\n".join(lines), size)
            item.update({"lines": lines, "fontsize": size})
        self.truth["primitives"].append(item)
        if self.rng.random() < 0.2:  # the attributes in the element's text instead of its tag
            self.parts.append("<%s>%s</%s>\n" % (kind, escape(attrs), kind))
        else:
            self.parts.append("<%s %s/>\n" % (kind, attrs))

    def outline(self):
        name = self.rng.choice(list(OUTLINES))
        kind, count, points = OUTLINES[name]
        numbers = [self.rng.randint(-5, max(self.width, self.height)) for _ in range(count)]
        self.text_element(name, " ".join(str(n) for n in numbers))
        entry = {"kind": kind, "numbers": numbers[:2 * points]}
        self.truth["edges" if name == "DMxVEdge" else "outlines"].append(entry)

    def geometry(self):
        g = self.truth["geometry"]
        if self.rng.random() < 0.5:
            g["ScaleVelo"] = self.rng.randint(1, 4)
            self.text_element("ScaleVelo", str(g["ScaleVelo"]))
        if self.rng.random() < 0.5:
            g["BinShift"] = self.rng.randint(0, 9)
            self.text_element("BinShift", str(g["BinShift"]))
        if self.rng.random() < 0.5:
            g["ImgStartPos"] = self.rng.randint(0, 1000)
            self.text_element("ImgStartPos", str(g["ImgStartPos"]))
        for name in ("CP1D", "CP2D"):
            if self.rng.random() < 0.5:
                g[name] = sorted(self.rng.randint(0, self.width) for _ in range(2))
                self.text_element(name, "%d   %d" % tuple(g[name]))
        for name in ("SegPosDMx", "SegPos1D", "SegPosOmni"):
            if self.rng.random() < 0.5:
                g[name] = self.rng.randint(1, 5000)
                self.text_element(name, hex(g[name]) if self.rng.random() < 0.3 else str(g[name]))
        if self.rng.random() < 0.3:
            self.text_element("trayindex", str(self.rng.randint(0, 99)))
            self.text_element("QualityJpeg", str(self.rng.randint(1, 100)))

    def symbol(self, in_parcel):
        stype = self.word(4)
        (self.truth["symbols_parcel"] if in_parcel else self.truth["symbols_free"]).append(stype)
        pos = " ".join(str(self.rng.randint(0, self.width)) for _ in range(8))
        self.parts.append('<symbol type="%s" pos="%s" index="%d">\n' % (stype, pos, self.rng.randint(0, 9)))
        self.text_element("result", self.word(10) + " & <" + self.word(3) + ">",
                          ' length="%d" coding="ASCII" status="%s"' % (self.rng.randint(1, 40), self.word(3)))
        self.text_element("angle", str(self.rng.randint(0, 359)))
        self.parts.append("<symbolinfo>")
        for child in ("width", "height", "angle", "elevation", "resolution", "decot"):
            self.text_element(child, str(self.rng.randint(1, 99)), ' unit="%s"' % self.word(2))
        self.text_element("ratio", "1.%d" % self.rng.randint(0, 9))
        self.parts.append('<dimension dx="%d" dy="%d"/></symbolinfo>\n' % (self.rng.randint(8, 40), self.rng.randint(8, 40)))
        self.comment()
        self.parts.append("<verifier>")
        for grade in GRADES:
            self.parts.append('<%s value="%d.%d" grade="%s" desc="%s" color="%d %d %d"/>' % (
                grade, self.rng.randint(0, 4), self.rng.randint(0, 9), self.rng.choice("ABCDF"), self.word(5),
                self.rng.randint(0, 255), self.rng.randint(0, 255), self.rng.randint(0, 255)))
        self.parts.append("</verifier>\n<eccinfo>")
        for child in ("ecl", "errors", "errorsmax"):
            self.text_element(child, str(self.rng.randint(0, 9)))
        self.parts.append("</eccinfo>\n<moduleinfo>")
        self.text_element("width", str(self.rng.randint(1, 9)), ' unit="MIL"')
        self.text_element("height", str(self.rng.randint(1, 9)), ' unit="MIL"')
        self.text_element("ratio", "1")
        self.parts.append("</moduleinfo>\n</symbol>\n")

    def build(self, primitives, size):
        device = self.rng.choice(["MPT105-3", "DX" + self.word(3)])
        self.truth["device"] = device
        self.parts.append('<?xml version="1.0" encoding="ISO-8859-1"?>\n')
        self.comment()
        self.parts.append('<camera name="%s" company="%s" device="%s">\n' % (self.word(), self.word(), device))
        self.parts.append('<image objectid="%d">\n' % self.rng.randint(1, 99999))
        self.geometry()
        for _ in range(self.rng.randint(0, 3)):
            vtype = self.rng.choice(["JPEG", "JPEG2", "BMP", "FAX4"])
            scale = self.rng.choice(["", "1", "2", "-2", "-4"])
            self.truth["imageinfos"].append({"type": vtype, "scale": scale})
            self.parts.append('<imageinfo type="%s"><scale>%s</scale><size width="%d" length="%d"/></imageinfo>\n' % (
                vtype, scale, self.width, self.height))
        for _ in range(self.rng.randint(0, 6)):
            self.outline()
        for _ in range(self.rng.randint(0, 2)):
            self.comment()
            self.symbol(False)
        for _ in range(self.rng.randint(0, 2)):
            objectid = self.word(4)
            self.truth["parcels"].append(objectid)
            self.parts.append('<parcel pos="0 0 %d 0 %d %d 0 %d" objectid="%s">\n' % (
                self.width, self.width, self.height, self.height, objectid))
            self.parts.append('<dimension length="1" width="2" height="3" unit="MM"/><volume value="6" unit="L"/>\n')
            for _ in range(self.rng.randint(0, 2)):
                self.symbol(True)
            self.parts.append("</parcel>\n")
        self.text_element("msg", self.word(10), ' name="%s" pos="1 1"' % self.rng.choice(NAMES))
        self.text_element("unknown", self.word(5))
        count = primitives if primitives is not None else self.rng.randint(0, 12)
        for _ in range(count):
            self.primitive()
            self.comment()
        written = sum(len(p) for p in self.parts)
        while written < size:
            before = len(self.parts)
            self.primitive()
            written += sum(len(p) for p in self.parts[before:])
        self.parts.append("</image>\n</camera>\n")
        return "".join(self.parts).encode("latin-1")


def dump(path):
    """What the viewer's reader must give: names in document order, the last text segment trimmed,
    and every attribute the data model reads. Entities in text are written back as the file has them."""
    root = ET.parse(path).getroot()
    out = []

    def visit(element):
        children = list(element)
        text = children[-1].tail if children else element.text
        fields = [element.tag, escape((text or "").strip(SPACE))]
        for key in KEYS:
            value = element.attrib.get(key.rstrip("="))
            if value is not None:
                fields.append("%s%s" % (key if key.endswith("=") else key + "=", value))
        out.append("\t".join(fields))
        for child in children:
            visit(child)

    visit(root)
    return "".join(line + "\n" for line in out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=1)
    parser.add_argument("--primitives", type=int)
    parser.add_argument("--size", type=int, default=0)
    parser.add_argument("--width", type=int, default=640)
    parser.add_argument("--height", type=int, default=480)
    parser.add_argument("--dump", nargs="+")
    args = parser.parse_args()
    if args.dump:
        # One block per file, each closed by a line "==".
        sys.stdout.buffer.write("".join(dump(path) + "==\n" for path in args.dump).encode("latin-1"))
        return
    for seed in range(args.seed, args.seed + args.count):
        doc = Doc(random.Random(seed), args.width, args.height)
        data = doc.build(args.primitives, args.size)
        with open("%s/diag_%d.xml" % (args.out, seed), "wb") as f:
            f.write(data)
        with open("%s/diag_%d.json" % (args.out, seed), "w") as f:
            json.dump(doc.truth, f)


if __name__ == "__main__":
    main()
