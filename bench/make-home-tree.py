#!/usr/bin/env python3
"""A home-like tree of files for the benchmarks that measure a whole home: pictures, documents, music,
dotted and upper-case names, archives of two-part endings, downloads with their origin attributes, in
folders of a few hundred items.

  bench/make-home-tree.py FOLDER [COUNT]               (60,000 files unless COUNT is given)
  bench/make-home-tree.py --lived-in FOLDER [COUNT]

By default nearly every file is one the catalog reads. With --lived-in the home has the shape of one a
person has used for years: 43 % of the files are such documents, pictures and music (with their folders
that makes about 47 items in the catalog's scope for every 100 files), and the rest lie where a real home
keeps them and the catalog never reads them: the hidden folders of caches, settings, browsers, language
tools and version control, a project's dependencies and build outputs (node_modules, venv, site-packages,
__pycache__, build), Go's module folder. 164,000 files make about 78,000 items in scope."""
import argparse
import os

parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
parser.add_argument("folder", help="the folder to fill (made when missing)")
parser.add_argument("count", nargs="?", type=int, default=60000, help="how many files (60,000)")
parser.add_argument("--lived-in", action="store_true",
                    help="most files where a real home keeps what the catalog does not read")
arguments = parser.parse_args()
root = arguments.folder
kinds = [("Pictures", "IMG_2024.05.{i}.JPG"), ("Pictures", "photo {i}.jpeg"), ("Pictures", "shot-{i}.png"),
         ("Documents", "report {i}.pdf"), ("Documents", "notes.{i}.txt"), ("Documents", "letter {i}.docx"),
         ("Documents", "main{i}.c"), ("Documents", "page{i}.md"), ("Music", "song {i}.mp3"),
         ("Music", "take {i}.FLAC"), ("Downloads", "backup-{i}.tar.gz"), ("Downloads", "setup {i}.deb"),
         ("Downloads", "data.{i}.json"), ("Movies", "clip {i}.mp4"), ("Desktop", "thing{i}")]
# Where a lived-in home keeps what the catalog does not read, each with its share of those files: the
# folder (its project number is {p}, its set {s}) and a file name.
unread = [(".cache/mozilla/firefox/abc.default/cache2/entries/{s}", "{i:040X}", 22),
          (".cache/thumbnails/large/{s}", "{i:032x}.png", 8),
          (".cache/pip/http/{s}", "{i:028x}", 6),
          (".local/share/Trash/files/{s}", "old {i}.txt", 3),
          (".config/Code/User/workspaceStorage/{s}", "state{i}.json", 4),
          (".mozilla/firefox/abc.default/storage/default/{s}", "{i}.sqlite", 4),
          (".cargo/registry/src/index-{s}", "lib{i}.rs", 8),
          (".npm/_cacache/content-v2/sha512/{s}", "{i:064x}", 6),
          ("Projects/app {p}/.git/objects/{s}", "{i:038x}", 10),
          ("Projects/app {p}/node_modules/pkg{s}/lib", "index{i}.js", 14),
          ("Projects/app {p}/venv/lib/python3.11/site-packages/mod{s}", "m{i}.py", 6),
          ("Projects/app {p}/src/__pycache__", "m{i}.cpython-311.pyc", 2),
          ("Projects/app {p}/build/obj{s}", "unit{i}.o", 4),
          ("go/pkg/mod/example.org/mod{s}@v1.2.{p}", "file{i}.go", 3)]
unreadWeights = sum(share for _, _, share in unread)
count = arguments.count
read = count if not arguments.lived_in else count * 43 // 100


def write(path, size):
    with open(path, "wb") as f:
        f.write(b"x" * size)


for i in range(read):
    top, pattern = kinds[i % len(kinds)]
    folder = os.path.join(root, top, "set %d" % (i // 500), "sub %d" % (i % 7))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, pattern.format(i=i))
    write(path, i % 100)
    if top == "Downloads":
        try:
            os.setxattr(path, "user.xdg.origin.url", b"https://example.org/%d" % i)
        except OSError:
            pass
# The files the catalog does not read, dealt out by share in runs of 200 to a folder.
placed = 0
for k, (folder, name, share) in enumerate(unread):
    many = (count - read) * share // unreadWeights if k + 1 < len(unread) else count - read - placed
    for j in range(many):
        i = read + placed + j
        where = os.path.join(root, folder.format(p=j // 4000, s=j // 200))
        os.makedirs(where, exist_ok=True)
        write(os.path.join(where, name.format(i=i)), i % 100)
    placed += many
