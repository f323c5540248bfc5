// One agent run's card by itself in a window, played from a recorded run (tests/fixtures/runs) up to a
// chosen event, in the window or the compact style, optionally with "How it was done" open or after the
// run was put back.
#pragma once

#include <QString>

#include <memory>
#include <optional>

class QQuickWindow;

namespace orvane::shot {

class RunViewShot {
public:
    struct Choice {
        QString recording; // the recorded run's file
        std::optional<int> until; // the last event played; the run is left working there
        bool compact = false;
        bool stepsOpen = false;
        bool putBack = false; // put the finished run back first
    };

    static std::unique_ptr<RunViewShot> show(const Choice &choice, QString &problem);
    ~RunViewShot();

    QQuickWindow *window() const;

private:
    RunViewShot();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot
