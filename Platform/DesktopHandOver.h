// Stands in for NSWorkspace's hand-overs that need no chosen app: opening an address with whatever the
// desktop opens it with (xdg-open, from xdg-utils), handing files to the mail program (xdg-email), showing
// items in the file manager (the freedesktop FileManager1 interface on the session bus, else the first
// item's folder through xdg-open) and opening a page of the desktop's settings (GNOME's gnome-control-center
// and its panels). Programs are started directly, never through a shell. Each hand-over carries an activation
// token (the startup id of ShowItems, the token's variable in xdg-open's environment), so that what opens
// comes to the front. Also the one table from a settings pane's identifier to the panel that stands for it
// here, and the one table of the panes that are programs of their own here (the updates' settings), chosen by
// what is installed.
#pragma once

#include "Platform/ActivationToken.h"
#include "Platform/DesktopApps.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace orvane::platform {

// A program of the desktop with the arguments that open one of its pages, for settings that live outside
// GNOME's settings: the system's updates are set in the software centre or the software sources.
struct SettingsCommand {
    QString program; // its path
    QStringList arguments;
    bool operator==(const SettingsCommand &) const = default;
};

class DesktopHandOver {
public:
    virtual ~DesktopHandOver() = default;

    // Hands the address to the desktop; true only when a program took it.
    virtual bool openAddress(const QString &address) = 0;
    // Shows the items selected in the file manager.
    virtual void reveal(const QList<QUrl> &items) = 0;
    // Opens the settings panel; false when the desktop has no settings program or it could not start.
    virtual bool openSettingsPanel(const QString &panel) = 0;
    // The program that opens the settings panels; none when the desktop has none.
    virtual std::optional<QString> settingsProgram() const = 0;
    // Starts a settings program of its own (settingsCommandFor); false when it could not start.
    virtual bool runSettingsCommand(const SettingsCommand &command) = 0;
};

// The program for a settings link whose pane is a program of its own here (the system's updates, the
// Trash's emptying of old files), chosen by what is installed, in the order of preference: the first
// candidate with a desktop entry among `apps` (started as its entry's program) or with its program in
// one of `programFolders`. None where none is installed or the pane has no such program.
std::optional<SettingsCommand> settingsCommandFor(const QUrl &link, const DesktopAppIndex &apps,
                                                  const QStringList &programFolders);
// The folders of $PATH, where programs named without a path are looked up.
QStringList programFolders();

// How a hand-over of files to the desktop's mail program ended.
enum class MailHandOver {
    taken, // a new message holds them, or the mail program still opens it
    notTaken, // no mail program is set up to take them, or it refused
    fileMissing,
    fileUnreadable,
    failed, // the hand-over program could not run, or ended in another way
};

// The program that hands files to the desktop's mail program as attachments of a new message
// (xdg-email, from xdg-utils), found on $PATH; empty where there is none.
QString mailHandOverProgram();
// Hands the files (absolute paths; others are left out) to the mail program through `program`, started
// directly with "--attach" before each path, and waits for it as for an address handed to xdg-open.
// Blocks: call it off the main thread.
MailHandOver attachToMail(const QString &program, const QStringList &paths,
                          const std::optional<ActivationToken> &token = std::nullopt);

// The panel of the desktop's settings for a settings link: its pane identifier alone, with no query,
// looked up in one table ("com.apple.Battery-Settings.extension" gives "power"); none for a pane
// without a counterpart here.
std::optional<QString> settingsPanelFor(const QUrl &link);
// The identifiers of the settings panes that have a panel here.
QSet<QString> settingsPanesWithPanel();

class LinuxHandOver final : public DesktopHandOver {
public:
    // `busAddress`: the session bus to find the file manager on; empty for the user's own. `tokens`:
    // where each hand-over's activation token comes from; none: the X display's (x11ActivationToken).
    explicit LinuxHandOver(QString busAddress = {}, ActivationTokens tokens = {});

    bool openAddress(const QString &address) override;
    void reveal(const QList<QUrl> &items) override;
    bool openSettingsPanel(const QString &panel) override;
    std::optional<QString> settingsProgram() const override;
    bool runSettingsCommand(const SettingsCommand &command) override;

private:
    QString m_busAddress;
    ActivationTokens m_tokens;
};

} // namespace orvane::platform
