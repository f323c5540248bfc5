// Builds small PDF documents in memory for tests and benchmarks: one page per text in Helvetica,
// optionally locked by a password that no one knows, or many pages sharing one compressed stream.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace orvane::testing {

// An empty text makes a page without any text; `locked` adds the standard security handler.
QByteArray makePDF(const QStringList &pages, bool locked = false);

// `pages` pages that all draw one content stream, stored compressed (FlateDecode): the shape of a small
// file whose every page inflates the same large stream.
QByteArray makeSharedStreamPDF(int pages, const QByteArray &content);

} // namespace orvane::testing
