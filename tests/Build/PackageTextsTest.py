#!/usr/bin/env python3
"""The texts the Debian package ships beside the programs (cmake/package-texts.py), read back by Debian's
and AppStream's own tools: the changelog made from a metainfo's releases, the catalog that names the
screenshot, and the copyright, which names the licences the metainfo states.

    python3 tests/Build/PackageTextsTest.py
"""

from __future__ import annotations

import re
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
SCRIPT = ROOT / "cmake" / "package-texts.py"
METAINFO = ROOT / "Orvane_Quon" / "Desktop" / "org.orvane.Quon.metainfo.xml"

RELEASES = """<?xml version="1.0" encoding="UTF-8"?>
<component type="desktop-application">
  <id>org.example.Tool</id>
  <name>Tool</name>
  <summary>A tool</summary>
  <releases>
    <release version="1.1.0" date="2026-03-02" urgency="high">
      <description>
        <p>Two fixes, the second of them described at such a length that it cannot stay on one line of
           the changelog and has to be wrapped onto a second one.</p>
        <ul><li>The first fix.</li><li>The second fix.</li></ul>
      </description>
    </release>
    <release version="1.0.0" date="2026-01-15">
      <description><p>The first release.</p></description>
    </release>
  </releases>
</component>
"""


def run(*arguments: str) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(SCRIPT), *arguments], capture_output=True, text=True)


class Folder(unittest.TestCase):
    def setUp(self) -> None:
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = Path(folder.name)

    def write(self, name: str, text: str) -> Path:
        path = self.folder / name
        path.write_text(text)
        return path


class Changelog(Folder):
    def test_every_release_is_an_entry_debian_reads(self) -> None:
        metainfo = self.write("tool.metainfo.xml", RELEASES)
        made = run("changelog", str(metainfo), "1.1.0", "tool", "Tool makers <tool@example.org>",
                   str(self.folder / "changelog"))
        self.assertEqual(made.returncode, 0, made.stderr)
        text = (self.folder / "changelog").read_text()
        self.assertLessEqual(max(len(line) for line in text.splitlines()), 80)

        def field(name: str, *more: str) -> str:
            return subprocess.run(["dpkg-parsechangelog", "-l", str(self.folder / "changelog"), *more,
                                   "--show-field", name], check=True, capture_output=True, text=True).stdout

        self.assertEqual(field("Version").strip(), "1.1.0")
        self.assertEqual(field("Maintainer").strip(), "Tool makers <tool@example.org>")
        self.assertEqual(field("Date").strip(), "Mon, 02 Mar 2026 00:00:00 +0000")
        entries = subprocess.run(["dpkg-parsechangelog", "-l", str(self.folder / "changelog"), "--format",
                                  "rfc822", "--all"], check=True, capture_output=True, text=True).stdout
        self.assertEqual(re.findall(r"(?m)^Version: (.*)$", entries), ["1.1.0", "1.0.0"])
        self.assertEqual(re.findall(r"(?m)^Urgency: (.*)$", entries), ["high", "medium"])
        # A paragraph and each list item are one change each; a long one runs on, indented.
        self.assertEqual(field("Changes").count(" * "), 3)
        self.assertRegex(text, r"(?m)^  \* Two fixes, .*\n    [a-z]")

    def test_refused_when_the_newest_release_is_not_the_package_version(self) -> None:
        metainfo = self.write("tool.metainfo.xml", RELEASES)
        for version, said in (("1.2.0", "1.1.0"), ("1.0.0", "1.1.0")):
            with self.subTest(version=version):
                made = run("changelog", str(metainfo), version, "tool", "T <t@example.org>",
                           str(self.folder / "changelog"))
                self.assertEqual(made.returncode, 1)
                self.assertIn(said, made.stderr)
                self.assertIn(version, made.stderr)
                self.assertFalse((self.folder / "changelog").exists())


class Catalog(Folder):
    def test_the_component_gains_its_package_icon_and_screenshot(self) -> None:
        metainfo = self.write("tool.metainfo.xml", RELEASES)
        desktop = self.write("tool.desktop", "[Desktop Entry]\nName=Tool\nIcon=org.example.Tool\n"
                             "[Desktop Action Other]\nIcon=other\n")
        picture = self.folder / "main.png"
        picture.write_bytes(b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR"
                            + struct.pack(">II", 1320, 880) + b"\x08\x06\x00\x00\x00")
        catalog = self.folder / "tool.xml"
        made = run("catalog", str(metainfo), str(desktop), "tool", "file:///usr/share/tool", str(catalog),
                   "--screenshot", "screenshots/main.png", str(picture), "The main window")
        self.assertEqual(made.returncode, 0, made.stderr)

        components = ET.parse(catalog).getroot()
        self.assertEqual(components.get("media_baseurl"), "file:///usr/share/tool")
        component = components.find("component")
        self.assertEqual([child.tag for child in component][:2], ["id", "pkgname"])
        self.assertEqual(component.findtext("pkgname"), "tool")
        self.assertEqual(component.findtext("summary"), "A tool")
        self.assertEqual(len(component.findall("releases/release")), 2)
        # AppStream's own reader takes it as a catalog, the screenshot under the media base.
        read = subprocess.run(["appstreamcli", "convert", str(catalog), str(self.folder / "tool.yml")],
                              capture_output=True, text=True)
        self.assertEqual(read.returncode, 0, read.stderr)
        yaml = (self.folder / "tool.yml").read_text()
        self.assertIn("MediaBaseUrl: file:///usr/share/tool", yaml)
        self.assertIn("Package: tool", yaml)
        self.assertRegex(yaml, r"Icon:\n  stock: org.example.Tool\n")
        self.assertRegex(yaml, r"- default: true\n  caption:\n    C: The main window\n(.*\n)*?    url: "
                               r"/?screenshots/main.png\n    width: 1320\n    height: 880\n")

    def test_refused_for_a_web_media_base_or_a_picture_that_is_no_png(self) -> None:
        metainfo = self.write("tool.metainfo.xml", RELEASES)
        desktop = self.write("tool.desktop", "[Desktop Entry]\nIcon=tool\n")
        text = self.write("main.png", "not a picture")
        for base, picture in (("https://example.org/media", None), ("file:///usr/share/tool", text)):
            with self.subTest(base=base):
                shots = ["--screenshot", "main.png", str(picture), "Main"] if picture else []
                made = run("catalog", str(metainfo), str(desktop), "tool", base, str(self.folder / "t.xml"),
                           *shots)
                self.assertEqual(made.returncode, 1)
                self.assertFalse((self.folder / "t.xml").exists())


class Copyright(unittest.TestCase):
    def test_names_the_licences_the_metainfo_states(self) -> None:
        paragraphs = [dict(re.findall(r"^([A-Za-z-]+): (.*)$", block, re.M))
                      for block in (ROOT / "Orvane_Quon" / "Desktop" / "copyright.in").read_text().split("\n\n")]
        self.assertTrue(paragraphs[0]["Format"].startswith("https://www.debian.org/doc/packaging-manuals/"))
        files = {p["Files"]: p["License"] for p in paragraphs if "Files" in p}
        metainfo = ET.parse(METAINFO).getroot()
        self.assertEqual(files["*"], metainfo.findtext("project_license"))
        self.assertEqual(files[str(METAINFO.relative_to(ROOT))], metainfo.findtext("metadata_license"))
        texts = {p["License"] for p in paragraphs if "License" in p and "Files" not in p}
        self.assertEqual(set(files.values()) - texts, set(), "a licence named without its text")


if __name__ == "__main__":
    unittest.main()
