#!/usr/bin/env python3
"""The views of the modules that take their room from the spacing scale (OrvaneDesign/Chrome/Spacing.qml)
name its steps: none writes a value of the scale as a number for the room between or around its parts
(a spacing, a margin, a padding, an inset), so a change of a step is a change of the scale. A value off
the scale stays a number, and so do sizes, radii, font sizes and offsets, which are not room.

    python3 tests/Build/SpacingStepsTest.py
"""

from __future__ import annotations

import re
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
SCALE = "OrvaneDesign/Chrome/Spacing.qml"
ADOPTED = ("OrvaneHomeUI", "OrvaneMachineUI")

STEP = re.compile(r"^\s*readonly property real (\w+): (\d+(?:\.\d+)?)\b", re.MULTILINE)
ROOM = (r"(?:spacing|rowSpacing|columnSpacing|lineSpacing|margins|[a-z]\w*Margin|padding|[a-z]\w*Padding"
        r"|[a-z]\w*Inset|inset|gap|pad)")
# A binding of room: at the start of a line or after "{" or ";", perhaps declaring the property, perhaps
# in a group ("anchors.", "Layout."); its value runs to the end of the line, a ";" or a brace.
BINDING = re.compile(r"(?:^|[{;])\s*(?:(?:readonly|required|default)\s+)*(?:property\s+[\w<>.]+\s+)?"
                     r"(?:\w+\.)*(" + ROOM + r")\s*:\s*([^;{}]*)")
NUMBER = re.compile(r"(?<![\w.])\d+(?:\.\d+)?(?![\w.])")
STRING = re.compile(r'"(?:[^"\\]|\\.)*"|\'(?:[^\'\\]|\\.)*\'')
COMMENT = re.compile(r"//.*|/\*.*?\*/")


def scale(root: Path) -> dict[float, str]:
    """Each step's value to its name."""
    return {float(value): name for name, value in STEP.findall((root / SCALE).read_text(encoding="utf-8"))}


def literals_in(text: str, steps: dict[float, str]) -> list[str]:
    """Each step written as a number for room: "line: property: number (Spacing.step)". A number that
    multiplies or divides is a count, not room."""
    found = []
    for number, line in enumerate(text.splitlines(), 1):
        code = COMMENT.sub("", STRING.sub('""', line))
        for binding in BINDING.finditer(code):
            value = binding.group(2)
            for literal in NUMBER.finditer(value):
                before = value[:literal.start()].rstrip()
                after = value[literal.end():].lstrip()
                if before.endswith(("*", "/", "%")) or after.startswith(("*", "/", "%")):
                    continue
                step = steps.get(float(literal.group(0)))
                if step is not None:
                    found.append(f"{number}: {binding.group(1)}: {literal.group(0)} (Spacing.{step})")
    return found


def written_as_literals(root: Path) -> list[str]:
    """Every place in the adopted modules' views that writes a step as a number: "path:line: ..."."""
    steps = scale(root)
    places = []
    for module in ADOPTED:
        for path in sorted((root / module).rglob("*.qml")):
            name = path.relative_to(root).as_posix()
            places += [f"{name}:{place}" for place in literals_in(path.read_text(encoding="utf-8"), steps)]
    return places


class TheTree(unittest.TestCase):
    def test_the_scale_reads_every_step(self) -> None:
        # A scale the pattern no longer reads would let every view pass.
        text = (ROOT / SCALE).read_text(encoding="utf-8")
        steps = scale(ROOT)
        self.assertGreater(len(steps), 5)
        self.assertEqual(len(steps), text.count("readonly property real "))

    def test_no_adopted_view_writes_a_step_as_a_number(self) -> None:
        self.maxDiff = None
        self.assertEqual(written_as_literals(ROOT), [])


class Texts(unittest.TestCase):
    """Lines of a view against a scale of made-up steps."""

    STEPS = {4.0: "tight", 8.0: "standard", 16.0: "card"}

    def found(self, text: str) -> list[str]:
        return literals_in(text, self.STEPS)

    def test_a_step_written_as_a_number_for_room_is_named_with_its_line(self) -> None:
        cases = {
            "spacing: 8": ["1: spacing: 8 (Spacing.standard)"],
            "    anchors.leftMargin: 16 // inside the card": ["1: leftMargin: 16 (Spacing.card)"],
            "Layout.topMargin: -8": ["1: topMargin: 8 (Spacing.standard)"],
            "anchors { margins: 4 }": ["1: margins: 4 (Spacing.tight)"],
            "Row { spacing: 4; Text {} }": ["1: spacing: 4 (Spacing.tight)"],
            "rightPadding: compact ? 4 : 0": ["1: rightPadding: 4 (Spacing.tight)"],
            "readonly property real pad: compact ? 8 : 16": ["1: pad: 8 (Spacing.standard)",
                                                             "1: pad: 16 (Spacing.card)"],
            "property int columnSpacing: 16.0": ["1: columnSpacing: 16.0 (Spacing.card)"],
            "topInset: Math.max(4, shadow)": ["1: topInset: 4 (Spacing.tight)"],
            "lineSpacing: 8": ["1: lineSpacing: 8 (Spacing.standard)"],
            "width: 8\nanchors.margins: 8": ["2: margins: 8 (Spacing.standard)"],
        }
        for text, expected in cases.items():
            with self.subTest(text=text):
                self.assertEqual(self.found(text), expected)

    def test_steps_off_the_scale_sizes_counts_and_words_pass(self) -> None:
        passing = [
            "spacing: Spacing.standard",
            "anchors.leftMargin: compact ? 0 : Spacing.card // 16 inside a card",
            "spacing: 3",
            "spacing: 0",
            "padding: 8.5",
            "spacing: 80",
            "leftPadding: 0x10",
            "width: 8",
            "height: 16",
            "radius: 4",
            "font.pixelSize: 16",
            "lineWidth: 4",
            "x: 8",
            "anchors.horizontalCenterOffset: 4",
            "font.letterSpacing: 4",
            "height: fontMetrics.lineSpacing * 4",
            "anchors.leftMargin: 2 * Spacing.tight",
            "anchors.margins: parent.width / 8",
            "anchors.leftMargin: (parent.width - icon.width) / 4",
            "// spacing: 8",
            "/* padding: 8 */ width: 16",
            'text: "spacing: 8"',
            'spacing: label.text === "8" ? Spacing.tight : 0',
            "tableRoom: 8",
            "gap: 24",
        ]
        for text in passing:
            with self.subTest(text=text):
                self.assertEqual(self.found(text), [])


if __name__ == "__main__":
    unittest.main()
