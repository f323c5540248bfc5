// The images card: what was made, a grid of the pictures, and under each the actions the host offers
// (save a copy or undo it, copy, share, open). The card keeps, while it lives, where it saved each
// picture when the host does not keep that itself.
#pragma once

#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneSpec/Web/ImagesMade.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <qqmlintegration.h>

#include <optional>

class QMimeData;

namespace orvane::design {

struct ImagesCardWords {
    ImagesCardWords() = delete;

    // "An image of …" or "3 images of …", the words in the second person, and ", in sketch style"
    // unless the user chose the style in the generator's own sheet.
    static QString title(const ImagesMade &made);
    static int columns(qsizetype pictures) { return pictures == 1 ? 1 : 2; }
    // "Image of " and the words as asked.
    static QString pictureLabel(const ImagesMade &made);
    // What the clipboard gets for a picture: its bytes under its type (PNG or JPEG) with its URL, or the
    // URL alone when the file is no such picture.
    static QMimeData *clipboardData(const QUrl &file);
};

// The saved copies of one card's pictures, as the host reports them or as the card remembers them.
class ImagesCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant result READ result WRITE setResult NOTIFY changed)
    Q_PROPERTY(orvane::design::ReplyActionsValue *actions READ actions WRITE setActions NOTIFY changed)
    Q_PROPERTY(QVariantMap card READ card NOTIFY changed)

public:
    explicit ImagesCardState(QObject *parent = nullptr);

    QVariant result() const { return m_result; }
    void setResult(const QVariant &result);
    ReplyActionsValue *actions() const { return m_actions; }
    void setActions(ReplyActionsValue *actions);
    // { title, columns, label, pictures: [{ path, url, saved }] }.
    QVariantMap card() const;

    // The saved copy of a picture: the host's answer when it offers one, else this card's record.
    std::optional<QUrl> savedCopy(const QString &path) const;
    Q_INVOKABLE void save(const QString &path);
    Q_INVOKABLE void undoSave(const QString &path);
    Q_INVOKABLE void copyImage(const QString &path) const;
    const QHash<QString, QUrl> &remembered() const { return m_saved; }

signals:
    void changed();

private:
    const ReplyActions &hostActions() const;

    QVariant m_result;
    std::optional<ImagesMade> m_made;
    ReplyActionsValue *m_actions = nullptr;
    QHash<QString, QUrl> m_saved;
};

} // namespace orvane::design
