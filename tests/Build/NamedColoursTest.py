#!/usr/bin/env python3
"""The system's named colours are written in one file, the table of OrvaneDesign/Chrome/Appearance.h: no
other file of the tree spells one of their values again (in any letter case, with or without "#" or
"0x"), so a change of a colour is a change of that table. Pictures (SVG, PNG) keep the colours they were
drawn in.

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


class TheTree(unittest.TestCase):
    def test_the_table_holds_every_named_colour(self) -> None:
        # A table the pattern no longer reads would let every file pass.
        colours = {place.split(",")[0] for place in named_colours(ROOT).values()}
        self.assertEqual(colours, {"orange", "red", "green", "purple", "teal", "gray", "yellow", "mint", "blue",
                                   "indigo", "pink", "brown", "cyan"})

    def test_no_file_spells_a_named_colour_again(self) -> None:
        self.maxDiff = None
        self.assertEqual(spelled_again(ROOT), [])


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


if __name__ == "__main__":
    unittest.main()
