// The folders of the home folder the user pinned, in pin order, kept in the settings store under
// "pinnedFolders". Only real folders inside the home folder may be pinned: not the home folder itself,
// not the standard folders the home window lists anyway, nothing hidden, nothing in the top-level
// Library, and no package (an application or other bundle shown as a single file).
#pragma once

#include "Orvane_Quon/Settings/SettingsStore.h"

#include <QObject>
#include <QStringList>

namespace orvane::quon {

class PinnedFolders : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList paths READ paths WRITE setPaths NOTIFY pathsChanged)

public:
    // Reads the stored list as it is: stored paths are not normalised, checked or de-duplicated, and
    // folders that no longer exist stay. The store must outlive this object.
    PinnedFolders(SettingsStore &store, const QString &home, const QStringList &standard,
                  QObject *parent = nullptr);

    const QStringList &paths() const { return m_paths; }
    // Replaces the whole list and writes it; false, changing nothing, when the store refuses a path.
    bool setPaths(const QStringList &paths);

    Q_INVOKABLE bool canPin(const QString &path) const;
    // False when the folder cannot be pinned or its path cannot be stored as it is.
    Q_INVOKABLE bool pin(const QString &path);
    Q_INVOKABLE void unpin(const QString &path);

    const QString &home() const { return m_home; }
    const QStringList &standard() const { return m_standard; }

    // The resolved absolute path when the path exists on disk, else the path without one trailing "/"
    // (when it has at least two characters), else the path unchanged.
    static QString normalised(const QString &path);

signals:
    void pathsChanged();

private:
    bool write();

    SettingsStore &m_store;
    QString m_home;
    QStringList m_standard;
    QStringList m_paths;
};

} // namespace orvane::quon
