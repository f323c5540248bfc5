// Builds small PDF documents in memory for tests: one page per text in Helvetica, optionally locked
// by a password that no one knows.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace orvane::testing {

// An empty text makes a page without any text; `locked` adds the standard security handler.
QByteArray makePDF(const QStringList &pages, bool locked = false);

} // namespace orvane::testing
