// Files that stand for an address: an internet shortcut (".url", its "[InternetShortcut]" group's URL), a
// web location (".webloc", a property list's "URL") and a desktop entry of Type=Link (".desktop", its
// URL). What such a file points at is shown as an address, never as the file's raw text, which may carry
// more than the address shows (a password or a token written into it). Pure rules over a name and bytes,
// the same on every thread; reading the file is the caller's.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace orvane::platform {

enum class LinkFile {
    none, // no link file by its name
    internetShortcut,
    webLocation,
    desktopEntry, // a link only when its type says so
};

// By the name's extension, in any case.
LinkFile linkFileOf(QStringView name);

// The largest link file read; a larger one is taken for no link.
inline constexpr qint64 largestLinkFile = 64 * 1024;

struct LinkContents {
    // Whether the file stands for an address: always for a shortcut or a web location, for a desktop entry
    // only when it is of Type=Link (an application's entry is a launcher).
    bool isLink = false;
    QString address; // as stored, escapes undone; empty when the file holds none
    bool operator==(const LinkContents &) const = default;
};

LinkContents linkContents(LinkFile kind, QByteArrayView bytes);

} // namespace orvane::platform
