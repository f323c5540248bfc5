// Which installed app's icon stands beside a finding, over a made-up set of installed apps.
#include "OrvaneMachineUI/Checkup/FindingIcons.h"

#include "OrvaneSpec/Health/Checkup.h"
#include "Platform/DesktopApps.h"

#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

// Builds an index in which an app's name and program follow from its id, with two exceptions:
// Firefox is named "Firefox ESR" and gedit's program is /usr/bin/gedit. The crash findings below
// use these wordings, not the ids.
platform::DesktopAppIndex iconApps(const QStringList &ids)
{
    QList<platform::DesktopApp> apps;
    for (const QString &id : ids)
        apps.append({ id, id == u"org.mozilla.firefox" ? QStringLiteral("Firefox ESR") : id,
                      "/usr/share/applications/" + id + ".desktop",
                      id == u"org.gnome.gedit" ? QStringLiteral("/usr/bin/gedit") : "/usr/bin/" + id,
                      QString() });
    return platform::DesktopAppIndex(apps);
}

// Sets only the area, id and title; the other fields keep their defaults. Most cases leave the
// title empty.
CheckupFinding iconFinding(CheckupArea area, const QString &id, const QString &title = QString())
{
    CheckupFinding f;
    f.area = area;
    f.id = id;
    f.title = title;
    return f;
}

// Without a settings app either, there is no app to show: the finding shows its area's symbol, never the
// icon the theme draws for an app that is not installed.
TEST(FindingIconsTest, FirstInstalledCandidateElseTheSettingsAppElseNone)
{
    const platform::DesktopAppIndex gnome
        = iconApps({ "org.gnome.SystemMonitor", "org.gnome.Settings", "org.gnome.Logs", "org.gnome.Terminal",
                     "org.gnome.baobab", "org.mozilla.firefox", "org.gnome.gedit" });
    // This desktop has no system monitor, log viewer or disk usage app, so most findings fall
    // through to its settings app.
    const platform::DesktopAppIndex kde
        = iconApps({ "org.kde.konsole", "systemsettings", "org.kde.discover" });
    const platform::DesktopAppIndex bare = iconApps({});
    // For a crash, the words before "keeps crashing" are looked up among the installed apps.
    // "Firefox ESR crashed" lacks that wording, and "A part of the system" is no installed app, so
    // both go to the log viewer, or to the settings app where there is none. Startup ids are
    // matched by case: "unsigned" and "unsignedAgent" lead to a terminal, "Unsigned" to the
    // settings.
    const struct {
        CheckupFinding finding;
        QString onGnome;
        QString onKde;
    } cases[] = {
        { iconFinding(CheckupArea::performance, "load"), "org.gnome.SystemMonitor", "systemsettings" },
        { iconFinding(CheckupArea::memory, "uptime"), "org.gnome.Settings", "systemsettings" },
        { iconFinding(CheckupArea::storage, "full"), "org.gnome.baobab", "systemsettings" },
        { iconFinding(CheckupArea::energy, "x"), "org.gnome.Settings", "systemsettings" },
        { iconFinding(CheckupArea::system, "x"), "org.gnome.Settings", "systemsettings" },
        { iconFinding(CheckupArea::stability, "c", "Firefox ESR keeps crashing"), "org.mozilla.firefox",
          "systemsettings" },
        { iconFinding(CheckupArea::stability, "c", "gedit keeps crashing"), "org.gnome.gedit",
          "systemsettings" },
        { iconFinding(CheckupArea::stability, "c", "A part of the system keeps crashing"), "org.gnome.Logs",
          "systemsettings" },
        { iconFinding(CheckupArea::stability, "c", "Firefox ESR crashed"), "org.gnome.Logs",
          "systemsettings" },
        { iconFinding(CheckupArea::startup, "unsigned"), "org.gnome.Terminal", "org.kde.konsole" },
        { iconFinding(CheckupArea::startup, "unsignedAgent"), "org.gnome.Terminal", "org.kde.konsole" },
        { iconFinding(CheckupArea::startup, "Unsigned"), "org.gnome.Settings", "systemsettings" },
        { iconFinding(CheckupArea::updates, "u"), "org.gnome.Settings", "org.kde.discover" },
        { iconFinding(CheckupArea::security, "firewall"), "org.gnome.Settings", "systemsettings" },
    };
    for (const auto &c : cases) {
        // The answer is the app's id, as given to iconApps, not the path of its desktop file.
        EXPECT_EQ(findingIconPath(c.finding, gnome), c.onGnome) << c.finding.title.toStdString();
        EXPECT_EQ(findingIconPath(c.finding, kde), c.onKde) << c.finding.title.toStdString();
        // With nothing installed, the result must be empty, not a guessed id.
        EXPECT_EQ(findingIconPath(c.finding, bare), std::nullopt) << c.finding.title.toStdString();
    }
}

} // namespace
} // namespace orvane::machineui
