#!/usr/bin/env python3
"""The README's list of Debian packages names what scripts/install-deps.sh installs, no more and no less.

Each item of the README's "## Dependencies (Debian 12 packages)" section reads "- NAMES: why", NAMES
separated by commas (or "and"): a name with parentheses stands for the packages inside them, separated
by commas; a name without is a package when it is written as one (lower case, digits and "+-."), and a
plain word otherwise (like "Qt D-Bus").

    python3 tests/Build/DependencyListTest.py
"""

from __future__ import annotations

import re
import subprocess
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
PACKAGE = re.compile(r"[a-z0-9][a-z0-9+.-]+")


def script_packages(script: Path) -> list[str]:
    """The packages the script's own array holds, as bash reads it."""
    text = script.read_text()
    found = re.search(r"^packages=\($.*?^\)$", text, re.M | re.S)
    if not found:
        raise AssertionError(f"{script} has no packages=( ... ) list")
    listed = subprocess.run(["bash", "-c", found.group(0) + '\nprintf "%s\\n" "${packages[@]}"'],
                            check=True, capture_output=True, text=True).stdout
    return listed.split()


def top_level_parts(label: str) -> list[str]:
    """The label split at its commas and "and"s outside parentheses."""
    parts, depth, start = [], 0, 0
    for at, char in enumerate(label):
        depth += {"(": 1, ")": -1}.get(char, 0)
        if depth < 0:
            raise ValueError(f"\"{label}\" closes a parenthesis it did not open")
        if depth == 0 and char == ",":
            parts.append(label[start:at])
            start = at + 1
    if depth:
        raise ValueError(f"\"{label}\" leaves a parenthesis open")
    parts.append(label[start:])
    return [piece.strip() for part in parts for piece in re.split(r"\s+and\s+(?![^()]*\))", part)]


def names_of(label: str) -> list[str]:
    """The packages one item's NAMES give; raises on a parenthesis holding anything but packages."""
    packages = []
    for part in top_level_parts(label):
        groups = re.findall(r"\(([^()]*)\)", part)
        for group in groups:
            for name in (n.strip() for n in group.split(",")):
                if not PACKAGE.fullmatch(name):
                    raise ValueError(f"\"{name}\" in \"{label}\" is not a package name")
                packages.append(name)
        if not groups and PACKAGE.fullmatch(part):
            packages.append(part)
    return packages


def readme_packages(readme: Path) -> list[str]:
    section = re.search(r"^## Dependencies \(Debian 12 packages\)\n(.*?)(?=^## |\Z)", readme.read_text(),
                        re.M | re.S)
    if not section:
        raise AssertionError(f"{readme} has no \"## Dependencies (Debian 12 packages)\" section")
    packages = []
    for line in section.group(1).splitlines():
        if line.startswith("- "):
            label, colon, _ = line[2:].partition(": ")
            if not colon:
                raise ValueError(f"the item \"{line}\" has no \": \" after its names")
            packages.extend(names_of(label))
    return packages


class ReadingTheNames(unittest.TestCase):
    def test_each_form_of_name(self) -> None:
        cases = [
            ("GCC 12 (g++), CMake 3.25 (cmake), ccache, pkg-config", ["g++", "cmake", "ccache", "pkg-config"]),
            ("Qt 6.4 (qt6-base-dev, qt6-svg-dev)", ["qt6-base-dev", "qt6-svg-dev"]),
            ("unzip and zip", ["unzip", "zip"]),
            ("Qt D-Bus", []),
            ("Qt Multimedia (qt6-multimedia-dev) over GStreamer (libgstreamer1.0-dev)",
             ["qt6-multimedia-dev", "libgstreamer1.0-dev"]),
            ("Xvfb (xvfb", None),
            ("dbus-daemon (tests only)", None),
        ]
        for label, packages in cases:
            with self.subTest(label=label):
                if packages is None:
                    with self.assertRaises(ValueError):
                        names_of(label)
                else:
                    self.assertEqual(names_of(label), packages)


class TheTwoLists(unittest.TestCase):
    def test_readme_names_what_the_script_installs(self) -> None:
        script = script_packages(ROOT / "scripts" / "install-deps.sh")
        readme = readme_packages(ROOT / "README.md")
        self.assertGreater(len(script), 50)
        self.assertEqual(len(script), len(set(script)), "a package the script names twice")
        self.assertEqual(len(readme), len(set(readme)), "a package the README names twice")
        self.assertEqual(sorted(set(script) - set(readme)), [], "installed by the script, not in the README")
        self.assertEqual(sorted(set(readme) - set(script)), [], "in the README, not installed by the script")


if __name__ == "__main__":
    unittest.main()
