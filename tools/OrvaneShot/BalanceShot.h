// The "Balance the Load" card by itself in a window, in one of its phases, run on the sandbox's
// made-up processes (its record file in the sandbox's support folder), never this computer's.
#pragma once

#include <QSize>
#include <QString>

#include <memory>

class QQuickWindow;

namespace orvane::shot {

class BalanceShot {
public:
    // "idle", "reading", "found", "nothing", "working", "done" (after balancing, with Undo) or "undone"
    // (after putting back).
    static QStringList states();
    static std::unique_ptr<BalanceShot> show(const QString &sandbox, QSize size, const QString &state,
                                             bool compact, QString &problem);
    ~BalanceShot();

    QQuickWindow *window() const;

private:
    BalanceShot();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot
