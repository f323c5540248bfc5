#!/usr/bin/env python3
"""Every script of the repository's script folders answers --help with its usage and refuses an unknown
option with status 2, both before it does anything: it installs nothing, builds nothing and makes no
file or folder. The scripts are found by git, so a new one is covered without a word here.

A tracked file of those folders is a script when it starts with "#!"; one without is a helper, which
a script of its folder imports (Python) or any script sources (shell), and is not run. Each script runs
from a copy of the folders' scripts, in an empty working folder, with an empty HOME and TMPDIR, and
with stand-ins for the package and build tools first on PATH that note every call.

    python3 tests/Build/ScriptOptionsTest.py
"""

from __future__ import annotations

import os
import re
import shlex
import shutil
import stat
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
FOLDERS = ("scripts", "tools", "bench", "fuzz")
# What a script may only reach by doing the real work --help and a mistyped option must not start.
FORBIDDEN = ("apt-get", "sudo", "cmake", "ninja", "ctest")
UNKNOWN = "--no-such-option"
# Words particular scripts refuse as they refuse an unknown option: nothing made, nothing called.
REFUSED = [
    ("bench/start-settle.sh", ["--cache", "cache", UNKNOWN]),  # no cache folder made before the refusal
    ("fuzz/build.sh", ["NoSuchHarnesses"]),  # the first word names a folder of harnesses beside it
    ("fuzz/build.sh", ["."]),
    ("fuzz/NetworkGate/build.sh", ["out", "more"]),
    ("scripts/run.sh", ["-sandbox"]),  # the application's one option needs its folder
]


def tracked() -> list[str]:
    """The shell and Python files of the script folders, and every other executable one there."""
    listed = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-s", "-z", "--", *FOLDERS],
                            check=True, capture_output=True, text=True).stdout
    found = []
    for entry in filter(None, listed.split("\0")):
        mode, _, path = entry.partition("\t")
        if path.endswith((".sh", ".py")) or mode.startswith("100755"):
            found.append(path)
    if not found:
        raise AssertionError(f"git finds no script under {', '.join(FOLDERS)} of {ROOT}")
    return found


def interpreter(path: Path) -> list[str] | None:
    """The words of the file's "#!" line, or None for a file without one."""
    with path.open("rb") as file:
        first = file.readline().decode(errors="replace")
    return shlex.split(first[2:]) if first.startswith("#!") else None


def uses(helper: str, script: str) -> bool:
    """Whether the script imports (Python, from its own folder) or sources (shell) the helper."""
    text = (ROOT / script).read_text(errors="replace")
    name = Path(helper).name
    if helper.endswith(".py"):
        stem = re.escape(Path(helper).stem)
        return (Path(script).parent == Path(helper).parent
                and re.search(rf"^\s*(from\s+{stem}\s+import|import\s+{stem}\b)", text, re.M) is not None)
    return re.search(rf"^\s*\.\s+\S*{re.escape(name)}\"?\s*$", text, re.M) is not None


class ScriptOptionsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls) -> None:
        cls.files = tracked()
        cls.scripts = [path for path in cls.files if interpreter(ROOT / path) is not None]

    def test_every_file_without_a_start_line_is_a_helper_a_script_uses(self) -> None:
        for helper in sorted(set(self.files) - set(self.scripts)):
            with self.subTest(helper=helper):
                self.assertTrue(any(uses(helper, script) for script in self.scripts),
                                f"{helper} has no #! line, and no script imports or sources it")

    def test_help_and_unknown_options_do_nothing_else(self) -> None:
        self.assertGreater(len(self.scripts), 0)
        for script in self.scripts:
            for word in ("--help", UNKNOWN):
                with self.subTest(script=script, argument=word):
                    self.run_in_sandbox(script, [word])

    def test_words_a_script_cannot_use_do_nothing_else(self) -> None:
        for script, words in REFUSED:
            with self.subTest(script=script, arguments=words):
                self.assertIn(script, self.scripts)
                self.run_in_sandbox(script, words)

    def run_in_sandbox(self, script: str, words: list[str]) -> None:
        with tempfile.TemporaryDirectory() as name:
            top = Path(name)
            tree, stubs, calls = top / "tree", top / "stubs", top / "calls"
            for path in self.files:
                (tree / path).parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(ROOT / path, tree / path)
            empty = {folder: top / folder for folder in ("work", "home", "tmp")}
            for folder in (stubs, *empty.values()):
                folder.mkdir()
            for tool in FORBIDDEN:
                stub = stubs / tool
                stub.write_text(f'#!/bin/sh\necho "{tool} $*" >>"{calls}"\nexit 97\n')
                stub.chmod(stub.stat().st_mode | stat.S_IXUSR)
            before = sorted(p.relative_to(tree) for p in tree.rglob("*"))
            environment = {key: value for key, value in os.environ.items() if not key.startswith("XDG_")}
            environment.update(PATH=f"{stubs}{os.pathsep}{os.environ.get('PATH', os.defpath)}",
                               HOME=str(empty["home"]), TMPDIR=str(empty["tmp"]), PYTHONDONTWRITEBYTECODE="1")
            run = subprocess.run([*interpreter(tree / script), str(tree / script), *words], cwd=empty["work"],
                                 env=environment, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=120)
            said = f"\nstdout: {run.stdout[-2000:]}\nstderr: {run.stderr[-2000:]}"
            if words == ["--help"]:
                self.assertEqual(run.returncode, 0, said)
                self.assertIn(Path(script).name, run.stdout, "the usage names the script" + said)
                self.assertEqual(run.stderr, "", said)
            else:
                self.assertEqual(run.returncode, 2, said)
                self.assertNotEqual(run.stderr.strip(), "", "the refusal is said on standard error" + said)
                self.assertEqual(run.stdout, "", said)
            self.assertFalse(calls.exists(), "called: " + (calls.read_text() if calls.exists() else ""))
            for label, folder in empty.items():
                self.assertEqual(list(folder.iterdir()), [], f"the {label} folder is still empty" + said)
            self.assertEqual(sorted(p.relative_to(tree) for p in tree.rglob("*")), before,
                             "nothing is made beside the scripts" + said)
            self.assertEqual(sorted(p.name for p in top.iterdir()), ["home", "stubs", "tmp", "tree", "work"],
                             "nothing is made beside the copy of the repository" + said)


if __name__ == "__main__":
    unittest.main()
