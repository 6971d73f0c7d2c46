#!/usr/bin/env python3
"""Writes the window's layout table (a C++ header) from the Designer file that lays it out.

    generate_form_layout.py MainForm.ui FormLayout.h.in FormLayout.h

The Designer file is read as Designer and uic write it: one top-level widget (the window) whose
children are the components, each with its own properties. A file the table cannot be made
from stops the build with a message that starts "generate_form_layout.py:" and names the fault.
"""
import pathlib
import sys
import xml.etree.ElementTree as ElementTree

KINDS = {
    "gmvin::MnemonicLabel": "kLabel",
    "gmvin::ValueLabel": "kValueLabel",
    "gmvin::MemoField": "kMemo",
    "gmvin::VinEdit": "kEdit",
    "QPushButton": "kButton",
    "QFrame": "kBevel",
}

# Qt's alignment names as the flag values the table uses (the same numbers as Qt's).
ALIGNMENTS = {
    "Qt::AlignLeft": 0x01,
    "Qt::AlignLeading": 0x01,
    "Qt::AlignRight": 0x02,
    "Qt::AlignTrailing": 0x02,
    "Qt::AlignHCenter": 0x04,
    "Qt::AlignTop": 0x20,
    "Qt::AlignBottom": 0x40,
    "Qt::AlignVCenter": 0x80,
    "Qt::AlignCenter": 0x84,
}


class LayoutError(Exception):
    pass


def prop(widget, name):
    """The value element of the widget's own property `name`, or None."""
    for p in widget.findall("property"):
        if p.get("name") == name and len(p) == 1:
            return p[0]
    return None


def text_of(widget, name, tag, fallback):
    value = prop(widget, name)
    if value is None or value.tag != tag:
        return fallback
    return value.text or ""


def box_of(widget, what):
    rect = prop(widget, "geometry")
    try:
        return tuple(int(rect.find(n).text) for n in ("x", "y", "width", "height"))
    except (AttributeError, TypeError, ValueError):
        raise LayoutError("%s has no geometry" % what) from None


def font_of(widget, family, px, bold):
    """Family, pixel size and weight of `widget`, each the given one where it sets none."""
    font = prop(widget, "font")
    if font is not None and font.tag == "font":
        family = font.findtext("family", family)
        weight = font.findtext("bold")
        if weight in ("true", "false"):
            bold = weight == "true"
    px = int(text_of(widget, "fontPixelSize", "number", str(px)))
    return family, px, bold


def alignment_of(widget):
    value = 0
    names = text_of(widget, "alignment", "set", "")
    for name in filter(None, (n.strip() for n in names.split("|"))):
        if name not in ALIGNMENTS:
            raise LayoutError("unknown alignment %s" % name)
        value |= ALIGNMENTS[name]
    return value


def literal(text):
    """`text` as a C++ string literal; UTF-8 stays as it is."""
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    return '"%s"' % escaped.replace("\r", "\\r").replace("\n", "\\n")


def cxx_bool(value):
    return "true" if value else "false"


def layout(ui_path):
    root = ElementTree.parse(ui_path).getroot()
    window = root.find("widget")
    if window is None:
        raise LayoutError("%s holds no widget" % ui_path)
    if not window.get("class") or not window.get("name"):
        raise LayoutError("the window's widget has no class or name")
    children = window.findall("widget")
    if not children:
        raise LayoutError("the window has no components")
    family, px, bold = font_of(window, "", 0, False)
    if not family or px == 0:
        raise LayoutError("the window has no font family or fontPixelSize")
    values = {
        "window_name": window.get("name"),
        "window_caption": literal(text_of(window, "windowTitle", "string", "")),
        "window_box": "{%d, %d, %d, %d}" % box_of(window, "the window"),
        "window_family_literal": literal(family),
        "window_px": str(px),
        "window_bold": cxx_bool(bold),
    }

    tab_names = [t.text or "" for t in root.findall("tabstops/tabstop")]
    rows = []
    names = set()
    for child in children:
        cls, name = child.get("class"), child.get("name")
        if child.find(".//widget") is not None:
            raise LayoutError("%s holds widgets of its own" % name)
        if cls not in KINDS:
            raise LayoutError("%s is a %s, which the table has no kind for" % (name, cls))
        if name in names:
            raise LayoutError("%s is there twice" % name)
        names.add(name)
        c_family, c_px, c_bold = font_of(child, family, px, bold)
        rows.append(
            '    {"%s", Kind::%s, {%d, %d, %d, %d}, %s, %s, %d, %s, %#x, %s, %s, %s, %d, %s},\n'
            % (
                (name, KINDS[cls]) + box_of(child, name) + (
                    literal(text_of(child, "text", "string", "")),
                    literal(c_family),
                    c_px,
                    cxx_bool(c_bold),
                    alignment_of(child),
                    literal(text_of(child, "toolTip", "string", "")),
                    text_of(child, "enabled", "bool", "true"),
                    text_of(child, "default", "bool", "false"),
                    tab_names.index(name) if name in tab_names else -1,
                    text_of(child, "maxLength", "number", "0"),
                )
            )
        )
    for stop in tab_names:
        if stop not in names:
            raise LayoutError("the tab order names %s, which is no component" % stop)
    values["count"] = str(len(rows))
    values["rows"] = "".join(rows)
    values["ui_name"] = pathlib.Path(ui_path).name
    return values


def main(argv):
    if len(argv) != 4:
        sys.exit("usage: generate_form_layout.py UI TEMPLATE OUTPUT")
    ui_path, template_path, output_path = argv[1:]
    try:
        values = layout(ui_path)
    except (LayoutError, ElementTree.ParseError) as error:
        sys.exit("generate_form_layout.py: %s" % error)
    text = pathlib.Path(template_path).read_text(encoding="utf-8")
    for key, value in values.items():
        text = text.replace("@%s@" % key, value)
    output = pathlib.Path(output_path)
    output.parent.mkdir(parents=True, exist_ok=True)
    if not output.exists() or output.read_text(encoding="utf-8") != text:
        output.write_text(text, encoding="utf-8", newline="\n")


if __name__ == "__main__":
    main(sys.argv)
