// The words and looks the file building blocks show, for QML (`FileBlocks` singleton): counts, sizes and
// shares in the user's locale, the look of each library kind and smart list, source symbols, the tidy
// rules' sentences, and the values of a file, a card or a source that the views draw.
#pragma once

#include <QFont>
#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <qqmlintegration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane::design {

class FileBlocks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static FileBlocks *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE static QString count(double value);
    // "12 items · 4.2 MB" / "1 file · 20 KB".
    Q_INVOKABLE static QString countAndBytes(double count, double bytes, const QString &singular,
                                             const QString &plural);
    // { figure, unit } of a file size.
    Q_INVOKABLE static QVariantMap byteParts(double bytes);
    // A share from 0 to 1 as a whole percentage ("42%", "42 %").
    Q_INVOKABLE static QString percent(double share);
    // { title, symbol, tint } of a library kind by its case name, the tint in the appearance `dark` says.
    Q_INVOKABLE static QVariantMap kindLook(const QString &kind, bool dark);
    // { title, symbol, sentence, description } of a smart list by its case name; the description is
    // the sentence's first sentence.
    Q_INVOKABLE static QVariantMap listLook(const QString &list);
    Q_INVOKABLE static QString sourceSymbol(const QString &source);

    Q_INVOKABLE static QString screenshotsSentence(const QString &place);
    Q_INVOKABLE static QString unusablePlaceSentence(const QString &place);
    Q_INVOKABLE static QString installersSentence(const QString &age);
    Q_INVOKABLE static QString ageWords(const QString &age);
    Q_INVOKABLE static QStringList installerAges();

    // The content type a file name names (for an attachment's icon).
    Q_INVOKABLE static QString typeOf(const QString &name);
    // "picture", "text", "media" or "about": how the preview window shows the file; empty for none.
    Q_INVOKABLE static QString previewKind(const QUrl &file);
    Q_INVOKABLE static bool isPlayableAudio(const QUrl &file);
    // Whether the file opens in the draft sheet rather than the preview window.
    Q_INVOKABLE static bool isMailDraft(const QUrl &file);
    // A file's name as the views show it, its line breaks as visible marks (`shownName`), and the same
    // in a tile's two lines of `width` in `font` (`tileName`).
    Q_INVOKABLE static QString shownName(const QString &name);
    Q_INVOKABLE static QString tileName(const QString &name, const QFont &font, double width);
    // The last part of a file's path, and the short word for its kind by its name.
    Q_INVOKABLE static QString fileName(const QUrl &file);
    Q_INVOKABLE static QString filePath(const QUrl &file);
    Q_INVOKABLE static QString kindWord(const QUrl &file);
    // The "text/uri-list" of what a drag of the file carries: the selection when the file is in it.
    Q_INVOKABLE static QString dragUriList(const QUrl &file, const QList<QUrl> &selected);

    // A playing time as minutes and seconds ("3:07"), with hours when it has them ("1:02:09").
    Q_INVOKABLE static QString playTime(double seconds);

    // Puts plain text on the clipboard, replacing what was there.
    Q_INVOKABLE static void copyText(const QString &text);
};

// The description a clean-up card shows: the sentence up to its first ". ", with its full stop.
QString firstSentence(const QString &sentence);

} // namespace orvane::design
