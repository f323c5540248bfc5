// Everything the inspector can tell about one file: name and kind, sizes, the item count of a folder,
// four dates, picture and media facts, the folder it lies in and where it was downloaded from. The
// reader asks the file system for metadata only; picture and media facts come from the helper program
// that decodes untrusted files, and arrive later. Files on FUSE or network storage and items inside an
// app's library package read nothing.
#pragma once

#include "OrvaneDesign/Files/FileFacts.h"
#include "OrvaneSpec/Library/FileItem.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orvane::homeui {

struct FileDetails {
    QString name;
    QString kind;
    bool isFolder = false;
    std::optional<quint64> size;
    std::optional<quint64> onDisk;
    std::optional<qint64> itemCount;
    std::optional<QDateTime> created;
    std::optional<QDateTime> modified;
    std::optional<QDateTime> lastOpened;
    std::optional<QDateTime> added;
    std::optional<std::pair<double, double>> dimensions;
    std::optional<double> duration;
    std::optional<QString> camera;
    std::optional<QString> lens;
    std::optional<QString> exposure;
    std::optional<QDateTime> taken;
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<QString> album;
    QString folder;
    QStringList whereFrom;
    // A desktop entry of Type=Link: an internet location, previewed as one (by its thumbnail).
    bool internetLocation = false;

    bool operator==(const FileDetails &) const = default;

    // The metadata of the file at `path`, with the catalog's record as the fall-back. Blocks on the
    // file system: never call it on the main thread.
    static FileDetails readNow(const QString &path, const std::optional<FileItem> &item);

    // Picture and media facts as the helper reports them.
    using ImageFacts = design::PictureFacts;
    using MediaFacts = design::MediaFacts;
    void applyImageFacts(const ImageFacts &facts);
    void applyMediaFacts(const MediaFacts &facts);
    // Both, as far as they came back: media facts only for a file that is not a folder.
    void applyFacts(const design::FileFacts &facts);

    static std::optional<QString> cameraText(const std::optional<QString> &make,
                                             const std::optional<QString> &model);
    static std::optional<QString> exposureText(std::optional<double> fNumber,
                                               std::optional<double> exposureTime, std::optional<qint64> iso);
    static std::optional<QString> shutterText(double seconds);
    static std::optional<QDateTime> takenDate(const QString &text);
    static QString dimensionsText(double width, double height);
    static QString durationText(double seconds);
    static std::optional<QString> hostText(const QString &address);
    static QString folderText(const QString &path, const QString &home);
};

} // namespace orvane::homeui
