#!/usr/bin/env python3
"""Checks that the build keeps the layers the README draws, and that the README names every module folder.

    tools/check-layers.py BUILD_FOLDER

BUILD_FOLDER holds the link graph CMake wrote when it configured (`cmake --graphviz=BUILD_FOLDER/deps.dot`,
as scripts/test.sh configures). Three checks, each failing with the names it found wrong:

1. Every link between two module folders is one the README's module diagram allows: a layer links the
   layers its line names after the arrow and whatever those may link; modules of one layer never link
   each other.
2. Each module folder links exactly the module folders its files include ("Folder/..." includes), no
   more and no fewer, so that no module builds only because another passes its links on.
3. Every folder with a CMakeLists.txt under the top-level folders, to the depth the README's layout table
   uses, has a row in that table.

Needs only python3 and git; reads no build output but the graph.
"""

from __future__ import annotations

import argparse
import os
import re
import subprocess
import sys
from collections import defaultdict
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# Folders of the tree that are no module: tests, benchmarks, fuzzers and developer programs may link
# anything (they make the objects the modules are handed).
NOT_MODULES = {"tests", "bench", "fuzz", "tools", "cmake", "scripts"}
ARROW = "→"


def layout_section(readme: str) -> str:
    match = re.search(r"^## Layout\n(.*?)(?=^## )", readme, re.S | re.M)
    if not match:
        raise SystemExit("check-layers: the README has no \"## Layout\" section")
    return match.group(1)


def read_diagram(section: str) -> tuple[dict[str, str], dict[str, set[str]]]:
    """The layer of each module, and the layers each layer may link (named ones and theirs)."""
    block = re.search(r"^```\n(.*?)^```", section, re.S | re.M)
    if not block:
        raise SystemExit("check-layers: the Layout section has no module diagram (a ``` block)")
    layer_of: dict[str, str] = {}
    named: dict[str, list[str]] = {}
    for line in block.group(1).splitlines():
        if not line.strip():
            continue
        left, _, right = line.partition(ARROW)
        words = left.split()
        layer, modules = words[0], words[1:]
        if not modules:
            raise SystemExit(f"check-layers: the diagram's line {line.strip()!r} names no module")
        for module in modules:
            layer_of[module] = layer
        named[layer] = right.replace(",", " ").split()
    for layer, below in named.items():
        for other in below:
            if other not in named:
                raise SystemExit(f"check-layers: the diagram's layer {layer} links {other}, which it does not draw")

    allowed: dict[str, set[str]] = {}

    def reach(layer: str, seen: tuple[str, ...] = ()) -> set[str]:
        if layer in seen:
            raise SystemExit(f"check-layers: the diagram's layers link in a circle: {' → '.join(seen + (layer,))}")
        if layer not in allowed:
            found: set[str] = set()
            for other in named[layer]:
                found |= {other} | reach(other, seen + (layer,))
            allowed[layer] = found
        return allowed[layer]

    for layer in named:
        reach(layer)
    return layer_of, allowed


def table_folders(section: str) -> set[str]:
    """The folders the first cells of the layout table name (one or several, each in backquotes)."""
    table = section.split("\n### ", 1)[0]
    folders: set[str] = set()
    for row in re.finditer(r"^\|([^|]*)\|", table, re.M):
        folders |= {name.rstrip("/") for name in re.findall(r"`([^`]+)`", row.group(1))}
    return folders


def tracked_files() -> list[str]:
    out = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z"], check=True, capture_output=True).stdout
    return [name for name in out.decode().split("\0") if name]


TARGET_COMMAND = re.compile(
    r"\b(?:orvane_add_module|add_library|add_executable|qt_add_executable|qt_add_library)\(\s*([A-Za-z0-9_.+-]+)")


def targets_by_folder(files: list[str], modules: set[str]) -> dict[str, str]:
    """Each target a module folder's CMake files make, with the module folder."""
    folder_of: dict[str, str] = {}
    for name in files:
        top = name.split("/", 1)[0]
        if top in modules and name.endswith("CMakeLists.txt"):
            for match in TARGET_COMMAND.finditer((ROOT / name).read_text()):
                folder_of[match.group(1)] = top
    return folder_of


def read_graph(dot: Path) -> list[tuple[str, str]]:
    labels: dict[str, str] = {}
    edges: list[tuple[str, str]] = []
    for line in dot.read_text().splitlines():
        node = re.match(r'\s*"(node\d+)" \[ label = "([^"]+)"', line)
        if node:
            labels[node.group(1)] = node.group(2)
            continue
        edge = re.match(r'\s*"(node\d+)" -> "(node\d+)"', line)
        if edge:
            edges.append((edge.group(1), edge.group(2)))
    return [(labels[a], labels[b]) for a, b in edges]


def module_of(target: str, folder_of: dict[str, str]) -> str | None:
    if target in folder_of:
        return folder_of[target]
    # Qt's QML tools and the build's own helpers make targets named after the module's library
    # (OrvaneDesignplugin, OrvaneDesign_compiled_qml, ...): they belong to its folder.
    for known in sorted(folder_of, key=len, reverse=True):
        if target.startswith(known) and re.fullmatch(r"(plugin|_)\w*", target[len(known):]):
            return folder_of[known]
    return None


INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/', re.M)


def includes_by_folder(files: list[str], modules: set[str]) -> dict[str, set[str]]:
    found: dict[str, set[str]] = defaultdict(set)
    for name in files:
        top = name.split("/", 1)[0]
        if top in modules and name.endswith((".h", ".cpp")):
            for match in INCLUDE.finditer((ROOT / name).read_text(errors="replace")):
                if match.group(1) in modules and match.group(1) != top:
                    found[top].add(match.group(1))
    return found


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_folder", help="the build folder configured with --graphviz=BUILD_FOLDER/deps.dot")
    dot = Path(parser.parse_args().build_folder) / "deps.dot"
    if not dot.is_file():
        print(f"check-layers: {dot} is missing: configure with --graphviz={dot}", file=sys.stderr)
        return 2
    section = layout_section((ROOT / "README.md").read_text())
    layer_of, allowed = read_diagram(section)
    files = tracked_files()
    tops = {name.split("/", 1)[0] for name in files if "/" in name}
    modules = {top for top in tops if (ROOT / top / "CMakeLists.txt").is_file()} - NOT_MODULES
    faults: list[str] = []

    undrawn = sorted(modules - layer_of.keys())
    if undrawn:
        faults.append("module folders the diagram does not draw: " + ", ".join(undrawn))
    gone = sorted(layer_of.keys() - modules)
    if gone:
        faults.append("the diagram draws modules the tree does not have: " + ", ".join(gone))

    folder_of = targets_by_folder(files, modules)
    links: dict[str, set[str]] = defaultdict(set)
    for source, target in read_graph(dot):
        a, b = module_of(source, folder_of), module_of(target, folder_of)
        if a and b and a != b:
            links[a].add(b)
    for module in sorted(links):
        for other in sorted(links[module]):
            if module in layer_of and other in layer_of and layer_of[other] not in allowed[layer_of[module]]:
                faults.append(f"{module} links {other}, which the diagram does not allow "
                              f"({layer_of[module]} does not link {layer_of[other]})")

    includes = includes_by_folder(files, modules)
    for module in sorted(modules):
        unlinked = sorted(includes[module] - links[module])
        if unlinked:
            faults.append(f"{module} includes but does not link: " + ", ".join(unlinked))
        unused = sorted(links[module] - includes[module])
        if unused:
            faults.append(f"{module} links but includes nothing of: " + ", ".join(unused))

    listed = table_folders(section)
    depth = max((folder.count("/") + 1 for folder in listed), default=1)
    folders = {os.path.dirname(name) for name in files if name.endswith("/CMakeLists.txt")}
    wanted = {folder for folder in folders
              if folder.count("/") + 1 == 1 or (folder.count("/") + 1 <= depth and folder.split("/")[0] in modules)}
    missing = sorted(wanted - listed)
    if missing:
        faults.append("folders missing from the README's layout table: " + ", ".join(f + "/" for f in missing))

    for fault in faults:
        print("check-layers: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
