#!/usr/bin/env python3
"""Makes a sandbox home folder with real files for pictures of the Home page: documents, pictures (one a
real photo with its camera's EXIF facts, one a sign with words on it), screenshots, videos, music, archives, downloads from a few
places (with their origin attributes), duplicates, old installers and old screenshots, a recently-used list for the recent files, and a saved
storage overview with rebuildable caches. Usage: make-home-sandbox.py FOLDER (made empty first).
Run orvane-shot with XDG_DATA_HOME=FOLDER/.local/share so that the recent files are found."""

import argparse
import json
import os
import shutil
import time
from datetime import datetime, timezone

from sandbox_photo import photo_jpeg
from sandbox_sign import sign_png

DAY = 86400
REFERENCE = datetime(2001, 1, 1, tzinfo=timezone.utc).timestamp()


def write(path, size, age_days=0, origin=None, content=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        if content is not None:
            f.write(content)
        else:
            head = (os.path.basename(path).encode() + b"\n") * 4
            f.write(head)
            # Blocks really taken on disk, as the library measures files, without writing them.
            if size > len(head):
                os.posix_fallocate(f.fileno(), 0, size)
    if origin:
        os.setxattr(path, "user.xdg.origin.url", origin.encode())
    when = time.time() - age_days * DAY
    os.utime(path, (when, when))


def main(root):
    if os.path.exists(root):
        shutil.rmtree(root)
    os.makedirs(root)
    j = lambda *parts: os.path.join(root, *parts)
    mb = 1000 * 1000

    for name, size in [("Quarterly report.pdf", 2 * mb), ("Budget 2024.xlsx", 400_000), ("Lease.pdf", 900_000),
                       ("Notes.txt", 8_000), ("Thesis draft.docx", 1_200_000), ("Tax return.pdf", 3 * mb)]:
        write(j("Documents", name), size, 3)
    for i in range(1, 9):
        write(j("Pictures", f"Holiday {i:02}.jpg"), (3 + i) * mb // 2, 20)
    # A real photo with its camera's EXIF facts, for the inspector.
    write(j("Pictures", "Sunset at the lake.jpg"), 0, 5, content=photo_jpeg())
    # A sign with words on it, which the inspector lets the user select.
    write(j("Pictures", "Bakery sign.png"), 0, 4, content=sign_png())
    for i, age in enumerate([2, 45, 60, 90, 120]):
        write(j("Desktop", f"Screenshot 2024-0{i + 1}-1{i} at 10.2{i}.{i}4.png"), 600_000 + i * 50_000, age)
    write(j("Movies", "Birthday.mp4"), 250 * mb, 400)
    write(j("Movies", "Drone flight.mov"), 420 * mb, 300)
    write(j("Movies", "Clip.mp4"), 40 * mb, 10)
    for name in ["Morning.mp3", "Evening.flac", "Rain.m4a"]:
        write(j("Music", name), 7 * mb, 50)
    write(j("Documents", "Archive 2019.zip"), 60 * mb, 200)
    write(j("Documents", "Photos backup.tar.gz"), 120 * mb, 200)

    sources = [("https://github.com/x/y/releases/download/v1/tool.tar.gz", "tool.tar.gz", 14 * mb),
               ("https://dl.google.com/drive/file.pdf", "Shared plan.pdf", 2 * mb),
               ("https://www.dropbox.com/s/abc/Photos.zip", "Photos.zip", 35 * mb),
               ("https://mail.google.com/mail/attachment/Invoice.pdf", "Invoice.pdf", 200_000),
               ("https://slack-files.com/T1/Design.png", "Design.png", 900_000),
               ("https://www.apple.com/downloads/Installer.dmg", "Installer.dmg", 95 * mb)]
    for url, name, size in sources:
        write(j("Downloads", name), size, 120, origin=url)
    write(j("Downloads", "Setup-old.pkg"), 48 * mb, 40, origin="https://example.org/Setup-old.pkg")
    write(j("Downloads", "Forgotten video.mp4"), 30 * mb, 200, origin="https://vimeo.com/v/1")

    same = os.urandom(3 * mb)
    for place in ["Documents/Contract.pdf", "Downloads/Contract (1).pdf", "Desktop/Contract copy.pdf"]:
        write(j(*place.split("/")), 0, 30, content=same)
    same_photo = os.urandom(5 * mb)
    for place in ["Pictures/Beach.jpg", "Downloads/Beach.jpg"]:
        write(j(*place.split("/")), 0, 30, content=same_photo)

    # The desktop's recently-used list names what was opened lately.
    share = j(".local", "share")
    os.makedirs(share, exist_ok=True)
    opened = ["Documents/Quarterly report.pdf", "Pictures/Holiday 03.jpg", "Documents/Budget 2024.xlsx",
              "Music/Morning.mp3", "Documents/Notes.txt", "Movies/Clip.mp4", "Documents/Lease.pdf",
              "Pictures/Holiday 07.jpg", "Documents/Thesis draft.docx", "Downloads/Shared plan.pdf",
              "Pictures/Holiday 01.jpg", "Documents/Tax return.pdf"]
    now = time.time()
    with open(os.path.join(share, "recently-used.xbel"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<xbel version="1.0" '
                'xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">\n')
        for n, rel in enumerate(opened):
            stamp = datetime.fromtimestamp(now - n * 3600, timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
            href = "file://" + j(*rel.split("/")).replace(" ", "%20")
            f.write(f'  <bookmark href="{href}" added="{stamp}" modified="{stamp}" visited="{stamp}"/>\n')
        f.write("</xbel>\n")

    # The storage overview the storage page saved at its last scan.
    def category(cid, title, size, ready, own=False, note=None):
        made = {"id": cid, "title": title, "explanation": "", "safety": "regenerable", "bytes": size,
                "itemCount": 10, "readyBytes": ready, "byItsOwnTool": own}
        if note:
            made["note"] = note
        return made
    overview = {"volumeTotal": 500 * 1000 * mb, "volumeAvailable": 120 * 1000 * mb, "purgeable": 0,
                "categories": [category("browser_caches", "Browser caches", 1800 * mb, 1800 * mb),
                               category("build_data", "Build data", 3200 * mb, 2900 * mb,
                                        note="Some build folders were in use"),
                               category("package_caches", "Package caches", 900 * mb, 900 * mb),
                               category("app_caches", "App caches", 650 * mb, 650 * mb)],
                "unseenBytes": 0, "hasFullDiskAccess": True, "scannedAt": time.time() - REFERENCE - 600,
                "isPartial": False}
    library = j(".orvane-quon", "Library")
    os.makedirs(library, exist_ok=True)
    os.chmod(j(".orvane-quon"), 0o700)
    with open(os.path.join(library, "storage.json"), "w") as f:
        json.dump(overview, f)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", help="the sandbox folder to make (emptied first)")
    main(os.path.abspath(parser.parse_args().folder))
