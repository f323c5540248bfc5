#!/usr/bin/env python3
"""bench/start-settle.sh measures a first start on a sandbox that earlier runs used: without --cache the
program finds the sandbox's support folder holding its settings alone, and the folder the runs before
left is back in place, unchanged, once the script has ended; with --cache the program finds it as it
is. The X server, window manager, session bus, window search and sleeps are stand-ins on PATH, and the
program is a stand-in that writes down what the support folder holds as it starts.

    python3 tests/Build/StartSettleSandboxTest.py
"""

from __future__ import annotations

import os
import plistlib
import stat
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
SCRIPT = ROOT / "bench" / "start-settle.sh"

STANDINS = {
    # Accepts clients at once and lives until it is ended.
    "Xvfb": "exec /bin/sleep 600\n",
    "openbox": "exit 0\n",
    "dbus-run-session": 'while [ "$1" != "--" ]; do shift; done\nshift\nexec "$@"\n',
    # The program's window shows once the program has written down what it found.
    "xdotool": '[ "$1" != search ] || [ -e "$SEEN" ]\n',
    # Each wait of the script passes at once; the program's processor time stays the same meanwhile.
    "sleep": "exit 0\n",
}

PROGRAM = """#!/bin/sh
# -sandbox FOLDER: what the support folder holds (its files' paths below it, sorted), then a wait.
cd "$2/.orvane-quon" && find . -type f | LC_ALL=C sort >"$SEEN.part" && mv "$SEEN.part" "$SEEN"
exec /bin/sleep 600
"""


def write_script(path: Path, text: str) -> None:
    path.write_text(text)
    path.chmod(path.stat().st_mode | stat.S_IXUSR)


class StartSettleSandbox(unittest.TestCase):
    def setUp(self) -> None:
        self.work = Path(tempfile.mkdtemp())
        self.addCleanup(subprocess.run, ["rm", "-rf", str(self.work)], check=False)
        stubs = self.work / "stubs"
        stubs.mkdir()
        for name, body in STANDINS.items():
            write_script(stubs / name, "#!/bin/sh\n" + body)
        self.program = self.work / "program"
        write_script(self.program, PROGRAM)
        self.seen = self.work / "seen"
        self.environment = dict(os.environ, PATH=f"{stubs}{os.pathsep}{os.environ.get('PATH', os.defpath)}",
                                SEEN=str(self.seen), TMPDIR=str(self.work))
        # A sandbox as a run before left it: settings, a Home snapshot, a folder of its own.
        self.sandbox = self.work / "sandbox"
        support = self.sandbox / ".orvane-quon"
        (support / "Library").mkdir(parents=True)
        with (support / "settings.plist").open("wb") as file:
            plistlib.dump({"welcomed": True, "kept": "a setting"}, file)
        (support / "Library" / "home.json").write_text('{"snapshot": 1}\n')
        self.before = self.contents(support)

    @staticmethod
    def contents(folder: Path) -> dict[str, bytes]:
        return {str(path.relative_to(folder)): path.read_bytes() for path in folder.rglob("*") if path.is_file()}

    def run_script(self, *options: str) -> list[str]:
        run = subprocess.run(["sh", str(SCRIPT), *options, str(self.program), "-sandbox", str(self.sandbox)],
                             env=self.environment, capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertRegex(run.stdout.splitlines()[-1], r"^mapped=\S+ cpu=\S+ settled=")
        return self.seen.read_text().split()

    def test_a_run_without_the_cache_is_a_first_start_and_puts_the_sandbox_back(self) -> None:
        self.assertEqual(self.run_script(), ["./settings.plist"])
        self.assertEqual(self.contents(self.sandbox / ".orvane-quon"), self.before)
        self.assertEqual(sorted(path.name for path in self.sandbox.iterdir()), [".orvane-quon"])

    def test_a_run_with_the_cache_finds_the_sandbox_as_it_is(self) -> None:
        self.assertEqual(self.run_script("--cache", str(self.work / "cache")),
                         ["./Library/home.json", "./settings.plist"])
        self.assertEqual(self.contents(self.sandbox / ".orvane-quon"), self.before)


if __name__ == "__main__":
    unittest.main()
