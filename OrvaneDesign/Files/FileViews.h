// The texts the file tile and the file row share, and the values a tile, row or card draws of one file
// (QML reads a file as a map of these values, made here from the library's record).
#pragma once

#include "OrvaneSpec/Library/FileItem.h"

#include <QFont>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>

#include <optional>

namespace orvane::design {

// The size shown for a file: none for folders and app libraries; else its length (or its size on
// disk) as a file size, kilobytes written "KB".
std::optional<QString> fileSizeText(const FileItem &item, const QLocale &locale = QLocale());

// A row's second line: the folder that holds the file and its date (modified, else created).
QString defaultDetail(const FileItem &item, const QLocale &locale = QLocale(),
                      const QTimeZone &zone = QTimeZone::systemTimeZone());

// The symbol of a download source's badge, chosen from its name or key ("globe" for none of the known).
QString sourceSymbol(const QString &source);

// A file's name as the views show it: a line break in it (a name may hold one) stands as the visible
// mark "↵", so that the whole name shows on its line and the break is seen.
QString shownName(const QString &name);

// A tile's name (shown as above) in at most `lines` lines, each at most `width` wide in `font`, joined
// by "\n": whole when it fits one line; else broken after one of its own separators (a space, "-",
// "_", ".") where the lines then fit; else its beginning and, after "…", its end, the middle cut out.
QString tileName(const QString &name, const QFont &font, qreal width, int lines = 2);

// What a tile or row draws: path, url, name, contentType, modified (ISO text or empty), kindWord,
// sizeText (empty for none), detail, style ("icon", "fill" or "page").
QVariantMap fileViewValues(const FileItem &item, const QLocale &locale = QLocale(),
                           const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace orvane::design
