// What the browser does with one file and what the selection bar says of the chosen ones, as plain
// functions: what a double click means, which chosen files lie outside the folders the agent may
// change, the note about them and the bar's words.
#pragma once

#include "OrvaneHomeUI/HomeModel/HomeRequests.h"
#include "OrvaneSpec/Library/FileItem.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::homeui {

// A double click: a plain folder is browsed, playable audio played (when playing is offered), anything
// else previewed.
enum class FileActivation { browse, play, preview };
FileActivation fileActivation(const FileItem &item, bool canPlay);

// The chosen files, in order, that lie inside none of the reach folders; none without a reach.
QList<FileItem> filesOutsideReach(const QList<FileItem> &chosen, const std::optional<QStringList> &reach);

// The reach folders by the names the sidebar shows them by ("Schreibtisch, Dokumente and Downloads"); the
// plain names of the usual three without a reach.
QString reachNames(const std::optional<QStringList> &reach);

// Why the agent leaves `outside` of `total` chosen files alone, naming the reach's `folders` and the
// application.
QString reachNote(qsizetype outside, qsizetype total, const QString &folders, const QString &appName,
                  const QLocale &locale = QLocale());

// What the selection bar shows for a choice.
struct SelectionBarWords {
    QString countLine; // "3 images"
    QString sizeLine; // the chosen files' bytes
    QList<HomeRequests::Suggestion> suggestions; // ready-made requests (asking offered, nothing outside)
    QString trashTitle; // "Move to Trash" / "Move 3 to Trash" (asking not offered, nothing outside)
    QString trashSentence; // "Delete it" / "Delete them"
    QString note; // the reach note, when some lie outside
    QString placeholder; // the ask field's, when it shows
    bool showsPrompt = false;

    static SelectionBarWords make(const QList<FileItem> &chosen, const std::optional<QStringList> &reach,
                                  bool asksOrvane, const QString &appName, const QLocale &locale = QLocale());
};

} // namespace orvane::homeui
