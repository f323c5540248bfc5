#!/usr/bin/env python3
"""The system's named colours are written in one file, the table of OrvaneDesign/Chrome/Appearance.h: no
other file of the tree spells one of their values again (in any letter case, with or without "#" or
"0x"), so a change of a colour is a change of that table. Pictures (SVG, PNG) keep the colours they were
drawn in.

Nor does a view map the table's names to their colours again: a switch, an if or ?: chain or an object map
that takes "red" to `Appearance.red`, "green" to `Appearance.green` … re-derives what `Appearance.colours`
holds, and each copy keeps a list of names of its own. A view maps its own words and takes the rest as
`Appearance.colours[name] ?? fallback`. One comparison that picks one look ("red" as a button's style) is no
such map; two of the table's names each taken to its own colour in one file are.

    python3 tests/Build/NamedColoursTest.py
"""

from __future__ import annotations

import os
import re
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
HOME = "OrvaneDesign/Chrome/Appearance.h"
PICTURES = (".svg", ".png", ".jpg", ".jpeg", ".ico", ".webp")
ENTRY = re.compile(r'NamedColour (\w+) \{ u"\w+", 0x([0-9A-Fa-f]{6}), 0x([0-9A-Fa-f]{6}) \};')
# A colour property of the view's own that is one of the table's colours: "blue" in
# `readonly property color blue: Appearance.blue`, so that `return blue` or `ink.blue` is that colour.
ALIAS = re.compile(r'\bproperty\s+color\s+(\w+)\s*:\s*Appearance\.(\w+)\s*$', re.MULTILINE)


def named_colours(root: Path) -> dict[str, str]:
    """Each value of the table, lower case, to the colour and form it is ("red, dark")."""
    values: dict[str, str] = {}
    for name, light, dark in ENTRY.findall((root / HOME).read_text(encoding="utf-8")):
        values[light.lower()] = f"{name}, light"
        values[dark.lower()] = f"{name}, dark"
    return values


def tree_files(root: Path) -> list[str]:
    """The files git tracks; outside a checkout, every file but the build folders' and hidden ones."""
    listed = subprocess.run(["git", "-c", "safe.directory=*", "-C", str(root), "ls-files", "-z"],
                            capture_output=True, check=False)
    if listed.returncode == 0:
        return [name for name in listed.stdout.decode("utf-8", "surrogateescape").split("\0") if name]
    found = []
    for folder, folders, names in os.walk(root):
        folders[:] = [f for f in folders if not f.startswith((".", "build"))]
        found += [os.path.relpath(os.path.join(folder, name), root) for name in names]
    return found


def spelled_again(root: Path) -> list[str]:
    """Every place outside the table that spells one of its values: "path:line: value (colour, form)"."""
    values = named_colours(root)
    pattern = re.compile("|".join(values))
    places = []
    for name in sorted(tree_files(root)):
        path = root / name
        if name == HOME or name.lower().endswith(PICTURES) or not path.is_file() or path.is_symlink():
            continue
        data = path.read_bytes()
        if b"\0" in data:
            continue
        text = data.decode("utf-8", "replace").lower()
        if not pattern.search(text):
            continue
        for number, line in enumerate(text.splitlines(), 1):
            for found in pattern.finditer(line):
                value = found.group(0)
                places.append(f"{name}:{number}: {value} ({values[value]})")
    return places


def colour_switches(root: Path) -> list[str]:
    """Every QML file that maps two or more of the table's names each to its own colour, with each such
    place: "path:line: "red" -> Appearance.red"."""
    names = sorted({place.split(",")[0] for place in named_colours(root).values()})
    value = r"(?:return\s+)?((?:\w+\.)?\w+)"
    name = "(" + "|".join(names) + ")"
    ways = [
        # case "red": [case "other":] return Appearance.red
        re.compile(r'\bcase\s+"' + name + r'"\s*:\s*(?:case\s+"[^"]*"\s*:\s*)*' + value),
        # x === "red" ? Appearance.red, if (x === "red") return Appearance.red, and the other way round
        re.compile(r'[!=]==?\s*"' + name + r'"\s*\)?\s*\??\s*' + value),
        re.compile(r'"' + name + r'"\s*===?\s*[\w.]+\s*\)?\s*\??\s*' + value),
        # ({ "red": Appearance.red, green: Appearance.green })
        re.compile(r'[{,]\s*"?' + name + r'"?\s*:\s*' + value),
    ]
    places = []
    for file in sorted(tree_files(root)):
        path = root / file
        if not file.endswith(".qml") or not path.is_file() or path.is_symlink():
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        colour_of = {alias: colour for alias, colour in ALIAS.findall(text)}
        found: dict[str, list[tuple[int, str]]] = {}  # each name to where it is mapped, by offset
        for way in ways:
            for match in way.finditer(text):
                key, written = match.group(1), match.group(2)
                held = written.split(".")[-1]
                colour = held if written.startswith("Appearance.") else colour_of.get(held)
                if colour == key:
                    line = text.count("\n", 0, match.start()) + 1
                    found.setdefault(key, []).append((match.start(), f'{file}:{line}: "{key}" -> {written}'))
        if len(found) >= 2:
            places += [place for _, place in sorted(p for each in found.values() for p in each)]
    return places


class TheTree(unittest.TestCase):
    def test_the_table_holds_every_named_colour(self) -> None:
        # A table the pattern no longer reads would let every file pass.
        colours = {place.split(",")[0] for place in named_colours(ROOT).values()}
        self.assertEqual(colours, {"orange", "red", "green", "purple", "teal", "gray", "yellow", "mint", "blue",
                                   "indigo", "pink", "brown", "cyan"})

    def test_no_file_spells_a_named_colour_again(self) -> None:
        self.maxDiff = None
        self.assertEqual(spelled_again(ROOT), [])

    def test_no_view_maps_the_named_colours_again(self) -> None:
        self.maxDiff = None
        self.assertEqual(colour_switches(ROOT), [])


class SmallTree(unittest.TestCase):
    """A tree of its own, a git checkout, with a table of made-up values and a few files that spell them or
    not."""

    def setUp(self) -> None:
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.root = Path(self.folder.name)
        self.write(HOME, 'inline constexpr NamedColour red { u"red", 0xE1B2C3, 0xD4E5F6 };\n'
                         'inline constexpr NamedColour blue { u"blue", 0x1A2B3C, 0x4D5E6F };\n')

    def write(self, name: str, text: str) -> None:
        path = self.root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")

    def found(self) -> list[str]:
        subprocess.run(["git", "init", "-q", str(self.root)], check=True)
        subprocess.run(["git", "-C", str(self.root), "add", "-A"], check=True)
        return spelled_again(self.root)

    def test_finds_each_spelling_of_a_value_and_leaves_the_table_and_pictures_alone(self) -> None:
        self.write("Mod/Menu.qml", 'Text {\n    color: dark ? "#d4e5f6" : Appearance.text\n}\n')
        self.write("Mod/Tile.cpp", "painter.fillPath(tile, QColor(0x1A2B3C));\n")
        self.write("Mod/fixture.json", '{"color": "e1b2c3cc"}\n')
        self.write("Mod/icon.svg", '<stop stop-color="#E1B2C3"/>\n')
        self.write("Mod/Calm.qml", 'Text { color: Appearance.red; text: "#e1b2c" }\n')
        self.assertEqual(self.found(), [
            "Mod/Menu.qml:2: d4e5f6 (red, dark)",
            "Mod/Tile.cpp:1: 1a2b3c (blue, light)",
            "Mod/fixture.json:1: e1b2c3 (red, light)",
        ])


    def test_finds_each_way_of_mapping_the_names_again_and_leaves_the_views_own_words(self) -> None:
        self.write("Mod/Switch.qml", 'QtObject {\n'
                                     '    readonly property color blue: Appearance.blue\n'
                                     '    function tint(name: string): color {\n'
                                     '        switch (name) {\n'
                                     '        case "red":\n'
                                     '            return Appearance.red\n'
                                     '        case "blue": case "app": return blue\n'
                                     '        default: return "transparent"\n'
                                     '        }\n'
                                     '    }\n'
                                     '}\n')
        self.write("Mod/Chain.qml", 'Text {\n'
                                    '    color: run.color === "red" ? Appearance.red\n'
                                    '           : "blue" === run.color ? Appearance.blue : Appearance.text\n'
                                    '}\n')
        self.write("Mod/If.qml", 'QtObject {\n'
                                 '    function tone(name) {\n'
                                 '        if (name == "blue") return Appearance.blue\n'
                                 '        if (name === "red")\n'
                                 '            return Appearance.red\n'
                                 '    }\n'
                                 '}\n')
        self.write("Mod/Map.qml", 'QtObject {\n'
                                  '    readonly property var tones: ({ "red": Appearance.red, blue: Appearance.blue })\n'
                                  '}\n')
        # Its own words, the table through its function, one look picked by one comparison, a name
        # taken to another colour, and properties that are the table's colours: none of these.
        self.write("Mod/Calm.qml", 'QtObject {\n'
                                   '    readonly property color red: Appearance.red\n'
                                   '    readonly property color blue: Appearance.blue\n'
                                   '    function tint(name: string): color {\n'
                                   '        switch (name) {\n'
                                   '        case "app": return Appearance.blue\n'
                                   '        case "used": return Appearance.accent\n'
                                   '        default: return Appearance.colours[name] ?? "transparent"\n'
                                   '        }\n'
                                   '    }\n'
                                   '    readonly property color pill: style === "red" ? Appearance.red : Appearance.text\n'
                                   '    readonly property color row: name === "blue" ? Appearance.accent : Appearance.colours[name]\n'
                                   '}\n')
        self.assertEqual(colour_switches(self.root), [
            'Mod/Chain.qml:2: "red" -> Appearance.red',
            'Mod/Chain.qml:3: "blue" -> Appearance.blue',
            'Mod/If.qml:3: "blue" -> Appearance.blue',
            'Mod/If.qml:4: "red" -> Appearance.red',
            'Mod/Map.qml:2: "red" -> Appearance.red',
            'Mod/Map.qml:2: "blue" -> Appearance.blue',
            'Mod/Switch.qml:5: "red" -> Appearance.red',
            'Mod/Switch.qml:7: "blue" -> blue',
        ])


if __name__ == "__main__":
    unittest.main()
