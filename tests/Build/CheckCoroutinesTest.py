#!/usr/bin/env python3
"""The coroutine check's rules: which co_await forms it takes as a statement of their own and which it
refuses, with their lines, over small texts of their own (and the tree itself, which must pass).

    python3 tests/Build/CheckCoroutinesTest.py
"""

from __future__ import annotations

import importlib.util
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
FOUND = importlib.util.spec_from_file_location("check_coroutines",
                                               HERE.parent.parent / "tools" / "check-coroutines.py")
check = importlib.util.module_from_spec(FOUND)
FOUND.loader.exec_module(check)


def problems(body: str) -> list[tuple[int, str]]:
    return list(check.problems_in(Path("Sample.cpp"), "QCoro::Task<> run()\n{\n" + body + "\n}\n"))


class Forms(unittest.TestCase):
    def test_statements_of_their_own_pass(self) -> None:
        taken = [
            "co_await clock.sleep(pause);",
            "const QList<int> rows = co_await source.rows();",
            "auto [found, why] = co_await look(name);",
            "answer.places[i].photo = co_await picture(i);",
            "co_return co_await workspace.quit(*app);",
            "if (ready)\n    co_await flush();",
            "else if (late)\n    value = co_await reread();",
            "for (const int row : rows) {\n    co_await show(row);\n}",
            "connect(a, &A::done, [this]() -> QCoro::Task<> { co_await m_b->next(); });",
            "// co_await a ? b : c; in a comment\nco_await plain();",
            'co_await say(QStringLiteral("a ? b || c && [x] {}"));',
            "const int n = 1'000;\nco_await wait(n);",
        ]
        for text in taken:
            with self.subTest(text=text):
                self.assertEqual(problems(text), [])

    def test_other_uses_are_named_with_their_line(self) -> None:
        refused = {
            "QList<int> h = newest ? co_await s.history() : QList<int>();": "after",
            "co_await clock.sleep(saving ? 5s : 2s, cancel);": "conditional operator",
            "if (!co_await clock.sleep(pause, cancel))\n    co_return;": "inside brackets",
            "if (const auto r = co_await read())\n    use(*r);": "inside brackets",
            "while (co_await next()) {}": "inside brackets",
            "for (const int row : co_await rows())\n    show(row);": "inside brackets",
            "show((co_await read()).value_or(0));": "inside brackets",
            "out->emplace(co_await std::move(task));": "inside brackets",
            "T value { co_await read() };": "braced initializer",
            "co_return co_await offloadTask(q, [this, pid] { return look(pid); });": "lambda",
            "r = co_await offload(q, std::bind_front(&S::of, sample));": "bound callable",
            "ok = co_await first() && ready;": "logical operator",
            "candidates += co_await installed();": "after",
            "x = co_await a(co_await b());": "another co_await",
        }
        for text, why in refused.items():
            with self.subTest(text=text):
                found = problems("int before = 0;\n" + text)
                self.assertTrue(found)
                self.assertEqual({line for line, _ in found}, {4})
                self.assertTrue(any(why in said for _, said in found), found)


class Tree(unittest.TestCase):
    def test_the_tree_passes(self) -> None:
        self.assertEqual(check.main([]), 0)


if __name__ == "__main__":
    unittest.main()
