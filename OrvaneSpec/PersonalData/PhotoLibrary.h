// The reader of the user's photo library and the keeper of the labels read from its pictures. Nothing in
// this application implements them: they are the agent engine's to fill. Every operation answers a
// value or the sentence of why it could not.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/PersonalData/PhotoRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {

class PhotoLibrary {
public:
    template <typename T> using Answer = QCoro::Task<Expected<T, QString>>;

    virtual ~PhotoLibrary() = default;

    virtual Answer<PhotoAccess> access() = 0;
    virtual Answer<PhotoAccess> requestAccess() = 0;
    // Items taken between the two dates, newest first, at most `limit` of them.
    virtual Answer<QList<PhotoAsset>> assets(QDateTime from, QDateTime to, qsizetype limit) = 0;
    virtual Answer<QList<PhotoAsset>> assets(QStringList ids) = 0;
    virtual Answer<QList<PhotoAlbum>> albums() = 0;
    virtual Answer<std::optional<PhotoAlbum>> album(QString named) = 0;
    // The picture scaled so that its longer side is at most `longestSide` pixels.
    virtual Answer<PhotoPicture> picture(QString id, int longestSide) = 0;
    // Never downloads an item kept only online: such items are listed in PhotoExport::inCloud.
    virtual Answer<PhotoExport> exportFiles(QStringList ids, QUrl folder) = 0;
    virtual Answer<PhotoAlbum> makeAlbum(QString title, QStringList ids) = 0;
    virtual Answer<PhotoAlbum> addToAlbum(QString albumId, QStringList ids) = 0;
};

class PhotoLabelKeeping {
public:
    template <typename T> using Answer = QCoro::Task<Expected<T, QString>>;

    virtual ~PhotoLabelKeeping() = default;

    // The labels kept for the item in the state the stamp names; none when they are not kept.
    virtual Answer<std::optional<PhotoLabels>> labels(QString id, QString stamp) = 0;
    virtual Answer<bool> keep(QString id, QString stamp, PhotoLabels labels) = 0;
    virtual Answer<bool> forget(QStringList ids) = 0;
    // The version of the labelling whose labels are kept.
    virtual Answer<qint64> version() = 0;
};

} // namespace orvane
