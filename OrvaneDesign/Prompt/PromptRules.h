// The rules the request field and its send button share: when a request can be sent, and which
// prompt the empty field shows (why the agent cannot run, the attached files, or the caller's words).
#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace orvane::design {

class PromptRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PromptRules(QObject *parent = nullptr);

    // No unavailability and text that is not only white space and line breaks.
    Q_INVOKABLE static bool canSend(const QString &text, const QString &unavailable);
    Q_INVOKABLE static QString prompt(const QString &placeholder, int attachments,
                                      const QString &unavailable);
};

} // namespace orvane::design
