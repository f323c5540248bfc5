/*
 * Resolves a process to a desktop id through two functions handed to the constructor, and shared
 * wires these to the process table and the installed apps. Answers found through the running
 * program are kept by pid, while those found by searching the installed apps are kept by name,
 * misses included, and are not dropped here.
 */
#include "OrvaneDesign/Icons/ProcessIcon.h"

#include "Platform/ProcessTable.h"

#include <QFileInfo>
#include <QUrl>

namespace orvane::design {

ProcessIcon::ProcessIcon(Lookups lookups)
    : m_lookups(std::move(lookups))
{
}

ProcessIcon &ProcessIcon::shared()
{
    static ProcessIcon icons({
        [](qint32 pid) -> std::optional<platform::DesktopApp> {
            static const platform::LinuxProcessTable table;
            const auto path = table.executablePath(pid);
            return path ? platform::installedApps().index().owning(*path) : std::nullopt;
        },
        [] { return platform::installedApps().index(); },
    });
    return icons;
}

std::optional<QString> ProcessIcon::icon(qint32 pid, const QString &name)
{
    // The name is compared because the system reuses pids: a new process under an old pid must not
    // get the former one's icon.
    if (const auto cached = m_byProcess.constFind(pid); cached != m_byProcess.cend() && cached->first == name)
        return cached->second;
    if (const auto running = m_lookups.runningApp(pid); running && running->name == name) {
        // Checked before inserting, so the map can reach 512 entries; the next insert then empties
        // it first.
        if (m_byProcess.size() > processCacheLimit)
            m_byProcess.clear();
        m_byProcess.insert(pid, { name, running->id });
        return running->id;
    }
    if (const auto cached = m_byName.constFind(name); cached != m_byName.cend())
        return *cached;
    if (m_without.contains(name))
        return std::nullopt;
    const platform::DesktopAppIndex installed = m_lookups.installed();
    const platform::DesktopApp *match = nullptr;
    for (const platform::DesktopApp &app : installed.apps()) {
        if (app.name == name) {
            match = &app;
            break;
        }
    }
    // A second pass, so that an entry's own name anywhere in the list wins over an earlier entry's
    // program file name.
    if (!match) {
        for (const platform::DesktopApp &app : installed.apps()) {
            if (QFileInfo(app.executable).fileName() == name) {
                match = &app;
                break;
            }
        }
    }
    if (!match) {
        m_without.insert(name);
        return std::nullopt;
    }
    m_byName.insert(name, match->id);
    return match->id;
}

QString ProcessIcon::iconSource(qint32 pid, const QString &name)
{
    const auto id = icon(pid, name);
    return id ? imageSource(*id) : QString();
}

QString ProcessIcon::imageSource(const QString &desktopId)
{
    // Encoding keeps characters such as '/', '?' or '#' in an id from being read as parts of the
    // URL.
    return QStringLiteral("image://systemicon/app/") + QString::fromUtf8(QUrl::toPercentEncoding(desktopId));
}

} // namespace orvane::design
