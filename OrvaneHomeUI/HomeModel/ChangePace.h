// Tells of changes at a steady pace while a reading brings its parts in: the first change after a
// quiet spell is told at once, the ones that follow within the pace are held and told together when
// the pace ends, or at once when the reading ends (`release`). Each telling makes the views bound to
// it read everything they show again, so a reading that brings ten parts within a fraction of a
// second makes them do it twice rather than ten times, and its last telling is the whole picture.
// Main thread only.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>

namespace orvane::homeui {

class ChangePace {
public:
    explicit ChangePace(std::function<void()> teller);

    // With no pace (the default) every change is told at once.
    void setPace(std::chrono::milliseconds pace) { m_pace = pace; }
    // Something changed: told at once unless `paced` and the last telling was less than the pace ago.
    void changed(bool paced);
    // A held change is told now; without one nothing is told.
    void release();
    bool holds() const { return m_held.isActive(); }

private:
    void tell();

    std::function<void()> m_tell;
    std::chrono::milliseconds m_pace { 0 };
    QElapsedTimer m_told;
    QTimer m_held;
};

} // namespace orvane::homeui
