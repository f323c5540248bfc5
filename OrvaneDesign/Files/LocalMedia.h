// Whether the application can play a local file: its content type (from the file's name, since the
// type of a file on Linux comes from its name and the shared MIME rules) is audio or video content and
// none of the kinds that only point elsewhere (playlists, internet locations). Safe on any thread.
#pragma once

#include <QString>
#include <QUrl>

namespace orvane::design::localMedia {

// False for a URL that is not a file URL and for a file of no known playable type.
bool isPlayable(const QUrl &file);
// By the type identifier alone.
bool isPlayableType(const QString &typeIdentifier);
// Playable and audio.
bool isPlayableAudio(const QUrl &file);

} // namespace orvane::design::localMedia
