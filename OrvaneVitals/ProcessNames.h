// The names under which processes are shown: the app an executable belongs to, a few known command
// names, a process's display name and whether it is an app.
//
// Linux: the path is /proc/PID/exe and the command name the kernel's "comm", which the kernel cuts
// to 15 bytes; where it is such a cut of the executable's own name, the executable's name is shown.
// An executable that belongs to no ".app" bundle is an app when the app matcher (the desktop entries
// of the installed apps) names it; without a matcher nothing else is an app.
#pragma once

#include "Platform/ProcessTable.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace orvane::vitals {

// The command name of a process to the name it is shown by ("claude" → "Claude Code").
const QHash<QString, QString> &knownCommandNames();

// The app whose bundle holds this executable as its main executable or a helper, or none.
std::optional<QString> owningAppName(const QString &executablePath);

struct AppNameOfExecutable {
    QString name;
    bool isDeveloperTools = false;
    bool operator==(const AppNameOfExecutable &) const = default;
};
// The first ".app" component of the path, and whether a "Developer" folder follows it.
std::optional<AppNameOfExecutable> appName(const QString &executablePath);

// The name of the installed app an executable path belongs to, or none.
using AppMatcher = std::function<std::optional<QString>(const QString &executablePath)>;

class ProcessNames {
public:
    explicit ProcessNames(const platform::ProcessTableReader &reader, AppMatcher matcher = {});

    std::optional<QString> readDisplayName(qint32 pid) const;
    // (name, isApp): an app's name for an app's process, else the display name with isApp false.
    std::pair<std::optional<QString>, bool> readIdentity(qint32 pid) const;

private:
    const platform::ProcessTableReader &m_reader;
    AppMatcher m_matcher;
};

} // namespace orvane::vitals
