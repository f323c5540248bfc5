// Compiles the GSettings schema files of a folder for a test's private settings (GioDesktopSettings given
// that folder, whose values live in memory).
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <optional>

namespace orvane::testing {

// Whether the schemas compiled; none where glib-compile-schemas is not installed.
inline std::optional<bool> compileSchemas(const QString &folder)
{
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("glib-compile-schemas"));
    if (compiler.isEmpty())
        return std::nullopt;
    return QProcess::execute(compiler, { folder }) == 0;
}

} // namespace orvane::testing
