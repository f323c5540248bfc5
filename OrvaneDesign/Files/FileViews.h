// The texts the file tile and the file row share, and the values a tile, row or card draws of one file
// (QML reads a file as a map of these values, made here from the library's record).
#pragma once

#include "OrvaneSpec/Library/FileItem.h"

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

// What a tile or row draws: path, url, name, contentType, modified (ISO text or empty), kindWord,
// sizeText (empty for none), detail, style ("icon", "fill" or "page").
QVariantMap fileViewValues(const FileItem &item, const QLocale &locale = QLocale(),
                           const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace orvane::design
