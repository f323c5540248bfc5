// Files attached to a request for the agent: which dropped or handed-over files are added, and how the
// request names them, each file's path on a line of its own under the typed words (the form in which
// later readers take the lines under the first as the attached items). Also the names the chips show.
#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQmlIntegration>

#include <optional>

namespace orvane::design {

class RequestListing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit RequestListing(QObject *parent = nullptr);

    // The trimmed text, then each attached file's line, joined by line feeds; empty text gives an
    // empty request whatever is attached.
    static QString prompt(const QString &text, const QList<QUrl> &files);
    // The file's path; between double quotation marks when it begins or ends with white space; none
    // when it holds a line break.
    static std::optional<QString> fileLine(const QUrl &file);
    // A path as a request's line names it: relative to `folder` (a trailing "/" aside) when it lies
    // inside it, else whole; in double quotation marks when white space at an end or a line break inside
    // would hide what it is. An empty path stays empty.
    static QString pathLine(const QString &path, const QString &folder);
    // "Delete this 1 extra copy of duplicate files. One copy of each stays where it is." or "Delete these
    // N extra copies …", with the count in the locale's integer style.
    static QString duplicatesSentence(qint64 extraCopies, const QLocale &locale);
    static inline const QString keepsOneCopy = QStringLiteral("One copy of each stays where it is.");
    // Of the newly handed URLs, those to attach, as given: file URLs whose path holds no line break,
    // naming an item that exists, and not attached already (compared with "." and ".." resolved), each
    // once. Asks the file system whether each path exists.
    static QList<QUrl> accepted(const QList<QUrl> &adding, const QList<QUrl> &attached);
    // The attached files without every one equal to `file`.
    static QList<QUrl> without(const QList<QUrl> &files, const QUrl &file);
    // The last path component, the name a chip shows.
    static QString fileName(const QUrl &file);
    // The names of the files from `from` on, joined by ", " (the overflow menu's help).
    static QString namesFrom(const QList<QUrl> &files, int from);

    // For views, whose lists of files are script arrays of URLs or texts.
    static QList<QUrl> urlsOf(const QVariant &files);
    Q_INVOKABLE static QVariantList acceptedFiles(const QVariant &adding, const QVariant &attached);
    Q_INVOKABLE static QVariantList filesWithout(const QVariant &files, const QVariant &file);
    Q_INVOKABLE static QString nameOf(const QVariant &file);
    Q_INVOKABLE static QString pathOf(const QVariant &file);
    Q_INVOKABLE static QString namesAfter(const QVariant &files, int shown);
    // The last whole character (grapheme) of the text; none for an empty text.
    static std::optional<QString> lastCharacter(const QString &text);

    static bool hasLineBreak(const QString &text);
};

} // namespace orvane::design
