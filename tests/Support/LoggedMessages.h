// The messages the process logs of one kind (a critical one, say) while this lives, each as it was logged;
// every message still goes on to the handler that was installed before. One at a time: it is the
// process's message handler while it lives.
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace orvane::test {

class LoggedMessages {
public:
    explicit LoggedMessages(QtMsgType kind)
        : m_kind(kind)
        , m_previous(qInstallMessageHandler(&LoggedMessages::note))
    {
        current() = this;
    }
    ~LoggedMessages()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LoggedMessages(const LoggedMessages &) = delete;
    LoggedMessages &operator=(const LoggedMessages &) = delete;

    QStringList messages() const
    {
        const QMutexLocker locked(&m_lock);
        return m_messages;
    }

private:
    static LoggedMessages *&current()
    {
        static LoggedMessages *catcher = nullptr;
        return catcher;
    }
    static void note(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        LoggedMessages *catcher = current();
        if (catcher && type == catcher->m_kind) {
            const QMutexLocker locked(&catcher->m_lock);
            catcher->m_messages.append(text);
        }
        if (catcher && catcher->m_previous)
            catcher->m_previous(type, context, text);
    }

    const QtMsgType m_kind;
    const QtMessageHandler m_previous;
    mutable QMutex m_lock;
    QStringList m_messages;
};

} // namespace orvane::test
