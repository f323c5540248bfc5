// A home folder made for a test that is, for the life of the object, the real home folder: HOME and
// XDG_CONFIG_HOME point into a temporary folder, so the desktop's user-dirs file is the test's own.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace orvane::test {

class ScopedUserHome {
public:
    ScopedUserHome()
        : m_home(qgetenv("HOME"))
        , m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir(root.path()).mkpath(QStringLiteral("home"));
        QDir(root.path()).mkpath(QStringLiteral("config"));
        qputenv("HOME", QFile::encodeName(home()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
    }
    ~ScopedUserHome()
    {
        qputenv("HOME", m_home);
        if (m_config.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_config);
    }
    ScopedUserHome(const ScopedUserHome &) = delete;
    ScopedUserHome &operator=(const ScopedUserHome &) = delete;

    QString home() const { return root.filePath(QStringLiteral("home")); }
    void makeFolders(const QStringList &names) const
    {
        for (const QString &name : names)
            QDir(home()).mkpath(name);
    }
    // Writes the desktop's user-dirs file; whether it was written whole.
    bool userDirs(const QByteArray &text) const
    {
        QFile file(root.filePath(QStringLiteral("config/user-dirs.dirs")));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    QTemporaryDir root;

private:
    QByteArray m_home;
    QByteArray m_config;
};

} // namespace orvane::test
