// The files attached to a request, as the row under the person's message shows them: up to three as name
// chips, four or more as thumbnails, at most eight, then "and N more". A picture for a file whose
// thumbnail shows its content (images, movies, documents), its icon otherwise.
#pragma once

#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QtQmlIntegration>

#include <optional>

namespace orvane::machineui {

// QML singleton `RequestFilesLook`.
class RequestFiles : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(RequestFilesLook)
    QML_SINGLETON

public:
    explicit RequestFiles(QObject *parent = nullptr);

    static constexpr qsizetype shownLimit = 8;

    // The first eight paths.
    Q_INVOKABLE static QStringList shown(const QStringList &paths);
    // "and 3 more", or empty when every path is shown.
    Q_INVOKABLE static QString more(const QStringList &paths);
    static QString more(const QStringList &paths, const QLocale &locale);
    // "11 files".
    Q_INVOKABLE static QString label(const QStringList &paths);
    static QString label(const QStringList &paths, const QLocale &locale);
    // Name chips for up to three files, thumbnails from four on.
    Q_INVOKABLE static bool asChips(const QStringList &paths) { return paths.size() <= 3; }
    // Whether a file's thumbnail shows its content: an image, a movie or a document, by its name.
    static bool showsContent(const QString &path);
    // "fill" for a file whose thumbnail shows its content, "icon" otherwise.
    Q_INVOKABLE static QString thumbnailStyle(const QString &path);
    // When the item at `position` arrives, in milliseconds: 45 apart, the ninth and later with the ninth.
    Q_INVOKABLE static int arrivalDelay(int position);
    Q_INVOKABLE static QString name(const QString &path);
};

} // namespace orvane::machineui
