#!/usr/bin/env python3
"""bench/start-settle.sh --map-exact times the window by the window manager's map on the root window, as
xev reads it, and not by its own poll for the program's window: the poll sees the window at once, the
map is read a while later, and the figure is that later time, to the millisecond, on the last line.
Without the option the figure is the poll's. The X server, window manager, session bus, window search,
sleeps and xev are stand-ins on PATH.

    python3 tests/Build/StartSettleMapTest.py
"""

from __future__ import annotations

import os
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from StartSettleSandboxTest import SCRIPT, STANDINS, write_script  # noqa: E402

# A map read before the program starts (another window's), then the program's, read once the program
# has started and a further 0.6 s has passed.
MAP_DELAY = 0.6
XEV = f"""\
echo "MapNotify event, serial 1, synthetic NO, window 0x200001, event 0x1ea, override NO"
until [ -e "$STARTED" ]; do /bin/sleep 0.01; done
/bin/sleep {MAP_DELAY}
echo "CreateNotify event, serial 2, synthetic NO, window 0x200002, parent 0x1ea"
echo "MapNotify event, serial 3, synthetic NO, window 0x200003, event 0x1ea, override NO"
exec /bin/sleep 600
"""
# The script's waits pass at once, but not before the listener has written down the first map: so that
# map is certainly one from before the start (the real wait is the window manager's second).
SLEEP_AFTER_FIRST_MAP = """\
for _ in $(seq 1000); do [ -s "$HOME/maps" ] && exit 0; /bin/sleep 0.01; done
exit 1
"""

PROGRAM = """#!/bin/sh
: >"$STARTED"
exec /bin/sleep 600
"""


class StartSettleMap(unittest.TestCase):
    def setUp(self) -> None:
        self.work = Path(tempfile.mkdtemp())
        self.addCleanup(subprocess.run, ["rm", "-rf", str(self.work)], check=False)
        stubs = self.work / "stubs"
        stubs.mkdir()
        # The poll finds the program's window as soon as it has started.
        self.standins = dict(STANDINS, xdotool='[ "$1" != search ] || [ -e "$STARTED" ]\n', xev=XEV)
        self.program = self.work / "program"
        write_script(self.program, PROGRAM)
        self.stubs = stubs
        self.environment = dict(os.environ, PATH=f"{stubs}{os.pathsep}{os.environ.get('PATH', os.defpath)}",
                                STARTED=str(self.work / "started"), TMPDIR=str(self.work))

    def mapped(self, *options: str, **standins: str) -> str:
        for name, body in dict(self.standins, **standins).items():
            write_script(self.stubs / name, "#!/bin/sh\n" + body)
        run = subprocess.run(["sh", str(SCRIPT), *options, str(self.program)], env=self.environment,
                             capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        last = run.stdout.splitlines()[-1]
        self.assertRegex(last, r"^mapped=\S+ cpu=\S+ settled=.* pace=\d+\.\d$")
        return re.match(r"mapped=(\S+)", last).group(1)

    def test_the_exact_map_is_the_window_managers_map_after_the_start(self) -> None:
        mapped = self.mapped("--map-exact", sleep=SLEEP_AFTER_FIRST_MAP)
        self.assertRegex(mapped, r"^\d+\.\d{3}$")
        self.assertGreaterEqual(float(mapped), MAP_DELAY)

    def test_without_the_option_the_figure_is_the_polls(self) -> None:
        self.assertRegex(self.mapped(), r"^\d+\.\d{2}$")


if __name__ == "__main__":
    unittest.main()
