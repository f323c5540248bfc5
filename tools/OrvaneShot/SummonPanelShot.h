// The summon panel's content in a window of its own: the suggested, recent or at-mention rows, or a run
// played from a recorded run's file and shown in the panel.
#pragma once

#include <QString>

#include <memory>
#include <optional>

class QQuickWindow;

namespace orvane::shot {

class SummonPanelShot {
public:
    struct Choice {
        QString state; // suggested, recents, mentions, working, answer
        std::optional<QString> recording; // the recorded run's file
        std::optional<int> until; // the last event played
    };

    static const QStringList &states();
    static std::unique_ptr<SummonPanelShot> show(const Choice &choice, QString &problem);
    ~SummonPanelShot();

    QQuickWindow *window() const;

private:
    SummonPanelShot();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot
