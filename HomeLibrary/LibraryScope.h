// Which paths belong to the library: everything below the home folder and the app folders, less hidden
// items, the home folder's Library (its iCloud Drive folder excepted), the Go module cache, build and
// dependency folders, model caches, apps' private libraries and the insides of bundles. Every test works
// on the UTF-8 bytes of a path without making lists of components.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <string_view>

namespace orvane::library {

class LibraryScope {
public:
    // Each path is normalised and resolved (links followed); a path that cannot be resolved keeps its
    // normalised form. With no app folders given, the app folders of this machine are used.
    LibraryScope(const QString &home, const std::optional<QStringList> &appFolders = std::nullopt);

    // The places where apps lie on Linux: the "applications" folders the desktop's apps are read from
    // (the user's own desktop entries, a hidden folder admitted as an app place, the system-wide and
    // flatpak's), below the base folders of `home`, and AppImages in its Applications folder.
    static QStringList defaultAppFolders(const QString &home);

    const QString &home() const { return m_home; }
    const QStringList &appFolders() const { return m_appFolders; }

    bool contains(const QString &path) const;
    bool contains(std::string_view path) const;
    // A folder the library lists the items of: the home folder, an app folder, or a folder in the library
    // whose items are in it too (not a build folder, a bundle or a hidden folder); a trailing "/" aside.
    bool listsFolder(const QString &folder) const;
    // An app folder inside the home below a hidden folder (the user's own desktop entries): a walk of
    // the home does not enter it, so it is walked as a root of its own.
    bool isHiddenAppFolder(const QString &folder) const;
    // The skipping rules for the part of `path` from `offset` on (after a root and its slash).
    bool admits(std::string_view path, size_t offset, bool underHome) const;

    // contains() of the items of one folder, asked once for the folder: an item's own name bears on the
    // answer only by being hidden or by being "Library" (the home folder's), so two names stand for all.
    class FolderItems {
    public:
        // Of a name as its folder lists it (no slash).
        bool contains(std::string_view name) const
        {
            return !name.empty() && name.front() != '.' && (name == "Library" ? m_library : m_others);
        }

    private:
        friend class LibraryScope;
        bool m_others = false;
        bool m_library = false;
    };
    // The folder's path, with or without a trailing "/".
    FolderItems itemsOf(std::string_view folder) const;

    // Fixed tables.
    static bool isSkippedFolderName(std::string_view name);
    static bool hasSkippedPrefix(std::string_view name);
    static bool hasBundleExtension(std::string_view name);
    // The tables themselves, for tools that must draw the same bounds (the benchmarks' find).
    static std::span<const std::string_view> skippedFolderNames();
    static std::span<const std::string_view> skippedFolderPrefixes();
    static std::span<const std::string_view> bundleExtensions();

    bool operator==(const LibraryScope &other) const
    {
        return m_home == other.m_home && m_appFolders == other.m_appFolders;
    }

private:
    QString m_home;
    QStringList m_appFolders;
    QByteArray m_homeBytes;
    QList<QByteArray> m_appBytes;
    // App folders inside the home folder below a hidden folder: judged as app places, not home paths.
    QList<QByteArray> m_hiddenAppBytes;
};

inline size_t qHash(const LibraryScope &scope, size_t seed = 0)
{
    return qHashMulti(seed, scope.home(), scope.appFolders().size(), scope.appFolders());
}

// The scope's answers for the files of one reading, computed once per parent folder.
class ScopeMemo {
public:
    explicit ScopeMemo(const LibraryScope &scope)
        : m_scope(scope)
    {
    }
    bool allows(const QString &path);

private:
    const LibraryScope &m_scope;
    QHash<QString, bool> m_known;
};

} // namespace orvane::library
