// The work that runs only while the menu bar panel is open: the application is told the panel is open
// (it samples the vitals then), an activity sample is taken every 5 seconds unless another reader took
// one under 4 seconds ago, and the Downloads folder is watched. Every way of closing ends all three.
// Main thread only.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"

#include <QDateTime>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace orvane {
class Clock;
}

namespace orvane::quon {

class PanelSearch;

class PanelSession : public QObject {
    Q_OBJECT

public:
    struct Reading {
        // The date of the newest activity sample, or none.
        std::function<std::optional<QDateTime>()> lastSample;
        // Takes one activity sample.
        std::function<QCoro::Task<>()> read;
    };

    PanelSession(PanelSearch &search, Reading reading, Clock &clock, std::function<void(bool)> setPanelOpen,
                 QObject *parent = nullptr);
    ~PanelSession() override;

    bool isReading() const { return m_reading.has_value(); }

    // After the panel was shown / hidden.
    void opened();
    void closed();

private:
    QCoro::Task<> readWhileOpen(CancellationFlag task);

    PanelSearch &m_search;
    Reading m_readingSource;
    Clock &m_clock;
    std::function<void(bool)> m_setPanelOpen;
    std::optional<CancellationFlag> m_reading;
    CancellationFlag m_alive;
};

} // namespace orvane::quon
