/*
 * Puts two players of the same song into one window, one that never gets the song's facts and one
 * that waits for them, so that both states of the strip can be pictured together. Both players run
 * on an output that makes no sound and has no clock, so a position stays where seek() put it. The
 * order matters: the facts must have arrived before the second player is sent to a share of its
 * length, and both players must be ready before the QML is created over them.
 */
#include "tools/OrvaneShot/NowPlayingShot.h"

#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneDesign/DesignModule.h"
#include "OrvaneDesign/Files/LocalMedia.h"
#include "OrvaneDesign/Media/SongPlayer.h"
#include "tools/OrvaneShot/WindowShots.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace orvane::shot {

namespace {

// Plays nothing; keeps the position it was sent to.
class StillSongOutput final : public design::SongOutput {
public:
    bool load(const QUrl &file) override { return design::localMedia::isPlayable(file); }
    void unload() override { }
    void play() override { }
    void pause() override { }
    // The position changes here and nowhere else, so playing does not advance it and the pictured
    // progress is the same on every run.
    void seek(double seconds) override { m_seconds = seconds; }
    double position() const override { return m_seconds; }

private:
    double m_seconds = 0;
};

} // namespace

// Members are destroyed from the last to the first: the window and the engine go before the
// players, which the QML reaches through plain pointers. Keep the players declared above them.
struct NowPlayingShot::Parts {
    std::unique_ptr<design::SongPlayer> unread;
    std::unique_ptr<design::SongPlayer> read;
    QQmlEngine engine;
    QQuickWindow window;
};

NowPlayingShot::NowPlayingShot()
    : m_parts(std::make_unique<Parts>())
{
}

NowPlayingShot::~NowPlayingShot() = default;

QQuickWindow *NowPlayingShot::window() const
{
    return &m_parts->window;
}

std::unique_ptr<NowPlayingShot> NowPlayingShot::show(const QString &song, QSize size, QString &problem)
{
    // The path is made absolute because a file URL built from a relative path would not name a
    // definite place on disk.
    const QUrl file = QUrl::fromLocalFile(QFileInfo(song).absoluteFilePath());
    if (!design::localMedia::isPlayableAudio(file)) {
        problem = QStringLiteral("--now-playing takes an audio file: ") + song;
        return nullptr;
    }
    std::unique_ptr<NowPlayingShot> shot(new NowPlayingShot);
    Parts &parts = *shot->m_parts;
    design::installDesign(parts.engine);
    installBackdrop(parts.engine);
    design::OrvaneWindow::make(parts.window, design::OrvaneWindow::Kind::window, size, std::nullopt);
    parts.window.setObjectName(QStringLiteral("now-playing-%1").arg(size.width()));
    parts.window.resize(size);

    // A sandbox or picture run tells the desktop nothing.
    parts.unread
        = std::make_unique<design::SongPlayer>(nullptr, new StillSongOutput, [](const QString &, auto) {});
    parts.read = std::make_unique<design::SongPlayer>(nullptr, new StillSongOutput,
                                                      design::SongPlayer::helperFacts());
    parts.unread->playQueue(file, { file });
    parts.read->playQueue(file, { file });
    const QDeadlineTimer deadline(20'000);
    // The loop keeps events running while it waits, for at most 20 seconds. Afterwards hasFacts()
    // is asked again, not the deadline, so facts that arrive in the last round still count.
    while (!parts.read->hasFacts() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!parts.read->hasFacts()) {
        problem = QStringLiteral("the helper read no facts of ") + song;
        return nullptr;
    }
    parts.unread->seek(12);
    parts.unread->pause();
    // Forty percent of the length, so a song of 200 seconds stands at 80. Without a known length
    // the position is 0. The other player has no length to take a share of and gets a fixed 12
    // seconds.
    parts.read->seek(parts.read->duration().value_or(0) * 0.4);

    QQmlComponent component(&parts.engine);
    component.setData(
        "import QtQuick\nimport QtQuick.Layouts\nimport OrvaneDesign\nimport OrvaneQuon\n"
        "Item { id: root; anchors.fill: parent\n"
        "  required property SongPlayer unread; required property SongPlayer read\n"
        "  OrvaneBackdrop { anchors.fill: parent }\n"
        "  ColumnLayout { anchors.centerIn: parent; spacing: Spacing.page\n"
        "    Repeater { model: [root.unread, root.read]\n"
        "      DrawnSurface { id: card; required property SongPlayer modelData\n"
        "        implicitWidth: strip.implicitWidth + 2 * Spacing.standard\n"
        "        implicitHeight: strip.implicitHeight + 2 * Spacing.standard\n"
        "        NowPlayingView { id: strip; anchors.centerIn: parent; player: card.modelData } } } } }",
        QUrl(QStringLiteral("qrc:/now-playing-shot.qml")));
    // The root item declares both properties as required, so they must be given at creation and
    // under exactly these names.
    const QVariantMap initial { { QStringLiteral("unread"), QVariant::fromValue(parts.unread.get()) },
                                { QStringLiteral("read"), QVariant::fromValue(parts.read.get()) } };
    if (!showInWindow(component, initial, parts.window, problem))
        return nullptr;
    return shot;
}

} // namespace orvane::shot
