/*
 * Grabs the visible Qt Quick windows of this process and writes them as PNGs, gathering written
 * paths and problem sentences. captureWindows drives it: make the folder, wait for first frames,
 * let the event loop run on for the settling time, then name, grab, check and save window by
 * window. A flat picture is reported as a problem and still written, so one window can be in both
 * lists. pictureWithoutCompositing sets a process-wide flag that the capture reads, so it has to
 * be called earlier. Waits are nested event loops, so the application's timers and slots keep
 * running.
 */
#include "tools/OrvaneShot/WindowShots.h"

#include "OrvaneDesign/Chrome/Appearance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTimer>

namespace orvane::shot {

namespace {

QList<QQuickWindow *> shownWindows()
{
    QList<QQuickWindow *> windows;
    const QWindowList topLevels = QGuiApplication::topLevelWindows();
    for (QWindow *window : topLevels) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (quick && quick->isVisible())
            windows.append(quick);
    }
    return windows;
}

// Runs the event loop until every window in `windows` has swapped a frame, or the time is up.
void waitForFirstFrames(const QList<QQuickWindow *> &windows, std::chrono::milliseconds limit)
{
    QSet<QQuickWindow *> waiting(windows.cbegin(), windows.cend());
    QEventLoop loop;
    QList<QMetaObject::Connection> connections;
    for (QQuickWindow *window : windows) {
        connections.append(
            QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&waiting, &loop, window] {
                waiting.remove(window);
                if (waiting.isEmpty())
                    loop.quit();
            }));
        // Asks for a new frame, since a window that drew before the connection was made might not
        // swap another by itself and would hold the wait to its limit.
        window->update();
    }
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    // With no window to wait for, no frame would end the loop, so it is skipped rather than run
    // for the whole limit.
    if (!waiting.isEmpty())
        loop.exec();
    for (const auto &connection : std::as_const(connections))
        QObject::disconnect(connection);
}

void settle(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

QString uniqueName(const QString &name, QSet<QString> &used)
{
    QString candidate = name;
    for (int n = 2; used.contains(candidate); ++n)
        candidate = name + u'-' + QString::number(n);
    used.insert(candidate);
    return candidate;
}

// True when the picture holds more than one colour, i.e. something was drawn on the background.
bool showsSomething(const QImage &image)
{
    // In this format each pixel is one QRgb, which lets the scan lines be read directly. The
    // caller has already dropped empty images, as pixel (0, 0) must exist.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (line[x] != first)
                return true;
        }
    }
    return false;
}

} // namespace

QString shotName(const QQuickWindow &window)
{
    QString source = window.objectName();
    if (source.trimmed().isEmpty())
        source = window.title();
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    // "(Health) 2" becomes "-health-2" here and "health-2" after the trimming below.
    QString name = source.toLower().replace(others, QStringLiteral("-"));
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    while (name.endsWith(u'-'))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("window") : name;
}

namespace {
bool withoutCompositing = false;
} // namespace

void pictureWithoutCompositing()
{
    withoutCompositing = true;
    design::Appearance::shared().setComposited(false);
}

ShotResult captureWindows(const QString &folder, const ShotTiming &timing)
{
    ShotResult result;
    if (!QDir().mkpath(folder)) {
        result.problems.append(QStringLiteral("The folder %1 could not be made.").arg(folder));
        return result;
    }

    waitForFirstFrames(shownWindows(), timing.firstFrame);
    settle(timing.settle);

    // Listed again because windows can open or close while the event loop runs.
    const QList<QQuickWindow *> windows = shownWindows();
    if (windows.isEmpty())
        result.problems.append(QStringLiteral("No window was shown."));
    QSet<QString> used;
    for (QQuickWindow *window : windows) {
        const QString name = uniqueName(shotName(*window), used);
        QImage image = window->grabWindow();
        if (withoutCompositing && !image.isNull()) {
            // An opaque black base under the picture: a fully clear pixel ends black,
            // half-transparent white ends mid-grey.
            QImage shown(image.size(), QImage::Format_RGB32);
            shown.fill(Qt::black);
            QPainter painter(&shown);
            painter.drawImage(0, 0, image);
            painter.end();
            image = shown;
        }
        if (image.isNull() || image.width() == 0 || image.height() == 0) {
            result.problems.append(QStringLiteral("The window %1 gave no picture.").arg(name));
            continue;
        }
        if (!showsSomething(image))
            result.problems.append(QStringLiteral("The window %1 is one flat colour.").arg(name));

        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        // QSaveFile writes beside the target and swaps it in at commit(), so a failed save leaves
        // an earlier picture of that name as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
            result.problems.append(
                QStringLiteral("The picture %1 could not be written: %2").arg(path, file.errorString()));
            continue;
        }
        result.written.append(path);
    }
    return result;
}

bool showInWindow(QQmlComponent &component, const QVariantMap &properties, QQuickWindow &window,
                  QString &problem)
{
    QObject *made = component.createWithInitialProperties(properties);
    auto *item = qobject_cast<QQuickItem *>(made);
    if (!item) {
        problem = component.errorString();
        delete made;
        return false;
    }
    // Two parents are needed: the visual one makes the item draw in the window, the QObject one
    // makes the window delete it.
    item->setParentItem(window.contentItem());
    item->setParent(&window);
    window.show();
    return true;
}

} // namespace orvane::shot
