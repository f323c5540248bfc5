// A temporary home folder for the file change tools: Documents and Desktop are the allowed folders,
// Holding the holding folder (its Trash the stand-in Trash), and a second home on /dev/shm gives a
// second file system where a test needs one.
#pragma once

#include "OrvaneSpec/Tools/ToolContext.h"
#include "OrvaneSpec/Tools/UndoStep.h"
#include "tests/Support/HomeBuilder.h"

#include <QFile>
#include <QUrl>

#include <memory>
#include <sys/stat.h>

namespace orvane::testing {

struct ChangeHome {
    HomeBuilder home;
    Scope scope;
    ToolContext context;

    explicit ChangeHome(const QString &parent = {})
        : home(parent)
    {
        home.folder("Documents").folder("Desktop").folder("Holding");
        scope = Scope(
            QUrl::fromLocalFile(home.root()),
            { QUrl::fromLocalFile(home.path("Documents")), QUrl::fromLocalFile(home.path("Desktop")) }, {},
            QUrl::fromLocalFile(home.path("Holding")));
        context.scope = scope;
    }

    QString path(const QString &relative) const { return home.path(relative); }

    // Where the race tests make their homes: a memory file system where there is one. Their rounds make,
    // write and remove files again and again, and the tools write files whole, synced: on a disk the
    // syncs were two thirds of a race's time, on a memory file system they cost nothing.
    static QString raceFolder()
    {
        return QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm") : QString();
    }

    // A home on another file system, or none where /dev/shm is missing.
    static std::unique_ptr<HomeBuilder> elsewhere()
    {
        if (!QFile::exists(QStringLiteral("/dev/shm")))
            return nullptr;
        auto other = std::make_unique<HomeBuilder>(QStringLiteral("/dev/shm"));
        return other->root().isEmpty() ? nullptr : std::move(other);
    }

    // The item itself (a link not followed) as an undo record keeps it; none when nothing is there.
    static std::optional<undo::Identity> identity(const QString &path)
    {
        struct stat facts { };
        if (::lstat(QFile::encodeName(path).constData(), &facts) != 0)
            return std::nullopt;
        return undo::Identity { qint64(facts.st_dev), quint64(facts.st_ino) };
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

} // namespace orvane::testing
