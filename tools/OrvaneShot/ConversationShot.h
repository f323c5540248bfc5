// The agent's conversation page by itself in a window: the welcome (with placeholders, or with
// suggested requests), a thread of recorded runs followed to its newest turn or scrolled up, the page
// while the agent cannot run, and the classic page.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QQuickWindow;

namespace orvane::shot {

class ConversationShot {
public:
    struct Choice {
        QString view; // welcome, starters, thread, scrolled or classic
        QString availability; // a case name of the agent's availability
        QStringList recordings; // recorded runs played as the thread's turns, in order
        QSize size;
    };

    static QStringList views();
    static std::unique_ptr<ConversationShot> show(const Choice &choice, QString &problem);
    ~ConversationShot();

    QQuickWindow *window() const;

private:
    ConversationShot();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot
