// Catches what the QML engine reports while it is alive (binding errors, type errors, warnings of the
// views' scripts), so that a test can fail on any of them; every message still goes on to the handler
// that was installed before. One at a time: it is the process's message handler while it lives.
#pragma once

#include "tests/Support/QmlMessages.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace orvane::test {

class QmlWarnings {
public:
    QmlWarnings()
        : m_previous(qInstallMessageHandler(&QmlWarnings::note))
    {
        std::scoped_lock lock(guard());
        current() = this;
    }
    ~QmlWarnings()
    {
        qInstallMessageHandler(m_previous);
        std::scoped_lock lock(guard());
        current() = nullptr;
    }
    QmlWarnings(const QmlWarnings &) = delete;
    QmlWarnings &operator=(const QmlWarnings &) = delete;

    // The QML engine's messages so far, each as it was logged.
    QStringList messages() const
    {
        std::scoped_lock lock(guard());
        return m_messages;
    }

private:
    static std::mutex &guard()
    {
        static std::mutex lock;
        return lock;
    }
    static QmlWarnings *&current()
    {
        static QmlWarnings *catcher = nullptr;
        return catcher;
    }

    static void note(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        QtMessageHandler previous = nullptr;
        {
            std::scoped_lock lock(guard());
            if (QmlWarnings *catcher = current()) {
                previous = catcher->m_previous;
                if (isQmlWarning(type, context, text))
                    catcher->m_messages.append(text);
            }
        }
        // Qt hands back its default handler when none was installed before.
        if (previous)
            previous(type, context, text);
    }

    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};

} // namespace orvane::test
