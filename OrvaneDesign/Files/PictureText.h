// The text in a picture, for a picture view whose words the user can select and copy. The words are
// found by the thumbnail helper (Tesseract), in its own limited process, never in the application; the
// picture is decoded there at most 2048 pixels a side.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <qqmlintegration.h>

#include <chrono>
#include <functional>
#include <optional>

namespace orvane::design {

struct PictureWord {
    QString text;
    QRectF box; // fractions of the picture's width and height, from its top left corner
    int line = 0; // counted from 0 in reading order

    bool operator==(const PictureWord &) const = default;
};

struct PictureText {
    QList<PictureWord> words;

    // Whether a file of this type is looked at for text: pictures only.
    static bool isReadFor(const QString &typeIdentifier);
    // The helper's answer; none when it is not one. Words with a box outside the picture, no text or a
    // line out of order are left out.
    static std::optional<PictureText> fromJson(const QByteArray &json);
    // Blocking, off the main thread. None for a folder, a missing file, a file that is not a picture,
    // inside an app's library or not on this machine, and when the helper fails, runs out of time or is
    // cancelled.
    static std::optional<PictureText> read(const QString &path, const CancellationFlag &cancel);
    static std::optional<PictureText> read(const QString &path, const QString &helper,
                                           std::chrono::milliseconds timeLimit,
                                           const CancellationFlag &cancel);
    // The words from `first` to `last` (either way round, clamped to the list), a space between the
    // words of a line and a line break between lines.
    static QString textOf(const QList<PictureWord> &words, int first, int last);
};

// QML `PictureTextReading`: the words in the picture of `file`, read off the main thread whenever the file
// changes; a newer file cancels the older reading, whose answer is dropped.
class PictureTextReading : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl file READ file WRITE setFile NOTIFY fileChanged)
    // Maps of "text", "x", "y", "width", "height" (fractions) and "line", in reading order.
    Q_PROPERTY(QVariantList words READ words NOTIFY stateChanged)
    // "reading", "shown" or "none" (no text could be read).
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)

public:
    using Reader
        = std::function<std::optional<PictureText>(const QString &path, const CancellationFlag &cancel)>;

    explicit PictureTextReading(QObject *parent = nullptr);
    ~PictureTextReading() override;

    QUrl file() const { return m_file; }
    void setFile(const QUrl &file);
    QVariantList words() const;
    QString state() const { return m_state; }
    const QList<PictureWord> &found() const { return m_words; }

    Q_INVOKABLE QString textOf(int first, int last) const
    {
        return PictureText::textOf(m_words, first, last);
    }

    // Every reading's reader (the helper by default); for tests.
    static void setReader(Reader reader);

signals:
    void fileChanged();
    void stateChanged();

private:
    QUrl m_file;
    QList<PictureWord> m_words;
    QString m_state = QStringLiteral("none");
    CancellationFlag m_cancel;
    int m_reading = 0;
};

} // namespace orvane::design
