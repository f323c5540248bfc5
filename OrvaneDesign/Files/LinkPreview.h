// What a link file points at, as the previews show it (the preview window and the inspector's box): an
// internet shortcut, a web location or a desktop entry of Type=Link is shown as its address, with the
// user information written into it (a password, a token) hidden, never as its raw text. A desktop entry
// of another type is the text it is. Read off the main thread; files not on this computer are never
// opened.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

namespace orvane::design {

struct LinkRead {
    enum class State {
        none, // no link file, or one that cannot be read or holds no address
        link, // `address` holds what it points at
        text, // a desktop entry that points at nothing: shown as text
    };
    State state = State::none;
    QString address; // as stored
    bool operator==(const LinkRead &) const = default;
};

// Blocking: opens the file without waiting, reads it only when it is a regular file of at most
// platform::largestLinkFile bytes.
LinkRead readLink(const QString &path);

// QML `PreviewLink`.
class PreviewLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl file READ file WRITE setFile NOTIFY fileChanged)
    // The address as shown (shownAddress); empty unless the state is "link".
    Q_PROPERTY(QString address READ address NOTIFY stateChanged)
    // "reading", "link", "text" (a desktop entry that is no link) or "none".
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)

public:
    explicit PreviewLink(QObject *parent = nullptr);

    QUrl file() const { return m_file; }
    void setFile(const QUrl &file);
    QString address() const { return m_address; }
    QString state() const { return m_state; }

signals:
    void fileChanged();
    void stateChanged();

private:
    void show(const QString &state, const QString &address);

    QUrl m_file;
    QString m_address;
    QString m_state = QStringLiteral("none");
    int m_reading = 0;
};

} // namespace orvane::design
