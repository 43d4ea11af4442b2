"""The font the pages are shown in, for laying them out: DejaVu Sans at 9 points (12 pixels), the
kit's font on a Debian desktop and in the test runs. A text's width is the sum of its characters'
advances, rounded up, as the widget toolkit measures it without kerning.

The advances are the font's own (its "hmtx" table, in units of its em of 2048), for the printable
characters of Latin-1, the only ones a kit text can hold.
"""
import math

PIXELS = 12  # 9 points at 96 dots per inch
EM = 2048
# " " .. "~"
_ASCII = [
    651, 821, 942, 1716, 1303, 1946, 1597, 563, 799, 799, 1024, 1716, 651, 739, 651, 690, 1303,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690, 690, 1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604, 604, 1343, 1141, 1767, 1532,
    1612, 1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799, 690, 799, 1716,
    1024, 1024, 1255, 1300, 1126, 1300, 1260, 721, 1300, 1298, 569, 569, 1186, 569, 1995, 1298,
    1253, 1300, 1300, 842, 1067, 803, 1298, 1212, 1675, 1212, 1212, 1075, 1303, 690, 1303, 1716,
]
# U+00A0 .. U+00FF
_LATIN1 = [
    651, 821, 1303, 1303, 1303, 1303, 690, 1024, 1024, 2048, 965, 1253, 1716, 739, 2048, 1024,
    1024, 1716, 821, 821, 1024, 1303, 1303, 651, 1024, 821, 965, 1253, 1985, 1985, 1985, 1087,
    1401, 1401, 1401, 1401, 1401, 1401, 1995, 1430, 1294, 1294, 1294, 1294, 604, 604, 604, 604,
    1587, 1532, 1612, 1612, 1612, 1612, 1612, 1716, 1612, 1499, 1499, 1499, 1499, 1251, 1239,
    1290, 1255, 1255, 1255, 1255, 1255, 1255, 2011, 1126, 1260, 1260, 1260, 1260, 569, 569, 569,
    569, 1253, 1298, 1253, 1253, 1253, 1253, 1253, 1716, 1253, 1298, 1298, 1298, 1298, 1212,
    1300, 1212,
]
_AVERAGE = 1303  # a digit's advance, for a character outside the table


def advance(char):
    code = ord(char)
    if 32 <= code < 127:
        return _ASCII[code - 32]
    if 160 <= code < 256:
        return _LATIN1[code - 160]
    return _AVERAGE


def text_width(text):
    """The width of a one-line text in pixels."""
    return math.ceil(sum(advance(c) for c in text) * PIXELS / EM)
