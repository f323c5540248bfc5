/*
 * Turns a pid into the name it is shown by, trying the bundle in the executable's path first, then
 * the known command names, the command in the process's stat, and last the path's file name.
 * readIdentity also tells whether the process counts as an app, and asks the matcher before it
 * falls back on readDisplayName. Paths are judged by their text alone, and no answer is kept
 * between calls.
 */
#include "OrvaneVitals/ProcessNames.h"

namespace orvane::vitals {

namespace {

// Empty parts are skipped, so "/usr/bin/" gives "bin", while "/" and an empty path give an empty
// string.
QString lastComponent(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

constexpr int kernelNameLength = 15; // TASK_COMM_LEN less its NUL

} // namespace

const QHash<QString, QString> &knownCommandNames()
{
    static const QHash<QString, QString> names { { QStringLiteral("claude"), QStringLiteral("Claude Code") },
                                                 { QStringLiteral("codex"), QStringLiteral("Codex") },
                                                 { QStringLiteral("orvane"), QStringLiteral("Orvane") } };
    return names;
}

std::optional<QString> owningAppName(const QString &executablePath)
{
    const QStringList parts = executablePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QList<qsizetype> bundles;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts[i].endsWith(QLatin1String(".app")))
            bundles.append(i);
    }
    if (bundles.isEmpty())
        return std::nullopt;
    const qsizetype first = bundles.front();
    // A single bundle counts only for a file directly in its Contents/MacOS:
    // "/Applications/A.app/Contents/MacOS/A" has first = 1 and 5 parts, which is first + 4. The
    // size test comes first so that the two indexes after it exist.
    if (bundles.size() == 1) {
        if (parts.size() != first + 4 || parts[first + 1] != QLatin1String("Contents")
            || parts[first + 2] != QLatin1String("MacOS"))
            return std::nullopt;
    } else {
        static const QStringList places { QStringLiteral("Frameworks"), QStringLiteral("Helpers"),
                                          QStringLiteral("Library"),    QStringLiteral("XPCServices"),
                                          QStringLiteral("MacOS"),      QStringLiteral("PlugIns") };
        // With nested bundles the outermost one gives the name:
        // "/Applications/A.app/Contents/Frameworks/B.app/Contents/MacOS/B" belongs to "A". A
        // "Developer" component anywhere in the path refuses it.
        if (parts.size() <= first + 2 || parts[first + 1] != QLatin1String("Contents")
            || !places.contains(parts[first + 2]) || parts.contains(QLatin1String("Developer")))
            return std::nullopt;
    }
    const QString name = parts[first].chopped(4);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<AppNameOfExecutable> appName(const QString &executablePath)
{
    const QStringList parts = executablePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!parts[i].endsWith(QLatin1String(".app")))
            continue;
        // Only a "Developer" after the bundle counts, since the search starts at i + 1.
        const bool developer = parts.indexOf(QLatin1String("Developer"), i + 1) >= 0;
        return AppNameOfExecutable { parts[i].chopped(4), developer };
    }
    return std::nullopt;
}

// The reader is held by reference and must outlive this object; the matcher is owned.
ProcessNames::ProcessNames(const platform::ProcessTableReader &reader, AppMatcher matcher)
    : m_reader(reader)
    , m_matcher(std::move(matcher))
{
}

std::optional<QString> ProcessNames::readDisplayName(qint32 pid) const
{
    const auto path = m_reader.executablePath(pid);
    if (path) {
        if (const auto app = owningAppName(*path))
            return app;
    }
    if (const auto stat = m_reader.stat(pid)) {
        QString command = QString::fromUtf8(stat->command);
        if (const auto known = knownCommandNames().constFind(command); known != knownCommandNames().cend())
            return known.value();
        // A program started from a file in memory is named after that file ("memfd:…"), a name nobody
        // chose: the name it was started by says what it is.
        if (command.startsWith(QLatin1String("memfd:"))) {
            const QStringList arguments = m_reader.commandLine(pid);
            const QString started = arguments.isEmpty() ? QString() : lastComponent(arguments.constFirst());
            if (!started.isEmpty())
                return started;
        }
        // The kernel keeps only the first 15 bytes of a longer name.
        const QString executable = path ? lastComponent(*path) : QString();
        // The length is measured in UTF-8 bytes, as the kernel cuts by bytes: "orvane-vitals-h"
        // has 15 and begins "orvane-vitals-helper", so the longer name is shown. A name that does
        // not begin the executable's stays as it is.
        if (command.toUtf8().size() == kernelNameLength && executable.startsWith(command))
            command = executable;
        if (!command.isEmpty())
            return command;
    }
    if (path) {
        const QString name = lastComponent(*path);
        if (!name.isEmpty())
            return name;
    }
    return std::nullopt;
}

std::pair<std::optional<QString>, bool> ProcessNames::readIdentity(qint32 pid) const
{
    if (const auto path = m_reader.executablePath(pid)) {
        if (const auto app = owningAppName(*path))
            return {
                // A bundle under /System/ or /usr/ still lends its name, but its process is not
                // counted as an app.
                app, !path->startsWith(QLatin1String("/System/")) && !path->startsWith(QLatin1String("/usr/"))
            };
        // The matcher is empty by default, and calling an empty std::function throws.
        if (m_matcher) {
            if (const auto matched = m_matcher(*path))
                return { matched, true };
        }
    }
    return { readDisplayName(pid), false };
}

} // namespace orvane::vitals
