// The file that keeps what was read of the icon themes for a later start: each folder's listing and
// each index's text with the stamp it was read at, so that the next start looks at a folder's stamp
// instead of listing it again, and what it took of each index instead of reading and parsing it. The file is
// outside input: whatever another program or a damaged disk left there is refused whole (its layout mark, its
// digest, every length and count checked against what is left), and only a file of this user's that no one
// else may write is read at all. Any thread; nothing is shared.
#pragma once

#include "Platform/IconThemes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvane::platform::keptthemes {

// A folder as it was found: nothing there (no stamp), a folder that could not be listed, or listed.
// The names are views into the bytes of the Contents decoded, or of the listing written.
struct Folder {
    QString path;
    std::optional<IconThemeDisk::Stamp> stamp;
    bool listed = false;
    std::vector<QByteArrayView> files;
    std::vector<QByteArrayView> folders;
};

// What a reading takes of a theme's index: the themes it inherits as the index names them, and its
// folders of pictures in the index's order, each with its size (the largest int for a scalable one).
struct ThemeIndex {
    QStringList inherits;
    std::vector<std::pair<QString, int>> folders;
};

struct Index {
    QString path;
    IconThemeDisk::Stamp stamp;
    ThemeIndex index;
};

struct Contents {
    QByteArray bytes; // what the views point into, when decoded
    std::vector<Folder> folders;
    std::vector<Index> indexes;
};

constexpr qsizetype fileLimit = 32 << 20;

QByteArray encode(const Contents &contents);
// None when the bytes are not a whole file of this layout.
std::optional<Contents> decode(QByteArray bytes);

// `name` in `folder`: none when it is missing, no regular file of this user's, writable by others,
// larger than the limit or not a whole file of this layout.
std::optional<Contents> read(const QString &folder, const char *name);
// Written whole under a temporary name and put in place; the folder is made when missing (only for
// this user). False when it could not be.
bool write(const QString &folder, const char *name, const Contents &contents);

} // namespace orvane::platform::keptthemes
