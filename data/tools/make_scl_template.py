#!/usr/bin/python3
"""Writes a family's script template, DevDescr/<family>/scl_000.tpl, from its profile.

The template lays out every script the program writes for the family: the identification section,
comment lines with the date, the program and the template, the device type and software version,
one "<key>=$$<key>" line per parameter in profile order, the place of the extra commands, and the
read-only operating data. Run it after changing a profile:

    /usr/bin/python3 data/tools/make_scl_template.py            # every family
    /usr/bin/python3 data/tools/make_scl_template.py DXP73x     # one family
    /usr/bin/python3 data/tools/make_scl_template.py DXP73x --stdout
"""
import os
import sys

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# Groups whose single parameter is named group + "NONAME": their key is the group code alone.
UNNAMED_GROUPS = ("GN", "BT", "FD")

# The operating-data groups of each family's variant, as core/OpDtRepo.cpp builds them (group code,
# field codes). The user text "TX" goes into "[Notebook_RO]", the rest into "[Operating_Data_RO]".
_ID = "vtnfdqas"
_GENERAL = [("ID", _ID), ("TX", "u"), ("DD", "tcoaig"), ("CN", "hs"), ("CC", "cgxmny")]
OPERATING_DATA = {
    "DXP73x": _GENERAL,
    "MPT17x": _GENERAL,
    "KWR755": [("{00}ID", "vtnfdqa"), ("{01}ID", "vtnfdqa"), ("{02}ID", "vtnfdqa"), ("{00}TX", "u"),
               ("{00}DD", "tcoaig"), ("{00}CN", "hs"), ("{00}CC", "cgxmny")],
    "MPT12x": _GENERAL,
    "WQE755": _GENERAL,
}
NOTEBOOK_GROUP = "TX"


def read_profile(path):
    """The profile's sections in file order: {name: [(key, value), ...]}."""
    sections, current = {}, None
    with open(path, encoding="latin-1") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], [])
            elif current is not None and ":" in line:
                key, value = line.split(":", 1)
                current.append((key.strip(), value.strip()))
    return sections


def parameter_keys(sections):
    """Every parameter's key in the order of the repository built from the profile."""
    keys = []
    for name, code in sections.get("ParameterGroups", []):
        entries = sections.get(name, [])
        one_of = entries[0][1] if entries and entries[0][0] == "OneOf" else ""
        params = [key for key, _ in entries if key != "OneOf"]
        for sub in one_of.split(",") if one_of else [""]:
            group = code + sub.strip()
            bare = group[4:] if group.startswith("{") else group
            for param in params:
                if param == "NONAME" and bare in UNNAMED_GROUPS:
                    keys.append(group)
                else:
                    keys.append(group + param)
    return keys


def template(family):
    sections = read_profile(os.path.join(DATA, "DevDescr", family, family + ".prf"))
    lines = ["[Norv AG, Script DXP Language]",
             "; Parameter set of a " + family + " device",
             "; Date: $$Date",
             "; Written by: $$From",
             "; Template: $$Created_by",
             "[DXP_Type_Target]",
             "Type=$$Type",
             "Version=$$Version",
             "[Parameter]"]
    lines += [f"{key}=$${key}" for key in parameter_keys(sections)]
    lines += ["[Extras]", "$$Extras", "[Operating_Data_RO]"]
    groups = OPERATING_DATA[family]
    notebook = []
    for group, fields in groups:
        entries = [f"{group}{field}=$${group}{field}" for field in fields]
        bare = group[4:] if group.startswith("{") else group
        if bare == NOTEBOOK_GROUP:
            notebook += entries
        else:
            lines += entries
    lines += ["[Notebook_RO]"] + notebook
    return "".join(line + "\r\n" for line in lines)


def main(argv):
    families = [a for a in argv if not a.startswith("--")] or sorted(OPERATING_DATA)
    for family in families:
        text = template(family)
        if "--stdout" in argv:
            sys.stdout.buffer.write(text.encode("latin-1"))
            continue
        with open(os.path.join(DATA, "DevDescr", family, "scl_000.tpl"), "wb") as f:
            f.write(text.encode("latin-1"))


if __name__ == "__main__":
    main(sys.argv[1:])
