// What a files page tells the user before, while and after it loads: the header line with counts and
// sizes (and which part is shown when the list is cut), a smart list's sentence, the words shown while
// the first load runs and the empty state. Pure functions of the page's facts, in the current locale.
#pragma once

#include "OrvaneHomeUI/Browser/FilesModel.h"

#include <QLocale>
#include <QTimeZone>

#include <functional>

namespace orvane::homeui::words {

enum class FolderState { present, unreadable, missing };

struct PageFacts {
    const HomeDestination &destination;
    const QList<FileItem> &items;
    std::optional<KnownTotals> known;
    bool hasLoaded = false;
    bool isCut = false;
    FileOrder order;
};

std::optional<QString> headerLine(const PageFacts &facts);
std::optional<QString> detail(const HomeDestination &destination);
QString loadingText(const HomeDestination &destination);
// The second line of a list row on the page: where a download came from and when, when a recent file
// was opened and from which folder, when an app was last opened; none elsewhere (the row's own line).
std::optional<QString> rowDetail(const HomeDestination &destination, const FileItem &item,
                                 const QLocale &locale = QLocale(),
                                 const QTimeZone &zone = QTimeZone::systemTimeZone());
// The names the empty states borrow: the application's shown name, and the symbol the home cards give
// a download source of a name (the globe when none is given).
struct BorrowedNames {
    QString appName;
    std::function<QString(const QString &sourceName)> sourceSymbol;
};
EmptyState emptyState(const HomeDestination &destination, FolderState folder, const BorrowedNames &names);
// Whether the folder exists, is a folder and can be read by this process.
FolderState folderState(const QString &path);

} // namespace orvane::homeui::words
