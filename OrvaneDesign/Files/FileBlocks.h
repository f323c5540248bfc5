// The words and looks the file building blocks show, for QML (`FileBlocks` singleton): counts, sizes and
// shares in the user's locale, the look of each library kind and smart list, source symbols, the tidy
// rules' sentences, and the values of a file, a card or a source that the views draw.
#pragma once

#include <QObject>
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
    // { title, symbol, tint } of a library kind by its case name.
    Q_INVOKABLE static QVariantMap kindLook(const QString &kind);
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
    // Puts plain text on the clipboard, replacing what was there.
    Q_INVOKABLE static void copyText(const QString &text);
};

// The description a clean-up card shows: the sentence up to its first ". ", with its full stop.
QString firstSentence(const QString &sentence);

} // namespace orvane::design
