// The names an item takes in a Trash when its own is taken: "report.pdf", then "report 2.pdf",
// "report 3.pdf"; "notes", then "notes 2". The extension is what follows the last dot, unless the
// name starts with that dot (".bashrc" has none). Names are the file system's bytes, so a name that
// is not UTF-8 keeps its own bytes.
#pragma once

#include <QByteArray>

namespace orvane::platform::trashNames {

// The candidate for a try: 1 gives the name itself.
QByteArray candidate(const QByteArray &name, int attempt);

// How many names are tried before the Trash is taken to be full of this name.
inline constexpr int mostAttempts = 10'000;

} // namespace orvane::platform::trashNames
