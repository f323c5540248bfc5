// The text of picture files and PDF files, to be copied as plain text. Every file is untrusted: the
// thumbnail helper decodes the picture or renders the PDF's pages and recognises their words, in its own
// limited process and under a time limit; the application only gathers the texts. Nothing is written.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace orvane::design::imageText {

// What reading several files gave.
struct Reading {
    QString text; // the texts of the files that gave text, in order, each trimmed, a blank line between
    int filesWithText = 0;
    int filesRead = 0; // readable files attempted, with text or without

    bool operator==(const Reading &) const = default;
};

// Pictures other than SVG, and PDFs.
bool canRead(const QString &typeIdentifier);
// A local file of a readable type (by its name, the way this system knows a file's type).
bool canRead(const QUrl &url);

// The text of one file at a path; none when the file cannot be read or recognition fails. Blocking.
using Reader = std::function<std::optional<QString>(const QString &path)>;

// Reads the files one after another with `reader`. URLs that are not local files, files of other types
// and files on storage that is not on this machine are skipped and not counted; a file that fails counts
// as read, without text. Blocking: call it off the main thread.
Reading read(const QList<QUrl> &urls, const Reader &reader);
// The same with the thumbnail helper, on a worker of the user-initiated pool.
QFuture<Reading> read(const QList<QUrl> &urls);

// The text of one file through the thumbnail helper: the text of a picture (empty when it does not
// decode), or of a PDF's first 200 pages, of which at most 10 without a text layer are recognised.
// None when the helper fails, runs past its time limit or is cancelled. Blocking.
std::optional<QString> text(const QString &path, const CancellationFlag &cancel = {});
std::optional<QString> text(const QString &path, const QString &helper, std::chrono::milliseconds timeLimit,
                            const CancellationFlag &cancel);

} // namespace orvane::design::imageText
