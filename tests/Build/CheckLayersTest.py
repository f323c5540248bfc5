#!/usr/bin/env python3
"""The layer check's folder rules over small trees of their own: circles of folders that include one
another, where a module's QML views lie and how a folder include is spelled (in the tree itself too).

    python3 tests/Build/CheckLayersTest.py
"""

from __future__ import annotations

import importlib.util
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
FOUND = importlib.util.spec_from_file_location("check_layers", HERE.parent.parent / "tools" / "check-layers.py")
check = importlib.util.module_from_spec(FOUND)
FOUND.loader.exec_module(check)


class TreeCase(unittest.TestCase):
    """Each test writes its files into a folder of its own, which the check reads as the repository."""

    def setUp(self) -> None:
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.saved_root = check.ROOT
        check.ROOT = Path(self.folder.name)
        self.addCleanup(setattr, check, "ROOT", self.saved_root)
        self.files: list[str] = []

    def write(self, name: str, text: str = "") -> None:
        path = check.ROOT / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
        self.files.append(name)


class FolderCircles(TreeCase):
    def setUp(self) -> None:
        super().setUp()
        self.write("Mod/Cards/Card.cpp", '#include "Mod/Tiles/Tile.h"\n#include "Other/Thing/Thing.h"\n')
        self.write("Mod/Tiles/Tile.h", '#include "Mod/Words/Words.h"\n')
        self.write("Mod/Words/Words.h", '#include "Mod/Cards/Card.h"\n')
        self.write("Mod/Base/Base.h", '#include "Mod/Tiles/Tile.h"\n')
        self.write("Mod/Top.cpp", '#include "Mod/Cards/Card.h"\n')

    def found(self) -> dict[str, list[frozenset[str]]]:
        return check.folder_circles(self.files, {"Mod"})

    def test_finds_a_circle_through_three_folders_and_leaves_out_what_only_leads_into_it(self) -> None:
        self.assertEqual(self.found(), {"Mod": [frozenset({"Cards", "Tiles", "Words"})]})

    def test_a_module_without_circles_has_none(self) -> None:
        self.write("Mod/Words/Words.h", "")
        self.assertEqual(self.found(), {})

    def test_faults(self) -> None:
        circle = frozenset({"Cards", "Tiles", "Words"})
        cases = [
            ("listed as it is", {"Mod": [circle]}, []),
            ("not listed", {}, ["circle the README does not list: Mod/Cards/, Mod/Tiles/, Mod/Words/"]),
            ("listed larger than it is", {"Mod": [circle | {"Base"}]},
             ["circle the README does not list: Mod/Cards/, Mod/Tiles/, Mod/Words/",
              "no longer one (take it off the list, or list what is left): Mod/Base/, Mod/Cards/, Mod/Tiles/, "
              "Mod/Words/"]),
        ]
        for name, listed, expected in cases:
            with self.subTest(name):
                faults = check.circle_faults(self.found(), listed)
                self.assertEqual(len(faults), len(expected), faults)
                for fault, words in zip(faults, expected):
                    self.assertIn(words, fault)

    def test_a_listed_circle_taken_apart_is_a_fault_until_it_leaves_the_list(self) -> None:
        self.write("Mod/Words/Words.h", "")
        faults = check.circle_faults(self.found(), {"Mod": [frozenset({"Cards", "Tiles", "Words"})]})
        self.assertEqual(len(faults), 1)
        self.assertIn("no longer one", faults[0])


class ListedCircles(unittest.TestCase):
    def test_reads_the_folders_written_with_their_slash_and_not_the_words_after_them(self) -> None:
        section = (f"Some words.\n\n{check.CIRCLES_INTRO}, and more (a sentence):\n\n"
                   "- `Mod`: `Cards/`, `Tiles/` (a card shows tiles, `TileWords`; a tile reads `CardValue`)\n"
                   "- `Mod`: `A/`, `B/`\n"
                   "- `Other`: `X/`, `Y/`\n"
                   "\nA paragraph after the list: `Z/`.\n")
        self.assertEqual(check.listed_circles(section),
                         {"Mod": [frozenset({"Cards", "Tiles"}), frozenset({"A", "B"})],
                          "Other": [frozenset({"X", "Y"})]})

    def test_a_layout_without_the_paragraph_is_refused(self) -> None:
        with self.assertRaises(SystemExit):
            check.listed_circles("No list here.\n")


class ViewsBesideTheirModels(TreeCase):
    def setUp(self) -> None:
        super().setUp()
        self.write("Mod/Health/HealthModel.h")
        self.write("Mod/Health/HealthPage.qml", "Item { PageFrame {} HealthCard {} }\n")
        self.write("Mod/Health/HealthCard.qml", "Item { Badge {} }\n")
        self.write("Mod/Storage/StorageModel.h")
        self.write("Mod/Storage/StoragePage.qml", "Item { PageFrame {} Badge {} }\n")
        self.write("Mod/qml/PageFrame.qml", "Item {}\n")
        self.write("Mod/qml/Badge.qml", "Item {}\n")
        self.write("Mod/qml/Waiting.qml", "Item {}\n")

    def faults(self) -> list[str]:
        return check.misplaced_views(self.files, {"Mod"})

    def test_views_several_features_place_or_none_places_stay_shared(self) -> None:
        self.assertEqual(self.faults(), [])

    def test_a_shared_view_only_one_feature_places_belongs_to_that_feature(self) -> None:
        self.write("Mod/qml/HealthKey.qml", "Item {}\n")
        self.write("Mod/Health/HealthCard.qml", "Item { Badge {} HealthKey {} }\n")
        self.assertEqual(self.faults(),
                         ["Mod/qml/HealthKey.qml is placed only by the views of Mod/Health/: it belongs there"])

    def test_a_shared_view_another_shared_view_places_stays_shared(self) -> None:
        self.write("Mod/qml/Ring.qml", "Item {}\n")
        self.write("Mod/qml/Badge.qml", "Item { Ring {} }\n")
        self.write("Mod/Health/HealthCard.qml", "Item { Badge {} Ring {} }\n")
        self.assertEqual(self.faults(), [])

    def test_a_name_inside_a_longer_name_or_after_a_dot_is_no_placing(self) -> None:
        self.write("Mod/qml/Key.qml", "Item {}\n")
        self.write("Mod/Health/HealthCard.qml", "Item { Badge {} HealthKey {} Qt.Key {} property int KeyCount }\n")
        self.assertEqual(self.faults(), [])

    def test_a_feature_folder_without_cpp_holds_no_views(self) -> None:
        self.write("Mod/Frame/SandboxBadge.qml", "Item {}\n")
        self.assertEqual(self.faults(),
                         ["Mod/Frame/SandboxBadge.qml has no C++ beside it: a feature's views lie in its models' "
                          "folder"])

    def test_a_module_whose_views_all_lie_in_its_own_folder_is_checked_too(self) -> None:
        self.files = []
        self.write("One/Model/OneModel.h")
        self.write("One/Only.qml", "Item {}\n")
        self.write("One/Other.qml", "Item { Only {} }\n")
        self.assertEqual(check.misplaced_views(self.files, {"One"}),
                         [f"One/{name}.qml has no C++ beside it: a feature's views lie in its models' folder"
                          for name in ("Only", "Other")])


class IncludesSpellTheirModule(TreeCase):
    def test_a_folder_include_starts_at_a_top_folder_of_the_tree(self) -> None:
        self.write("Mod/Tiles/Tile.h")
        self.write("tests/Support/Builder.h")
        cases = [
            ('#include "Mod/Tiles/Tile.h"\n#include "tests/Support/Builder.h"\n#include "Tile.h"\n'
             "#include <QtCore/QObject>\n", []),
            ('#include "Tiles/Tile.h"\n', ['"Tiles/Tile.h"']),
            ('  #  include "../Support/Builder.h"\n', ['"../Support/Builder.h"']),
        ]
        for text, named in cases:
            with self.subTest(text):
                self.write("Mod/Cards/Card.cpp", text)
                faults = check.unspelled_includes(self.files)
                self.assertEqual(len(faults), len(named), faults)
                for fault, words in zip(faults, named):
                    self.assertIn("Mod/Cards/Card.cpp includes " + words, fault)
                self.files.remove("Mod/Cards/Card.cpp")

    def test_the_trees_includes_spell_their_module(self) -> None:
        check.ROOT = self.saved_root
        self.assertEqual(check.unspelled_includes(check.tracked_files()), [])


class TheTreesViews(TreeCase):
    """The tree's own views, and the same views with one of them moved away from its model."""

    def tree(self) -> tuple[list[str], set[str]]:
        files = check.tracked_files()
        modules = {name.split("/", 1)[0] for name in files if name.count("/") == 1
                   and name.endswith("/CMakeLists.txt")} - check.NOT_MODULES
        return files, modules

    def test_every_view_of_the_tree_lies_beside_its_model(self) -> None:
        check.ROOT = self.saved_root
        files, modules = self.tree()
        self.assertEqual(check.misplaced_views(files, modules), [])

    def test_a_view_moved_away_from_its_model_is_found(self) -> None:
        check.ROOT = self.saved_root
        files, _ = self.tree()
        modules = {"OrvaneHomeUI", "OrvaneDesign", "Orvane_Quon"}
        views = [name for name in files if name.split("/", 1)[0] in modules and name.endswith((".qml", ".h"))]
        texts = {name: (self.saved_root / name).read_text() if name.endswith(".qml") else "" for name in views}
        cases = [
            ("OrvaneHomeUI/HomePage/CleanUpCell.qml", "OrvaneHomeUI/qml/CleanUpCell.qml",
             "OrvaneHomeUI/qml/CleanUpCell.qml is placed only by the views of OrvaneHomeUI/HomePage/"),
            ("OrvaneDesign/Files/CardButton.qml", "OrvaneDesign/qml/CardButton.qml",
             "OrvaneDesign/qml/CardButton.qml is placed only by the views of OrvaneDesign/Files/"),
            ("Orvane_Quon/Root/QuonShell.qml", "Orvane_Quon/QuonShell.qml",
             "Orvane_Quon/QuonShell.qml has no C++ beside it"),
        ]
        for number, (home, away, fault) in enumerate(cases):
            with self.subTest(away):
                check.ROOT = Path(self.folder.name) / str(number)
                self.files = []
                for name, text in texts.items():
                    self.write(away if name == home else name, text)
                faults = check.misplaced_views(self.files, modules)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(fault, faults[0])

if __name__ == "__main__":
    unittest.main()
