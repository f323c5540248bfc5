// A private X server (Xvfb) for tests of what an X window manager sees: started on a display number it
// finds free, stopped with the object. Without Xvfb the object says why, and the test skips.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>

namespace orvane::testing {

class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    // The display name, ":N".
    const QString &display() const { return m_display; }
    // Why no server runs.
    const QString &problem() const { return m_problem; }
    // The 32-bit values of the property `name` of `window` as any client of the display reads them
    // (none when the window has no such property).
    QList<quint32> values(quint32 window, const char *name) const;
    // The bytes of what `part` of `window` shows now (the whole window when `part` is empty), as the
    // server holds them; empty when they cannot be read. Enough to tell whether its picture changed.
    QByteArray pixels(quint32 window, const QRect &part = {}) const;

private:
    QProcess m_process;
    QString m_display;
    QString m_problem;
};

} // namespace orvane::testing
