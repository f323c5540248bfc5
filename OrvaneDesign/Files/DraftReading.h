// Reads one mail message file for the draft preview, off the main thread, bounded to 25,000,000 bytes.
// Starts as reading; ends either shown (with the message's fields) or refused (with the sentence).
// Closing the preview does not stop the reading; its result then has no effect.
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <qqmlintegration.h>

namespace orvane::design {

class DraftReading : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl file READ file WRITE setFile NOTIFY fileChanged)
    // "reading", "shown" or "refused".
    Q_PROPERTY(QString state READ state NOTIFY readingChanged)
    Q_PROPERTY(QString to READ to NOTIFY readingChanged)
    Q_PROPERTY(QString subject READ subject NOTIFY readingChanged)
    Q_PROPERTY(QString body READ body NOTIFY readingChanged)
    Q_PROPERTY(QStringList attachments READ attachments NOTIFY readingChanged)
    Q_PROPERTY(QString unreadable READ unreadable NOTIFY readingChanged)

public:
    explicit DraftReading(QObject *parent = nullptr);

    QUrl file() const { return m_file; }
    void setFile(const QUrl &file);
    QString state() const { return m_state; }
    QString to() const { return m_to; }
    QString subject() const { return m_subject; }
    QString body() const { return m_body; }
    QStringList attachments() const { return m_attachments; }
    QString unreadable() const { return m_unreadable; }

signals:
    void fileChanged();
    void readingChanged();

private:
    QUrl m_file;
    QString m_state = QStringLiteral("reading");
    QString m_to;
    QString m_subject;
    QString m_body;
    QStringList m_attachments;
    QString m_unreadable;
    int m_generation = 0;
};

} // namespace orvane::design
