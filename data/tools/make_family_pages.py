#!/usr/bin/python3
"""Writes the page part of data/DevDescr/<family>/<family>.cgw.

From data/tools/pagebindings.txt (which widgets a page binds and of which kind), the family's
profile (which parameters exist, their labels and enumerations), the display texts of
data/cmdtxt.ngw (a radio group's buttons are named by them) and the hand-written overlay
data/tools/pages-<family>.xml (the "AllDialogs" tree, the pages with their titles, rule texts,
extra widgets such as "BT ..." buttons, and whole resources such as the pop-up menus).

Each page listed in the overlay gets one dialog with one container; in it the widgets of the rows
whose parameter the profile defines, of the kind the control view expects. A family whose groups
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

HERE = os.path.dirname(os.path.abspath(__file__))
BEGIN = "<!-- pages: begin (written by data/tools/make_family_pages.py) -->"
END = "<!-- pages: end -->"
FIELD_X, LABEL_W, FIELD_W, ROW_H = 140, 134, 90, 30
LABEL_X = 4  # the label reaches to 2 units before its field: "Reading distance near" fits
UNITS = {"SE": "mm", "SE100": "1/100mm", "SE10": "1/10mm", "SECM": "cm", "SEV": "mm/s"}
# The unit beside a field: as wide as "1/100mm", so that beside a field of the second column it
# still ends inside the page.
UNIT_GAP, UNIT_W = 4, 56


RANGES = {}  # {parameter: (lowest, highest)} as the profile gives them, for the sliders' labels


def read_profile(path):
    """{parameter: (label, [enumeration values], type, length)} of the groups of a profile."""
    groups, params, section, subgroups = {}, {}, None, {}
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
            if section == "ParameterGroups":
                groups[key.strip()] = value.strip()
            elif section in groups and key.strip() == "OneOf":
                # Each sub-group is a data set of its own: its parameters are named code + suffix + key.
                subgroups[section] = [sub.strip() for sub in value.split(",") if sub.strip()]
            elif section in groups:
                fields = re.split(r"(?<!\\);", value.strip())
                enum = [] if len(fields) < 4 or fields[3] == "NA" else fields[3].replace("\\;", ";").split(",")
                kind = fields[1] if len(fields) > 1 else ""
                length = int(fields[2]) if len(fields) > 2 and fields[2].isdigit() else 0
                bounds = (fields[5], fields[4]) if len(fields) > 5 else ("0", "1")
                for sub in [""] + subgroups.get(section, []):
                    # A group of sub-groups has the parameter in each of them too; numbered ones
                    # ("O1".."O7") name their number in the label.
                    label = f"{fields[0]} {sub}" if sub.isdigit() else fields[0]
                    params[groups[section] + sub + key.strip()] = (label, enum, kind, length)
                    RANGES[groups[section] + sub + key.strip()] = bounds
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


GRAPH_W, GRAPH_H = 300, 80
CA_ITEMS = 8  # a digit of a combo-box column names one of the eight configurations


def row_height(kind):
    return GRAPH_H + 40 if kind == "G" else COMPOUND_H.get(kind, ROW_H)


def graph_lines(name, label, y, pad):
    """The curve with its axes and the unit label "<id>_L" beside the X axis."""
    x_axis, y_axis = "XAX_" + name, "YAX_" + name
    return [f"{pad}<label{attrs(name='L_' + name, x=LABEL_X, y=y + 2, w=LABEL_W, h=20, text=label)}/>",
            f"{pad}<graph{attrs(name=name, x=FIELD_X + 40, y=y, w=GRAPH_W, h=GRAPH_H)}>",
            f"{pad}  <plot{attrs(name='KURVE_1', xaxis=x_axis, yaxis=y_axis)}/>",
            f"{pad}</graph>",
            f"{pad}<axis{attrs(name=y_axis, x=FIELD_X, y=y, w=40, h=GRAPH_H, min=0, max=255)}/>",
            f"{pad}<axis{attrs(name=x_axis, x=FIELD_X + 40, y=y + GRAPH_H, w=GRAPH_W, h=20, min=0, max=100)}/>",
            f"{pad}<label{attrs(name=name + '_L', x=FIELD_X + GRAPH_W + 50, y=y + GRAPH_H, w=50, h=20, text='mm')}/>"]


def combo_array_lines(name, label, length, y, pad):
    """A container of combo boxes "1".."n", one per digit of the value."""
    lines = [f"{pad}<label{attrs(name='L_' + name, x=LABEL_X, y=y + 2, w=LABEL_W, h=20, text=label)}/>",
             f"{pad}<container{attrs(name=name, x=FIELD_X, y=y, w=60 * length, h=24)}>"]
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


def compound_lines(name, kind, label, y, pad, rules):
    lines = [f"{pad}<label{attrs(name='L_' + name, x=LABEL_X, y=y + 2, w=LABEL_W, h=20, text=label)}/>"]
    if kind == "CL":
        lines.append(f"{pad}<radiocontainer{attrs(name=name, x=FIELD_X, y=y, w=400, h=56)}>")
        lines += rule_callback(rules, name, "value", pad + "  ")
        for i, (letter, text) in enumerate((("F", "free"), ("I", "interval"), ("E", "fixed"))):
            lines.append(f"{pad}  <radiotoggle{attrs(name=letter, x=80 * i, y=0, w=75, h=20, text=text)}/>")
        for i, field in enumerate(["COLI1", "COLI2"] + [f"COLE{n}" for n in range(1, 6)]):
            lines.append(f"{pad}  <edit{attrs(name=field, x=(40 * i) + (20 if i > 1 else 0), y=28, w=34, h=22)}/>")
        lines.append(f"{pad}</radiocontainer>")
    elif kind == "CC":
        lines.append(f"{pad}<container{attrs(name=name, x=FIELD_X, y=y, w=400, h=50)}>")
        lines.append(f"{pad}  <toggle{attrs(name='Cx', x=0, y=0, w=120, h=20, text='on')}/>")
        for i, field in enumerate(("Cmm", "Cnn", "Coo", "Cpp", "Cqq", "Crr")):
            lines += [f"{pad}  <edit{attrs(name=field, x=44 * i, y=26, w=40, h=22)}>",
                      f'{pad}    <callback event="activate" name="GwView::CharEdit_CB"/>', f"{pad}  </edit>"]
        lines.append(f"{pad}</container>")
    elif kind[:2] in ("IA", "DA"):
        count = int(kind[2:])
        lines.append(f"{pad}<container{attrs(name=name, x=FIELD_X, y=y, w=44 * count, h=24)}>")
        lines += [f"{pad}  <edit{attrs(name=str(i), x=44 * (i - 1), y=0, w=40, h=22)}/>" for i in range(1, count + 1)]
        lines.append(f"{pad}</container>")
    elif kind == "DT":
        lines.append(f"{pad}<container{attrs(name=name, x=FIELD_X, y=y, w=300, h=24)}>")
        for i, toggle in enumerate(("ToggleStandard", "ToggleKlaro")):
            lines.append(f"{pad}  <toggle{attrs(name=toggle, x=140 * i, y=0, w=135, h=20, text=toggle[6:])}>")
            lines += rule_callback(rules, name, "value", pad + "    ")
            lines.append(f"{pad}  </toggle>")
        lines.append(f"{pad}</container>")
    return lines


DOT_FIELDS = 4  # an IP address


def dot_list_lines(name, label, y, pad):
    """A container of the fields "1".."4" of a dotted address."""
    lines = [f"{pad}<label{attrs(name='L_' + name, x=LABEL_X, y=y + 2, w=LABEL_W, h=20, text=label)}/>",
             f"{pad}<container{attrs(name=name, x=FIELD_X, y=y, w=46 * DOT_FIELDS, h=24)}>"]
    for i in range(1, DOT_FIELDS + 1):
        lines.append(f"{pad}  <edit{attrs(name=str(i), x=46 * (i - 1), y=0, w=38, h=22)}/>")
        if i < DOT_FIELDS:
            lines.append(f"{pad}  <label{attrs(name='DOT%d' % i, x=46 * (i - 1) + 39, y=2, w=6, h=20, text='.')}/>")
    lines.append(f"{pad}</container>")
    return lines


def hex_byte_lines(name, label, y, pad):
    """A container of eight toggles named by their bit weights "1".."128"."""
    lines = [f"{pad}<label{attrs(name='L_' + name, x=LABEL_X, y=y + 2, w=LABEL_W, h=20, text=label)}/>",
             f"{pad}<container{attrs(name=name, x=FIELD_X, y=y, w=8 * 38, h=24)}>"]
    for bit in range(8):
        lines.append(f"{pad}  <toggle{attrs(name=str(1 << bit), x=38 * bit, y=0, w=36, h=20, text=str(bit + 1))}/>")
    lines.append(f"{pad}</container>")
    return lines


FIELD_LIST = 10  # the code length list's fields "TFL1".."TFL10"


def field_list_lines(name, label, y, pad):
    """A container of the fields "<id>1".."<id>10" of a list of numbers."""
    lines = [f"{pad}<label{attrs(name='L_' + name, x=LABEL_X, y=y + 2, w=LABEL_W, h=20, text=label)}/>",
             f"{pad}<container{attrs(name=name, x=FIELD_X, y=y, w=40 * FIELD_LIST, h=24)}>"]
    lines += [f"{pad}  <edit{attrs(name=name + str(i), x=40 * (i - 1), y=0, w=36, h=22)}/>"
              for i in range(1, FIELD_LIST + 1)]
    lines.append(f"{pad}</container>")
    return lines


def split_lines(name, label, y, pad):
    """A value spread over two fields: the quotient in "<id>_60", the remainder in the field."""
    return [f"{pad}<label{attrs(name='L_' + name, x=LABEL_X, y=y + 2, w=LABEL_W, h=20, text=label)}/>",
            f"{pad}<edit{attrs(name=name + '_60', x=FIELD_X, y=y, w=40, h=22)}/>",
            f"{pad}<edit{attrs(name=name, x=FIELD_X + 46, y=y, w=44, h=22)}>",
            f'{pad}  <callback event="key" name="GwView::Key_CB"/>',
            f"{pad}</edit>"]


SLIDER_W = 200


def slider_lines(name, label, y, pad):
    """A slider between the labels "<id>_MIN" and "<id>_MAX", its value shown in "<id>_V"."""
    low, high = RANGES.get(name, ("0", "1"))
    return [f"{pad}<label{attrs(name='L_' + name, x=LABEL_X, y=y + 2, w=LABEL_W, h=20, text=label)}/>",
            f"{pad}<label{attrs(name=name + '_MIN', x=FIELD_X, y=y + 2, w=30, h=20, text=low)}/>",
            f"{pad}<slider{attrs(name=name, x=FIELD_X + 32, y=y, w=SLIDER_W, h=22, min=low, max=high)}/>",
            f"{pad}<label{attrs(name=name + '_MAX', x=FIELD_X + 36 + SLIDER_W, y=y + 2, w=30, h=20, text=high)}/>",
            f"{pad}<label{attrs(name=name + '_V', x=FIELD_X + 70 + SLIDER_W, y=y + 2, w=40, h=20, text='')}/>"]


RADIO_LINE = 24   # a radio group with display texts flows onto further lines of this height
RADIO_ROOM = 416  # from the field's left edge to the page's right margin
INDICATOR_W = 28  # a radio button's round indicator with its gap and margins


def text_width(text):
    """A generous width of the text in the kit's font: capitals take a pixel more."""
    return sum(8 if c.isupper() else 7 for c in text)


def radio_layout(enum, choices, shape, room=None):
    """Where each button of a radio group goes: (x, line, width) per button, and the container's
    width and height. Buttons showing the values themselves (no choices) keep equal steps on one
    line: up to eight take 70 pixels each, more share the room of six; a page of columns that fits
    its radios (fit="1") or a page with a narrower room (radiow="...") keeps them inside it.
    Buttons showing texts are as wide as their texts and flow onto further lines within the room."""
    page = shape.get("", {})
    room = room or int(page.get("radiow", 0)) or None
    if page.get("fit"):
        room = min(room or RADIO_ROOM, COLUMN_W - FIELD_X - 4)
    if not choices:
        count = max(1, len(enum))
        step = 70 if count <= 8 else 420 // count
        step = min(step, (room or RADIO_ROOM) // count)  # never past the page's right margin
        if step - 5 >= max((INDICATOR_W + text_width(value) for value in enum), default=0):
            return [(step * i, 0, step - 5) for i in range(len(enum))], step * count, 24
        choices = [(value, value) for value in enum]  # too narrow for one line: they flow
    room = room or RADIO_ROOM
    places, x, line, widest = [], 0, 0, 0
    for _, text in choices:
        w = INDICATOR_W + text_width(text)
        if x and x + w > room:
            x, line = 0, line + 1
        places.append((x, line, w))
        x += w + 5
        widest = max(widest, x - 5)
    return places, widest, RADIO_LINE * (line + 1)


def widget_lines(name, kind, label, enum, y, rules, tips, readonly=(), length=0, help_id=None, shape=None,
                 own_units=(), radio=None):
    pad = "      "
    shape = shape or {}
    if kind == "FL":
        return field_list_lines(name, label, y, pad)
    if kind == "SPL":
        return split_lines(name, label, y, pad)
    if kind == "SL":
        return slider_lines(name, label, y, pad)
    if kind in COMPOUND_H or kind[:2] in ("IA", "DA"):
        return compound_lines(name, kind, label, y, pad, rules)
    if kind == "G":
        return graph_lines(name, label, y, pad)
    if kind == "CA":
        return combo_array_lines(name, label, length, y, pad)
    if kind == "DL":
        return dot_list_lines(name, label, y, pad)
    if kind == "HB":
        return hex_byte_lines(name, label, y, pad)
    tip = {"tip": tips[name]} if name in tips else {}
    if help_id:
        tip["help"] = help_id
    if name in readonly:  # the overlay's <readonly widget="..."/>: shown, never typed into
        tip["editable"] = "0"
    # The overlay's <shape widget="..." class="..." maxlength="..."/>: a class of the family file's
    # own, or the most characters a field takes.
    tip.update(shape.get(name, {}))
    lines = []
    if kind == "T":
        lines.append(f"{pad}<toggle{attrs(name=name, x=10, y=y, w=260, h=20, text=label, **tip)}>")
        lines += rule_callback(rules, name, "value", pad + "  ")
        lines.append(f"{pad}</toggle>")
        return lines
    lines.append(f"{pad}<label{attrs(name='L_' + name, x=LABEL_X, y=y + 2, w=LABEL_W, h=20, text=label)}/>")
    if kind == "R":
        buttons = radio["choices"] if radio else [(value, value) for value in enum]
        # Buttons side by side, or on further lines when the room is too narrow for them.
        places, width, height = radio_layout(enum, radio and radio["choices"], shape, radio and radio["room"])
        lines.append(f"{pad}<radiocontainer{attrs(name=name, x=FIELD_X, y=y, w=width, h=height, **tip)}>")
        lines += rule_callback(rules, name, "value", pad + "  ")
        for (button, text), (x, line, w) in zip(buttons, places):
            lines.append(f"{pad}  <radiotoggle{attrs(name=button, x=x, y=RADIO_LINE * line, w=w, h=20, text=text)}/>")
        lines.append(f"{pad}</radiocontainer>")
    elif kind in ("C", "D"):
        lines.append(f"{pad}<combobox{attrs(name=name, x=FIELD_X, y=y, w=FIELD_W + 50, h=22, **tip)}>")
        lines += rule_callback(rules, name, "select", pad + "  ")
        # The enumeration as items; a parameter with display texts gets them from its mapping.
        lines += [f"{pad}  <item>{escape(value)}</item>" for value in enum]
        lines.append(f"{pad}</combobox>")
    elif kind == "S":
        # As the combo box: the enumeration as items, which a parameter's display texts replace.
        lines.append(f"{pad}<spinbutton{attrs(name=name, x=FIELD_X, y=y, w=60, h=22, **tip)}>")
        lines += [f"{pad}  <item>{escape(value)}</item>" for value in enum]
        lines.append(f"{pad}</spinbutton>")
    else:
        lines.append(f"{pad}<edit{attrs(name=name, x=FIELD_X, y=y, w=FIELD_W, h=22, **tip)}>")
        lines.append(f'{pad}  <callback event="key" name="GwView::Key_CB"/>')
        lines += rule_callback(rules, name, None, pad + "  ")
        lines.append(f"{pad}</edit>")
        if kind in UNITS:
            # The field's control view writes the unit in force into the label "<id>_L" (inches
            # after View > Inch, a speed in mm/s or cm/s by model); the text here is the metric one.
            unit_name = name + "_L"
            lines.append(f"{pad}<label{attrs(name=unit_name, x=FIELD_X + FIELD_W + UNIT_GAP, y=y + 2, w=UNIT_W, h=20, text=UNITS[kind])}/>")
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
            lines.append(f"{pad}<label{attrs(name='L_A%d' % row, x=LABEL_X, y=y + GRID_ROW * row + 2, w=GRID_X - 8, h=20, text='Row %d' % row)}/>")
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


COLUMN_W = 270  # a second column of rows starts this far right


def shifted(lines, dx):
    """The rows' outermost elements moved right by dx (their children keep their places)."""
    if not dx:
        return lines
    shift = lambda m: f' x="{int(m.group(1)) + dx}"'
    return [re.sub(r' x="(-?\d+)"', shift, line, count=1) if re.match(r"^ {6}<", line) else line
            for line in lines]


def raw_xml(element):
    return ET.tostring(element, encoding="unicode").strip()


def indented(xml, pad):
    """The lines of the element moved right by pad; the lines of a text that runs over several
    lines (a rule text) stay in the first column, where the rule language reads them."""
    return [pad + line if line.lstrip().startswith("<") else line for line in xml.splitlines()]


def render(family, overlay, bindings, params, texts):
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
        name = page.get("name")
        rules = {}
        for r in page.findall("callback"):
            rules.setdefault(r.get("widget"), []).append(
                (r.get("event", "value"), r.get("name", "GwView::EnableDisable_CB"), r.text or ""))
        tips = {t.get("widget"): t.text or "" for t in page.findall("tip")}
        readonly = {r.get("widget") for r in page.findall("readonly")}
        shape = {s.get("widget"): {k: v for k, v in s.attrib.items() if k != "widget"}
                 for s in page.findall("shape")}
        # The page's own room for radio groups: fit="1" keeps them inside a column, radiow="..."
        # inside that width.
        shape[""] = {k: page.get(k) for k in ("fit", "radiow") if page.get(k)}
        own_units = {u.get("widget") for u in page.findall("unit")}
        # The overlay's <omit widgets="..."/>: rows the family's demo dialog leaves to other pages.
        omitted = {w for o in page.findall("omit") for w in o.get("widgets", "").split(",")}
        # The overlay's <choice widget="..." value="...">text</choice> labels a radio button; its
        # <radio widget="..." room="..."/> gives a radio group a room of its own.
        labels = {}
        for c in page.findall("choice"):
            labels.setdefault(c.get("widget"), {})[c.get("value")] = c.text or ""
        rooms = {r.get("widget"): int(r.get("room")) for r in page.findall("radio")}
        height = int(page.get("h", 420))  # a page with more rows than the usual height
        out.append(f'  <dialog{attrs(name=name, title=page.get("title", name), w=560, h=height)}>')
        out.append('    <callback event="show" name="GwView::Show_CB"/>')
        out.append(f'    <container{attrs(name="BODY", x=0, y=0, w=560, h=height)}>')
        y = 10
        grid = []
        # The overlay's rowh="..." packs the rows closer; columns="2" starts a second column of
        # rows where the first reaches the bottom (bottom="..." leaves the rest to its extras).
        row_h = int(page.get("rowh", 0))
        columns = int(page.get("columns", 1))
        bottom = int(page.get("bottom", height - 10))
        column = 0
        for widget, kind in bindings.get(name, []):
            parameter = parameter_of(widget, params)
            if parameter is None or widget in omitted:
                continue
            label, enum, ptype, length = params[parameter]
            help_id = parameter if parameter != widget else None
            # A row whose kind the demo profile's parameter cannot take is left out.
            if not fits(kind, ptype, enum):
                continue
            if page.get("layout") == "rows" and GRID_NAME.match(widget):
                grid.append((widget, kind, label, enum, help_id))
                continue
            radio = None
            shown = texts(CHANNEL_PREFIX.sub("", parameter)) if kind == "R" else None
            if kind == "R" and (shown or widget in labels):
                # A parameter with display texts reaches its radio group as those texts.
                buttons = [(shown.get(value, value) if shown else value) for value in enum]
                radio = {"choices": [(b, labels.get(widget, {}).get(v, b)) for b, v in zip(buttons, enum)],
                         "room": rooms.get(widget)}
            step = row_h or row_height(kind)
            if kind == "R":
                lines_h = radio_layout(enum, radio and radio["choices"], shape, radio and radio["room"])[2]
                step = max(step, lines_h + (row_h or ROW_H) - RADIO_LINE)
            if columns > 1 and column + 1 < columns and y + step > bottom:
                column, y = column + 1, 10
            out += shifted(widget_lines(widget, kind, label, enum, y, rules, tips, readonly, length, help_id,
                                        shape, own_units, radio), COLUMN_W * column)
            y += step
        out += grid_lines(grid, y, page.get("converted", "").split(","))
        extra = page.find("extra")
        for child in (extra if extra is not None else []):
            out += indented(raw_xml(child), "      ")
        out += ["    </container>", "  </dialog>"]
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
                  read_display_texts(os.path.join(HERE, "..", "cmdtxt.ngw"), family))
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
