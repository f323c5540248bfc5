// The now-playing strip over the song player, for pictures: one song as it looks before its facts are
// read (the file's and folder's names, no cover, no length) and once the thumbnail helper has read them.
// Nothing is heard: the player is given a still output.
#pragma once

#include <QSize>
#include <QString>

#include <memory>

class QQuickWindow;

namespace orvane::shot {

class NowPlayingShot {
public:
    static std::unique_ptr<NowPlayingShot> show(const QString &song, QSize size, QString &problem);
    ~NowPlayingShot();

    QQuickWindow *window() const;

private:
    NowPlayingShot();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot
