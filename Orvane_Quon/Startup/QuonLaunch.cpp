/*
 * Reads the launch options in two steps: the raw arguments are decoded without the program's name,
 * then searched for the sandbox folder.
 */
#include "Orvane_Quon/Startup/QuonLaunch.h"

#include <QDir>
#include <QFile>

namespace orvane::quon {

Expected<QuonLaunch, QuonLaunchError> QuonLaunch::parse(const QStringList &arguments,
                                                        const QString &workingFolder)
{
    QuonLaunch launch;
    const qsizetype at = arguments.indexOf(QStringLiteral("-sandbox"));
    if (at < 0)
        return launch;
    // The next argument is taken as the folder even when it starts with a dash.
    if (at + 1 >= arguments.size() || arguments.at(at + 1).isEmpty()) {
        return unexpected(QuonLaunchError {
            QStringLiteral("Orvane Quon cannot start: -sandbox must be followed by the path of a folder.") });
    }
    // With the working folder "/home/a", "../b/" becomes "/home/b"; an absolute path ignores the
    // working folder.
    launch.sandbox = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(arguments.at(at + 1)));
    return launch;
}

QStringList commandLineArguments(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    return arguments;
}

} // namespace orvane::quon
