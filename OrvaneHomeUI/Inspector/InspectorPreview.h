// What fills the inspector's preview box for one file: the picture itself, the preview panel's
// rendering of the file (a page, the beginning of a text, a sound or a film that waits to be started),
// or the file's thumbnail. Web pages, SVG pictures, locations, aliases and playlists are never shown
// live, nor anything inside an app's library.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration>

#include <optional>

namespace orvane::platform {
class ContentType;
}

namespace orvane::homeui {

class InspectorPreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Kind { picture, preview, thumbnail };

    explicit InspectorPreview(QObject *parent = nullptr);

    // By the item's content type, else by the path's extension; `internetLocation` when its contents
    // make the file one (a desktop entry of Type=Link), which is never shown live either.
    static Kind previewKind(const QString &path, const QString &contentType, bool internetLocation = false);
    static bool avoidsLivePreview(const QString &path, const platform::ContentType &type);
    // The display picture's longer side: the box's width (at least 320 points) at the screen's scale
    // (2 when not on a screen), between 256 and 2048 pixels.
    static int displayPixels(double widthPoints, std::optional<double> scale);

    // "picture", "preview" or "thumbnail", for the view; always the thumbnail while views are drawn
    // off screen into a picture.
    Q_INVOKABLE static QString kind(const QString &path, const QString &contentType, bool internetLocation);
    // The file address of a path; empty for no path.
    Q_INVOKABLE static QUrl address(const QString &path);
    Q_INVOKABLE static int pixelsFor(double widthPoints, double scale);
};

} // namespace orvane::homeui
