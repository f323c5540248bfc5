#!/usr/bin/env python3
# Checks that every co_await of the tracked C++ files is a statement of its own: "co_await X;",
# "NAME = co_await X;" (a declaration or a plain assignment) or "co_return co_await X;", where X holds no
# other co_await, no lambda or bound callable, and no conditional or logical operator. g++ 12 miscompiles a co_await inside
# a conditional expression and one that shares its full-expression with a capturing lambda (a double
# free), and a compiler's coroutine lowering is surest on the plain forms. Prints each other use with its
# file and line and exits with status 1.
#
#   tools/check-coroutines.py [FILE...]
#
# Without files it checks every tracked .cpp and .h file of the repository.
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def usage():
    lines = Path(__file__).read_text().splitlines()[1:]
    for line in lines:
        if not line.startswith("#"):
            break
        print(line[2:] if line.startswith("# ") else line[1:])
    sys.exit(0)


def blank_comments_and_literals(text):
    """The text with every comment, string and character literal turned into spaces, newlines kept, so
    that positions and line numbers stay those of the file."""
    out = list(text)
    i, n = 0, len(text)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^()\\ ]{0,16})\(', text[i:])
            if not m:
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i + m.end())
            end = n if end < 0 else end + len(m.group(1)) + 2
            blank(i, end)
            i = end
        elif c in "\"'":
            # A digit separator (1'000'000) is not a character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and re.match(r"[0-9A-Fa-f]", text[i + 1 : i + 2] or " "):
                if re.search(r"[0-9]['0-9A-Fa-fxX]*$", text[max(0, i - 24) : i]):
                    i += 1
                    continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            blank(i, min(j + 1, n))
            i = j + 1
        else:
            i += 1
    return "".join(out)


OPENERS = {"(": ")", "[": "]", "{": "}"}
CLOSERS = {v: k for k, v in OPENERS.items()}
# What a "{" that opens a block follows; any other "{" opens a braced initializer.
INIT_BEFORE = ("(", ",", "=", "[", "return")
ASSIGNEE = re.compile(r"^[\w\s:<>,*&\[\].\->]*[\w\]>)]\s*=$")
LAMBDA_START = re.compile(r"(^|[(,={;]|\breturn|&&|\|\||[?:!])\s*\[")


def statement_start(code, at):
    """Where the statement holding the co_await at `at` begins, or None when it sits inside brackets."""
    depth = []
    i = at - 1
    while i >= 0:
        c = code[i]
        if c == "}" and not depth:
            return i + 1
        if c in CLOSERS:
            depth.append(c)
        elif c in OPENERS:
            if depth:
                depth.pop()
            elif c == "{":
                before = code[:i].rstrip()
                if before.endswith(INIT_BEFORE):
                    return None
                return i + 1
            else:
                return None
        elif c == ";" and not depth:
            return i + 1
        i -= 1
    return 0


def statement_end(code, at):
    """Where the statement holding the co_await at `at` ends (its ";"), or None at an unbalanced bracket."""
    depth = 0
    i = at
    while i < len(code):
        c = code[i]
        if c in OPENERS:
            depth += 1
        elif c in CLOSERS:
            if depth == 0:
                return None
            depth -= 1
        elif c == ";" and depth == 0:
            return i
        i += 1
    return None


def strip_control_heads(prefix):
    """The prefix without the heads of the if, else, while or for statements that hold the statement."""
    while True:
        m = re.match(r"^(else\s+)?(if|while|for)\s*\(", prefix)
        if m:
            depth, i = 1, m.end()
            while i < len(prefix) and depth:
                depth += {"(": 1, ")": -1}.get(prefix[i], 0)
                i += 1
            if depth or "co_await" in prefix[: i]:
                return prefix
            prefix = prefix[i:].lstrip()
        elif re.match(r"^else\b", prefix):
            prefix = prefix[4:].lstrip()
        else:
            return prefix


def problems_in(path, text):
    code = blank_comments_and_literals(text)
    for match in re.finditer(r"\bco_await\b", code):
        at = match.start()
        line = code.count("\n", 0, at) + 1
        start = statement_start(code, at)
        end = statement_end(code, match.end())
        if start is None or end is None:
            yield line, "inside brackets or a braced initializer"
            continue
        prefix = " ".join(code[start:at].split())
        prefix = strip_control_heads(prefix)
        operand = " ".join(code[match.end() : end].split())
        if prefix in ("", "co_return"):
            pass
        elif not ASSIGNEE.match(prefix) or re.search(r"[=!<>+\-*/%&|^]=$|\bco_await\b|\?", prefix[:-1] + " "):
            yield line, f"after \"{prefix}\""
            continue
        if re.search(r"\bco_await\b", operand):
            yield line, "with another co_await in the same statement"
        elif "?" in operand:
            yield line, "with a conditional operator in its statement"
        elif "&&" in operand or "||" in operand:
            yield line, "with a logical operator in its statement"
        elif LAMBDA_START.search(" " + operand):
            yield line, "with a lambda in its statement"
        elif re.search(r"\bbind(_front|_back)?\s*\(", operand):
            yield line, "with a bound callable in its statement"


def main(arguments):
    if any(a in ("-h", "--help") for a in arguments):
        usage()
    for a in arguments:
        if a.startswith("-"):
            print(f"{sys.argv[0]}: unknown option {a} (--help shows the usage)", file=sys.stderr)
            sys.exit(2)
    if arguments:
        files = [Path(a) for a in arguments]
    else:
        listed = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z", "*.cpp", "*.h"], check=True,
                                capture_output=True).stdout.decode().split("\0")
        files = [ROOT / f for f in listed if f]
    found = 0
    for path in files:
        text = path.read_text(errors="replace")
        if "co_await" not in text:
            continue
        for line, why in problems_in(path, text):
            shown = path.relative_to(ROOT) if path.is_relative_to(ROOT) else path
            print(f"{shown}:{line}: co_await {why}: write it as a statement of its own")
            found += 1
    if found:
        print(f"check-coroutines: {found} co_await not written as a statement of its own", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
