// The summon panel's content in a window of its own: the suggested, recent or at-mention rows, or a run
// played from a recorded run's file and shown in the panel; or the quick bar with its recent list or
// that run under it.
#pragma once

#include <QString>
#include <QUuid>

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
        bool quickBar = false; // the quick bar instead of the panel
        bool putBack = false; // the played run put back before it is shown
        // In the panel's own window (transparent around its rounded surface) instead of on the backdrop.
        bool ownWindow = false;
    };

    static const QStringList &states();
    static std::unique_ptr<SummonPanelShot> show(const Choice &choice, QString &problem);
    ~SummonPanelShot();

    QQuickWindow *window() const;

private:
    SummonPanelShot();
    static std::unique_ptr<SummonPanelShot> showBar(std::unique_ptr<SummonPanelShot> shot,
                                                    const Choice &choice, QString &problem);
    std::optional<QUuid> m_run;
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot
