#!/usr/bin/env python3
"""Every relative link in the tracked Markdown files points to a tracked file or folder, and a link's
"#anchor" into a Markdown file to a heading that file has.

A link is an inline one, "[text](target)" or "![text](target)", or a reference definition,
"[name]: target"; links inside code (fenced or indented blocks, `spans`) are not links. A target with a
scheme ("https:", "mailto:") is left alone. A relative target is read from the linking file's folder
("/" from the top of the repository). An anchor is matched as the hosting site names a heading: the
heading's text in lower case, without punctuation, each space a hyphen, and a second heading of the
same name "-1" after it.

    python3 tests/Build/MarkdownLinksTest.py
"""

from __future__ import annotations

import posixpath
import re
import subprocess
import unittest
from pathlib import Path
from urllib.parse import unquote

ROOT = Path(__file__).resolve().parent.parent.parent
FENCE = re.compile(r"^ {0,3}(```|~~~)")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
INLINE = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*(<[^>]*>|[^)\s]+)(?:\s+(?:\"[^\"]*\"|'[^']*'))?\s*\)")
DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(<[^>]*>|\S+)")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:|^//")


def prose_lines(text: str) -> list[tuple[int, str]]:
    """The file's lines outside code blocks, numbered from 1."""
    lines, fence, indented, previous_blank = [], None, False, True
    for number, line in enumerate(text.split("\n"), 1):
        blank = not line.strip()
        opened = FENCE.match(line)
        if fence:
            if opened and opened.group(1) == fence:
                fence = None
            previous_blank = False
            continue
        if opened:
            fence, indented, previous_blank = opened.group(1), False, False
            continue
        # An indented code block begins after a blank line and lasts until a line that is not indented.
        if line.startswith(("    ", "\t")) and (previous_blank or indented):
            indented, previous_blank = True, False
            continue
        if not blank:
            indented = False
        previous_blank = blank
        lines.append((number, line))
    return lines


def anchors(text: str) -> set[str]:
    """The anchors of the file's headings."""
    seen: dict[str, int] = {}
    found = set()
    for _, line in prose_lines(text):
        heading = HEADING.match(line)
        if not heading:
            continue
        words = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", heading.group(2))
        slug = re.sub(r"[^\w\- ]", "", words.lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        found.add(slug if count == 0 else f"{slug}-{count}")
    return found


def links(text: str) -> list[tuple[int, str]]:
    """The file's link targets and their line numbers."""
    found = []
    for number, line in prose_lines(text):
        line = CODE_SPAN.sub("code", line)
        targets = [m.group(1) for m in INLINE.finditer(line)]
        definition = DEFINITION.match(line)
        if definition:
            targets.append(definition.group(1))
        found += [(number, target.strip("<>")) for target in targets]
    return found


def link_faults(texts: dict[str, str], tracked: set[str]) -> list[tuple[str, str, str]]:
    """(file:line, target, what is wrong) for each relative link of the given files that does not resolve."""
    folders = {parent for name in tracked for parent in parents_of(name)}
    faults = []
    for name, text in sorted(texts.items()):
        for number, target in links(text):
            if SCHEME.match(target):
                continue
            path, _, anchor = target.partition("#")
            path = unquote(path)
            if not path:
                place = name
            else:
                joined = path.lstrip("/") if path.startswith("/") else posixpath.join(posixpath.dirname(name), path)
                place = posixpath.normpath(joined)
                if place == ".." or place.startswith("../"):
                    faults.append((f"{name}:{number}", target, "leads out of the repository"))
                    continue
                if place not in tracked and place not in folders:
                    faults.append((f"{name}:{number}", target, "no such tracked file or folder"))
                    continue
            if anchor and place.endswith(".md") and (place in texts or place in tracked):
                text_there = texts[place] if place in texts else (ROOT / place).read_text(encoding="utf-8")
                if anchor not in anchors(text_there):
                    faults.append((f"{name}:{number}", target, f"no heading #{anchor} in {place}"))
    return faults


def parents_of(name: str) -> list[str]:
    parts = name.split("/")[:-1]
    return ["/".join(parts[:end]) for end in range(1, len(parts) + 1)]


def tracked_files() -> set[str]:
    out = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z"], check=True, capture_output=True).stdout
    return {name for name in out.decode().split("\0") if name}


class SmallTrees(unittest.TestCase):
    def test_what_resolves_and_what_does_not(self) -> None:
        tracked = {"README.md", "b.md", "sub/x.h", "bench/a.md"}
        b = "# Top heading\n\n## Notes\n\ntext\n\n## Notes\n\n```\n## Inside code\n```\n"
        cases = [
            ("a tracked file", "[a](b.md)", []),
            ("a missing file", "see [a](missing.md).", ["missing.md"]),
            ("a title after the target", '[a](b.md "the b")', []),
            ("a picture", "![a](missing.png)", ["missing.png"]),
            ("a folder of tracked files", "[a](sub/) [b](sub)", []),
            ("a folder with nothing tracked", "[a](nosub/)", ["nosub/"]),
            ("a heading of another file", "[a](b.md#top-heading)", []),
            ("a heading it lacks", "[a](b.md#nope)", ["b.md#nope"]),
            ("the second heading of a name", "[a](b.md#notes-1)", []),
            ("no third one", "[a](b.md#notes-2)", ["b.md#notes-2"]),
            ("a heading inside code is none", "[a](b.md#inside-code)", ["b.md#inside-code"]),
            ("a heading of its own file, code and punctuation dropped",
             "## Where `Platform` lives (here)\n\n[a](#where-platform-lives-here)", []),
            ("an anchor of its own file it lacks", "[a](#elsewhere)", ["#elsewhere"]),
            ("links inside code are none", "```\n[a](missing.md)\n```\n\n`[a](missing.md)`\n\n    [a](gone.md)", []),
            ("addresses with a scheme", "[a](https://example.org/x.md) [b](mailto:a@b.c)", []),
            ("out of the repository", "[a](../outside.md)", ["../outside.md"]),
            ("from the top", "[a](/sub/x.h) [b](/sub/y.h)", ["/sub/y.h"]),
            ("a reference definition", "[a][r]\n\n[r]: missing.md", ["missing.md"]),
            ("a space written as %20", "[a](no%20such.md)", ["no%20such.md"]),
        ]
        for label, text, wrong in cases:
            with self.subTest(label):
                faults = link_faults({"README.md": text, "b.md": b}, tracked)
                self.assertEqual([target for _, target, _ in faults], wrong, faults)

    def test_a_link_is_read_from_its_own_folder(self) -> None:
        tracked = {"b.md", "bench/a.md", "bench/c.md"}
        faults = link_faults({"bench/a.md": "[a](b.md) [b](../b.md) [c](c.md) [d](../c.md)"}, tracked)
        self.assertEqual([(at, target) for at, target, _ in faults],
                         [("bench/a.md:1", "b.md"), ("bench/a.md:1", "../c.md")])


class TheRepository(unittest.TestCase):
    def test_every_relative_link_resolves(self) -> None:
        tracked = tracked_files()
        texts = {name: (ROOT / name).read_text(encoding="utf-8") for name in tracked if name.endswith(".md")}
        self.assertIn("README.md", texts)
        self.assertGreater(sum(len(links(text)) for text in texts.values()), 10, "the links are not being read")
        self.assertEqual(link_faults(texts, tracked), [])


if __name__ == "__main__":
    unittest.main()
