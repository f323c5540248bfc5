// What the preview window and a set of previewable files need beyond the selection model: which of the
// given files exist (looked at off the main thread, since a slow mount must not freeze the window),
// what a file is previewed as, the whole picture of a file (made by the thumbnail helper, never decoded
// here), the beginning of a text file, and what a drag of a file carries.
#pragma once

#include "OrvaneDesign/Files/ThumbnailCache.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QVariant>
#include <qqmlintegration.h>

#include <optional>

namespace orvane::design {

// How the preview window shows a file: a link file (an internet shortcut, a web location, a desktop
// entry that is no installed app) by what it points at (LinkPreview.h).
enum class PreviewKind { picture, text, media, link, about };
PreviewKind previewKindOf(const QUrl &file);
QString previewKindName(PreviewKind kind);

// The files a drag of `file` carries: every selected file, in order, when `file` is among them; else
// `file` alone.
QList<QUrl> draggedFiles(const QUrl &file, const QList<QUrl> &selected);
// The files as the "text/uri-list" text: one encoded URL a line, each ended by CR LF.
QString uriListText(const QList<QUrl> &files);

// The files of any list a view hands over (a script array, a list of URLs, a list of texts): compiled
// QML passes a `var` as it is, never converted to a list of URLs. An entry that is no URL nor text
// counts as no file.
QList<QUrl> urlsOfList(const QVariant &files);

// The given files that exist, in order; looked at off the main thread whenever `files` changes. Only
// the answer to the latest list is taken.
class ExistingFiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Any list of files as a binding gives it: a script array, a list of URLs, or of their texts. A
    // variant, so that a binding compiled ahead of time hands its value over as it is: converting a `var`
    // that holds a script array to a list of URLs itself, compiled code gets an empty list.
    Q_PROPERTY(QVariant files READ fileList WRITE setFileList NOTIFY filesChanged)
    Q_PROPERTY(QList<QUrl> existing READ existing NOTIFY existingChanged)

public:
    explicit ExistingFiles(QObject *parent = nullptr);

    QList<QUrl> files() const { return m_files; }
    void setFiles(const QList<QUrl> &files);
    QVariant fileList() const { return QVariant::fromValue(m_files); }
    // Takes the files of any list `files` holds; an entry that is no URL nor text counts as no file.
    void setFileList(const QVariant &files);
    QList<QUrl> existing() const { return m_existing; }

    // Looks again, also when the list did not change.
    Q_INVOKABLE void refresh();

signals:
    void filesChanged();
    // Sent after every look, also when the answer did not change.
    void existingChanged();

private:
    QList<QUrl> m_files;
    QList<QUrl> m_existing;
    int m_look = 0;
};

// The whole picture of a file, fitted into the item and centred (QML `PreviewPicture`): a picture's
// pixels or a PDF's first page as the thumbnail helper makes them, at most `pixels` on the longer side
// (the helper's largest size by default). The size is taken when the file is read, just after it is set:
// a later change of `pixels` does not read the same file again.
class PreviewPictureItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PreviewPicture)
    Q_PROPERTY(QUrl file READ file WRITE setFile NOTIFY fileChanged)
    Q_PROPERTY(int pixels READ pixels WRITE setPixels NOTIFY pixelsChanged)
    // The drawn picture is cut to the item's bounds rounded by this radius.
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // "reading", "shown" or "none" (no picture could be made).
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY stateChanged)

public:
    explicit PreviewPictureItem(QQuickItem *parent = nullptr);
    ~PreviewPictureItem() override;

    // The helper's largest picture.
    static constexpr int largestPixels = 1024;

    QUrl file() const { return m_file; }
    void setFile(const QUrl &file);
    int pixels() const { return m_pixels; }
    void setPixels(int pixels);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    QString state() const { return m_state; }
    QSize pictureSize() const { return m_picture ? m_picture->size() : QSize(); }

    void paint(QPainter *painter) override;

signals:
    void fileChanged();
    void pixelsChanged();
    void radiusChanged();
    void stateChanged();

protected:
    void componentComplete() override;

private:
    void queueRead();
    void read();
    void setPicture(const QUrl &file, std::optional<QImage> picture);

    QUrl m_file;
    int m_pixels = largestPixels;
    double m_radius = 0;
    bool m_readQueued = false;
    QString m_state = QStringLiteral("none");
    std::optional<QImage> m_picture;
    CancellationFlag m_cancel;
};

// The beginning of a text file (at most 256 KiB, read off the main thread), as UTF-8 where it is, else
// as Latin-1. `cut` says that the file goes on.
class PreviewText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl file READ file WRITE setFile NOTIFY fileChanged)
    Q_PROPERTY(QString text READ text NOTIFY stateChanged)
    Q_PROPERTY(bool cut READ cut NOTIFY stateChanged)
    // "reading", "shown" or "none" (the file cannot be read).
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)

public:
    static constexpr qint64 shownBytes = 256 * 1024;

    explicit PreviewText(QObject *parent = nullptr);

    QUrl file() const { return m_file; }
    void setFile(const QUrl &file);
    QString text() const { return m_text; }
    bool cut() const { return m_cut; }
    QString state() const { return m_state; }

    struct Read {
        bool ok = false;
        QString text;
        bool cut = false;
    };
    // Blocking.
    static Read read(const QString &path);

signals:
    void fileChanged();
    void stateChanged();

private:
    QUrl m_file;
    QString m_text;
    bool m_cut = false;
    QString m_state = QStringLiteral("none");
    int m_reading = 0;
};

} // namespace orvane::design
