#!/usr/bin/env python3
"""Compiles gmvin-batch's catalogue of messages, a gettext PO file, into the C++ table that the
program looks its messages up in (batch/common/Messages.cpp includes it).

Usage: catalogue.py ja.po MessageCatalogue.inc

Every entry must be translated and not fuzzy (a message the catalogue leaves out would show in
English); the table is sorted by the English text, byte by byte, for a binary search.
"""
import sys


def unquote(line, where):
    """The text of one quoted PO string, its C escapes resolved."""
    line = line.strip()
    if len(line) < 2 or line[0] != '"' or line[-1] != '"':
        sys.exit(f"{where}: not a quoted string: {line}")
    body, out, i = line[1:-1], [], 0
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}
    while i < len(body):
        c = body[i]
        if c == "\\":
            if i + 1 == len(body) or body[i + 1] not in escapes:
                sys.exit(f"{where}: unknown escape in {line}")
            out.append(escapes[body[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def entries(path):
    """The (msgid, msgstr, flags, line number) of each entry of the PO file at `path`."""
    found, current, field, flags = [], None, None, set()
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, line in enumerate(lines + [""], 1):
        where = f"{path}:{number}"
        if line.startswith("#,"):
            flags |= {flag.strip() for flag in line[2:].split(",")}
        if line.startswith("#") or not line.strip():
            if current and field == "msgstr":
                found.append((current["msgid"], current["msgstr"], flags, current["line"]))
                current, field, flags = None, None, set()
            continue
        if line.startswith("msgid "):
            current, field = {"msgid": unquote(line[6:], where), "msgstr": "", "line": number}, "msgid"
        elif line.startswith("msgstr "):
            if not current:
                sys.exit(f"{where}: msgstr without msgid")
            current["msgstr"], field = unquote(line[7:], where), "msgstr"
        elif line.startswith('"') and current:
            current[field] += unquote(line, where)
        else:
            sys.exit(f"{where}: not understood: {line}")
    return found


def literal(text):
    """`text` as a C++ string literal (UTF-8 kept as it is)."""
    out = []
    for c in text:
        if c == "\\":
            out.append("\\\\")
        elif c == '"':
            out.append('\\"')
        elif c == "\n":
            out.append("\\n")
        elif ord(c) < 0x20:
            out.append(f"\\{ord(c):03o}")
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def main():
    source, target = sys.argv[1:3]
    table = {}
    for msgid, msgstr, flags, line in entries(source):
        if not msgid:
            continue  # the header
        if "fuzzy" in flags or not msgstr:
            sys.exit(f"{source}:{line}: not translated (or fuzzy): {msgid!r}")
        if msgid in table:
            sys.exit(f"{source}:{line}: twice: {msgid!r}")
        table[msgid] = msgstr
    rows = sorted(table.items(), key=lambda item: item[0].encode("utf-8"))
    with open(target, "w", encoding="utf-8") as f:
        f.write(f"// Generated from {source.split('/')[-1]} by catalogue.py: do not edit.\n")
        f.write("constexpr Entry kJapanese[] = {\n")
        for msgid, msgstr in rows:
            f.write(f"    {{{literal(msgid)},\n     {literal(msgstr)}}},\n")
        f.write("};\n")


if __name__ == "__main__":
    main()
