// Plain text out of the word processing formats: RTF (a small reader of its own), Office Open XML
// and OpenDocument text (their XML parts from the ZIP archive, read by an XML reader that refuses any
// document type or entity declaration). Pure functions over bytes held in memory; any thread.
#pragma once

#include "OrvaneCore/Expected.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace orvane::tools::richText {

// The text of an RTF document; fails with the reason when the bytes are not RTF.
Expected<QString, QString> fromRTF(QByteArrayView bytes);

// The text of the main part of a word processing archive: "word/document.xml" of an Office Open XML
// document, "content.xml" of an OpenDocument text. The reason of a failure is a sentence.
Expected<QString, QString> fromWordprocessingML(QByteArrayView archive);
Expected<QString, QString> fromOpenDocument(QByteArrayView archive);

} // namespace orvane::tools::richText
