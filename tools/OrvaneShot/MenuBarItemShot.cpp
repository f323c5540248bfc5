/*
 * Feeds twenty computed readings into the menu bar readouts by hand, draws the result in one
 * colour scheme and saves two PNG files. The vitals source exists because the readouts need one to
 * be constructed. It answers with empty values, and the numbers that get drawn come in through
 * take(). The readouts image is made first, since the full icon is composed with it, while the
 * tray icon needs no readings.
 */
#include "tools/OrvaneShot/MenuBarItemShot.h"

#include "OrvaneAgentUI/MenuBarItem/MenuBarDrawn.h"
#include "OrvaneAgentUI/MenuBarItem/ReadoutsImage.h"
#include "OrvaneDesign/Orb/StillOrb.h"

#include <QDir>
#include <QPainter>

#include <cmath>

namespace orvane::shot {

namespace {

// A vitals source that never reads: the picture's readings are taken by hand.
class MenuBarShotVitals final : public VitalsProviding {
public:
    QCoro::Task<VitalsSnapshot> snapshot() override { co_return VitalsSnapshot {}; }
    LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds, ProcessFigures) override
    {
        return m_channel.subscribe();
    }
    QCoro::Task<QList<VitalsSample>> recentSamples() override { co_return {}; }
    std::shared_ptr<HealthRecordReading> record() const override { return nullptr; }

private:
    // Nothing is ever sent into this channel, so a subscriber receives no reading from it that
    // could mix with those taken by hand.
    Channel<VitalsSnapshot, Keep::newest> m_channel;
};

// The picture on a strip of the bar's colour, 6 points of room on each side.
QImage menuBarShotStrip(const QImage &picture, bool dark)
{
    const int margin = 6 * design::StillOrb::scale;
    QImage strip(picture.width() + 2 * margin, picture.height() + 2 * margin,
                 QImage::Format_ARGB32_Premultiplied);
    strip.fill(dark ? QColor(0x2b, 0x2b, 0x2d) : QColor(0xec, 0xec, 0xee));
    QPainter painter(&strip);
    // The icon may carry a device pixel ratio above 1, and drawImage would then shrink it. At
    // ratio 1 each of its pixels covers one strip pixel, which matches the strip's size, computed
    // from width() and height() in pixels.
    QImage plain = picture;
    plain.setDevicePixelRatio(1);
    painter.drawImage(margin, margin, plain);
    return strip;
}

} // namespace

bool writeMenuBarItem(const QString &folder, bool dark, QString &problem)
{
    using agentui::ReadoutChoice;
    MenuBarShotVitals vitals;
    agentui::MenuBarReadouts readouts(
        vitals,
        ReadoutChoice({ ReadoutChoice::Reading::processor, ReadoutChoice::Reading::memory,
                        ReadoutChoice::Reading::network },
                      ReadoutChoice::Style::both));
    // Each pass adds one point to the history. Processor load swings around 0.18 and jumps by 0.2
    // from i = 15: about 0.09 at i = 14, then about 0.34. Memory climbs from 9.3 to 10.82 billion
    // bytes of 16 billion.
    for (int i = 0; i < 20; ++i) {
        VitalsSnapshot snapshot;
        snapshot.cpu.total = 0.18 + 0.14 * std::sin(i / 2.5) + (i > 14 ? 0.2 : 0);
        snapshot.memory.totalBytes = 16'000'000'000;
        snapshot.memory.usedBytes = quint64(9'300'000'000 + 80'000'000 * i);
        // The sine is below zero from i = 10 to 18; max() holds the rate at 40,000 there instead
        // of letting it go negative.
        snapshot.network.bytesInPerSecond = 40'000 + 900'000 * std::max(0.0, std::sin(i / 3.0));
        snapshot.network.bytesOutPerSecond = 12'000 + 3'000 * (i % 4);
        readouts.take(snapshot);
    }
    const QColor foreground = dark ? QColor(0xf2, 0xf2, 0xf2) : QColor(0x1c, 0x1c, 0x1e);
    // The orb takes the first 30 points; StillOrb puts the picture beside it from 32 points on.
    const auto drawn = agentui::ReadoutsImage::image(readouts, 0, foreground);
    if (!drawn) {
        problem = QStringLiteral("the readouts could not be drawn");
        return false;
    }
    const QImage full = design::StillOrb::icon(design::OrbActivity::idle, dark, drawn->image);
    const QImage tray
        = design::StillOrb::trayIcon(design::OrbActivity::idle, dark).pixmap(QSize(22, 22), 2.0).toImage();
    const QDir out(folder);
    // mkpath(".") creates the folder itself. The chain stops at the first failure, so a full
    // picture already saved stays on disk when the tray picture fails.
    if (!out.mkpath(QStringLiteral("."))
        || !menuBarShotStrip(full, dark).save(out.filePath(QStringLiteral("menu-bar-item-full.png")))
        || !menuBarShotStrip(tray, dark).save(out.filePath(QStringLiteral("menu-bar-item-tray.png")))) {
        problem = QStringLiteral("the pictures could not be written into ") + folder;
        return false;
    }
    return true;
}

} // namespace orvane::shot
