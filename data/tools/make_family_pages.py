#!/usr/bin/python3
"""Writes the page part of data/DevDescr/<family>/<family>.cgw.

From data/tools/pagebindings.txt (which widgets a page binds and of which kind), the family's
profile (which parameters exist, their labels and enumerations), the display texts of
data/cmdtxt.ngw (a radio group's buttons are named by them) and the hand-written overlay
data/tools/pages-<family>.xml (the "AllDialogs" tree, the pages with their titles, rule texts,
extra widgets such as "BT ..." buttons, and whole resources such as the pop-up menus), and what
the values of radio groups mean (data/tools/pages-choices.xml, for all families).

Each page listed in the overlay gets one dialog with one container; in it the widgets of the rows
whose parameter the profile defines, of the kind the control view expects. The rows are laid out
in the page font (page_font.py): labels as wide as the page's longest, radio groups flowing onto
further lines, columns side by side, the overlay's extra widgets below (or beside) the rows, and
the page as large as what it holds. A family whose groups
carry a channel prefix ("{00}A1") names the widget without it ("A1F") and the parameter in full in
the widget's help id ("{00}A1F"). The part sits between
the two marker comments of the family file; the rest of the file is left as it is.

Run: /usr/bin/python3 data/tools/make_family_pages.py <family> [output file]
"""
import os
import re
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape, quoteattr

from page_font import text_width

HERE = os.path.dirname(os.path.abspath(__file__))
BEGIN = "<!-- pages: begin (written by data/tools/make_family_pages.py) -->"
END = "<!-- pages: end -->"


RANGES = {}  # {parameter: (lowest, highest)} as the profile gives them, for the sliders' labels


def profile_parameters(path):
    """(group code, sub-group suffix, key, fields) for each parameter line of a profile's groups, in
    file order. A group of sub-groups ("OneOf") holds the parameter in each of them too: each
    sub-group is a data set of its own, named code + suffix, so a line comes once with the suffix ""
    and once with each of the group's suffixes."""
    groups, section, subgroups = {}, None, {}
    with open(path, encoding="latin-1") as source:
        for raw in source:
            line = raw.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            header = re.match(r"^\[(.+)\]$", line)
            if header:
                section = header.group(1)
                continue
            key, sep, value = line.partition(":")
            if not sep:
                continue
            key = key.strip()
            if section == "ParameterGroups":
                groups[key] = value.strip()
            elif section in groups and key == "OneOf":
                subgroups[section] = [sub.strip() for sub in value.split(",") if sub.strip()]
            elif section in groups:
                fields = re.split(r"(?<!\\);", value.strip())
                for sub in [""] + subgroups.get(section, []):
                    yield groups[section], sub, key, fields


def entry_name(sub, subs):
    """How a label names the data set of a sub-group, "" for none. Sub-groups that count name
    their entry: digits as they stand ("O1".."O7"); letters that go on after digits as the numbers
    they continue (the sensor inputs "I9", "Ia", "Ib" are 9, 10 and 11); a run of letters from "a"
    by its letter (the sorting entries "a" to "j"). Other letters name a kind (the code types),
    which the page itself says."""
    if sub.isdigit():
        return sub
    if len(sub) != 1 or not sub.islower():
        return ""
    if any(s.isdigit() for s in subs):
        return str(10 + ord(sub) - ord("a"))
    run = [chr(ord("a") + i) for i in range(len(subs))]
    return sub if len(subs) > 1 and subs == run else ""


def read_profile(path):
    """{parameter: (label, [enumeration values], type, length)} of the groups of a profile."""
    params = {}
    subs_of = {}
    for code, sub, _, _ in profile_parameters(path):
        if sub and sub not in subs_of.setdefault(code, []):
            subs_of[code].append(sub)
    for code, sub, key, fields in profile_parameters(path):
        enum = [] if len(fields) < 4 or fields[3] == "NA" else fields[3].replace("\\;", ";").split(",")
        kind = fields[1] if len(fields) > 1 else ""
        length = int(fields[2]) if len(fields) > 2 and fields[2].isdigit() else 0
        bounds = (fields[5], fields[4]) if len(fields) > 5 else ("0", "1")
        # Counted sub-groups ("O1".."O7", "Ia", "Sa") name their entry in the label.
        entry = entry_name(sub, subs_of.get(code, []))
        label = f"{fields[0]} {entry}" if entry else fields[0]
        params[code + sub + key] = (label, enum, kind, length)
        RANGES[code + sub + key] = bounds
    return params


def read_display_texts(path, family):
    """{parameter: {device value: display text}} paired as the repository builder pairs them: the
    family's table when its first child lists the parameter, else the general one; a node with a
    text of its own names a shared table of the same object. A radio group of such a parameter
    receives the display text, so its buttons are named by it."""
    root = ET.parse(path).getroot()
    objects = {t.get("name"): t for t in root.findall("text")}

    def table_of(obj, key):
        node = next((n for n in obj.iter("text") if n.get("name") == key and n is not obj), None)
        if node is not None and (node.text or "").strip():
            shared = (node.text or "").strip()
            node = next((n for n in obj.iter("text") if n.get("name") == shared and n is not obj), None)
        return node

    family_obj, general = objects.get("CmdTxt" + family), objects.get("GeneralCmdTxt")
    listed = set()
    if family_obj is not None and len(family_obj):
        listed = {n.get("name") for n in family_obj[0]}

    def texts(key):
        for obj, allowed in ((family_obj, key in listed), (general, True)):
            node = table_of(obj, key) if obj is not None and allowed else None
            if node is not None:
                return {n.get("name"): n.text or "" for n in node}
        return None
    return texts


def read_bindings(path):
    """{dialog: [(widget, kind)]} in row order; "A2S:T" gives the widget a shape of its own."""
    pages = {}
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            dialog, _, body = line.partition(":")
            rows = []
            for row in (r.strip() for r in body.split(";")):
                if not row or row.startswith("+"):
                    continue
                widgets, _, kind = row.partition(" ")
                for widget in widgets.split(","):
                    name, _, own = widget.partition(":")
                    rows.append((name, own or kind))
            pages[dialog.strip()] = rows
    return pages


CHANNEL_PREFIX = re.compile(r"^\{\d\d\}")


def parameter_of(widget, params):
    """The profile's name of the widget's parameter: the widget's own name, or else the first
    parameter that is the widget's name behind a channel prefix; None when the profile lacks it."""
    if widget in params:
        return widget
    return next((name for name in params if CHANNEL_PREFIX.match(name) and name[4:] == widget), None)


def fits(kind, ptype, enum):
    """Whether the control view of the kind shows the parameter's values as they are."""
    if kind == "T":
        return ptype == "BOOLEAN"
    if kind in ("R", "S", "C"):
        return bool(enum)
    if kind == "D":
        return ptype == "DOTLIST"
    if kind == "G":
        return ptype == "HEXLIST"
    if kind == "CA":
        return ptype == "INT"
    if kind == "DT":
        return bool(enum)
    if kind == "DL":
        return ptype == "DOTLIST"
    if kind == "HB":
        return ptype == "HEX"
    if kind == "FL":
        return ptype in ("INTLIST", "STRING")
    if kind == "SPL":
        return ptype == "INT"
    if kind == "SL":
        return ptype == "INT"
    if kind in ("CH", "X"):  # drawn by the overlay
        return False
    if kind.startswith("S"):  # the scaled kinds
        return ptype in ("INT", "SIGNEDINT")
    return True


def attrs(**values):
    return "".join(f" {k}={quoteattr(str(v))}" for k, v in values.items())


def rule_callback(rules, widget, event, indent):
    """The overlay's callbacks of the widget (rules are those named GwView::EnableDisable_CB)."""
    return [f"{indent}<callback{attrs(event=ev, name=fn)}>{escape(text)}</callback>"
            for ev, fn, text in rules.get(widget, [])]


# ---- Measures. Every width that holds a text is the text's width in the page font plus the
# widget's own frame, so a longer text makes a wider widget instead of a cut one.

LABEL_PAD = 4      # a label a little wider than its text
FIELD_GAP = 6      # between a label and its field
TOGGLE_BOX = 30    # a check box's square with its gap and margins (the toolkit takes 25)
INDICATOR_W = 30   # a radio button's round indicator with its gap and margins
BUTTON_PAD = 20    # a push button's frame around its text
COMBO_ARROW = 40   # a combo box's frame and arrow beside its widest item
SPIN_ARROWS = 36   # a spin button's frame and arrows beside its widest item
BUTTON_GAP = 6     # between two radio buttons of a line
PAGE_W = 740       # the tab area of the main window at its first size; larger pages scroll
MARGIN = 10        # around the content of a page
COLUMN_GAP = 18    # between two columns of rows


def label_width(text):
    return text_width(text) + LABEL_PAD


def toggle_width(text):
    return text_width(text) + TOGGLE_BOX


def radio_width(text):
    return text_width(text) + INDICATOR_W


class Place:
    """Where a column's rows put their parts: labels from 0 to label_w, fields from field_x; room
    is how wide a field may grow before a radio group wraps onto its next line."""

    def __init__(self, label_w, room):
        self.label_w = label_w
        self.field_x = label_w + FIELD_GAP
        self.room = room


def label_line(name, label, y, pad, at):
    return f"{pad}<label{attrs(name='L_' + name, x=0, y=y + 2, w=at.label_w, h=20, text=label)}/>"


GRAPH_W, GRAPH_H = 300, 80
CA_ITEMS = 8  # a digit of a combo-box column names one of the eight configurations


def graph_lines(name, label, y, pad, at):
    """The curve with its axes and the unit label "<id>_L" beside the X axis."""
    x_axis, y_axis, fx = "XAX_" + name, "YAX_" + name, at.field_x
    return [label_line(name, label, y, pad, at),
            f"{pad}<graph{attrs(name=name, x=fx + 40, y=y, w=GRAPH_W, h=GRAPH_H)}>",
            f"{pad}  <plot{attrs(name='KURVE_1', xaxis=x_axis, yaxis=y_axis)}/>",
            f"{pad}</graph>",
            f"{pad}<axis{attrs(name=y_axis, x=fx, y=y, w=40, h=GRAPH_H, min=0, max=255)}/>",
            f"{pad}<axis{attrs(name=x_axis, x=fx + 40, y=y + GRAPH_H, w=GRAPH_W, h=20, min=0, max=100)}/>",
            f"{pad}<label{attrs(name=name + '_L', x=fx + GRAPH_W + 50, y=y + GRAPH_H, w=50, h=20, text='mm')}/>"]


def combo_array_lines(name, label, length, y, pad, at):
    """A container of combo boxes "1".."n", one per digit of the value."""
    lines = [label_line(name, label, y, pad, at),
             f"{pad}<container{attrs(name=name, x=at.field_x, y=y, w=60 * length, h=24)}>"]
    for i in range(1, length + 1):
        lines.append(f"{pad}  <combobox{attrs(name=str(i), x=60 * (i - 1), y=0, w=55, h=22)}>")
        lines += [f"{pad}    <item>{n}</item>" for n in range(1, CA_ITEMS + 1)]
        lines.append(f"{pad}  </combobox>")
    lines.append(f"{pad}</container>")
    return lines


# The compound shapes of the code pages: a code length as a letter (F free, I interval, E fixed
# lengths) with its numbers, check characters as a flag "Cx" and six characters, n fields
# "1".."n" of numbers (IA<n>) or digits (DA<n>), and the two decoder toggles (DT).
COMPOUND_H = {"CL": 60, "CC": 54, "DT": 30}
LENGTH_KINDS = (("F", "free"), ("I", "interval"), ("E", "fixed"))
LENGTH_FIELDS = ["COLI1", "COLI2"] + [f"COLE{n}" for n in range(1, 6)]
CHECK_FIELDS = ("Cmm", "Cnn", "Coo", "Cpp", "Cqq", "Crr")
DECODERS = ("ToggleStandard", "ToggleKlaro")


def length_field_x(i):
    return 40 * i + (20 if i > 1 else 0)  # the fixed lengths set apart from the interval


def compound_width(kind):
    if kind == "CL":
        return max(length_field_x(len(LENGTH_FIELDS) - 1) + 34,
                   sum(radio_width(text) + BUTTON_GAP for _, text in LENGTH_KINDS))
    if kind == "CC":
        return max(toggle_width("on"), 44 * len(CHECK_FIELDS))
    if kind == "DT":
        return sum(toggle_width(t[6:]) + BUTTON_GAP for t in DECODERS)
    return 44 * int(kind[2:])


def compound_lines(name, kind, label, y, pad, rules, at):
    lines = [label_line(name, label, y, pad, at)]
    fx, w = at.field_x, compound_width(kind)
    if kind == "CL":
        lines.append(f"{pad}<radiocontainer{attrs(name=name, x=fx, y=y, w=w, h=56)}>")
        lines += rule_callback(rules, name, "value", pad + "  ")
        x = 0
        for letter, text in LENGTH_KINDS:
            lines.append(f"{pad}  <radiotoggle{attrs(name=letter, x=x, y=0, w=radio_width(text), h=20, text=text)}/>")
            x += radio_width(text) + BUTTON_GAP
        for i, field in enumerate(LENGTH_FIELDS):
            lines.append(f"{pad}  <edit{attrs(name=field, x=length_field_x(i), y=28, w=34, h=22)}/>")
        lines.append(f"{pad}</radiocontainer>")
    elif kind == "CC":
        lines.append(f"{pad}<container{attrs(name=name, x=fx, y=y, w=w, h=50)}>")
        lines.append(f"{pad}  <toggle{attrs(name='Cx', x=0, y=0, w=toggle_width('on'), h=20, text='on')}/>")
        for i, field in enumerate(CHECK_FIELDS):
            lines += [f"{pad}  <edit{attrs(name=field, x=44 * i, y=26, w=40, h=22)}>",
                      f'{pad}    <callback event="activate" name="GwView::CharEdit_CB"/>', f"{pad}  </edit>"]
        lines.append(f"{pad}</container>")
    elif kind[:2] in ("IA", "DA"):
        count = int(kind[2:])
        lines.append(f"{pad}<container{attrs(name=name, x=fx, y=y, w=w, h=24)}>")
        lines += [f"{pad}  <edit{attrs(name=str(i), x=44 * (i - 1), y=0, w=40, h=22)}/>" for i in range(1, count + 1)]
        lines.append(f"{pad}</container>")
    elif kind == "DT":
        lines.append(f"{pad}<container{attrs(name=name, x=fx, y=y, w=w, h=24)}>")
        x = 0
        for toggle in DECODERS:
            lines.append(f"{pad}  <toggle{attrs(name=toggle, x=x, y=0, w=toggle_width(toggle[6:]), h=20, text=toggle[6:])}>")
            lines += rule_callback(rules, name, "value", pad + "    ")
            lines.append(f"{pad}  </toggle>")
            x += toggle_width(toggle[6:]) + BUTTON_GAP
        lines.append(f"{pad}</container>")
    return lines


DOT_FIELDS = 4  # an IP address


def dot_list_lines(name, label, y, pad, at):
    """A container of the fields "1".."4" of a dotted address."""
    lines = [label_line(name, label, y, pad, at),
             f"{pad}<container{attrs(name=name, x=at.field_x, y=y, w=46 * DOT_FIELDS, h=24)}>"]
    for i in range(1, DOT_FIELDS + 1):
        lines.append(f"{pad}  <edit{attrs(name=str(i), x=46 * (i - 1), y=0, w=38, h=22)}/>")
        if i < DOT_FIELDS:
            lines.append(f"{pad}  <label{attrs(name='DOT%d' % i, x=46 * (i - 1) + 39, y=2, w=6, h=20, text='.')}/>")
    lines.append(f"{pad}</container>")
    return lines


def bit_box_width(first):
    """The width of each toggle of a byte whose bits stand for the numbers first .. first + 7."""
    return max(40, toggle_width(str(first + 7)))


def hex_byte_lines(name, label, y, pad, at, first=1):
    """A container of eight toggles named by their bit weights "1".."128", showing the numbers of
    what the bits stand for (from the overlay's <shape widget="..." firstbit="9"/>, else 1..8)."""
    w = bit_box_width(first)
    lines = [label_line(name, label, y, pad, at),
             f"{pad}<container{attrs(name=name, x=at.field_x, y=y, w=8 * (w + 2), h=24)}>"]
    for bit in range(8):
        lines.append(f"{pad}  <toggle{attrs(name=str(1 << bit), x=(w + 2) * bit, y=0, w=w, h=20, text=str(first + bit))}/>")
    lines.append(f"{pad}</container>")
    return lines


FIELD_LIST = 10  # the code length list's fields "TFL1".."TFL10"


def field_list_lines(name, label, y, pad, at):
    """A container of the fields "<id>1".."<id>10" of a list of numbers."""
    lines = [label_line(name, label, y, pad, at),
             f"{pad}<container{attrs(name=name, x=at.field_x, y=y, w=40 * FIELD_LIST, h=24)}>"]
    lines += [f"{pad}  <edit{attrs(name=name + str(i), x=40 * (i - 1), y=0, w=36, h=22)}/>"
              for i in range(1, FIELD_LIST + 1)]
    lines.append(f"{pad}</container>")
    return lines


def split_lines(name, label, y, pad, at):
    """A value spread over two fields: the quotient in "<id>_60", the remainder in the field."""
    return [label_line(name, label, y, pad, at),
            f"{pad}<edit{attrs(name=name + '_60', x=at.field_x, y=y, w=40, h=22)}/>",
            f"{pad}<edit{attrs(name=name, x=at.field_x + 46, y=y, w=44, h=22)}>",
            f'{pad}  <callback event="key" name="GwView::Key_CB"/>',
            f"{pad}</edit>"]


SLIDER_W = 200


def slider_parts(name):
    low, high = RANGES.get(name, ("0", "1"))
    low_w, high_w = label_width(low), label_width(high)
    return low, high, low_w, high_w


def slider_width(name):
    _, _, low_w, high_w = slider_parts(name)
    return low_w + SLIDER_W + high_w + 8 + 44


def slider_lines(name, label, y, pad, at):
    """A slider between the labels "<id>_MIN" and "<id>_MAX", its value shown in "<id>_V"."""
    low, high, low_w, high_w = slider_parts(name)
    fx = at.field_x
    return [label_line(name, label, y, pad, at),
            f"{pad}<label{attrs(name=name + '_MIN', x=fx, y=y + 2, w=low_w, h=20, text=low)}/>",
            f"{pad}<slider{attrs(name=name, x=fx + low_w + 2, y=y, w=SLIDER_W, h=22, min=low, max=high)}/>",
            f"{pad}<label{attrs(name=name + '_MAX', x=fx + low_w + SLIDER_W + 4, y=y + 2, w=high_w, h=20, text=high)}/>",
            f"{pad}<label{attrs(name=name + '_V', x=fx + low_w + SLIDER_W + high_w + 8, y=y + 2, w=44, h=20, text='')}/>"]


RADIO_LINE = 24   # the lines of a radio group that flows onto several
ROW_H = 30
FIELD_W = 90
UNITS = {"SE": "mm", "SE100": "1/100mm", "SE10": "1/10mm", "SECM": "cm", "SEV": "mm/s"}
# The fields whose page shows another unit on one model of the family than on its others (the
# label here holds the others'; the field's control view writes the model's): {family: {widget:
# (model, its unit)}}.
MODEL_UNITS = {"MPT12x": {"IPV": ("MPT122", "cm/s"), "IPO": ("MPT122", "cm/s")}}
UNIT_GAP = 4
TEXT_CHAR_W = 8      # an average character of a text field's value
TEXT_FIELD_MAX = 320
UNIT_W = label_width("1/100mm")  # a field's control view may write another unit into its label


def radio_layout(texts, room):
    """Where each button of a radio group goes: (x, line, width) per button, and the group's width
    and height. Each button is as wide as its text; the buttons flow onto further lines within the
    room (a line always holds at least one)."""
    places, x, line, widest = [], 0, 0, 0
    for text in texts:
        w = radio_width(text)
        if x and x + w > room:
            x, line = 0, line + 1
        places.append((x, line, w))
        x += w + BUTTON_GAP
        widest = max(widest, x - BUTTON_GAP)
    return places, widest, RADIO_LINE * (line + 1) - 4


def edit_lines(name, kind, y, pad, at, tip, rules, own_units, width=FIELD_W):
    lines = [f"{pad}<edit{attrs(name=name, x=at.field_x, y=y, w=width, h=22, **tip)}>",
             f'{pad}  <callback event="key" name="GwView::Key_CB"/>']
    lines += rule_callback(rules, name, None, pad + "  ")
    lines.append(f"{pad}</edit>")
    # The field's control view writes the unit in force into the label "<id>_L" (inches after
    # View > Inch, a speed in mm/s or cm/s by model); the text here is the metric one. A number
    # the page shows as it is gets the unit the overlay names (<unit widget="..." text="ms"/>).
    unit = UNITS.get(kind) or own_units.get(name)
    if unit:
        unit_name = name + "_L"
        lines.append(f"{pad}<label{attrs(name=unit_name, x=at.field_x + width + UNIT_GAP, y=y + 2, w=UNIT_W, h=20, text=unit)}/>")
    return lines


class Row:
    """One parameter's row of a page: its label and its field, or a check box alone."""

    def __init__(self, name, kind, label, enum, help_id=None, length=0, choices=None, items=None, meanings=None,
                 ptype=""):
        self.name, self.kind, self.label, self.enum, self.ptype = name, kind, label, enum, ptype
        self.help_id, self.length = help_id, length
        self.unit = None  # the unit the overlay names for a number shown as it is
        self.first_bit = 1  # a byte of toggles: the number its first bit stands for
        self.choices = choices  # radio buttons: [(button name, shown text)]
        self.items = items if items is not None else enum  # a list's items: the values it takes
        # What a list's items mean, where the values are codes without display texts: the list
        # shows the meanings (the kit's "itemtexts"), its items stay the values.
        self.meanings = {v: t for v, t in (meanings or {}).items() if v in self.items}

    def shown_items(self):
        return [self.meanings.get(i, i) for i in self.items]

    def item_texts(self):
        return ";".join(f"{v}={self.meanings[v]}" for v in self.items if v in self.meanings)

    def has_label(self):
        return self.kind != "T"

    def field_width(self, room):
        kind = self.kind
        if kind == "R":
            return radio_layout([t for _, t in self.choices], room)[1]
        if kind in ("C", "D"):
            return max(FIELD_W + 50, max((text_width(i) for i in self.shown_items()), default=0) + COMBO_ARROW)
        if kind == "S":
            return max(60, max((text_width(i) for i in self.items), default=0) + SPIN_ARROWS)
        if kind in UNITS:
            return FIELD_W + UNIT_GAP + UNIT_W
        if self.unit:
            return self.edit_width() + UNIT_GAP + UNIT_W
        if kind in COMPOUND_H or kind[:2] in ("IA", "DA"):
            return compound_width(kind)
        return {"FL": 40 * FIELD_LIST, "SPL": 90, "SL": slider_width(self.name), "G": GRAPH_W + 100,
                "CA": 60 * self.length, "DL": 46 * DOT_FIELDS,
                "HB": 8 * (bit_box_width(self.first_bit) + 2)}.get(kind, self.edit_width())

    def edit_width(self):
        """A field as wide as its longest value: a name or a text of many characters is seen whole."""
        if self.ptype == "STRING" and self.length:
            return min(max(FIELD_W, self.length * TEXT_CHAR_W + 12), TEXT_FIELD_MAX)
        return FIELD_W

    def width(self, at):
        if self.kind == "T":
            return 4 + toggle_width(self.label)
        return at.field_x + self.field_width(at.room)

    def height(self, at, row_h):
        if self.kind == "G":
            return GRAPH_H + 40
        if self.kind in COMPOUND_H:
            return max(COMPOUND_H[self.kind], row_h)
        if self.kind == "R":
            return max(row_h, radio_layout([t for _, t in self.choices], at.room)[2] + row_h - 20)
        return row_h

    def lines(self, y, at, rules, tips, readonly, shape, own_units):
        name, kind, label, pad = self.name, self.kind, self.label, "      "
        if kind == "FL":
            return field_list_lines(name, label, y, pad, at)
        if kind == "SPL":
            return split_lines(name, label, y, pad, at)
        if kind == "SL":
            return slider_lines(name, label, y, pad, at)
        if kind in COMPOUND_H or kind[:2] in ("IA", "DA"):
            return compound_lines(name, kind, label, y, pad, rules, at)
        if kind == "G":
            return graph_lines(name, label, y, pad, at)
        if kind == "CA":
            return combo_array_lines(name, label, self.length, y, pad, at)
        if kind == "DL":
            return dot_list_lines(name, label, y, pad, at)
        if kind == "HB":
            return hex_byte_lines(name, label, y, pad, at, self.first_bit)
        tip = {"tip": tips[name]} if name in tips else {}
        if self.help_id:
            tip["help"] = self.help_id
        if name in readonly:  # the overlay's <readonly widget="..."/>: shown, never typed into
            tip["editable"] = "0"
        # The overlay's <shape widget="..." class="..." maxlength="..."/>: a class of the family
        # file's own, or the most characters a field takes.
        tip.update(shape.get(name, {}))
        if kind == "T":
            lines = [f"{pad}<toggle{attrs(name=name, x=4, y=y, w=toggle_width(label), h=20, text=label, **tip)}>"]
            lines += rule_callback(rules, name, "value", pad + "  ")
            return lines + [f"{pad}</toggle>"]
        lines = [label_line(name, label, y, pad, at)]
        width = self.field_width(at.room)
        if kind == "R":
            places, _, height = radio_layout([t for _, t in self.choices], at.room)
            lines.append(f"{pad}<radiocontainer{attrs(name=name, x=at.field_x, y=y, w=width, h=height, **tip)}>")
            lines += rule_callback(rules, name, "value", pad + "  ")
            for (button, text), (x, line, w) in zip(self.choices, places):
                lines.append(f"{pad}  <radiotoggle{attrs(name=button, x=x, y=RADIO_LINE * line, w=w, h=20, text=text)}/>")
            lines.append(f"{pad}</radiocontainer>")
        elif kind in ("C", "D"):
            if self.meanings:
                tip["itemtexts"] = self.item_texts()
            lines.append(f"{pad}<combobox{attrs(name=name, x=at.field_x, y=y, w=width, h=22, **tip)}>")
            lines += rule_callback(rules, name, "select", pad + "  ")
            # The enumeration as items; a parameter with display texts gets them from its mapping.
            lines += [f"{pad}  <item>{escape(value)}</item>" for value in self.enum]
            lines.append(f"{pad}</combobox>")
        elif kind == "S":
            # As the combo box: the enumeration as items, which a parameter's display texts replace.
            lines.append(f"{pad}<spinbutton{attrs(name=name, x=at.field_x, y=y, w=width, h=22, **tip)}>")
            lines += [f"{pad}  <item>{escape(value)}</item>" for value in self.enum]
            lines.append(f"{pad}</spinbutton>")
        else:
            lines += edit_lines(name, kind, y, pad, at, tip, rules, own_units,
                                FIELD_W if kind in UNITS else self.edit_width())
        return lines


GRID_NAME = re.compile(r"^A([1-8])([A-Z])$")
GRID_X, GRID_CELL, GRID_ROW = 84, 42, 26
CONVERTED_W = 40  # the converted value "<id>_R" and its unit "<id>_R_L" beside a cell


def grid_lines(grid, y, converted=()):
    """The widgets "A<i><letter>" of a page laid out "rows": one line per configuration i, one
    column per letter, headed by the letter's label (in full as the column's tip). The letters
    listed in converted get the labels "<id>_R" and "<id>_R_L" beside their cells, where the page
    shows the value converted into the device's own units."""
    if not grid:
        return []
    pad = "      "
    columns = []
    for widget, *_ in grid:
        letter = GRID_NAME.match(widget).group(2)
        if letter not in columns:
            columns.append(letter)
    column_x, x = {}, GRID_X
    for letter in columns:
        column_x[letter] = x
        x += GRID_CELL + (2 * CONVERTED_W + 4 if letter in converted else 0)
    lines, headed = [], set()
    for widget, kind, label, enum, help_id in grid:
        row, letter = (int(g) if g.isdigit() else g for g in GRID_NAME.match(widget).groups())
        x = column_x[letter]
        if letter not in headed:
            headed.add(letter)
            lines.append(f"{pad}<label{attrs(name='H_' + letter, x=x, y=y, w=GRID_CELL - 2, h=20, text=letter, tip=label)}/>")
        if ("L_A%d" % row) not in headed:
            headed.add("L_A%d" % row)
            lines.append(f"{pad}<label{attrs(name='L_A%d' % row, x=4, y=y + GRID_ROW * row + 2, w=GRID_X - 8, h=20, text='Row %d' % row)}/>")
        cell = attrs(name=widget, x=x, y=y + GRID_ROW * row, w=GRID_CELL - 4, h=22, tip=label,
                     **({"help": help_id} if help_id else {}))
        if kind == "T":
            lines.append(f"{pad}<toggle{cell}/>")
        elif kind in ("C", "D"):
            lines.append(f"{pad}<combobox{cell}>")
            lines += [f"{pad}  <item>{escape(value)}</item>" for value in enum]
            lines.append(f"{pad}</combobox>")
        elif kind == "S":
            lines.append(f"{pad}<spinbutton{cell}>")
            lines += [f"{pad}  <item>{escape(value)}</item>" for value in enum]
            lines.append(f"{pad}</spinbutton>")
        else:
            lines += [f"{pad}<edit{cell}>", f'{pad}  <callback event="key" name="GwView::Key_CB"/>', f"{pad}</edit>"]
        if letter in converted:
            value_x, cell_y = x + GRID_CELL, y + GRID_ROW * row + 2
            lines.append(f"{pad}<label{attrs(name=widget + '_R', x=value_x, y=cell_y, w=CONVERTED_W, h=20, text='')}/>")
            lines.append(f"{pad}<label{attrs(name=widget + '_R_L', x=value_x + CONVERTED_W, y=cell_y, w=CONVERTED_W, h=20, text='')}/>")
    return lines


def shifted(lines, dx, dy=0):
    """The rows' outermost elements moved by (dx, dy) (their children keep their places)."""
    if not dx and not dy:
        return lines

    def move(line):
        if not re.match(r"^ {6}<", line):
            return line
        line = re.sub(r' x="(-?\d+)"', lambda m: f' x="{int(m.group(1)) + dx}"', line, count=1)
        return re.sub(r' y="(-?\d+)"', lambda m: f' y="{int(m.group(1)) + dy}"', line, count=1)
    return [move(line) for line in lines]


def extent(lines):
    """The right and bottom edges of the outermost elements of the lines."""
    right = bottom = 0
    for line in lines:
        if not re.match(r"^ {6}<\w", line):
            continue
        geometry = {k: int(v) for k, v in re.findall(r' (x|y|w|h)="(-?\d+)"', line)[:4]}
        if {"x", "y", "w", "h"} <= geometry.keys():
            right = max(right, geometry["x"] + geometry["w"])
            bottom = max(bottom, geometry["y"] + geometry["h"])
    return right, bottom


def raw_xml(element):
    return ET.tostring(element, encoding="unicode").strip()


def indented(xml, pad):
    """The lines of the element moved right by pad; the lines of a text that runs over several
    lines (a rule text) stay in the first column, where the rule language reads them."""
    return [pad + line if line.lstrip().startswith("<") else line for line in xml.splitlines()]


def split_columns(heights, columns, bottom):
    """The index of the first row of each column after the first: a column ends where the next row
    would pass bottom (when the overlay gives one), else where it reaches its share of the total."""
    if columns < 2:
        return []
    share = bottom if bottom else -(-sum(heights) // columns)
    starts, y = [], 0
    for i, h in enumerate(heights):
        if y and y + h > share and len(starts) < columns - 1:
            starts.append(i)
            y = 0
        y += h
    return starts


def layout_rows(rows, columns, row_h, bottom, room, page_rules):
    """The lines of the rows in columns, each column as wide as its widest row and its labels as
    wide as the page's longest label; and the right and bottom edges of what they take."""
    rules, tips, readonly, shape, own_units = page_rules
    label_w = max((label_width(r.label) for r in rows if r.has_label()), default=0)
    per_column = (PAGE_W - 2 * MARGIN - (columns - 1) * COLUMN_GAP) // columns
    at = Place(label_w, room or max(per_column - label_w - FIELD_GAP, 120))
    heights = [r.height(at, row_h) for r in rows]
    starts = split_columns(heights, columns, bottom and bottom - MARGIN)
    out, x, right, lowest = [], MARGIN - 6, 0, MARGIN
    for column, (first, last) in enumerate(zip([0] + starts, starts + [len(rows)])):
        y, widest = MARGIN, 0
        for row, h in zip(rows[first:last], heights[first:last]):
            out += shifted(row.lines(y, at, rules, tips, readonly, shape, own_units), x)
            widest = max(widest, row.width(at))
            y += h
        lowest = max(lowest, y)
        right = max(right, x + widest)
        x += widest + COLUMN_GAP
    return out, right, lowest


def place_extra(extra, right, bottom):
    """The overlay's extra widgets, laid out by their author, as one block: where the block would
    cover the rows it moves below them (or beside them, with place="right")."""
    if extra is None or not len(extra):
        return []
    lines = []
    for child in extra:
        lines += indented(raw_xml(child), "      ")
    boxes = [(int(c.get("x", 0)), int(c.get("y", 0)), int(c.get("w", 0)), int(c.get("h", 0))) for c in extra]
    if extra.get("place") == "right":  # the block starts beside the rows, wherever they end
        return shifted(lines, right + COLUMN_GAP - min(x for x, *_ in boxes), 0)
    covers = any(x < right and y < bottom for x, y, w, h in boxes if w and h)
    if not covers:
        return lines
    return shifted(lines, 0, bottom + 6 - min(y for _, y, *_ in boxes))


def mean_extra_items(extra, meanings, texts):
    """The overlay's own lists (combo boxes among its extra widgets) show what their values mean,
    as the rows' lists do: where a value has a meaning and its parameter no display texts."""
    if extra is None:
        return
    for combo in extra.iter("combobox"):
        name = combo.get("name")
        own = meanings.get(name)
        if not own or combo.get("itemtexts") or texts(CHANNEL_PREFIX.sub("", name)):
            continue
        pairs = [f"{v}={own[v]}" for v in ((i.text or "") for i in combo.findall("item")) if v in own]
        if pairs:
            combo.set("itemtexts", ";".join(pairs))


def read_choices(element):
    """{widget: {value: meaning}} of the <choice widget="..." value="...">text</choice> children."""
    meanings = {}
    for c in element.findall("choice"):
        meanings.setdefault(c.get("widget"), {})[c.get("value")] = c.text or ""
    return meanings


# A field whose conversion the family's data decides, not the binding table: the code
# configuration's nearest distance is in mm from a profile length of four on, else in cm; the
# reading pulse's reading time is scaled by 10 only where its field takes more than three
# characters. The pages' classes make the same choices when they bind the field.
def resolved_kind(page_name, page, widget, kind, length):
    if page_name == "Edit Code Conf" and widget == "OPA":
        return "SE" if length >= 4 else "SECM"
    if page_name == "Edit Reading Pulse" and widget == "LTX":
        maxlength = next((s.get("maxlength") for s in page.findall("shape") if s.get("widget") == widget), None)
        return "SC10" if int(maxlength or 0) > 3 else "P"
    return kind


def conversion(kind):
    """How a number field of the kind shows its value: its unit, "x n" scaled, "" as it is; None for
    a control that is no number field."""
    if kind in UNITS:
        return UNITS[kind]
    if re.match(r"^SC\d+$", kind):
        return "x " + kind[2:]
    return "" if kind == "P" else None


# The pages that show a number other than its others by design: the KLARO page shows the
# parameter "SZF" as the device holds it, where the reading pulse and OPC pages scale it by 10.
OWN_CONVERSION = {("Edit KLARO Parameters", "SZF")}
SHOWN = {}  # {parameter: {conversion: [pages]}} of the family being written


def page_rows(name, page, bindings, params, texts, choices):
    """The rows of the page's generated part, and the grid of a page laid out "rows"."""
    omitted = {w for o in page.findall("omit") for w in o.get("widgets", "").split(",")}
    # What a value means: the page's own <choice>, else the families' common one;
    # <label widget="...">text</label> gives a row a label of its own.
    page_meanings = read_choices(page)
    labels = {e.get("widget"): e.text or "" for e in page.findall("label")}
    rows, grid = [], []
    for widget, kind in bindings.get(name, []):
        parameter = parameter_of(widget, params)
        if parameter is None or widget in omitted:
            continue
        label, enum, ptype, length = params[parameter]
        label = labels.get(widget, label)
        help_id = parameter if parameter != widget else None
        # A row whose kind the demo profile's parameter cannot take is left out.
        if not fits(kind, ptype, enum):
            continue
        kind = resolved_kind(name, page, widget, kind, length)
        if conversion(kind) is not None and (name, widget) not in OWN_CONVERSION:
            SHOWN.setdefault(parameter, {}).setdefault(conversion(kind), []).append(name)
        if page.get("layout") == "rows" and GRID_NAME.match(widget):
            grid.append((widget, kind, label, enum, help_id))
            continue
        shown = texts(CHANNEL_PREFIX.sub("", parameter))
        own = {**choices.get(widget, {}), **page_meanings.get(widget, {})}
        buttons = items = None
        if kind == "R":
            # A parameter with display texts reaches its radio group as those texts: they name
            # the buttons; what a value means (the overlay's choice) is the button's text.
            names = [(shown.get(value, value) if shown else value) for value in enum]
            buttons = [(b, own.get(v, b)) for b, v in zip(names, enum)]
        elif kind in ("C", "D", "S") and shown:
            items = [shown.get(value, value) for value in enum]
        rows.append(Row(widget, kind, label, enum, help_id, length, buttons, items,
                        own if kind == "C" and not shown else None, ptype))
    return rows, grid


def render_page(page, bindings, params, texts, choices):
    name = page.get("name")
    rules = {}
    for r in page.findall("callback"):
        rules.setdefault(r.get("widget"), []).append(
            (r.get("event", "value"), r.get("name", "GwView::EnableDisable_CB"), r.text or ""))
    tips = {t.get("widget"): t.text or "" for t in page.findall("tip")}
    readonly = {r.get("widget") for r in page.findall("readonly")}
    shape = {s.get("widget"): {k: v for k, v in s.attrib.items() if k != "widget"}
             for s in page.findall("shape")}
    # The overlay's <unit widget="..."/>: the page writes the field's unit; with text="...", the
    # unit of a number the page shows as it is.
    own_units = {u.get("widget"): u.get("text") for u in page.findall("unit")}
    rows, grid = page_rows(name, page, bindings, params, texts, choices)
    for row in rows:
        row.unit = own_units.get(row.name)
        row.first_bit = int(shape.get(row.name, {}).get("firstbit", 1))
    # The overlay's columns="n" sets the rows in n columns (a column ends at bottom="..." when
    # given), rowh="..." packs them closer, radiow="..." narrows the room of its radio groups.
    lines, right, bottom = layout_rows(rows, int(page.get("columns", 1)), int(page.get("rowh", ROW_H)),
                                       int(page.get("bottom", 0)), int(page.get("radiow", 0)),
                                       (rules, tips, readonly, shape, own_units))
    lines += grid_lines(grid, bottom, page.get("converted", "").split(","))
    right, bottom = extent(lines)
    mean_extra_items(page.find("extra"), {**choices, **read_choices(page)}, texts)
    lines += place_extra(page.find("extra"), right, bottom)
    # The page is as large as what it holds; the tab area scrolls a page larger than itself.
    right, bottom = extent(lines)
    width, height = right + MARGIN, bottom + MARGIN
    return ([f'  <dialog{attrs(name=name, title=page.get("title", name), w=width, h=height)}>',
             '    <callback event="show" name="GwView::Show_CB"/>',
             f'    <container{attrs(name="BODY", x=0, y=0, w=width, h=height)}>']
            + lines + ["    </container>", "  </dialog>"])


def render(family, overlay, bindings, params, texts, choices):
    out = [BEGIN, f'  <frame name="ParentDialog" title="{family}" w="560" h="420">',
           '    <container name="AllDialogs" x="0" y="0" w="560" h="420">']

    def tree(element, depth):
        for entry in element.findall("entry"):
            inner = entry.findall("entry")
            a = attrs(name=entry.get("name"), text=entry.get("text"), bitmap=entry.get("bitmap", ""),
                      help=entry.get("help", entry.get("name")))
            pad = "  " * (depth + 3)
            if inner:
                out.append(f"{pad}<container{a}>")
                tree(entry, depth + 1)
                out.append(f"{pad}</container>")
            else:
                out.append(f"{pad}<container{a}/>")
    tree(overlay.find("tree"), 0)
    out += ["    </container>", "  </frame>"]
    for page in overlay.findall("page"):
        out += render_page(page, bindings, params, texts, choices)
    resources = overlay.find("resources")
    for child in (resources if resources is not None else []):
        out += indented(raw_xml(child), "  ")
    out.append("  " + END)
    return "\n".join("  " + line if i == 0 else line for i, line in enumerate(out))


def main():
    family = sys.argv[1]
    cgw = os.path.join(HERE, "..", "DevDescr", family, family + ".cgw")
    target = sys.argv[2] if len(sys.argv) > 2 else cgw
    overlay = ET.parse(os.path.join(HERE, f"pages-{family}.xml")).getroot()
    part = render(family, overlay, read_bindings(os.path.join(HERE, "pagebindings.txt")),
                  read_profile(os.path.join(HERE, "..", "DevDescr", family, family + ".prf")),
                  read_display_texts(os.path.join(HERE, "..", "cmdtxt.ngw"), family),
                  read_choices(ET.parse(os.path.join(HERE, "pages-choices.xml")).getroot()))
    # One number shown on two pages in two units (or scaled on one only) would leave the user to
    # guess which page is right: such a family is not written.
    conflicts = [f"{p}: " + ", ".join(f"{' / '.join(pages)} {c or 'as held'}" for c, pages in by.items())
                 for p, by in SHOWN.items() if len(by) > 1]
    if conflicts:
        raise SystemExit(f"{family}: a value shown differently on two pages:\n  " + "\n  ".join(conflicts))
    with open(cgw, encoding="utf-8") as source:
        text = source.read()
    start, end = text.find(BEGIN), text.find(END)
    if start < 0 or end < 0:
        raise SystemExit(f"{cgw}: the page markers are missing")
    line_start = text.rfind("\n", 0, start) + 1
    text = text[:line_start] + part + text[end + len(END):]
    with open(target, "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main()
