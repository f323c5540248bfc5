// The icons of files, folders, content types and applications as the desktop's icon theme draws them:
// file and type icons from the MIME database's icon names, application icons from desktop entries.
// File icons are cached by path (emptied whole once 600 are held); items inside an application's
// private library are never looked at: they take the owning application's icon or their type's.
// QML reads them as "image://systemicon/file/<path>", ".../folder/<path>", ".../app/<id>", ".../type/<id>",
// and an icon of the theme by its name as ".../theme/<name>" (else the name cut at its last dashes).
// A view asks `SystemIcons.drawable` first and shows its own symbol where the theme has no icon: the
// provider then has no picture to give, which Qt Quick draws as nothing and logs as a failure.
#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QQuickImageProvider>
#include <QString>
#include <QStringList>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace orvane::design {

class SystemIcon {
public:
    // Icons come from the theme by name; tests count how often a file is looked at.
    using FileIconReader = std::function<QIcon(const QString &path)>;

    static constexpr int cacheLimit = 600;

    // Main thread only.
    static SystemIcon &shared();

    QIcon file(const QString &path, const std::optional<QString> &contentType);
    // The home folder `home` and its standard folders have icons of their own; none without a home.
    QIcon folder(const QString &path, const QString &home) const;
    QIcon app(const QString &desktopId) const;
    QIcon type(const QString &identifier) const;
    // Reads the icons of the paths not yet cached (and not inside an app library) and caches them.
    // Answers how many were read.
    int warm(const QStringList &paths);

    int cachedCount() const { return int(m_cache.size()); }
    void setFileIconReader(FileIconReader reader) { m_reader = std::move(reader); }

    // The theme's icon for the file at a path, by its MIME type; an app's desktop entry or an internet
    // location draws its own (ownIcon).
    static QIcon iconOfFile(const QString &path);
    // The icon an app's desktop entry names (a desktop entry of an applications folder); none for any
    // other item.
    static std::optional<QIcon> appEntryIcon(const QString &path);
    // The icon an internet location draws (an internet shortcut, a web location, a desktop entry of
    // Type=Link): the one its entry names, else the theme's web page; none for any other file.
    static std::optional<QIcon> linkIcon(const QString &path);
    // The icon a file draws of its own, in place of its type's: an app's or an internet location's.
    static std::optional<QIcon> ownIcon(const QString &path);

private:
    void store(const QString &path, const QIcon &icon);

    QHash<QString, QIcon> m_cache;
    FileIconReader m_reader = &SystemIcon::iconOfFile;
};

class SystemIconImages : public QQuickImageProvider {
public:
    SystemIconImages();
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;
    // The icon an image id names ("folder/<path>", "app/<id>", …), the folders' by `home`; null when the
    // theme has none for it.
    static QIcon icon(const QString &id, const QString &home);
    // The home folder whose folder icons the engine's views show (`handHomeFolder`); none at first.
    // Main thread only, as the requests are.
    void setHome(const QString &home) { m_home = home; }
    const QString &home() const { return m_home; }

private:
    QString m_home;
};

// Whether the icon theme can draw an icon of `SystemIconImages`, for the views of one engine (QML
// `SystemIcons`).
class SystemIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static SystemIcons *create(QQmlEngine *engine, QJSEngine *);

    // Whether the icon at an "image://systemicon/…" address has a picture in the theme, as the engine's
    // provider would draw it (the folders' by its home folder); no for an empty or any other address.
    Q_INVOKABLE bool drawable(const QString &source) const;

private:
    explicit SystemIcons(QQmlEngine *engine);

    QPointer<QQmlEngine> m_engine;
};

} // namespace orvane::design
