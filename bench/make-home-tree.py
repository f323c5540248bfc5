#!/usr/bin/env python3
"""A home-like tree of files for the benchmarks that measure a whole home: pictures, documents, music,
dotted and upper-case names, archives of two-part endings, downloads with their origin attributes, in
folders of a few hundred items.

  bench/make-home-tree.py FOLDER [COUNT]     (60,000 files unless COUNT is given)"""
import argparse
import os

parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
parser.add_argument("folder", help="the folder to fill (made when missing)")
parser.add_argument("count", nargs="?", type=int, default=60000, help="how many files (60,000)")
arguments = parser.parse_args()
root = arguments.folder
kinds = [("Pictures", "IMG_2024.05.{i}.JPG"), ("Pictures", "photo {i}.jpeg"), ("Pictures", "shot-{i}.png"),
         ("Documents", "report {i}.pdf"), ("Documents", "notes.{i}.txt"), ("Documents", "letter {i}.docx"),
         ("Documents", "main{i}.c"), ("Documents", "page{i}.md"), ("Music", "song {i}.mp3"),
         ("Music", "take {i}.FLAC"), ("Downloads", "backup-{i}.tar.gz"), ("Downloads", "setup {i}.deb"),
         ("Downloads", "data.{i}.json"), ("Movies", "clip {i}.mp4"), ("Desktop", "thing{i}")]
count = arguments.count
for i in range(count):
    top, pattern = kinds[i % len(kinds)]
    folder = os.path.join(root, top, "set %d" % (i // 500), "sub %d" % (i % 7))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, pattern.format(i=i))
    with open(path, "wb") as f:
        f.write(b"x" * (i % 100))
    if top == "Downloads":
        try:
            os.setxattr(path, "user.xdg.origin.url", b"https://example.org/%d" % i)
        except OSError:
            pass
