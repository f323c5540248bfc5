#!/usr/bin/env python3
"""Checks that the build keeps the layers the README draws, and that the README names every module folder.

    tools/check-layers.py BUILD_FOLDER

BUILD_FOLDER holds the link graph CMake wrote when it configured (`cmake --graphviz=BUILD_FOLDER/deps.dot`,
as scripts/test.sh configures). Six checks, each failing with the names it found wrong:

1. Every link between two module folders is one the README's module diagram allows: a layer links the
   layers its line names after the arrow and whatever those may link; modules of one layer never link
   each other.
2. Each module folder links exactly the module folders its files include ("Folder/..." includes), no
   more and no fewer, so that no module builds only because another passes its links on.
3. Every folder with a CMakeLists.txt under the top-level folders, to the depth the README's layout table
   uses, has a row in that table.
4. Inside a module, folders include one another in one direction: every circle of folders that include
   one another ("Module/Folder/..." includes) is one the README lists as waiting to be taken apart, and
   every circle listed there is still one (a circle taken apart leaves the list).
5. A module's QML views lie beside their models: a view in one of the module's feature folders has C++
   beside it, and a view in the module's `qml/` folder is one that no single feature alone places (a
   view only one feature's views name belongs in that feature's folder).
6. Every quoted include that names a folder starts at the top of the tree ("Module/Folder/...",
   "tests/..."), never at a folder of a module or above the file ("Panel/...", "../..."), so that the
   checks above see what it includes.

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


FOLDER_INCLUDE = re.compile(r'^\s*#\s*include\s+"(([^/"]+)/[^"]*)"', re.M)


def unspelled_includes(files: list[str]) -> list[str]:
    """The quoted includes of the tree's C++ that name a folder but start at none of its top folders."""
    tops = {name.split("/", 1)[0] for name in files if "/" in name}
    faults: list[str] = []
    for name in files:
        if name.endswith((".h", ".cpp", ".hpp", ".c")):
            for match in FOLDER_INCLUDE.finditer((ROOT / name).read_text(errors="replace")):
                if match.group(2) not in tops:
                    faults.append(f'{name} includes "{match.group(1)}", which starts at no top folder of the '
                                  "tree: spell its module (or tests/) from the top")
    return faults


CIRCLES_INTRO = "Inside a module, folders include one another in one direction"


def listed_circles(section: str) -> dict[str, list[frozenset[str]]]:
    """The circles of folders the README lists as waiting, by module."""
    start = section.find(CIRCLES_INTRO)
    if start < 0:
        raise SystemExit(f"check-layers: the Layout section has no paragraph beginning {CIRCLES_INTRO!r}")
    circles: dict[str, list[frozenset[str]]] = defaultdict(list)
    for line in section[start:].split("\n\n", 2)[1].splitlines():
        entry = re.match(r"^- `([^`]+)`: (.*)$", line)
        if not entry:
            break
        # The folders are the names written with their slash; the words after them say why.
        folders = frozenset(re.findall(r"`([^`/]+)/`", entry.group(2)))
        circles[entry.group(1)].append(folders)
    return circles


def folder_circles(files: list[str], modules: set[str]) -> dict[str, list[frozenset[str]]]:
    """Each module's circles of folders that include one another (the graph's strong components)."""
    found: dict[str, list[frozenset[str]]] = {}
    for module in sorted(modules):
        include = re.compile(r'^\s*#\s*include\s+"' + re.escape(module) + r'/([^/"]+)/', re.M)
        graph: dict[str, set[str]] = defaultdict(set)
        for name in files:
            parts = name.split("/")
            if parts[0] == module and len(parts) > 2 and name.endswith((".h", ".cpp")):
                for match in include.finditer((ROOT / name).read_text(errors="replace")):
                    if match.group(1) != parts[1]:
                        graph[parts[1]].add(match.group(1))
        index: dict[str, int] = {}
        low: dict[str, int] = {}
        stack: list[str] = []
        circles: list[frozenset[str]] = []

        def visit(folder: str) -> None:
            index[folder] = low[folder] = len(index)
            stack.append(folder)
            for other in sorted(graph[folder]):
                if other not in index:
                    visit(other)
                    low[folder] = min(low[folder], low[other])
                elif other in stack:
                    low[folder] = min(low[folder], index[other])
            if low[folder] == index[folder]:
                component = set()
                while True:
                    other = stack.pop()
                    component.add(other)
                    if other == folder:
                        break
                if len(component) > 1:
                    circles.append(frozenset(component))

        for folder in sorted(graph):
            if folder not in index:
                visit(folder)
        if circles:
            found[module] = circles
    return found


def circle_faults(found: dict[str, list[frozenset[str]]], listed: dict[str, list[frozenset[str]]]) -> list[str]:
    faults: list[str] = []

    def named(module: str, folders: frozenset[str]) -> str:
        return ", ".join(f"{module}/{folder}/" for folder in sorted(folders))

    for module, circles in sorted(found.items()):
        for circle in circles:
            if circle not in listed.get(module, []):
                faults.append("folders that include one another in a circle the README does not list: "
                              + named(module, circle))
    for module, circles in sorted(listed.items()):
        for circle in circles:
            if circle not in found.get(module, []):
                faults.append("the README lists folders as including one another in a circle that is no "
                              "longer one (take it off the list, or list what is left): " + named(module, circle))
    return faults


QML_TYPE_USE = r"(?<![\w.]){}(?!\w)"


def misplaced_views(files: list[str], modules: set[str]) -> list[str]:
    """The views of each module that do not lie beside their models, as check 5 says."""
    faults: list[str] = []
    for module in sorted(modules):
        views = [name for name in files if name.startswith(module + "/") and name.endswith(".qml")]
        folders_with_cpp = {os.path.dirname(name) for name in files
                            if name.startswith(module + "/") and name.endswith(".h")}
        texts = {name: (ROOT / name).read_text(errors="replace") for name in views}
        for name in views:
            folder = os.path.dirname(name)
            if folder != module + "/qml" and folder not in folders_with_cpp:
                faults.append(f"{name} has no C++ beside it: a feature's views lie in its models' folder")
        for name in views:
            folder = os.path.dirname(name)
            if folder != module + "/qml":
                continue
            pattern = re.compile(QML_TYPE_USE.format(re.escape(Path(name).stem)))
            placers = {os.path.dirname(other) for other, text in texts.items()
                       if other != name and pattern.search(text)}
            if len(placers) == 1 and module + "/qml" not in placers:
                faults.append(f"{name} is placed only by the views of {placers.pop()}/: it belongs there")
    return faults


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

    faults += circle_faults(folder_circles(files, modules), listed_circles(section))
    faults += misplaced_views(files, modules)
    faults += unspelled_includes(files)

    for fault in faults:
        print("check-layers: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
