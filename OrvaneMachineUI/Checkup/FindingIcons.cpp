/*
 * Picks a desktop id for a finding by trying ever more general choices against the index of
 * installed apps. A stability finding first looks for the crashing app named in its title; then
 * come the tools suited to the finding's area, and last the desktop settings apps.
 */
#include "OrvaneMachineUI/Checkup/FindingIcons.h"

#include "OrvaneSpec/Health/Checkup.h"
#include "Platform/DesktopApps.h"

#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace orvane::machineui {

namespace {

// Tried in this order, so where both are installed the first is chosen.
const QStringList &findingIconSettingsApps()
{
    static const QStringList ids = { "org.gnome.Settings", "systemsettings" };
    return ids;
}

std::optional<QString> findingIconInstalled(const QString &id, const platform::DesktopAppIndex &apps)
{
    for (const platform::DesktopApp &app : apps.apps()) {
        if (app.id == id)
            return app.id;
    }
    return std::nullopt;
}

// The installed app that the title "NAME keeps crashing" names, by its shown name or program file.
std::optional<QString> findingIconCrashingApp(const QString &title, const platform::DesktopAppIndex &apps)
{
    // Depends on the exact English wording of the title. In "Editor keeps crashing" the name is
    // "Editor"; a title without the phrase gives no app.
    const qsizetype at = title.indexOf(QStringLiteral(" keeps crashing"));
    if (at < 0)
        return std::nullopt;
    const QString name = title.left(at);
    for (const platform::DesktopApp &app : apps.apps()) {
        // The check for an empty program keeps an entry without one from matching an empty name.
        if (app.name == name || (!app.executable.isEmpty() && QFileInfo(app.executable).fileName() == name))
            return app.id;
    }
    return std::nullopt;
}

QStringList findingIconCandidates(const CheckupFinding &finding)
{
    const QStringList monitors
        = { "gnome-system-monitor", "org.gnome.SystemMonitor", "org.kde.plasma-systemmonitor" };
    switch (finding.area) {
    case CheckupArea::performance:
    case CheckupArea::memory:
        // A system monitor is no use for the uptime finding, so its empty list leads straight to
        // the settings app.
        return finding.id == u"uptime" ? QStringList() : monitors;
    case CheckupArea::storage:
        return { "org.gnome.baobab", "org.kde.filelight" };
    case CheckupArea::stability:
        return { "org.gnome.Logs" };
    case CheckupArea::startup:
        // Matched by prefix, so ids that continue after "unsigned" count too.
        if (finding.id.startsWith(u"unsigned"))
            return { "org.gnome.Terminal", "org.kde.konsole" };
        return {};
    case CheckupArea::updates:
        return { "org.gnome.Software", "org.kde.discover" };
    case CheckupArea::backups:
        return { "org.gnome.DejaDup" };
    default:
        return {};
    }
}

} // namespace

std::optional<QString> findingIconPath(const CheckupFinding &finding, const platform::DesktopAppIndex &apps)
{
    if (finding.area == CheckupArea::stability) {
        if (std::optional<QString> app = findingIconCrashingApp(finding.title, apps))
            return app;
    }
    // Order is preference: the settings ids are appended last, so they are reached only when no
    // candidate of the area is installed.
    for (const QString &id : findingIconCandidates(finding) + findingIconSettingsApps()) {
        if (const std::optional<QString> found = findingIconInstalled(id, apps))
            return *found;
    }
    return std::nullopt;
}

} // namespace orvane::machineui
