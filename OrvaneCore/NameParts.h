// The parts of an item's name: its extension and the name without it. Pure rules on the text of one
// name (not a path), the same on every thread.
#pragma once

#include <QString>
#include <QStringView>

namespace orvane {

// The text after the name's last ".", as written; empty when the name has no "." or its only "." is
// the first character (".bashrc" is a hidden file named "bashrc", not a file with the extension
// "bashrc"), and empty for a name that ends with ".". Callers lower-case it where case does not count.
QString extensionOf(QStringView name);
// The same, as a view into `name`: for a test of many names that need not make a text of each.
QStringView extensionViewOf(QStringView name);
// Whether `extension` is `lower` (a lower-case text) with its ASCII letters of either case, compared
// where it lies: a test of many names that need not make a lower-cased text of each. Only ASCII letters
// are blind to case; for an all-ASCII extension this is the answer of lower-casing it.
bool extensionIsAsciiBlind(QStringView extension, QStringView lower);

// The name less "." and its extension ("archive.tar.gz" → "archive.tar"); the whole name when it has no
// extension by the rule above (".bashrc", "draft.").
QString withoutExtension(QStringView name);

} // namespace orvane
