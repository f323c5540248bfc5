// Which folders may stand in for the home folder with "-sandbox", and the one form in which the live
// services compare and keep paths: the real path (standardised, links resolved through the nearest
// existing ancestor, the missing tail put back).
//
// A sandbox must be a folder of its own: working in a real home folder, in a folder that holds one,
// inside a home's Library (or, on Linux, its ".config", ".local" or ".cache"), or in a folder whose
// top-level links lead elsewhere would act on the user's real files. Nothing here throws or keeps
// state; every function reads the file system synchronously on the calling thread.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::live {

struct Sandboxes {
    // "Desktop", "Documents", "Downloads": the folders made in every sandbox, looked at first.
    static const QStringList &standardFolders();
    // The folders of a home where apps keep their own data: "Library", and on Linux ".config",
    // ".local" and ".cache".
    static const QStringList &libraryFolders();

    // None when the folder may serve as a sandbox, else the whole sentence that says why not. `homes`
    // are the home folders of this machine, the current user's first (RealHomes::all()).
    static std::optional<QString> refusal(const QString &folder, const QStringList &homes);

    // Whether the folder at `folder` holds the item at `item`, also under another path that names the
    // same folder (same device and inode).
    static bool holds(const QString &folder, const QString &item);
    // Whether the item at `path` is the folder at `folder` or lies inside it, also through another path
    // that names it.
    static bool isInside(const QString &path, const QString &folder);
};

} // namespace orvane::live
