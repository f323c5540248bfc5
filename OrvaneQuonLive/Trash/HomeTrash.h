// The one service through which the application moves the user's files to the Trash and puts them
// back. It touches only items inside the home folder that are neither the home folder's own standard
// folders nor inside its Library (nor, on Linux, its ".config", ".local" or ".cache"), plus apps in
// the app folders; everything else is refused with a sentence that names the item. A path holding NUL
// or a control character is refused as the path guard refuses it.
//
// An item is resolved once: its folder is opened without following links, the rules judge the
// descriptor's real path with the item's own name, and the move goes from that open folder, so a link
// is trashed as a link and never its target, and a folder swapped for a link meanwhile cannot send an
// item from elsewhere. Names are carried as the file system's bytes; a name that is not valid text is
// found by its bytes, or refused when another item shows the same. On the real home folder the Trash is
// the freedesktop Trash; a sandbox has its own stand-in Trash folder. Nothing is ever replaced, neither
// in the Trash nor when putting back; an item is put back only while it is still the one that was
// trashed, into the very folder it left.
//
// An actor: its operations run one at a time on its own executor; callers await them.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Concurrency/Isolated.h"
#include "OrvaneSpec/Tools/Scope.h"
#include "Platform/FileSystem.h"
#include "Platform/FreedesktopTrash.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

namespace orvane::live {

class HomeTrash {
public:
    struct Moved {
        QString from; // the path as the caller gave it
        QString to; // the item's path in the Trash

        bool operator==(const Moved &) const = default;
    };

    struct Receipt {
        QUuid id;
        QList<Moved> moved; // in the order of the request
        QHash<QString, QString> refused; // path as given → why it was not moved

        bool operator==(const Receipt &) const = default;
    };

    struct Options {
        QString home;
        QStringList appFolders;
        Scope::Trash place = Scope::MacTrash {};
        // The home folder's own folders, which may not be trashed themselves (items in them may).
        QStringList standardFolders;
        // The Trash that stands for macOS's own (place MacTrash).
        platform::FreedesktopTrash trash = platform::FreedesktopTrash::ofThisUser();
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        // The kind of file system that holds an open folder.
        std::function<platform::FileSystemKind(int descriptor)> fileSystemOf
            = [](int descriptor) { return platform::fileSystemKind(descriptor); };
    };

    explicit HomeTrash(Options options);

    // The standard folders of `home`: the real home folder's (`userStandardFolders`), else a sandbox's
    // (`macStandardFolders`), as `platform::isUserHome` chooses.
    static QStringList standardFolders(const QString &home);
    // The standard folders of a sandbox shaped like a macOS home folder: Desktop, Documents, Downloads,
    // Pictures, Movies, Music (`UserFolderPlaces::plain`) and Applications.
    static QStringList macStandardFolders(const QString &home);
    // Those of the real home folder: its standard folders as `UserFolderPlaces::of` names them (the
    // desktop's own, in the user's language, wherever the user put them; Public and Templates included)
    // and "Applications".
    static QStringList userStandardFolders(const QString &home);

    QCoro::Task<std::optional<QString>> refusal(QString path);
    // The same rule judged on the caller's thread, for views that must answer at once; it only reads.
    std::optional<QString> refusalNow(const QString &path) const { return m_settings.refusal(path); }
    QCoro::Task<Receipt> moveToTrash(QStringList paths);
    // One item, judged and checked as moveToTrash does it; the new path, or the sentence of why not.
    QCoro::Task<Expected<QString, QString>> trashItem(QString path);
    // The old places restored, in the order of the receipt.
    QCoro::Task<QStringList> putBack(QUuid id);

private:
    // How one moved item goes back: into the folder it left (the same folder, never one put in its
    // place), under its own name, while the Trash still holds it as it was left there.
    struct Back {
        QString folder; // the real path of the folder it left
        platform::FileIdentity folderIdentity;
        QByteArray name;
        platform::TrashedItem trashed;
    };

    struct Settings {
        QString home;
        QStringList appFolders;
        Scope::Trash place;
        QStringList standardFolders;
        platform::FreedesktopTrash trash;
        std::function<QDateTime()> now;
        std::function<platform::FileSystemKind(int)> fileSystemOf;
        // The home folder as named, and the folder it led to when the service was made.
        QString homeNamed;
        std::optional<platform::FileIdentity> homeIdentity;
        // The home folder no longer leads to the folder it led to when the service was made (it was
        // moved or removed, or a link or another folder took its place): what its paths show now is not
        // the person's, and no sentence read through it is true of an item.
        bool homeChanged() const;

        // The rules on a real path (its folder resolved, its own name kept).
        std::optional<QString> refusalOf(const QString &real, const QString &name) const;
        std::optional<QString> refusal(const QString &given) const;
        Expected<Back, QString> moveOne(const QString &given) const;
    };

    struct Kept {
        Receipt receipt;
        QList<Back> back; // beside receipt.moved
    };

    struct State {
        QList<Kept> undoable; // oldest first
    };

    const Settings m_settings;
    Isolated<State> m_state; // last: destroyed first
};

inline size_t qHash(const HomeTrash::Moved &moved, size_t seed = 0)
{
    return hashFields(seed, moved.from, moved.to);
}

size_t qHash(const HomeTrash::Receipt &receipt, size_t seed = 0);

} // namespace orvane::live
