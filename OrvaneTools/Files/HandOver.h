// Whether handing a file to another app would run code (a program, a script, an installer, a
// desktop entry) or lead a browser to the web or elsewhere (a web page, an internet location, an SVG
// image). The quick tests read names and types only; `isRiskyToHandOver` also looks at the first bytes
// of a local file with an execute bit, for the moment a file is really handed over (off the main
// thread). Stateless; any thread.
#pragma once

#include "Platform/ContentTypes.h"

#include <QSet>
#include <QString>

#include <optional>

namespace orvane::tools::handOver {

enum class Risk { runsCode, opensWeb };

// Lower-case endings of files that run code when opened: those of macOS, of Linux and of Windows.
const QSet<QString> &codeExtensions();
// Lower-case endings of files that open web content or lead elsewhere.
const QSet<QString> &webExtensions();

std::optional<Risk> kindOfName(const QString &name);
std::optional<Risk> kindOf(const platform::ContentType &type);
// By name and type alone; reads nothing.
bool isRisky(const QString &path);
// isRisky, or an executable file on this machine whose first bytes are an ELF header or "#!".
// A file on a FUSE or network file system is never opened for this.
bool isRiskyToHandOver(const QString &path);

// Whether two endings name the same kind of file.
bool sameKind(const QString &first, const QString &second);
// Whether no declared kind of file answers the ending (Markdown endings count as declared).
bool isUndeclaredEnding(const QString &extension);

} // namespace orvane::tools::handOver
