// The Privacy page (over the network ledger of a sandbox folder) and the knowledge page (over a made-up
// index) each by itself in a window of a given size, for pictures of the pages.
#pragma once

#include <QSize>
#include <QString>

#include <memory>

class QQuickWindow;

namespace orvane::shot {

class AgentPagesShot {
public:
    // "privacy": the ledger ".orvane-quon/egress-ledger.jsonl" of the sandbox (an absent file is an
    // empty ledger). "knowledge": a summary of four sources through a stand-in index. "page-frame": the
    // page frame's heading, card and card title, with the sandbox badge naming the sandbox folder.
    static std::unique_ptr<AgentPagesShot> show(const QString &page, const QString &sandbox, QSize size,
                                                QString &problem);
    ~AgentPagesShot();

    QQuickWindow *window() const;

private:
    AgentPagesShot();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot
