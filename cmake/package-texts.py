#!/usr/bin/env python3
"""The texts the Debian package ships beside the programs, made from the files that hold their facts:

    package-texts.py changelog METAINFO VERSION PACKAGE MAINTAINER OUT
        the Debian changelog, one entry for each release the AppStream metainfo lists (newest first);
        refused when the newest release is not VERSION, the version the package gets
    package-texts.py catalog METAINFO DESKTOP PACKAGE MEDIA_BASE OUT [--screenshot URL FILE CAPTION]...
        an AppStream catalog holding the metainfo's component with its package, its icon (the desktop
        entry's) and its screenshots, which lie under MEDIA_BASE (a file: address): a metainfo file may
        name a screenshot only by a web address, a catalog by a place of this computer
    package-texts.py gzip IN OUT
        IN compressed as `gzip -9n` does: best compression, no name and no time in the header, so the same
        text always makes the same file
"""

from __future__ import annotations

import argparse
import copy
import datetime
import email.utils
import gzip
import struct
import sys
import textwrap
import xml.etree.ElementTree as ET
from pathlib import Path

# A changelog line may be 80 characters long at most (Debian's policy; lintian warns past it).
WIDTH = 80
URGENCIES = {"low", "medium", "high", "critical"}


class Refusal(Exception):
    pass


def paragraphs(description: ET.Element | None) -> list[str]:
    """The description's paragraphs and list items, each as one line of text."""
    if description is None:
        return []
    texts = []
    for element in description:
        if element.tag == "p":
            texts.append(element)
        elif element.tag in ("ul", "ol"):
            texts.extend(item for item in element if item.tag == "li")
    return [" ".join("".join(text.itertext()).split()) for text in texts if "".join(text.itertext()).strip()]


def changelog(metainfo: Path, version: str, package: str, maintainer: str) -> str:
    releases = ET.parse(metainfo).getroot().findall("releases/release")
    if not releases:
        raise Refusal(f"{metainfo} lists no release")
    newest = releases[0].get("version")
    if newest != version:
        raise Refusal(f"the newest release {metainfo} lists is {newest}, the package's version is {version}: "
                      "list the release first")
    entries = []
    for release in releases:
        number, date = release.get("version"), release.get("date")
        if not number or not date:
            raise Refusal(f"a release in {metainfo} has no version or no date")
        urgency = release.get("urgency", "medium")
        if urgency not in URGENCIES:
            raise Refusal(f"release {number} has the urgency {urgency}, not one of {sorted(URGENCIES)}")
        changes = paragraphs(release.find("description"))
        if not changes:
            raise Refusal(f"release {number} in {metainfo} says nothing of what changed")
        day = datetime.datetime.strptime(date[:10], "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc)
        lines = [f"{package} ({number}) bookworm; urgency={urgency}", ""]
        for change in changes:
            lines.extend(textwrap.wrap(change, WIDTH, initial_indent="  * ", subsequent_indent="    ",
                                       break_long_words=False, break_on_hyphens=False))
        lines += ["", f" -- {maintainer}  {email.utils.format_datetime(day)}", ""]
        entries.append("\n".join(lines))
    return "\n".join(entries)


def png_size(picture: Path) -> tuple[int, int]:
    head = picture.read_bytes()[:24]
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise Refusal(f"{picture} is not a PNG picture")
    return struct.unpack(">II", head[16:24])


def desktop_icon(desktop: Path) -> str:
    section = None
    for line in desktop.read_text(encoding="utf-8").splitlines():
        if line.startswith("["):
            section = line.strip()
        elif section == "[Desktop Entry]" and line.startswith("Icon="):
            return line[len("Icon="):].strip()
    raise Refusal(f"{desktop} names no icon")


def catalog(metainfo: Path, desktop: Path, package: str, media_base: str,
            screenshots: list[tuple[str, Path, str]]) -> bytes:
    if not media_base.startswith("file:///"):
        raise Refusal(f"the media base {media_base} is not a file: address of this computer")
    component = copy.deepcopy(ET.parse(metainfo).getroot())
    if component.tag != "component" or component.find("id") is None:
        raise Refusal(f"{metainfo} holds no component")
    if component.find("screenshots") is not None:
        raise Refusal(f"{metainfo} names screenshots of its own")
    for name in ("pkgname", "icon"):
        for found in component.findall(name):
            component.remove(found)
    where = list(component).index(component.find("id")) + 1
    pkgname = ET.Element("pkgname")
    pkgname.text = package
    component.insert(where, pkgname)
    icon = ET.SubElement(component, "icon", {"type": "stock"})
    icon.text = desktop_icon(desktop)
    if screenshots:
        shots = ET.SubElement(component, "screenshots")
        for index, (address, picture, caption) in enumerate(screenshots):
            width, height = png_size(picture)
            shot = ET.SubElement(shots, "screenshot", {"type": "default"} if index == 0 else {})
            ET.SubElement(shot, "caption").text = caption
            image = ET.SubElement(shot, "image", {"type": "source", "width": str(width), "height": str(height)})
            image.text = address
    components = ET.Element("components", {"version": "0.16", "origin": package, "media_baseurl": media_base})
    components.append(component)
    ET.indent(components)
    return ET.tostring(components, encoding="utf-8", xml_declaration=True) + b"\n"


def compressed(data: bytes) -> bytes:
    from io import BytesIO

    out = BytesIO()
    with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=out, mtime=0) as packed:
        packed.write(data)
    return out.getvalue()


def main(arguments: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    made = commands.add_parser("changelog")
    for name in ("metainfo", "version", "package", "maintainer", "out"):
        made.add_argument(name)
    listed = commands.add_parser("catalog")
    for name in ("metainfo", "desktop", "package", "media_base", "out"):
        listed.add_argument(name)
    listed.add_argument("--screenshot", nargs=3, action="append", default=[], metavar=("URL", "FILE", "CAPTION"))
    packed = commands.add_parser("gzip")
    packed.add_argument("source")
    packed.add_argument("out")
    options = parser.parse_args(arguments)
    try:
        if options.command == "changelog":
            data = changelog(Path(options.metainfo), options.version, options.package,
                             options.maintainer).encode("utf-8")
        elif options.command == "catalog":
            data = catalog(Path(options.metainfo), Path(options.desktop), options.package, options.media_base,
                           [(url, Path(file), caption) for url, file, caption in options.screenshot])
        else:
            data = compressed(Path(options.source).read_bytes())
    except (Refusal, OSError, ET.ParseError) as problem:
        print(f"package-texts: {problem}", file=sys.stderr)
        return 1
    Path(options.out).write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
