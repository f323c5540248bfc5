/*
 * Turns a result that holds made images into the values a QML card shows, and carries out save,
 * undo and copy for single pictures. setResult() unpacks the result into m_made, and card() builds
 * its map from that on each read. Saving goes through functions the host may leave unset, so each
 * is tested before it is called. A picture is identified by its local path, and changed() tells
 * QML to read the card again.
 */
#include "OrvaneDesign/Reply/ImagesCard.h"

#include "OrvaneCore/FileReading.h"
#include "OrvaneSpec/Web/ImageRequest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QVariantList>

namespace orvane::design {

QString ImagesCardWords::title(const ImagesMade &made)
{
    QString title = made.files.size() == 1 ? QStringLiteral("An image")
                                           : QString::number(made.files.size()) + QStringLiteral(" images");
    title += QStringLiteral(" of ") + imageWords::inSecondPerson(made.words);
    if (!made.fromSheet)
        title += QStringLiteral(", in ") + toString(made.style) + QStringLiteral(" style");
    return title;
}

QString ImagesCardWords::pictureLabel(const ImagesMade &made)
{
    return QStringLiteral("Image of ") + made.words;
}

// The caller gets ownership of the returned data. The URL goes in first, so each early return
// below still leaves something to paste.
QMimeData *ImagesCardWords::clipboardData(const QUrl &file)
{
    auto *data = new QMimeData;
    data->setUrls({ file });
    // Only a regular file, opened without waiting: the copy is made on the main thread.
    const Expected<OpenedFile, FileReadFailure> picture = openFileToRead(file.toLocalFile());
    if (!picture)
        return data;
    // Only the head is read to tell the type; the whole file only when it is a picture.
    const Expected<QByteArray, FileReadFailure> head = readStart(*picture, 8);
    if (!head)
        return data;
    QString type;
    if (head->startsWith("\x89PNG\r\n\x1a\n"))
        type = QStringLiteral("image/png");
    else if (head->startsWith("\xff\xd8\xff"))
        type = QStringLiteral("image/jpeg");
    if (type.isEmpty())
        return data;
    // The head has already been read from the open file, so it is put back in front of the rest to
    // give the complete picture. If this read fails, the URL stays alone.
    if (const Expected<QByteArray, FileReadFailure> rest = readToEnd(*picture))
        data->setData(type, *head + *rest);
    return data;
}

ImagesCardState::ImagesCardState(QObject *parent)
    : QObject(parent)
{
}

void ImagesCardState::setResult(const QVariant &result)
{
    m_result = result;
    const RichResult *rich = resultIn(result);
    const RichResult::Images *images = rich ? rich->as<RichResult::Images>() : nullptr;
    // A result of another kind, or none, empties m_made; card() then returns an empty map and
    // save() does nothing.
    m_made = images ? std::optional<ImagesMade>(images->made) : std::nullopt;
    emit changed();
}

void ImagesCardState::setActions(ReplyActionsValue *actions)
{
    if (m_actions == actions)
        return;
    m_actions = actions;
    emit changed();
}

// ReplyActionsValue::none() stands in for a null m_actions, so callers test the single functions
// and not the pointer.
const ReplyActions &ImagesCardState::hostActions() const
{
    return (m_actions ? m_actions : ReplyActionsValue::none())->actions();
}

std::optional<QUrl> ImagesCardState::savedCopy(const QString &path) const
{
    const ReplyActions &actions = hostActions();
    // A host that keeps its own record has the last word: when it reports no copy, m_saved is not
    // consulted.
    if (actions.savedImage)
        return actions.savedImage(QUrl::fromLocalFile(path));
    const auto found = m_saved.constFind(path);
    return found == m_saved.cend() ? std::nullopt : std::optional<QUrl>(*found);
}

void ImagesCardState::save(const QString &path)
{
    const ReplyActions &actions = hostActions();
    if (!actions.saveImage || !m_made)
        return;
    const std::optional<QUrl> copy = actions.saveImage(QUrl::fromLocalFile(path), m_made->words);
    if (!copy)
        return;
    // The same test as in savedCopy(): the copy is recorded here only when the host would not be
    // asked for it later. Change both together, or a saved picture may show as unsaved.
    if (!actions.savedImage)
        m_saved.insert(path, *copy);
    emit changed();
}

void ImagesCardState::undoSave(const QString &path)
{
    const ReplyActions &actions = hostActions();
    // Looked up before the entry leaves m_saved, which may be the one place that holds the URL
    // unsaveImage needs.
    const std::optional<QUrl> copy = savedCopy(path);
    if (actions.unsaveImage && copy)
        actions.unsaveImage(*copy);
    m_saved.remove(path);
    emit changed();
}

void ImagesCardState::copyImage(const QString &path) const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The clipboard takes ownership of the data, so nothing is deleted here.
    clipboard->setMimeData(ImagesCardWords::clipboardData(QUrl::fromLocalFile(path)));
}

QVariantMap ImagesCardState::card() const
{
    if (!m_made)
        return {};
    QVariantList pictures;
    for (const QString &path : m_made->files) {
        const std::optional<QUrl> copy = savedCopy(path);
        pictures.append(QVariantMap { { QStringLiteral("path"), path },
                                      { QStringLiteral("url"), QUrl::fromLocalFile(path) },
                                      { QStringLiteral("saved"), copy.has_value() } });
    }
    return {
        { QStringLiteral("title"), ImagesCardWords::title(*m_made) },
        { QStringLiteral("columns"), ImagesCardWords::columns(m_made->files.size()) },
        { QStringLiteral("label"), ImagesCardWords::pictureLabel(*m_made) },
        { QStringLiteral("pictures"), pictures },
    };
}

} // namespace orvane::design
