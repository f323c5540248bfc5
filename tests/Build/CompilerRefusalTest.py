#!/usr/bin/env python3
"""A build folder configured with a compiler the suite has not run under stops at once, with the sentence
that names the one compiler of every build. The other compiler is clang 16 itself made to read as
another one (its own macros taken away, so CMake takes it for a GCC), so the test needs nothing that
the test command does not install.

    python3 tests/Build/CompilerRefusalTest.py
"""

from __future__ import annotations

import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent


class Refusal(unittest.TestCase):
    def configure(self, compiler: Path, folder: Path) -> subprocess.CompletedProcess[str]:
        environment = {k: v for k, v in os.environ.items() if k not in ("CXX", "CC")}
        return subprocess.run(["cmake", "-S", str(ROOT), "-B", str(folder), "-G", "Ninja",
                               f"-DCMAKE_CXX_COMPILER={compiler}"],
                              capture_output=True, text=True, env=environment, timeout=600)

    def test_another_compiler_stops_with_the_sentence(self) -> None:
        clang = shutil.which("clang++-16")
        self.assertIsNotNone(clang, "clang++-16 is installed by scripts/install-deps.sh")
        with tempfile.TemporaryDirectory() as scratch:
            other = Path(scratch) / "other-c++"
            other.write_text(f'#!/bin/sh\nexec {clang} -U__clang__ -U__clang_major__ -U__clang_minor__ '
                             '-U__clang_patchlevel__ -U__clang_version__ "$@"\n')
            other.chmod(0o755)
            made = self.configure(other, Path(scratch) / "build")
            said = made.stdout + made.stderr
            self.assertNotEqual(made.returncode, 0, said)
            flat = " ".join(said.split())
            self.assertIn("Orvane Quon is built and tested with clang 16 (clang++-16, Debian 12's clang-16 "
                          "package) only", flat)
            self.assertIn("configured with GNU", flat)
            self.assertIn(str(other), flat)
            self.assertIn("-DCMAKE_CXX_COMPILER=clang++-16", flat)
            # It stops before anything is looked for: no library, no Qt.
            self.assertNotIn("Qt6", flat)


if __name__ == "__main__":
    unittest.main()
