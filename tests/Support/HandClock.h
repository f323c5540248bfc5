// The animation clock moved by hand: while one is installed, every Qt and Qt Quick animation of the
// thread stands still until the test moves the clock, so a test sees each step an animation takes,
// however loaded the computer is.
#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

namespace orvane::test {

class HandClock final : public QAnimationDriver {
public:
    HandClock() { install(); }
    ~HandClock() override { uninstall(); }
    HandClock(const HandClock &) = delete;
    HandClock &operator=(const HandClock &) = delete;

    qint64 elapsed() const override { return m_now; }

    // Moves the clock on by `ms` and the animations with it. Animations started since the last step
    // join at this one (they are taken up by a queued call, run first).
    void step(int ms)
    {
        QCoreApplication::processEvents();
        m_now += ms;
        advance();
    }

private:
    qint64 m_now = 0;
};

} // namespace orvane::test
