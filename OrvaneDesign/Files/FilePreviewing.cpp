/*
 * Sorts files into preview kinds, lists dragged files as text and carries out the slow reads
 * behind the preview window. ExistingFiles and PreviewText hand copies of their input to the
 * thread pool, PreviewPictureItem hands its file to the thumbnail maker, and all three return
 * through qApp, so their fields change on the main thread. A QPointer covers an object that is
 * gone by then. A late answer is told from the current one by a running number, or for pictures by
 * the file itself.
 */
#include "OrvaneDesign/Files/FilePreviewing.h"

#include "OrvaneCore/FileReading.h"
#include "OrvaneDesign/Files/LocalMedia.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Platform/ContentTypes.h"
#include "Platform/FileSystem.h"
#include "Platform/LinkFiles.h"
#include "Platform/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJSValue>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStringDecoder>

#include <algorithm>

namespace orvane::design {

PreviewKind previewKindOf(const QUrl &file)
{
    if (!file.isLocalFile())
        return PreviewKind::about;
    const QString path = platform::urlPath(file);
    const platform::ContentType type = platform::ContentType::forPath(path);
    if (type.conformsTo(QStringLiteral("public.image")) || type.conformsTo(QStringLiteral("com.adobe.pdf")))
        return PreviewKind::picture;
    if (localMedia::isPlayable(file))
        return PreviewKind::media;
    // The first match wins, so a link file that is also text by type is shown as a link. One whose
    // type is an application falls through to the tests below.
    if (platform::linkFileOf(platform::itemName(path)) != platform::LinkFile::none
        && !type.conformsTo(QStringLiteral("com.apple.application")))
        return PreviewKind::link;
    // Rich text conforms to public.text too, but its bytes are markup and not the words a reader
    // expects, so it ends as `about`.
    if (type.conformsTo(QStringLiteral("public.text")) && !type.conformsTo(QStringLiteral("public.rtf")))
        return PreviewKind::text;
    return PreviewKind::about;
}

QString previewKindName(PreviewKind kind)
{
    switch (kind) {
    case PreviewKind::picture:
        return QStringLiteral("picture");
    case PreviewKind::text:
        return QStringLiteral("text");
    case PreviewKind::media:
        return QStringLiteral("media");
    case PreviewKind::link:
        return QStringLiteral("link");
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // added later without a name.
    case PreviewKind::about:
        break;
    }
    return QStringLiteral("about");
}

QList<QUrl> draggedFiles(const QUrl &file, const QList<QUrl> &selected)
{
    return selected.contains(file) ? selected : QList<QUrl> { file };
}

QString uriListText(const QList<QUrl> &files)
{
    QString text;
    // An encoded URL is plain ASCII, other characters being percent-encoded, so reading it as
    // Latin-1 loses nothing.
    for (const QUrl &file : files)
        text += QString::fromLatin1(file.toEncoded()) + QStringLiteral("\r\n");
    return text;
}

ExistingFiles::ExistingFiles(QObject *parent)
    : QObject(parent)
{
}

void ExistingFiles::setFiles(const QList<QUrl> &files)
{
    if (files == m_files)
        return;
    m_files = files;
    emit filesChanged();
    refresh();
}

QList<QUrl> urlsOfList(const QVariant &files)
{
    // A script array arrives wrapped in a QJSValue. Unwrapped, it becomes a variant list and takes
    // the same path as a list from C++.
    const QVariant list
        = files.metaType() == QMetaType::fromType<QJSValue>() ? files.value<QJSValue>().toVariant() : files;
    if (list.metaType() == QMetaType::fromType<QList<QUrl>>())
        return list.value<QList<QUrl>>();
    QList<QUrl> urls;
    if (list.canConvert<QVariantList>()) {
        for (const QVariant &entry : list.toList()) {
            if (entry.metaType() == QMetaType::fromType<QUrl>())
                urls.append(entry.toUrl());
            else if (entry.metaType() == QMetaType::fromType<QString>())
                urls.append(QUrl(entry.toString()));
        }
    }
    return urls;
}

void ExistingFiles::setFileList(const QVariant &files)
{
    setFiles(urlsOfList(files));
}

void ExistingFiles::refresh()
{
    // Each look has its own number, and the worker gets copies, never the members. If look 1 hangs
    // on a slow disk and the list changes, look 2 starts; when answer 1 arrives, m_look is 2 and
    // it is dropped.
    const int look = ++m_look;
    QPointer<ExistingFiles> self(this);
    poolFor(Quality::userInitiated).start([self, files = m_files, look] {
        QList<QUrl> existing;
        for (const QUrl &file : files)
            // Items on FUSE or network file systems are never read: they count as absent.
            if (file.isLocalFile() && QFileInfo::exists(platform::urlPath(file))
                && platform::isOnThisMachine(platform::fileSystemKind(platform::urlPath(file))))
                existing.append(file);
        // Posted to qApp and not to the object, which may be destroyed while the worker runs;
        // whether it still exists is asked on the main thread.
        QMetaObject::invokeMethod(qApp, [self, existing, look] {
            if (!self || self->m_look != look)
                return;
            self->m_existing = existing;
            emit self->existingChanged();
        });
    });
}

PreviewPictureItem::PreviewPictureItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

PreviewPictureItem::~PreviewPictureItem()
{
    m_cancel.cancel();
}

void PreviewPictureItem::setFile(const QUrl &file)
{
    if (file == m_file)
        return;
    m_cancel.cancel();
    // The flag just cancelled belongs to the file being left. The new file needs its own, or its
    // read would start out cancelled.
    m_cancel = CancellationFlag();
    m_file = file;
    m_picture.reset();
    m_state = file.isLocalFile() ? QStringLiteral("reading") : QStringLiteral("none");
    emit fileChanged();
    emit stateChanged();
    update();
    // During creation the read is left to componentComplete, when `pixels` has its value too.
    if (isComponentComplete())
        queueRead();
}

void PreviewPictureItem::setPixels(int pixels)
{
    pixels = std::clamp(pixels, 1, largestPixels);
    // Compared after clamping: with 1024 set, asking for 4000 changes nothing and sends no signal.
    if (pixels == m_pixels)
        return;
    m_pixels = pixels;
    emit pixelsChanged();
}

void PreviewPictureItem::setRadius(double radius)
{
    radius = std::max(0.0, radius);
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void PreviewPictureItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    queueRead();
}

void PreviewPictureItem::queueRead()
{
    // The file and the size often change in one pass of bindings, in no set order: the read waits for
    // the pass to end, so it asks for the size that goes with the file.
    if (m_readQueued)
        return;
    m_readQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before the read, so that a file set from here on queues a read of its own.
            m_readQueued = false;
            read();
        },
        Qt::QueuedConnection);
}

void PreviewPictureItem::read()
{
    if (!m_file.isLocalFile())
        return;
    QPointer<PreviewPictureItem> self(this);
    // The picture is fitted whole, never cropped.
    ThumbnailCache::shared().maker()->make(
        m_file, m_pixels, false, m_cancel, [self, file = m_file](ThumbnailMade made) {
            // The file travels with its picture, which lets setPicture drop an answer for a file
            // that is no longer the one set.
            QMetaObject::invokeMethod(qApp, [self, file, image = std::move(made.image)] {
                if (self)
                    self->setPicture(file, image);
            });
        });
}

void PreviewPictureItem::setPicture(const QUrl &file, std::optional<QImage> picture)
{
    if (file != m_file)
        return;
    m_picture = std::move(picture);
    m_state = m_picture ? QStringLiteral("shown") : QStringLiteral("none");
    emit stateChanged();
    update();
}

void PreviewPictureItem::paint(QPainter *painter)
{
    if (!m_picture || m_picture->isNull())
        return;
    // An 800 x 400 picture in a 400 x 400 item is scaled to 400 x 200 and drawn at (0, 100).
    const QSizeF fitted = QSizeF(m_picture->size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_radius > 0) {
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath bounds;
        // The clip follows the item, not the picture: where the picture leaves a wide enough
        // margin, its own corners stay square.
        bounds.addRoundedRect(QRectF(0, 0, width(), height()), m_radius, m_radius);
        painter->setClipPath(bounds);
    }
    painter->drawImage(target, *m_picture);
}

PreviewText::PreviewText(QObject *parent)
    : QObject(parent)
{
}

PreviewText::Read PreviewText::read(const QString &path)
{
    // Judged by what was opened, not by a look at the path before: a FIFO put there since never waits.
    Expected<QByteArray, FileReadFailure> start = readFileStart(path, shownBytes + 1);
    if (!start)
        return {};
    QByteArray bytes = std::move(start).value();
    Read read { true, {}, bytes.size() > shownBytes };
    bytes.truncate(shownBytes);
    // Stateless, the decoder counts an unfinished character at the end as an error instead of
    // holding it for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A cut in the middle of a character leaves at most three bytes of it at the end.
    bool valid = !utf8.hasError();
    if (!valid && read.cut) {
        // If the cut leaves E2 82 of the three-byte euro sign, dropping one byte still fails and
        // dropping two succeeds. An error elsewhere outlasts all three tries, and the text is then
        // read as Latin-1, which has a character for every byte.
        for (int keep = 1; keep <= 3 && !valid; ++keep) {
            QStringDecoder shorter(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            text = shorter.decode(bytes.left(bytes.size() - keep));
            valid = !shorter.hasError();
        }
    }
    read.text = valid ? text : QString::fromLatin1(bytes);
    return read;
}

void PreviewText::setFile(const QUrl &file)
{
    if (file == m_file)
        return;
    m_file = file;
    m_text.clear();
    m_cut = false;
    // Raised for a file that is not local as well, so that a read still under way cannot fill in
    // the text of the file before.
    const int reading = ++m_reading;
    m_state = file.isLocalFile() ? QStringLiteral("reading") : QStringLiteral("none");
    emit fileChanged();
    emit stateChanged();
    if (!file.isLocalFile())
        return;
    QPointer<PreviewText> self(this);
    poolFor(Quality::userInitiated).start([self, path = platform::urlPath(file), reading] {
        Read read = PreviewText::read(path);
        QMetaObject::invokeMethod(qApp, [self, read = std::move(read), reading] {
            if (!self || self->m_reading != reading)
                return;
            self->m_text = read.text;
            self->m_cut = read.cut;
            self->m_state = read.ok ? QStringLiteral("shown") : QStringLiteral("none");
            // One signal serves text, cut and state, so it is sent after all three are set.
            emit self->stateChanged();
        });
    });
}

} // namespace orvane::design
