/*
 * Runs one Xvfb child process per object and questions it, as an ordinary xcb client, about window
 * properties and pixels. The constructor finds the program, starts it and reads the display
 * number, and leaves either m_display or m_problem set. m_display is filled last, because
 * isRunning() goes by it alone. The two readers each open a connection for the one call and close
 * it on return, so they share nothing but the display name, and a request that fails gives an
 * empty result.
 */
#include "tests/Support/XServer.h"

#include <QStandardPaths>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace orvane::testing {

XServer::XServer()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        m_problem = QStringLiteral("no X server can be started: Xvfb is not installed (package xvfb)");
        return;
    }
    // -displayfd 1: the server picks a free display and writes its number on standard output once it
    // accepts clients. -noreset: an X server resets when its last client goes, and a client that
    // connects during the reset is dropped; a test that connects twice in a row must reach one server.
    m_process.start(program,
                    { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("1366x768x24") });
    if (!m_process.waitForStarted(5000)) {
        m_problem = QStringLiteral("Xvfb did not start: ") + m_process.errorString();
        return;
    }
    // The number may arrive in pieces, so output is gathered up to the newline: "9" and then "9\n"
    // give 99 and the display ":99". The loop also ends when the server exits or is silent for ten
    // seconds; with nothing gathered, toInt fails and the server's error output becomes the
    // problem.
    QByteArray number;
    while (!number.contains('\n') && m_process.waitForReadyRead(10000))
        number += m_process.readAllStandardOutput();
    bool ok = false;
    const int display = number.trimmed().toInt(&ok);
    if (!ok) {
        m_problem = QStringLiteral("Xvfb gave no display: ")
            + QString::fromLocal8Bit(m_process.readAllStandardError());
        return;
    }
    m_display = QStringLiteral(":") + QString::number(display);
}

XServer::~XServer()
{
    // The process is asked, not m_display: a server that started but gave no number has to be
    // stopped as well.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QList<quint32> XServer::values(quint32 window, const char *name) const
{
    struct Free {
        void operator()(void *reply) const { std::free(reply); }
    };
    struct Disconnect {
        void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
    };
    QList<quint32> values;
    // xcb_connect returns an object even when it fails, so the error check decides, and the
    // deleter must disconnect in both cases.
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(
        xcb_connect(m_display.toLocal8Bit().constData(), nullptr));
    if (!isRunning() || xcb_connection_has_error(connection.get()))
        return values;
    const std::unique_ptr<xcb_intern_atom_reply_t, Free> atom(xcb_intern_atom_reply(
        connection.get(), xcb_intern_atom(connection.get(), 0, uint16_t(std::strlen(name)), name), nullptr));
    if (!atom)
        return values;
    // The length counts 32-bit units, so at most the first 64 values come back. A property the
    // window lacks is answered with format 0, which the format check turns into an empty list.
    const std::unique_ptr<xcb_get_property_reply_t, Free> reply(xcb_get_property_reply(
        connection.get(),
        xcb_get_property(connection.get(), 0, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr));
    if (!reply || reply->format != 32)
        return values;
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
        values.append(data[i]);
    return values;
}

QByteArray XServer::pixels(quint32 window, const QRect &part) const
{
    struct Free {
        void operator()(void *reply) const { std::free(reply); }
    };
    struct Disconnect {
        void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
    };
    if (!isRunning())
        return {};
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(
        xcb_connect(m_display.toLocal8Bit().constData(), nullptr));
    if (xcb_connection_has_error(connection.get()))
        return {};
    const std::unique_ptr<xcb_get_geometry_reply_t, Free> geometry(
        xcb_get_geometry_reply(connection.get(), xcb_get_geometry(connection.get(), window), nullptr));
    if (!geometry)
        return {};
    // The server refuses an image request that reaches beyond the window, so the part is cut to
    // it: in a window of 100x50, a part at 80,40 of 40x40 is read as 20x10.
    const QRect read = part.isEmpty() ? QRect(0, 0, geometry->width, geometry->height)
                                      : part.intersected(QRect(0, 0, geometry->width, geometry->height));
    if (read.isEmpty())
        return {};
    const std::unique_ptr<xcb_get_image_reply_t, Free> image(xcb_get_image_reply(
        connection.get(),
        xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(read.x()),
                      int16_t(read.y()), uint16_t(read.width()), uint16_t(read.height()), ~0u),
        nullptr));
    if (!image)
        return {};
    // The bytes are copied here, since the reply that holds them is freed on return.
    return QByteArray(reinterpret_cast<const char *>(xcb_get_image_data(image.get())),
                      xcb_get_image_data_length(image.get()));
}

} // namespace orvane::testing
