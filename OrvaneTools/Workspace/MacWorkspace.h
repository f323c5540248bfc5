// The one interface through which the application touches the desktop: running and installed apps,
// launching apps and opening files with them, the apps that can open a file or a link, showing items
// in the file manager, asking an app to quit, handing five kinds of links to other apps, the settings
// panes present, the desktop picture and the default web browser. The live services make exactly one
// implementation at start-up (the real desktop, or the sandbox's stand-in) and hand it to every user,
// who calls only through this interface. Every operation may be called from any task.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Tools/AppsToOpen.h"
#include "OrvaneTools/Workspace/MacApp.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace orvane::tools {

// How the workspace reports that the desktop did not do what was asked.
struct WorkspaceFailure {
    ORVANE_MEMBER_ENUM(Kind,
                       unsupportedScheme, // a link of another kind than the operation opens
                       featureUnsupported, // this workspace cannot do it at all
                       failed) // the desktop refused; `reason` has its words

    Kind kind = Kind::failed;
    QString reason; // one sentence; may be empty

    bool operator==(const WorkspaceFailure &) const = default;
};

// The apps for a file or a link (`AppsToOpen`) are the part the design system's views ask for.
class MacWorkspace : public AppsToOpen {
public:
    using Outcome = Expected<Done, WorkspaceFailure>;

    ~MacWorkspace() override = default;

    // The apps that run now as ordinary apps, in the order the desktop lists them.
    virtual QCoro::Task<QList<MacApp>> runningApps() = 0;
    // One entry per installed app, in the app order; unreadable folders count as empty.
    virtual QCoro::Task<QList<MacApp>> installedApps() = 0;
    // Launches the app, or brings it to the front when it runs.
    virtual QCoro::Task<Outcome> open(QUrl app) = 0;
    // Opens the file with the app, or with its default app when none is given.
    virtual QCoro::Task<Outcome> open(QUrl file, std::optional<QUrl> app) = 0;
    // Brings the file manager forward with these items selected. No result and no failure.
    virtual QCoro::Task<void> revealInFinder(QList<QUrl> items) = 0;
    // Asks the app to quit (never forced); true when it has gone, or had no process to begin with.
    virtual QCoro::Task<bool> quit(MacApp app) = 0;
    // Whether the app can be asked to quit at all (a desktop may give no way to ask a window to close).
    // By default: yes.
    virtual QCoro::Task<bool> canAskToQuit(MacApp app);
    // Whether the app's process is one of the session's own services, which the desktop needs like a
    // part of the system. By default: no.
    virtual QCoro::Task<bool> isSessionService(MacApp app);
    virtual QCoro::Task<Outcome> openSettingsLink(QUrl link) = 0;
    // The identifiers of the settings panes present; absent when they cannot be read.
    virtual QCoro::Task<std::optional<QSet<QString>>> settingsExtensions() = 0;
    virtual QCoro::Task<Outcome> openMapsLink(QUrl link) = 0;
    virtual QCoro::Task<Outcome> openWebPage(QUrl link) = 0;
    virtual QCoro::Task<Outcome> openWebSearch(QUrl link) = 0;
    virtual QCoro::Task<Outcome> openSupportMail(QUrl link) = 0;
    // Apps whose name begins with the text (case and accents ignored), at most 20. By default none.
    virtual QCoro::Task<QList<MacApp>> findApp(QString named);
    // As open(app), without bringing the app to the front.
    virtual QCoro::Task<Outcome> openInBackground(QUrl app) = 0;
    // The desktop picture of the main screen. By default none.
    virtual QCoro::Task<std::optional<QUrl>> wallpaper();
    // By default: fails at once as featureUnsupported and changes nothing.
    virtual QCoro::Task<Outcome> setWallpaper(QUrl picture);
    virtual QCoro::Task<Outcome> setDefaultBrowser(QUrl app);
};

} // namespace orvane::tools
